#pragma once
// The scene sub-pages of the combination and multi play pages: the module select parameter of
// each mode's Plexa common block and the scene blocks of the master and of modules A to D.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CPlexaRTCTabPageLayer.h"

// One mode's ids: the module select parameter and the five scene blocks.
template <int ModuleSelectId, int... SceneBases>
class TPlexaRTCModeTabPageLayer : public CPlexaRTCTabPageLayer {
public:
  static constexpr int kModuleSelectId = ModuleSelectId;
  static constexpr int kSceneBases[kOwners] = {SceneBases...};

  using CPlexaRTCTabPageLayer::CPlexaRTCTabPageLayer;
  int GetCurModule() override { return GetParamValue(GetTargetMode(), kModuleSelectId); }
  int GetModuleSceneBasePId(int owner) const override {
    return owner >= 0 && owner < kOwners ? kSceneBases[owner] : -1;
  }
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override {
    CPlexaRTCTabPageLayer::OnIdleSectionParamChanged(section, id);
    RemapOnModuleSelect(id, kModuleSelectId);
  }
};

class CCombiPlexaRTCTabPageLayer : public TPlexaRTCModeTabPageLayer<0x0D05, 0x0F00, 0x1300, 0x1700, 0x1B00, 0x1F00> {
public:
  using TPlexaRTCModeTabPageLayer::TPlexaRTCModeTabPageLayer;
};

class CSeqPlexaRTCTabPageLayer : public TPlexaRTCModeTabPageLayer<0x0C05, 0x0E00, 0x1200, 0x1600, 0x1A00, 0x1E00> {
public:
  using TPlexaRTCModeTabPageLayer::TPlexaRTCModeTabPageLayer;
};
