#pragma once
// The program's Plexa page, target mode 2; each program strip has its own. Above the sub-pages the
// program's one module: its GE, the time signature and the link to the drum track. Below, six
// sub-pages from the program's Plexa forms; the GE real-time sub-page names its rows after the
// module's current GE and is renamed as soon as the GE number, the current program or the whole
// section changes.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/EditTabPageLayerBase.h"

class CPlexaTabPageLayer;

class ProgPlexaLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);
  static constexpr int kFirstForm = 1061, kSubPages = 6, kGEPage = 2;
  static constexpr int kGEId = 0x1400, kTimeSignatureId = 0x1101, kLinkToDrumTrackId = 0x1403;

  explicit ProgPlexaLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void OnSectionReinitialized(Z6200::ISection* section) override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;

  // The GE real-time sub-page renames its rows; nothing before it is made.
  void UpdateGELabel();
  CPlexaTabPageLayer* GetGEPage() const { return m_pGEPage; }

private:
  void CreateControls();
  void CreateSublevelTab();

  CPlexaTabPageLayer* m_pGEPage = nullptr;  // belongs to the sub-level strip
};
