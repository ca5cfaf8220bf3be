#pragma once
// The synthesizer's system settings: master tune with the frequency of A4 read out beside it, key
// transpose, the velocity and after-touch curves, the PLEXA settings, the system preferences, memory
// protection, a six-row mixer of the audio inputs and the assignment of the individual outputs.
// Every control is bound to the global section; the page keeps no values of its own. It carries
// the dump switch. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/pages/global/GlobalPageLayerBase.h"

class GlobalSystemLayer : public GlobalPageLayerBase {
public:
  static constexpr int kMasterTuneId = static_cast<int>(0x80000100u);
  static constexpr int kMasterTuneLabelId = 0x100001;
  // The frequency of A4 in hertz for master tune -50 to +50 cents, to two decimals.
  static const float kMasterTuneTable[101];
  // The audio-input rows: row r's parameters end at this base plus 0x100 x r (play/mute).
  static constexpr int kAudioInputBase = 0x407;
  static constexpr int kAudioInputRows = 6;

  explicit GlobalSystemLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  // Any refresh may be the master tune's: the read-out follows every one.
  void OnPostSynchronizeControlWithParam(CHfcControl* control, Z6200::ISection* section, int id) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The read-out's text for a master-tune value (clamped to its range).
  static std::string MasterTuneText(int cents);

private:
  void CreateSetupControls();
  void CreateAudioInputControls(int x, int y, int width);
  void UpdateMasterTuneLabel();
};
