#pragma once
// The synthesizer's global MIDI settings (channel, note receive, local control, position conversion,
// MIDI clock, external real-time commands, the sequencer's MIDI output and the drum track's program
// channel) and, on its sub-level strip, the external-control sets. The "External FireWire" clock
// source can be chosen only while the synthesizer has the FireWire option board and, once a
// connection has been reported, while the board's audio link is up. It carries the dump switch and
// offers renaming the current external-control set. Target mode 6.
//
// Main (GUI) thread only.

#include "editor/pages/global/GlobalPageLayerBase.h"

class XEDropdownList;

class GlobalMIDILayer : public GlobalPageLayerBase {
public:
  static constexpr int kMIDIClockId = static_cast<int>(0x80000403u);
  static constexpr int kMIDIClockEntries = 5;
  static constexpr int kMIDIClockFireWire = 3;  // "External FireWire"
  static constexpr int kExternalControlForm = 1148;
  static constexpr const char* kSubTabImage = "Tab_Low_Global_MIDI";
  static constexpr int kSubTabY = 130, kSubTabWidth = 76;

  explicit GlobalMIDILayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // A finished connection report decides again whether the board's clock can be chosen.
  void OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool complete) override;

  const bool* GetMIDIClockEnable() const { return mMIDIClockEnable; }
  XEDropdownList* GetMIDIClockList() const { return mMIDIClockList; }

private:
  void CreateControls();
  void CreateSublevelTab();

  // Per entry of the MIDI Clock list; the list reads them through a pointer, so they live here.
  bool mMIDIClockEnable[kMIDIClockEntries] = {true, true, true, true, true};
  XEDropdownList* mMIDIClockList = nullptr;  // owned by the layer
};
