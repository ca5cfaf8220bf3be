#pragma once
// The editor's own settings, the first page of the Global strip: which data the editor recalls and
// keeps in step (the recall filters and the synchronisation options), the data file loaded at
// start, the MIDI input port and MIDI forwarding to the host, the option board's audio driver,
// output pair, buffer latency and processor load, and automatic local control. Every option but
// the port and the driver is bound to the setup section; those two lists are filled from the
// remote synthesizer's device lists whenever its connection state is reported, and a choice is
// stored as a name for the next connection. Options the synthesizer does not offer give their
// room to their neighbours. Target mode 11; no dump switch.
//
// Main (GUI) thread only.

#include "editor/pages/global/GlobalPageLayerBase.h"

class XEDropdownList;

class GlobalSoftwareSetupLayer : public GlobalPageLayerBase {
public:
  static constexpr Z6200::eMode kSetupMode = Z6200::eMode(11);
  static constexpr int kMIDIPortListId = static_cast<int>(0xFFFF0001u);
  static constexpr int kAudioDriverListId = static_cast<int>(0xFFFF0003u);
  static constexpr int kMIDIInNameId = static_cast<int>(0x8000AC00u);
  static constexpr int kAudioOutNameId = static_cast<int>(0x8000AF00u);
  static constexpr const char* kNoDevice = "None";
  // The containers that Show widens or hides.
  static constexpr int kTitleContainer = 0, kSeqContainer = 4, kDrumKitContainer = 5, kFormantContainer = 6,
                       kSyncContainer = 7;

  explicit GlobalSoftwareSetupLayer(Z6200::IRemoteSynth* synth);

  bool Show(bool redraw) override;
  bool OnCreate() override;
  // A chosen port or driver is stored by name; every other control goes to its binding.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // Handled at once, not queued: both device lists are filled again.
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool complete) override;

  XEDropdownList* GetMIDIPortList() const { return mMIDIPortList; }
  XEDropdownList* GetAudioDriverList() const { return mAudioDriverList; }

private:
  void CreateTotalRecallSettingControls();
  void CreateMIDIAudioControls();
  void CreateOtherControls();
  void UpdateMIDIInDevice();
  void UpdateMIDIOutDevice() {}
  void UpdateAudioInDevice() {}
  void UpdateAudioOutDevice();

  XEDropdownList* mMIDIPortList = nullptr;     // owned by the layer
  XEDropdownList* mAudioDriverList = nullptr;  // owned by the layer
};
