#pragma once
// The multi common settings page. Target mode 4: the multi setup's own ids. The page shows no
// track, so the multi setup's current track frames nothing here: the page hears the multi edit
// buffer but keeps none of the base's current-track handling.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiCommonLayer.h"

class MultiCommonLayer : public CombiMultiCommonLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);

  explicit MultiCommonLayer(Z6200::IRemoteSynth* synth);

  int GetParamId(int type, int track, int index) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  bool OnCreate() override;
  bool OnDestroy() override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool complete) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                    const Z6200::SOUNDINDEX& sound) override;
};
