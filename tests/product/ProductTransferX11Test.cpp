// The shipped instrument's host restores against transfers that run in a progress window on a real X server: a
// restore that arrives while another one sends, with the editor open, waits for it and ends as the host's last word;
// a Cancel (the progress window's close box) during the connection's receive-all or during a restore's send keeps
// the project in the image, sends nothing more of it, and says what the synthesizer holds: on standard output, and
// in an alert of the editor, at once when it is open, else when it opens. A bank the synthesizer sends meanwhile on
// its own (another program's receive, a program sent with its dump key) does not replace the project's, nor anything
// else the host saves of it, and the editor says what each such transfer left out once it has ended. A restore whose
// banks the Total Recall switches leave unsent waits the same way. Each alert is saved as a screenshot.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "remote/link/SysExWire.h"
#include "tests/host/app/X11TopLevel.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/plugin/host/X11HostWindow.h"
#include "tests/product/EditedChunk.h"
#include "tests/product/HeldHostCalls.h"
#include "tests/product/MessageHold.h"
#include "tests/product/PluginWindowsX11.h"
#include "tests/product/RestoreEnd.h"
#include "tests/product/ProductSimEnvironment.h"
#include "tests/product/StdoutFollow.h"
#include "tests/product/UnaskedDumps.h"
#include "tests/product/X11Input.h"
#include "tests/product/X11Screenshot.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

namespace {

using Z6200::sim::Bytes;

constexpr unsigned long kHostBackground = 0x202020;
constexpr std::size_t kNameSize = 16;

// The plug-in keeps the MIDI backend it found first for as long as the process lives: one simulated synthesizer
// serves every test.
::testing::Environment* const kSim = ::testing::AddGlobalTestEnvironment(
    new ProductSimEnvironment("j7-product-transfer", ProductSimEnvironment::EDisplay::Kept));
Z6200::sim::CSimSynth& Sim() { return ProductSimEnvironment::Sim(); }

// Bounds only: every wait here ends on a condition.
bool WaitFor(const std::function<bool()>& done) { return CX11HostWindow::WaitFor(done); }

std::string NameOf(const std::uint8_t* record) { return std::string(reinterpret_cast<const char*>(record), kNameSize); }

// The chunk with combination I-A 005 renamed and, when mark is not 0, a byte of every program of bank I-A set to it.
std::vector<uint8_t> Edited(const std::vector<uint8_t>& chunk, const char* combiName, std::uint8_t mark = 0) {
  return EditedChunk(chunk, [&](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.combis[0][5], combiName, kNameSize);
    // Marked: program banks I-A and I-B differ from the synthesizer's, so that a restore sends both.
    if (mark != 0)
      for (int bank : {0, 1})
        for (Z6200::CHUNK_PROG& program : image.programs[bank]) program.raw[100] = mark;
  });
}

// The editor's switch for the instances opened next.
void SetSwitch(const char* name, int value) {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  preferences.WriteInteger(name, value);
  preferences.Synchronize();
  preferences.Close();
}

std::size_t Lines(const std::string& said, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++count;
  return count;
}

std::string SaveScreenshot(Display* display, Window window, const std::string& name) {
  return SaveX11Screenshot(display, window, name);
}

// Whether the window shows more than its face: its text and buttons are drawn.
bool Drawn(Display* display, Window window) {
  XWindowAttributes attributes{};
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XImage* image = XGetWindowAttributes(display, window, &attributes)
                      ? XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
                      : nullptr;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!image) return false;
  const unsigned long face = XGetPixel(image, attributes.width / 2, 2);
  int other = 0;
  for (int y = 0; y < attributes.height; y += 2)
    for (int x = 0; x < attributes.width; x += 2) other += XGetPixel(image, x, y) != face ? 1 : 0;
  XDestroyImage(image);
  return other > 50;
}

bool IsDump(const Bytes& m) { return m.size() > 5 && m[4] == Z6200::kFnDump; }
bool IsBankRequest(const Bytes& m) { return m.size() == 10 && m[4] == Z6200::kFnDumpReq && m[5] != Z6200::kTypeGlobal; }

// A host call made on a thread of its own; Waiting() once the call sleeps in the plug-in (handed over and not
// answered yet) or has returned.
class CHostCall {
public:
  explicit CHostCall(std::function<intptr_t()> call)
      : m_result(std::async(std::launch::async, [this, call = std::move(call)] {
          m_tid = static_cast<pid_t>(syscall(SYS_gettid));
          return call();
        })) {}
  bool Waiting() {
    if (m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
    const pid_t tid = m_tid.load();
    if (tid == 0) return false;
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
  }
  bool Returned() { return m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  intptr_t Result() { return m_result.get(); }

private:
  std::atomic<pid_t> m_tid{0};
  std::future<intptr_t> m_result;
};

// The switch set for the instances opened next, and put back on when the scope ends.
class SwitchScope {
public:
  SwitchScope(const char* name, int value) : m_name(name) { SetSwitch(name, value); }
  ~SwitchScope() { SetSwitch(m_name, 1); }
  SwitchScope(const SwitchScope&) = delete;
  SwitchScope& operator=(const SwitchScope&) = delete;

private:
  const char* m_name;
};

class ProductTransferX11 : public ::testing::Test {
protected:
  void SetUp() override {
    if (!x11.display()) GTEST_SKIP() << "no X display";
    x11.Map(814, 600, kHostBackground);
    Open();
    // The instance has connected and holds the synthesizer's sounds.
    ASSERT_TRUE(WaitFor([&] { return Connected() && !(project = host.GetChunk(false)).empty(); }));
    std::memcpy(kept, Sim().Image().combis[0][5], kNameSize);
  }
  void TearDown() override {
    if (!x11.display()) return;
    host.Dispatch(effEditClose);
    host.Close();
    std::memcpy(Sim().Image().combis[0][5], kept, kNameSize);
  }
  void Open() {
    ASSERT_TRUE(host.Load(J7_EDITOR_SO));
    ASSERT_NE(host.Open(), nullptr);
  }
  bool Connected() { return host.Text(effGetProgramName).rfind("Combination ", 0) == 0; }
  // The name of combination I-A 005 in the plug-in's image.
  std::string ImageCombiName() {
    auto image = ImageOfChunk(host.GetChunk(false));
    return image ? NameOf(image->combis[0][5]) : "(no chunk)";
  }
  std::string SynthCombiName() { return NameOf(Sim().Image().combis[0][5]); }
  // Byte 100 of program I-B 000 in the plug-in's image.
  int ImageProgramMark() {
    auto image = ImageOfChunk(host.GetChunk(false));
    return image ? image->programs[1][0].raw[100] : -1;
  }
  // Reopens the editor and waits for its panel: its first idle paints it and then tells what is to be told, so that a
  // host call after it runs once that idle has ended or shows its alert.
  bool ReopenEditorPainted() {
    host.Dispatch(effEditClose);
    return OpenEditor() && WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; });
  }
  Window ProgressWindow() { return FindProgressWindow(x11.display()); }
  // The editor's alerts are captioned with the product's name.
  Window AlertWindow() { return FindPluginAlert(x11.display(), host.Text(effGetProductString).c_str()); }
  bool OpenEditor() { return host.Dispatch(effEditOpen, 0, 0, x11.Handle()) == 1; }

  // The host restores the project (program banks I-A and I-B, marked with a byte that the synthesizer's do not hold
  // yet, and a combination differ from the synthesizer's) and
  // the user cancels its send after the first bank with the progress window's close box (held there by the
  // synthesizer). The host's call returns once the send has begun; the send's end says what the synthesizer holds, in
  // the line on standard output returned.
  std::string RestoreCancelledAfterTheFirstBank(const std::vector<uint8_t>& edited) {
    CStdoutFollow out;
    std::unique_ptr<CHostCall> restore;
    std::atomic<int> dumps{0};
    CMessageHold hold(Sim(), [&](const Bytes& m) { return IsDump(m) && m[5] == Z6200::kTypeProgBank && ++dumps == 2; });
    restore = std::make_unique<CHostCall>([&] { return host.SetChunk(edited, false); });
    if (!hold.WaitHeld()) {
      ADD_FAILURE() << "the restore sent no second bank";
      return out.Text();
    }
    Window progress = 0;
    EXPECT_TRUE(WaitFor([&] { return (progress = ProgressWindow()) != 0; })) << "no progress window";
    if (progress != 0) CloseWindow(x11.display(), progress);
    EXPECT_TRUE(WaitFor([&] { return restore->Returned(); })) << "the host's call waited for the send";
    hold.Release();
    EXPECT_EQ(restore->Result(), 1);
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("holds only part of the project") != std::string::npos; }))
        << "the send never ended";
    return out.Text();
  }
  // The alert the editor shows, saved as a screenshot and closed with its close box; false when none came.
  bool ExpectAlert(const std::string& screenshot) {
    Window alert = 0;
    if (!WaitFor([&] { return (alert = AlertWindow()) != 0 && Drawn(x11.display(), alert); })) return false;
    const std::string path = SaveScreenshot(x11.display(), alert, screenshot);
    EXPECT_FALSE(path.empty());
    std::cout << "screenshot: " << path << std::endl;
    CloseWindow(x11.display(), alert);
    return WaitFor([&] { return AlertWindow() == 0; });
  }
  // The synthesizer sends its combination bank I-A on its own, as it answers another program's receive; returns
  // once the plug-in has taken in what followed it. With a screenshot's name, the open editor is to say that the bank
  // was not taken, in an alert that is closed then.
  void SynthSendsCombinationBankA(const char* notTakenAlert = nullptr) {
    const Z6200::CHUNK_REMOTESYNTH& image = Sim().Image();
    // What the restore queued on the plug-in's message thread has run, and what that queued in turn.
    host.Text(effGetProgramName);
    host.Text(effGetProgramName);
    const int before = host.CountCalls(audioMasterUpdateDisplay);
    Sim().Send(Z6200::sim::Dump(0, Z6200::kTypeCombiBank, 0, 0, 0, 0, image.combis[0][0], sizeof image.combis[0]));
    if (notTakenAlert != nullptr) {
      EXPECT_TRUE(ExpectAlert(notTakenAlert)) << "nothing on screen says it was not taken";
    }
    // A change after it, which the host hears of: the bank has been dealt with by then.
    Sim().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
    EXPECT_TRUE(WaitFor([&] { return host.CountCalls(audioMasterUpdateDisplay) > before; }));
  }

  CX11HostWindow x11;
  CVstTestHost host;
  std::vector<uint8_t> project;
  char kept[kNameSize] = {};
};

// With the editor open, the host restores project B while its restore of A still sends: B waits for A's end rather
// than run inside A's progress window, where it would find the link busy, drop it and be overwritten by A. The
// image ends as B, the host's last word, and so does the synthesizer, over a link that stays up.
TEST_F(ProductTransferX11, ARestoreArrivingWhileAnotherSendsWithTheEditorOpenEndsLast) {
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  const std::vector<uint8_t> a = Edited(project, "Project A restor");
  const std::vector<uint8_t> b = Edited(project, "Project B restor");
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  std::unique_ptr<CHostCall> first, second;
  {
    CMessageHold hold(Sim(), IsDump);
    first = std::make_unique<CHostCall>([&] { return host.SetChunk(a, false); });
    ASSERT_TRUE(hold.WaitHeld()) << "A never reached the synthesizer";
    second = std::make_unique<CHostCall>([&] { return host.SetChunk(b, false); });
    // B has been handed to the plug-in's thread, which runs A's progress window, before A's transfer goes on.
    ASSERT_TRUE(WaitFor([&] { return second->Waiting(); }));
  }
  EXPECT_EQ(first->Result(), 1);
  EXPECT_EQ(second->Result(), 1);
  EXPECT_EQ(ImageCombiName(), "Project B restor");
  // B, kept behind A, is sent once A has ended.
  EXPECT_TRUE(WaitFor([&] { return SynthCombiName() == "Project B restor"; })) << SynthCombiName();
  EXPECT_TRUE(Connected()) << "the link went down";
}

// The host restores a project that differs from the synthesizer in one combination, which what the receive-all learned
// would let go alone; first the restore asks the synthesizer for its state, in a progress window (the editor closed),
// and the synthesizer's answer to the global data's request is held until the user has cancelled with the window's
// close box: the restore ends as a Cancel of its send ends it. Nothing more goes (no request, no bank), the image holds
// the project to be sent, the synthesizer its own data, and a line says so.
TEST_F(ProductTransferX11, ACancelDuringTheRestoresStateCheckSendsNothingMore) {
  const std::vector<uint8_t> edited = Edited(project, "Project restored");
  ASSERT_FALSE(edited.empty());
  CStdoutFollow out;
  std::size_t from = 0;
  bool told = false;
  {
    CMessageHold hold(Sim(), IsGlobalRequest);
    CHostCall restore([&] { return host.SetChunk(edited, false); });
    ASSERT_TRUE(hold.WaitHeld()) << "the restore did not ask for the synthesizer's state";
    from = Sim().Traffic().size();
    Window progress = 0;
    EXPECT_TRUE(WaitFor([&] { return (progress = ProgressWindow()) != 0; })) << "no progress window";
    if (progress != 0) {
      CloseWindow(x11.display(), progress);
      // The Cancel has reached the request once the window it was given in has gone; the answer follows it.
      EXPECT_TRUE(WaitFor([&] { return ProgressWindow() != progress; })) << "the Cancel never landed";
    }
    hold.Release();
    told = WaitFor([&] { return out.Text().find("Sending the restored project was cancelled") != std::string::npos; });
    EXPECT_EQ(restore.Result(), 1);
  }
  EXPECT_TRUE(told) << "the restore's end was not told";
  ASSERT_TRUE(AwaitRestoreEnd(host)) << "the restore never ended";
  EXPECT_EQ(ImageCombiName(), "Project restored");
  // A program change of the host's after the restore's end reaches the synthesizer after all the plug-in sent before.
  const int changes = Sim().ProgramChanges();
  host.Dispatch(effSetProgram, 0, (host.Dispatch(effGetProgram) + 1) % 128);
  EXPECT_TRUE(WaitFor([&] { return Sim().ProgramChanges() > changes; })) << "the program change never came";
  const std::vector<Bytes> all = Sim().Traffic();
  std::size_t marker = all.size();
  while (marker > from && (all[marker - 1].empty() || (all[marker - 1][0] & 0xF0) != 0xC0)) --marker;
  for (std::size_t i = from; i < marker; ++i) {
    const Bytes& m = all[i];
    EXPECT_FALSE(m.size() > 5 && m[0] == 0xF0 &&
                 (m[4] == Z6200::kFnDump || m[4] == Z6200::kFnCurDump || m[4] == Z6200::kFnDumpReq ||
                  m[4] == Z6200::kFnCurDumpReq || m[4] == Z6200::kFnModeAndStateReq))
        << "sent after the Cancel: " << std::hex << int(m[4]) << " " << int(m[5]);
  }
  EXPECT_EQ(SynthCombiName(), std::string(kept, kNameSize)) << "the restore was sent after the Cancel";
}

// The host's project waits behind the connection's receive-all (the editor is closed: its progress window stands
// alone); the user cancels the receive-all with the window's close box. The project is not sent after it: the
// synthesizer keeps its own data, the image holds the project, and a line says so.
TEST_F(ProductTransferX11, ACancelledReceiveAllSendsNoRestoreAfterIt) {
  const std::vector<uint8_t> edited = Edited(project, "Project restored");
  ASSERT_FALSE(edited.empty());
  host.Close();
  std::string said;
  std::unique_ptr<CHostCall> restore;
  {
    CMessageHold hold(Sim(), IsBankRequest);
    ASSERT_NE(host.Open(), nullptr);
    ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
    Window progress = 0;
    ASSERT_TRUE(WaitFor([&] { return (progress = ProgressWindow()) != 0; })) << "no progress window";
    CStdoutFollow out;
    restore = std::make_unique<CHostCall>([&] { return host.SetChunk(edited, false); });
    ASSERT_TRUE(WaitFor([&] { return restore->Waiting(); }));
    CloseWindow(x11.display(), progress);
    // The close box's cancel reached the transfer (its window goes once the transfer has seen it), and the restore
    // was done after it.
    ASSERT_TRUE(WaitFor([&] { return ProgressWindow() == 0; }));
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("was not sent") != std::string::npos; }));
    said = out.Text();
  }
  EXPECT_EQ(restore->Result(), 1);
  EXPECT_NE(said.find("was not sent"), std::string::npos) << said;
  EXPECT_EQ(SynthCombiName(), std::string(kept, kNameSize)) << "the restore was sent after the cancel";
  EXPECT_EQ(ImageCombiName(), "Project restored");
}

// In a host that gives the plug-in no Quit of its own, Ctrl+Q in the progress window of the connection's receive-all
// (the editor is closed: the window stands alone) is its Cancel, as Escape is: the receive-all ends cancelled while
// the synthesizer still holds back its answer, rather than failing once the link gives up waiting for it.
TEST_F(ProductTransferX11, CtrlQOrEscapeInTheProgressWindowCancelsTheReceiveAll) {
  struct Row {
    const char* name;
    KeySym keysym;
    bool control;
  };
  for (const Row& row : {Row{"Ctrl+Q", XK_q, true}, Row{"Escape", XK_Escape, false}}) {
    SCOPED_TRACE(row.name);
    host.Close();
    std::string said;
    {
      CMessageHold hold(Sim(), IsBankRequest);
      ASSERT_NE(host.Open(), nullptr);
      ASSERT_TRUE(hold.WaitHeld()) << "no bank was asked for";
      Window progress = 0;
      ASSERT_TRUE(WaitFor([&] { return (progress = ProgressWindow()) != 0; })) << "no progress window";
      testing::internal::CaptureStdout();
      TypeKey(x11.display(), progress, row.keysym, row.control);
      const bool gone = WaitFor([&] { return ProgressWindow() == 0; });
      host.Close();  // the connection has ended and said what it says
      said = testing::internal::GetCapturedStdout();
      ASSERT_TRUE(gone) << "the progress window stayed";
    }
    EXPECT_EQ(said.find("receiving the synthesizer's data failed"), std::string::npos)
        << "the receive-all was not cancelled: " << said;
  }
  Open();
}

// The user cancels a restore's send part-way: what was sent stays sent (program bank I-A), the rest is not (the
// combinations), the link stays up, the image holds the whole project, and a line says that the synthesizer holds
// only part of it.
TEST_F(ProductTransferX11, ACancelledRestoreKeepsTheProjectAndSaysTheSynthesizerHoldsPartOfIt) {
  const std::vector<uint8_t> edited = Edited(project, "Project restored", 0x5A);
  ASSERT_FALSE(edited.empty());
  ASSERT_NE(Sim().Image().programs[0][0].raw[100], 0x5A);
  // Held at the second program bank's dump: the first one has been stored, as its reply said. (Only banks that differ
  // from what the synthesizer holds are sent: the project differs in program banks I-A, I-B and a combination.)
  const std::string said = RestoreCancelledAfterTheFirstBank(edited);
  EXPECT_NE(said.find("holds only part of the project"), std::string::npos) << said;
  EXPECT_EQ(Sim().Image().programs[0][0].raw[100], 0x5A) << "the first bank was not sent";
  EXPECT_EQ(SynthCombiName(), std::string(kept, kNameSize)) << "the send went on after the cancel";
  EXPECT_EQ(ImageCombiName(), "Project restored");
  EXPECT_TRUE(Connected()) << "the cancel dropped the link";
}

// With the editor open, the user cancels a restore's send part-way: an alert says at once what the synthesizer
// holds and what sends the project. The synthesizer then sends its combination bank I-A on its own: the project's
// bank stays, so the next save still holds the whole project, and another alert says the bank was not taken.
TEST_F(ProductTransferX11, ACancelledRestoreIsToldInTheOpenEditorAndTheSynthesizersBankLeavesTheProject) {
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> edited = Edited(project, "Project restored", 0x5B);
  ASSERT_FALSE(edited.empty());
  const std::string said = RestoreCancelledAfterTheFirstBank(edited);
  EXPECT_NE(said.find("holds only part of the project"), std::string::npos) << said;
  EXPECT_TRUE(ExpectAlert("product_restore_cancelled_alert.png")) << "nothing on screen says so";
  SynthSendsCombinationBankA("product_dump_not_taken_alert.png");
  EXPECT_EQ(SynthCombiName(), std::string(kept, kNameSize));
  EXPECT_EQ(ImageCombiName(), "Project restored") << "the synthesizer's bank replaced the project's";
  EXPECT_TRUE(Connected()) << "the cancel dropped the link";
}

// The same cancel with the editor closed, and the synthesizer's bank arriving while it is: the project stays whole,
// and the editor says what happened when the user opens it, once: the cancel, then the bank not taken.
TEST_F(ProductTransferX11, ACancelledRestoreWithTheEditorClosedIsToldWhenItOpens) {
  const std::vector<uint8_t> edited = Edited(project, "Project restored", 0x5C);
  ASSERT_FALSE(edited.empty());
  const std::string said = RestoreCancelledAfterTheFirstBank(edited);
  EXPECT_NE(said.find("holds only part of the project"), std::string::npos) << said;
  SynthSendsCombinationBankA();
  EXPECT_EQ(ImageCombiName(), "Project restored") << "the synthesizer's bank replaced the project's";
  EXPECT_EQ(AlertWindow(), 0u) << "an alert without the editor";
  ASSERT_TRUE(OpenEditor());
  EXPECT_TRUE(ExpectAlert("product_restore_cancelled_alert_at_open.png")) << "the editor did not say it";
  EXPECT_TRUE(ExpectAlert("product_dump_not_taken_alert_at_open_after_cancel.png"))
      << "nor that the bank was not taken";
  host.Dispatch(effEditClose);
  ASSERT_TRUE(OpenEditor());
  // The first idle paints the panel and then tells what is to be told: a host call after it runs once that idle has
  // ended or shows its alert.
  ASSERT_TRUE(WaitFor([&] { return x11.Pixel(400, 5) != kHostBackground && x11.Pixel(400, 5) != 0; }));
  EXPECT_EQ(ImageCombiName(), "Project restored");
  EXPECT_EQ(AlertWindow(), 0u) << "told twice";
}

// With no Total Recall switch on, a restore sends none of the project's banks (as designed): the open editor says at
// once that the synthesizer does not hold them, and a bank the synthesizer then sends on its own leaves the project's,
// which the editor says too.
TEST_F(ProductTransferX11, ARestoreTheSwitchesLeaveUnsentIsToldInTheEditorAndKeptAgainstTheSynthesizersBank) {
  host.Close();
  SetSwitch("Filter.AllSw", 0);
  Open();
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> edited = Edited(project, "Project restored");
  ASSERT_FALSE(edited.empty());
  std::string said;
  {
    CStdoutFollow out;
    EXPECT_EQ(host.SetChunk(edited, false), 1);
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("Total Recall switches") != std::string::npos; }))
        << "the restore never said it";
    said = out.Text();
  }
  EXPECT_TRUE(ExpectAlert("product_restore_switches_unsent_alert.png")) << "nothing on screen says so";
  SynthSendsCombinationBankA("product_dump_not_taken_switches_alert.png");
  EXPECT_EQ(SynthCombiName(), std::string(kept, kNameSize)) << "a bank the switches do not select was sent";
  EXPECT_EQ(ImageCombiName(), "Project restored") << "the synthesizer's bank replaced the project's";
  host.Dispatch(effEditClose);
  host.Close();
  SetSwitch("Filter.AllSw", 1);
  Open();
}

// With a newcomer's switches (none on) the restored project's banks wait to be sent. Another program on the port
// receives all: the open editor says so once that transfer has ended, in one alert for all of it, and one line names
// all it refused. Later, with the editor closed, the user sends program I-B 000 twice with its dump key: the
// project's program stays, one line names it once that transfer has ended, and the editor tells it when it opens,
// once.
TEST_F(ProductTransferX11, EachTransferNotTakenOverAPendingProjectIsToldWholeOnceItHasEnded) {
  host.Close();
  SwitchScope noSwitch("Filter.AllSw", 0);
  Open();
  ASSERT_TRUE(WaitFor([&] { return ConnectionEnded(host); })) << "the connection never ended";
  ASSERT_TRUE(OpenEditor());
  const std::vector<uint8_t> edited = Edited(project, "Project restored", 0x5D);
  ASSERT_FALSE(edited.empty());
  EXPECT_EQ(host.SetChunk(edited, false), 1);
  EXPECT_TRUE(ExpectAlert("product_restore_switches_unsent_alert_before_receive.png")) << "the wait was not told";
  std::string said;
  {
    CStdoutFollow out;
    ASSERT_TRUE(unasked::AllReceivedByAnotherProgram(host, Sim())) << "the plug-in never dealt with the dumps";
    EXPECT_TRUE(ExpectAlert("product_receive_all_not_taken_alert.png")) << "the editor did not say it";
    said = out.Text();
  }
  EXPECT_EQ(Lines(said, "was not taken"), 1u) << said;
  // Only the banks unlike the project's: a bank the synthesizer sends as the project holds it is no conflict.
  EXPECT_NE(said.find("program banks I-A, I-B and combination bank I-A"), std::string::npos) << said;
  EXPECT_EQ(said.find("drum kits"), std::string::npos) << said;
  ASSERT_TRUE(ReopenEditorPainted());
  EXPECT_EQ(AlertWindow(), 0u) << "the transfer was told twice";
  EXPECT_EQ(ImageProgramMark(), 0x5D) << "the synthesizer's program replaced the project's";

  host.Dispatch(effEditClose);
  char written[kNameSize];
  std::memcpy(written, "Written on panel", kNameSize);
  Sim().ChangeSilently([&](Z6200::CHUNK_REMOTESYNTH& image) {
    std::memcpy(image.programs[1][0].raw, written, kNameSize);
    image.programs[1][0].raw[100] = 0x21;
  });
  {
    CStdoutFollow out;
    ASSERT_TRUE(unasked::ProgramDumped(host, Sim(), Z6200::eBankIA + 1, 0, 2));
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("was not taken") != std::string::npos; }))
        << "the transfer never ended";
    said = out.Text();
  }
  EXPECT_EQ(Lines(said, "was not taken"), 1u) << said;
  EXPECT_EQ(Lines(said, "(program I-B 000)"), 1u) << said;
  EXPECT_EQ(ImageProgramMark(), 0x5D) << "the synthesizer's program replaced the project's";
  EXPECT_EQ(AlertWindow(), 0u) << "an alert without the editor";
  ASSERT_TRUE(OpenEditor());
  EXPECT_TRUE(ExpectAlert("product_dump_not_taken_alert_at_open.png")) << "the later transfer was not told";
  ASSERT_TRUE(ReopenEditorPainted());
  EXPECT_EQ(AlertWindow(), 0u) << "told twice";
  host.Dispatch(effEditClose);
  host.Close();
}

// After a cancelled restore, the waiting project (edited offline: its current program and combination, and program
// I-A 000 written under a name of its own, which the current program carries too) meets another program's receive-all,
// whose every answer the plug-in hears, the current sounds included. None changes what the host saves: the next save
// is the project byte for byte, its current program and written name included.
TEST_F(ProductTransferX11, AProjectWaitingAfterACancelledRestoreIsSavedByteForByteAfterAnotherProgramsReceiveAll) {
  constexpr char kWritten[Z6200::kNameSize + 1] = "Written offline 0-000   ";
  const std::vector<uint8_t> edited = EditedChunk(Edited(project, "Project restored", 0x5E), [&](auto& image) {
    std::memcpy(image.programs[0][0].raw, kWritten, Z6200::kNameSize);
    std::memcpy(image.currentProgram.raw, kWritten, Z6200::kNameSize);
    image.currentProgram.raw[100] ^= 0x11;
    image.currentCombi[100] ^= 0x22;
  });
  ASSERT_FALSE(edited.empty());
  const std::string said = RestoreCancelledAfterTheFirstBank(edited);
  EXPECT_NE(said.find("holds only part of the project"), std::string::npos) << said;
  ASSERT_TRUE(host.GetChunk(false) == edited) << "the project as it was opened";
  ASSERT_TRUE(unasked::WholeReceiveByAnotherProgram(host, Sim())) << "the plug-in never dealt with the dumps";
  const std::vector<uint8_t> saved = host.GetChunk(false);
  EXPECT_TRUE(saved == edited) << "the synthesizer's dumps changed what the host saves";
  auto image = ImageOfChunk(saved);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->currentProgram.raw), Z6200::kNameSize), kWritten);
  EXPECT_EQ(NameOf(image->combis[0][5]), "Project restored");
}

// A restore whose send fails (the synthesizer stops answering) goes offline and keeps the project for the next
// connection; the editor, closed meanwhile, says so when it opens.
TEST_F(ProductTransferX11, AFailedRestoreWithTheEditorClosedIsToldWhenItOpens) {
  const std::vector<uint8_t> edited = Edited(project, "Project restored");
  ASSERT_FALSE(edited.empty());
  std::string said;
  {
    CStdoutFollow out;
    Sim().SetSilent(true);
    EXPECT_EQ(host.SetChunk(edited, false), 1);
    // The send runs on after the host's call, until the link gives up on the synthesizer.
    EXPECT_TRUE(WaitFor([&] { return out.Text().find("could not be sent") != std::string::npos; }))
        << "the restore never said it";
    Sim().SetSilent(false);
    said = out.Text();
  }
  EXPECT_NE(said.find("could not be sent"), std::string::npos) << said;
  ASSERT_TRUE(OpenEditor());
  EXPECT_TRUE(ExpectAlert("product_restore_failed_alert_at_open.png")) << "the editor did not say it";
  EXPECT_EQ(ImageCombiName(), "Project restored");
}

// A host closes its window and then the instance while a restore sends with the editor open (held by the synthesizer
// at its second dump), and a second restore from another of its threads is kept behind it. Both host calls return
// while the send waits; the window's close goes past the kept restore instead of waiting for both to end, and the
// instance's close ends the restores.
TEST_F(ProductTransferX11, ClosingTheWindowDuringARestoreDoesNotWaitForIt) {
  ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, x11.Handle()), 1);
  // The first restore sends every program and combination bank, the second one a few banks.
  const std::vector<uint8_t> first = EditedChunk(project, [](Z6200::CHUNK_REMOTESYNTH& image) {
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = 0x33;
    for (auto& bank : image.combis)
      for (auto& combi : bank) combi[100] = 0x33;
  });
  const std::vector<uint8_t> second = Edited(project, "Project second 2", 0x5B);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  std::atomic<int> dumps{0};
  CMessageHold hold(Sim(), [&](const Bytes& m) { return IsDump(m) && ++dumps == 2; });
  CHostCall restore([&] { return host.SetChunk(first, false); });
  ASSERT_TRUE(hold.WaitHeld()) << "the first restore sent nothing";
  EXPECT_TRUE(WaitFor([&] { return restore.Returned(); })) << "the host's call waited for the send";
  CHostCall waiting([&] { return host.SetChunk(second, false); });
  ASSERT_TRUE(WaitFor([&] { return waiting.Returned(); })) << "the kept restore waited for the send";
  CHostCall closeWindow([&] { return host.Dispatch(effEditClose); });
  EXPECT_TRUE(WaitFor([&] { return closeWindow.Returned(); }));
  EXPECT_FALSE(hold.GuardEnded()) << "the window's close waited for the send";
  host.Close();
  EXPECT_EQ(restore.Result(), 1);
  // Held behind the first one, the second restore was kept, answered once its bytes were taken; the instance goes
  // without it.
  EXPECT_EQ(waiting.Result(), 1);
}

}  // namespace
