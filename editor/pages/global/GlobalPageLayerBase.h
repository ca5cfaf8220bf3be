#pragma once
// The base of every page of the Global strip: an edit page of the global section that may carry the
// dump switch in its top right corner. Pressing the switch asks for confirmation and then sends the
// editor's whole global data to the synthesizer as one global dump; a dump the synthesizer does not
// take is reported with the same alert the utility menu shows for its global transfers.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class GlobalPageLayerBase : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(6);
  static constexpr int kDumpSwitchId = 0x100000;
  static constexpr int kDumpSwitchX = 698, kDumpSwitchY = 6;
  static constexpr const char* kDumpSwitchSkin = "Switch_GlobalDump";
  static constexpr const char* kDumpQuestion = "Dump Global Setting";
  // The remote command that sends the global data as one dump.
  static constexpr int kDumpCommand = 14;

  // Target mode 6; a page may set another one in its own constructor.
  GlobalPageLayerBase(Z6200::IRemoteSynth* synth, bool hasDumpSwitch);

  bool HasDumpSwitch() const { return mHasDumpSwitch; }
  int GetDumpSwitchId() const { return mDumpSwitchId; }

  // The dump switch (when the page has one) after the page's own controls, then the tab page's.
  bool OnCreate() override;
  // The dump switch acts on its press only; every other control goes to its binding.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

protected:
  // A one-state switch at the page's top right, the page its listener. True even when the skin is
  // missing: the page then simply has no switch.
  bool CreateDumpSwitch();

  bool mHasDumpSwitch;
  int mDumpSwitchId;

private:
  // Runs the dump and tells the user when the synthesizer did not take it.
  void DumpGlobalData();
};
