#include "MainWindowBench.h"

#include <unistd.h>

#include <algorithm>

#include "gui/dialogs/CHfcNavDialog.h"
#include "gui/menus/IHfcPopupMenuPresenter.h"

namespace Z6200::test {

std::vector<HostCall>& RecordedHostCalls() {
  static std::vector<HostCall> calls;
  return calls;
}

intptr_t RecordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt) {
  if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
    RecordedHostCalls().push_back({opcode, index, opt});
  return 0;
}

void MainWindowBench::SetUp() {
  RecordedHostCalls().clear();
  EditorWindowBench::SetUp();
  // The base set-up may skip or fail, and then the bench must not be touched.
  if (IsSkipped() || HasFatalFailure()) return;
  trafficSeen = bench.Sim().Traffic().size();
  clock.slept = 0;
}

void MainWindowBench::BeforeEditorOpens() {
  HfcSetPopupMenuPresenter(&menus);
  HfcSetFileDialogPresenter(&dialogs);
}

void MainWindowBench::OnEditorOpened() {
  // After the editor's own dialog windows, which it puts in place when it opens.
  scriptedAlerts = std::make_unique<CHfcScriptedAlertView>();
  bench.Synth().AdviseSink(&utility);
}

void MainWindowBench::TearDown() {
  // The sink and the alerts go before the window is torn down, the presenters after it.
  bench.Synth().UnadviseSink(&utility);
  scriptedAlerts.reset();
  EditorWindowBench::TearDown();
  HfcSetFileDialogPresenter(nullptr);
  HfcSetPopupMenuPresenter(nullptr);
  if (!folder.empty()) std::filesystem::remove_all(folder);
}

void MainWindowBench::PutMode(int mode) {
  bench.Synth().PutMode(eMode(mode));
  Idle();
  // Reads and drops the messages the mode change caused, so the next read starts clean.
  ChannelTraffic();
}

std::vector<std::vector<int>> MainWindowBench::ChannelTraffic() {
  bench.Pump();
  bench.SettleOutput();
  const std::vector<sim::Bytes> traffic = bench.Sim().Traffic();
  std::vector<std::vector<int>> channel;
  for (std::size_t i = trafficSeen; i < traffic.size(); ++i) {
    if (traffic[i] == EditorBench::OutputMarker()) continue;
    // Status bytes 0x80 to 0xEF carry a channel; system messages from 0xF0 up are left out.
    if (!traffic[i].empty() && traffic[i][0] >= 0x80 && traffic[i][0] < 0xF0)
      channel.emplace_back(traffic[i].begin(), traffic[i].end());
  }
  trafficSeen = traffic.size();
  return channel;
}

std::filesystem::path MainWindowBench::Folder() {
  if (folder.empty()) {
    std::string name = (std::filesystem::temp_directory_path() / "j7-mainwindow-XXXXXX").string();
    // mkdtemp replaces the X's in place, so name then holds the real path.
    EXPECT_NE(mkdtemp(name.data()), nullptr);
    folder = name;
  }
  return folder;
}

}  // namespace Z6200::test
