#pragma once
// The editor window opened on the editor bench, for the tests of what the user does on the main
// window: a clock that never sleeps but counts the pauses, a plug-in object whose host records
// automation and edits, scripted alerts, menus and file dialogs, and a sink that records the
// synthesizer's utility brackets.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EditorWindowBench.h"
#include "gui/dialogs/CHfcFileDialogScripted.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "platform/services/HfcAlertScripted.h"

namespace Z6200::test {

// What the host heard from the plug-in object.
struct HostCall {
  int opcode, index;
  float value;
  bool operator==(const HostCall&) const = default;
};
std::vector<HostCall>& RecordedHostCalls();
intptr_t RecordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt);

// The synthesizer's begin and end of a utility, as "begin" and "end".
class UtilitySink : public IRemoteSynthSink {
public:
  void OnRemoteSynthConnectionStateChanged(IRemoteSynth*, bool, bool) override {}
  void OnRemoteSynthExtCtlStateChanged(IRemoteSynth*, const EXTCTLSTATE&) override {}
  void OnRemoteSynthMasterVolumeChanged(IRemoteSynth*, unsigned) override {}
  void OnRemoteSynthModeChanged(IRemoteSynth*, int) override {}
  void OnRemoteSynthCurSoundChanged(IRemoteSynth*, const SOUNDINDEX&) override {}
  void OnRemoteSynthBankListChanged(IRemoteSynth*, eMode, const SOUNDINDEX&) override {}
  void OnRemoteSynthAuditionStateChanged(IRemoteSynth*, bool) override {}
  void OnRemoteSynthProgOSCModeChanged(IRemoteSynth*, int) override {}
  void OnRemoteSynthBeginUIUtility(IRemoteSynth*) override { events.push_back("begin"); }
  void OnRemoteSynthEndUIUtility(IRemoteSynth*, bool) override { events.push_back("end"); }
  void OnRemoteSynthSeqStateChanged(IRemoteSynth*, bool) override {}
  void OnRemoteSynthAudioConnectionStateChanged(IRemoteSynth*, bool) override {}
  void OnRemoteSynthPLEXAUserGEChanged(IRemoteSynth*, int) override {}
  void OnRemoteSynthPCMVersionChanged(IRemoteSynth*, int) override {}
  std::vector<std::string> events;
};

class MainWindowBench : public EditorWindowBench {
protected:
  MainWindowBench() : EditorWindowBench({.host = RecordingHost}) {}
  void SetUp() override;
  void BeforeEditorOpens() override;
  void OnEditorOpened() override;
  void TearDown() override;
  CHfcControl* Control(int id, int subId = 0) { return Main().GetControlById(id, subId); }
  void PutMode(int mode);
  // The channel messages the simulated synthesizer received since the last call.
  std::vector<std::vector<int>> ChannelTraffic();
  // A fresh folder for the test's files.
  std::filesystem::path Folder();

  // Made once the window system is up: it replaces the system's alert view.
  std::unique_ptr<CHfcScriptedAlertView> scriptedAlerts;
  CHfcScriptedAlertView& Alerts() { return *scriptedAlerts; }
  CHfcPopupMenuScripted menus;
  CHfcFileDialogScripted dialogs;
  UtilitySink utility;
  std::size_t trafficSeen = 0;
  std::filesystem::path folder;
};

}  // namespace Z6200::test
