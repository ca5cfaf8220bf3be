#pragma once
// The scene sub-pages of the combination and multi play pages: the module select parameter of
// each mode's Plexa common block and the scene blocks of the master and of modules A to D.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CPlexaRTCTabPageLayer.h"

class CCombiPlexaRTCTabPageLayer : public CPlexaRTCTabPageLayer {
public:
  static constexpr int kModuleSelectId = 0x0D05;
  static constexpr int kSceneBases[kOwners] = {0x0F00, 0x1300, 0x1700, 0x1B00, 0x1F00};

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

class CSeqPlexaRTCTabPageLayer : public CPlexaRTCTabPageLayer {
public:
  static constexpr int kModuleSelectId = 0x0C05;
  static constexpr int kSceneBases[kOwners] = {0x0E00, 0x1200, 0x1600, 0x1A00, 0x1E00};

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
