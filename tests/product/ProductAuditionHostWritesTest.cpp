// The shipped parts in process against the simulated synthesizer, the editor open on the headless window system: the
// host restores a project, or selects a program, while the user auditions in one of the editor's browsers (the sound
// browser, a timbre's program list, the drum-kit list of the GLOBAL mode). The host's write ends the audition as its
// Cancel would, before it is done: whether the user then presses OK or Cancel, the trial never reaches the project,
// the host's write stays, and the next save is what the host restored (its own write, which it is not told back).

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/ProductSimEnvironment.h"

#include "editor/browsers/BigBlueBrowserLayer.h"
#include "editor/browsers/ListBrowserBase.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/CTabControl.h"
#include "plugin/Z62Vst.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Z6200;

::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(new ProductSimEnvironment("j7-audition"));

sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

AEffect* InstrumentEntry(audioMasterCallback audioMaster) {
  return Z62VstPluginMain(audioMaster, kJ7EditorIdentity, Z62VstBuildParts());
}

Z62Vst& ObjectOf(CVstTestHost& host) { return *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object)); }

constexpr auto kGuard = std::chrono::seconds(60);
constexpr std::size_t kNameSize = 16;
constexpr int kTimbreProgramPid = 0x2400;  // the program of a combination's first timbre
constexpr char kRestoredName[] = "Restored meanwhi";
static_assert(sizeof kRestoredName == kNameSize + 1);

// Where the user auditions: the sound browser, or a value browser of the main window (its kind, mode and parameter).
enum class EBrowser { kSounds, kTimbreProgram, kDrumKit };
struct SBrowserCase {
  const char* what;
  EBrowser browser;
  int mode;  // the synthesizer's mode while the browser is open
};
// How the audition ends: the browser's OK or Cancel, or its close without either.
enum class EEnd { kOK, kCancel, kClosed };
const struct {
  const char* what;
  EEnd end;
} kEnds[] = {{"OK", EEnd::kOK}, {"Cancel", EEnd::kCancel}, {"closed", EEnd::kClosed}};

const SBrowserCase kBrowsers[] = {
    {"the sound browser", EBrowser::kSounds, eModeCombiPlay},
    {"a timbre's program list", EBrowser::kTimbreProgram, eModeCombiPlay},
    {"the drum-kit list", EBrowser::kDrumKit, 6},
};

class AuditionHostWrites : public ::testing::Test {
protected:
  void SetUp() override {
    Sim().ChangeMode(0);
    host = std::make_unique<CVstTestHost>();
    host->Use(&InstrumentEntry, "J7Editor in process");
    ASSERT_NE(host->Open(), nullptr);
    ASSERT_TRUE(ObjectOf(*host).RunOnMessageThread([] {})) << "the connection never ended";
    ASSERT_EQ(host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)), 1);
  }
  void TearDown() override {
    if (host) host->Dispatch(effEditClose);
    host.reset();
    Sim().ChangeMode(0);
  }

  // Runs fn on the plug-in's message thread with the editor's main window and the remote synthesizer.
  void OnMessageThread(const std::function<void(BackgroundLayer&, CRemoteSynthImpl&)>& fn) {
    Z62Vst& object = ObjectOf(*host);
    object.RunOnMessageThread([&] {
      auto* editor = dynamic_cast<Z62VstEditor*>(object.getEditor());
      BackgroundLayer* panel = editor ? editor->GetMainLayer() : nullptr;
      auto* synth = dynamic_cast<CRemoteSynthImpl*>(object.GetRemoteSynth());
      ASSERT_NE(panel, nullptr);
      ASSERT_NE(synth, nullptr);
      fn(*panel, *synth);
    });
  }
  // The editor's idles, after what the message thread holds queued: the synthesizer's notices reach its windows.
  void Idle() {
    for (int i = 0; i < 3; ++i) {
      Z62Vst& object = ObjectOf(*host);
      object.RunOnMessageThread([&] {
        if (auto* editor = dynamic_cast<Z62VstEditor*>(object.getEditor())) editor->OnIdle();
      });
    }
  }
  void EnterMode(int mode) {
    OnMessageThread([mode](BackgroundLayer&, CRemoteSynthImpl& synth) { synth.PutMode(eMode(mode)); });
    Idle();
  }
  bool Auditioning() {
    bool running = false;
    OnMessageThread([&](BackgroundLayer&, CRemoteSynthImpl& synth) { running = synth.GetAuditionState(); });
    return running;
  }

  // Opens the browser and picks another item than the one it opens on, as a click does: the audition runs.
  void OpenAndPick(EBrowser kind) {
    OnMessageThread([kind](BackgroundLayer& panel, CRemoteSynthImpl& synth) {
      if (kind == EBrowser::kSounds)
        panel.OpenBlueBrowser();
      else if (kind == EBrowser::kTimbreProgram)
        panel.OpenRedBrowser(0, eModeCombiPlay, kTimbreProgramPid);
      else
        panel.OpenRedBrowser(4, eMode(8), 1);
      ASSERT_NE(panel.GetModalBrowserTab(), nullptr) << "no browser";
      CTabPageLayer* page = panel.GetModalBrowserTab()->GetTabPageLayer(0);
      CMMPCtrlList* list = nullptr;
      int opensOn = -1;
      if (auto* sounds = dynamic_cast<BigBlueBrowserLayer*>(page)) {
        list = sounds->GetList();
        const SOUNDINDEX current = synth.GetCurSound();
        opensOn = current.bank * 256 + current.number;
      } else if (auto* values = dynamic_cast<ListBrowserBase*>(page)) {
        list = values->GetList();
        opensOn = values->GetInitialValue();
      }
      ASSERT_NE(list, nullptr);
      int pick = -1;
      for (int i = 0; i < list->GetNumItems() && pick < 0; ++i)
        if (list->GetItem(i)->GetValue() == opensOn + 1) pick = i;
      ASSERT_GE(pick, 0) << "no item after " << opensOn;
      list->SelectCell(pick, CHfcCtrlList::kSelectSingle);
    });
    Idle();
    ASSERT_TRUE(Auditioning()) << "the pick began no audition";
  }
  // The host's write, made on the plug-in's thread as a host's call is, then at once, before the editor's next idle,
  // the browser's OK or Cancel, or neither; then the main window closes the browser (a close without either is a
  // Cancel).
  void HostWriteThenEnd(const std::function<void(Z62Vst&)>& hostWrite, EEnd end) {
    Z62Vst& object = ObjectOf(*host);
    OnMessageThread([&](BackgroundLayer& panel, CRemoteSynthImpl&) {
      hostWrite(object);
      CTabControl* strip = panel.GetModalBrowserTab();
      ASSERT_NE(strip, nullptr) << "the browser closed before its end";
      CTabPageLayer* page = strip->GetTabPageLayer(0);
      if (auto* sounds = dynamic_cast<BigBlueBrowserLayer*>(page)) {
        if (end == EEnd::kOK) sounds->OnOK();
        if (end == EEnd::kCancel) sounds->OnCancel();
      } else if (auto* values = dynamic_cast<ListBrowserBase*>(page)) {
        if (end == EEnd::kOK) values->OnOK();
        if (end == EEnd::kCancel) values->OnCancel();
      }
    });
    Idle();
    OnMessageThread([](BackgroundLayer& panel, CRemoteSynthImpl&) { panel.CloseModalBrowser(); });
    Idle();
  }
  // Returns once the notice of every write so far has been judged.
  void Quiet() {
    const auto end = std::chrono::steady_clock::now() + kGuard;
    bool pending = true;
    while (pending && std::chrono::steady_clock::now() < end) {
      OnMessageThread([&](BackgroundLayer&, CRemoteSynthImpl& synth) { pending = synth.SavedNoticePending(); });
      if (pending) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(pending) << "the notice never came";
    AwaitPluginThread(*host);
  }
  // Waits until the synthesizer's current combination is named name.
  static bool SimCurrentCombiNamed(const char* name) {
    const auto end = std::chrono::steady_clock::now() + kGuard;
    while (std::memcmp(Sim().Image().currentCombi, name, kNameSize) != 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  std::unique_ptr<CVstTestHost> host;
};

// The host restores a project whose current combination (its name and first timbre's program), its selection and the
// drum kit the audition began on differ from what the instance holds; then the audition ends by the browser's OK, its
// Cancel or its close (the main window closes it at the restore's notice). The next save is the restore byte for
// byte, the synthesizer holds the restored current combination, and the host is told nothing.
TEST_F(AuditionHostWrites, ARestoreDuringAnAuditionStaysWhenTheAuditionEnds) {
  for (const SBrowserCase& c : kBrowsers)
    for (const auto& end : kEnds) {
      SCOPED_TRACE(std::string(c.what) + ", " + end.what);
      EnterMode(c.mode);
      // The project holds another program in the first timbre than the one the timbre's list opens on.
      int program = 0;
      OnMessageThread([&](BackgroundLayer& panel, CRemoteSynthImpl&) {
        program = panel.GetParamValue(eModeCombiPlay, kTimbreProgramPid);
        panel.PutParamValue(eModeCombiPlay, kTimbreProgramPid, program + 2);
      });
      const std::vector<uint8_t> project = host->GetChunk(false);
      OnMessageThread([&](BackgroundLayer& panel, CRemoteSynthImpl&) {
        panel.PutParamValue(eModeCombiPlay, kTimbreProgramPid, program);
      });
      ASSERT_FALSE(project.empty());
      const auto image = ImageOfChunk(project);
      ASSERT_NE(image, nullptr);
      int kit = 0;
      OnMessageThread([&](BackgroundLayer&, CRemoteSynthImpl& synth) {
        kit = static_cast<int>(synth.GetDrumKits()->GetCurSel() % kDrumKitCount);
      });
      const std::uint8_t selects = static_cast<std::uint8_t>((image->combiSelection.number + 9) & 0x7F);
      const std::vector<uint8_t> restore = EditedChunk(project, [&](CHUNK_REMOTESYNTH& edited) {
        std::memcpy(edited.currentCombi, kRestoredName, kNameSize);
        edited.combiSelection.number = selects;
        edited.drumKits[kit][200] = static_cast<std::uint8_t>(edited.drumKits[kit][200] ^ 0x55);
      });
      ASSERT_FALSE(restore.empty());

      OpenAndPick(c.browser);
      const int told = host->CountCalls(audioMasterUpdateDisplay);
      HostWriteThenEnd(
          [&](Z62Vst& object) {
            std::vector<uint8_t> bytes = restore;
            EXPECT_EQ(object.setChunk(bytes.data(), static_cast<int32_t>(bytes.size()), false), 1);
          },
          end.end);
      Quiet();
      EXPECT_FALSE(Auditioning());
      EXPECT_TRUE(host->GetChunk(false) == restore) << "the audition's end undid part of the restore";
      EXPECT_EQ(host->CountCalls(audioMasterUpdateDisplay), told) << "the host was told of its own restore";
      EXPECT_TRUE(SimCurrentCombiNamed(kRestoredName)) << "the synthesizer lacks the restored current combination";
      EXPECT_EQ(host->Dispatch(effGetProgram), intptr_t{selects});
    }
}

// The host selects a program while the user auditions sounds of the combination mode; however the audition ends, the
// host's program stays selected in the instance, on the synthesizer and in the next save.
TEST_F(AuditionHostWrites, AProgramChangeDuringAnAuditionStaysWhenTheAuditionEnds) {
  for (const SBrowserCase& c : kBrowsers) {
    if (c.mode != eModeCombiPlay) continue;
    for (const auto& end : kEnds) {
      SCOPED_TRACE(std::string(c.what) + ", " + end.what);
      EnterMode(c.mode);
      const auto program = static_cast<std::uint8_t>((host->Dispatch(effGetProgram) + 20) & 0x7F);
      OpenAndPick(c.browser);
      HostWriteThenEnd([&](Z62Vst& object) { object.setProgram(program); }, end.end);
      Quiet();
      EXPECT_FALSE(Auditioning());
      EXPECT_EQ(host->Dispatch(effGetProgram), intptr_t{program});
      const auto saved = ImageOfChunk(host->GetChunk(false));
      ASSERT_NE(saved, nullptr);
      EXPECT_EQ(saved->combiSelection.number, program) << "the save selects another combination";
      const auto bound = std::chrono::steady_clock::now() + kGuard;
      while (Sim().Selected().combi != program && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_EQ(Sim().Selected().combi, program) << "the synthesizer selects another combination";
    }
  }
}

}  // namespace
