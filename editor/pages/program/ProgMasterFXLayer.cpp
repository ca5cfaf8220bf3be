/*
 * Supplies the program's parameter ids and its editor table to the shared MasterFXPanels
 * functions, which build, draw and update the page. Creation fills m_editors through
 * CreateSubPages before the base class finishes. Notifications reach the panels first and the base
 * class second.
 */
#include "editor/pages/program/ProgMasterFXLayer.h"

#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/PageMenus.h"

// Entries follow the member order of MasterFXPanels::Ids, so a reordering there has to be repeated
// here. The last two are label ids, derived from the on/off and level ids of master effect 2
// (index 1).
const MasterFXPanels::Ids ProgMasterFXLayer::kIds{
    {kTypeIds[0], kTypeIds[1], kTypeIds[2]},
    {kOnOffIds[0], kOnOffIds[1], kOnOffIds[2]},
    {kLevelIds[0], kLevelIds[1], kLevelIds[2]},
    kChainId,
    kChainDirectionId,
    kOnOffIds[1] + XESynthLayer::kLabelIdOffset,
    kLevelIds[1] + XESynthLayer::kLabelIdOffset,
};

ProgMasterFXLayer::ProgMasterFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

EffectEditLayer* ProgMasterFXLayer::GetEffectEditor(int i) const {
  return i >= 0 && i < kEffectCount ? m_editors[i] : nullptr;
}

bool ProgMasterFXLayer::OnCreate() {
  MasterFXPanels::CreateControls(*this, kIds);
  MasterFXPanels::CreateSubPages(*this, kChainForm, m_editors);
  return EditTabPageLayerBase::OnCreate();
}

void ProgMasterFXLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  MasterFXPanels::DrawRouting(*this, context, kIds);
}

void ProgMasterFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kMasterEffect);
}

void ProgMasterFXLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  MasterFXPanels::OnParamChanged(*this, kIds, m_editors, id);
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void ProgMasterFXLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  MasterFXPanels::OnNewSound(*this, m_editors);
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}
