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

#include "EditorBench.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/EditorTime.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/dialogs/CHfcFileDialogScripted.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/services/HfcAlertScripted.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

class CountingClock : public IEditorClock {
public:
  std::uint32_t Milliseconds() override { return now; }
  void Sleep(unsigned ms) override {
    now += ms;
    slept += ms;
  }
  std::uint32_t now = 1000;
  unsigned slept = 0;
};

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

class MainWindowBench : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  BackgroundLayer& Main() { return *editor->GetMainLayer(); }
  CHfcControl* Control(int id, int subId = 0) { return Main().GetControlById(id, subId); }
  // The synthesizer's notifications reach the layer, then one idle replays them.
  void Idle();
  void PutMode(int mode);
  // The channel messages the simulated synthesizer received since the last call.
  std::vector<std::vector<int>> ChannelTraffic();
  // A fresh folder for the test's files.
  std::filesystem::path Folder();

  CountingClock clock;
  EditorBench bench;
  std::unique_ptr<CHfcHeadlessWindowSystem> system;
  std::unique_ptr<IHfcSystemWindow> host;
  AudioEffectX effect{RecordingHost, 1, 16};
  std::unique_ptr<Z62VstEditor> editor;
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
