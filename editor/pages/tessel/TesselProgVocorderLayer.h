#pragma once
// The Tessel program's vocoder page. Target mode 3. The audio inputs the voice may use, the
// vocoder's switch, carrier and modulator sources, output mix and filter bank, the 16 formant hold
// values (shown, never written) and each channel's pan and level. Every control is bound; which
// modulator controls apply follows the parameters' own descriptions.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class TesselProgVocorderLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  static constexpr int kChannels = 16;

  explicit TesselProgVocorderLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The parameter of a setting: kinds 0-22 one setting each (channel ignored; kind 3 has none),
  // 23-25 a channel's pan, level and formant hold value; -1 for other kinds.
  virtual int GetParamId(int kind, int channel);

private:
  void CreateSetupControls();
};
