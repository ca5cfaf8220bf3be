/*
 * Runs the master-effect page by passing the work to MasterFXPanels. The mode class supplies the
 * parameter ids through GetParamId, Ids gathers them, and the helpers create, draw and update the
 * page with them. Notifications reach the helpers first and the base page afterwards.
 */
#include "editor/pages/combimulti/CombiMultiMasterFXLayer.h"

#include "editor/pages/program/EffectEditLayer.h"

CombiMultiMasterFXLayer::CombiMultiMasterFXLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode)
    : EditTabPageLayerBase(synth, mode) {}

// Collected anew on each call through the pure virtual GetParamId, so it must not be called while
// this class is still being constructed.
MasterFXPanels::Ids CombiMultiMasterFXLayer::Ids() const {
  return MasterFXPanels::Ids{
      {GetParamId(kMFX1Type), GetParamId(kMFX2Type), GetParamId(kTFXType)},
      {GetParamId(kMFX1OnOff), GetParamId(kMFX2OnOff), GetParamId(kTFXOnOff)},
      {GetParamId(kReturn1), GetParamId(kReturn2), GetParamId(kMasterLevel)},
      GetParamId(kChain),
      GetParamId(kChainDirection),
      GetParamId(kMFX2Label),
      GetParamId(kReturn2Label),
  };
}

EffectEditLayer* CombiMultiMasterFXLayer::GetEffectEditor(int i) const {
  // An index outside the three effects gives null rather than reading past the array.
  return i >= 0 && i < MasterFXPanels::kEffectCount ? m_editors[i] : nullptr;
}

bool CombiMultiMasterFXLayer::OnCreate() {
  MasterFXPanels::CreateControls(*this, Ids());
  MasterFXPanels::CreateSubPages(*this, GetTargetMode() == 0 ? kCombiChainForm : kMultiChainForm, m_editors);
  return EditTabPageLayerBase::OnCreate();
}

void CombiMultiMasterFXLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  MasterFXPanels::DrawRouting(*this, context, Ids());
}

void CombiMultiMasterFXLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  MasterFXPanels::OnParamChanged(*this, Ids(), m_editors, id);
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void CombiMultiMasterFXLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  MasterFXPanels::OnNewSound(*this, m_editors);
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}
