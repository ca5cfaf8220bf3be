/*
 * Joins the shared PlexaPage helpers to the track page. OnCreate builds the module strip and then
 * the sub-pages, which fill m_gePages, before the base creation runs. Notifications then use
 * m_gePages to rename the GE rows, for one module or for all.
 */
#include "editor/pages/combimulti/CombiMultiPlexaLayer.h"

// The layout is kept by reference, so it has to outlive the page.
CombiMultiPlexaLayer::CombiMultiPlexaLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups,
                                           const PlexaPage::Layout& layout, PlexaPage::MakeSubPage makeSubPage)
    : CombiMultiLayerBase(synth, mode, twoGroups), m_layout(layout), m_makeSubPage(makeSubPage) {}

bool CombiMultiPlexaLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiPlexaLayer::CreateControls() { PlexaPage::CreateModuleStrip(*this, m_layout); }

void CombiMultiPlexaLayer::CreateSublevelTab() { PlexaPage::CreateSubPages(*this, m_layout, m_makeSubPage, m_gePages); }

void CombiMultiPlexaLayer::UpdateGELabel() { PlexaPage::UpdateGELabels(m_gePages); }

void CombiMultiPlexaLayer::UpdateGELabel(int module) { PlexaPage::UpdateGELabel(m_gePages, module); }

void CombiMultiPlexaLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  CombiMultiLayerBase::OnSectionParamChanged(section, id);
  // Reached for every id, not only GE numbers, so the label update has to accept whatever
  // ModuleOfGEId gives for an unrelated id.
  UpdateGELabel(PlexaPage::ModuleOfGEId(m_layout, id));
}

void CombiMultiPlexaLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  UpdateGELabel();
  CombiMultiLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void CombiMultiPlexaLayer::OnSectionReinitialized(Z6200::ISection* section) {
  UpdateGELabel();
  CombiMultiLayerBase::OnSectionReinitialized(section);
}
