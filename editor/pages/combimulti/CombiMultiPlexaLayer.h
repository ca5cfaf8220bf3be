#pragma once
// The Plexa page of the combination and of the multi setup: the two are twins that differ only in
// their mode, their Plexa blocks, their forms and their menus. The four Plexa modules' GEs and run
// switches, and on sixteen sub-pages every module, common, scene and GE real-time setting; the GE
// real-time rows are renamed as soon as the notification arrives (a module's GE number, the current
// sound, the whole section reinitialised), not on the idle.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"
#include "editor/pages/combimulti/PlexaPageParts.h"

class CombiMultiPlexaLayer : public CombiMultiLayerBase {
public:
  CombiMultiPlexaLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups, const PlexaPage::Layout& layout,
                       PlexaPage::MakeSubPage makeSubPage);

  bool OnCreate() override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnSectionReinitialized(Z6200::ISection* section) override;

  // Module m's two GE real-time sub-pages rename their rows; all four modules without an argument.
  void UpdateGELabel();
  void UpdateGELabel(int module);
  const PlexaPage::GEPages& GetGEPages() const { return m_gePages; }

private:
  void CreateControls();
  void CreateSublevelTab();

  const PlexaPage::Layout& m_layout;
  PlexaPage::MakeSubPage m_makeSubPage;
  PlexaPage::GEPages m_gePages;  // the pages belong to the sub-level strip
};
