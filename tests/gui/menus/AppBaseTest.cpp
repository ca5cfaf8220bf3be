// The application base's command table, event dispatch and quit, and the clipboard's contract on
// the in-process store.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcClipboard.h"
#include "gui/window/IHfcClipboardBackend.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/RunLoop.h"

namespace {

// Feeds command ids and events to the application base and checks which handlers ran, then checks
// its run and quit, and the clipboard on a store in memory. Ids are four characters packed with
// the first in the highest byte, so "clea" is 0x636C6561; the array parameter accepts only
// literals of exactly four characters, hence the space in "cut ". A recording subclass logs one
// word per handler, and the tests compare that log. Instance pointer, window system and clipboard
// backend are global, so the tests that set them put them back or clear them.
constexpr uint32_t Code(const char (&c)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8 | static_cast<unsigned char>(c[3]);
}

// The command handlers only log and do not call the base. InitInstance and ExitInstance log and
// then go on to the base, so Run still does its real start and shutdown.
class RecordingApp : public CHfcAppBase {
public:
  void OnCommandPreferences() override { calls.push_back("pref"); }
  void OnCommandFileNew() override { calls.push_back("new"); }
  void OnCommandFileOpen() override { calls.push_back("open"); }
  void OnCommandFileClose() override { calls.push_back("close"); }
  void OnCommandFileSave() override { calls.push_back("save"); }
  void OnCommandFileSaveAs() override { calls.push_back("saveas"); }
  void OnCommandEditUndo() override { calls.push_back("undo"); }
  void OnCommandEditCut() override { calls.push_back("cut"); }
  void OnCommandEditCopy() override { calls.push_back("copy"); }
  void OnCommandEditPaste() override { calls.push_back("paste"); }
  void OnCommandEditClear() override { calls.push_back("clear"); }
  void OnCommandEditSelectAll() override { calls.push_back("selectall"); }
  // push_back returns nothing, so the comma supplies the 0 that reports the event as handled.
  int OnMacEventKeyboardRawKeyUp(const tagHfcAppEvent&) override { return calls.push_back("keyup"), 0; }
  bool InitInstance() override {
    calls.push_back("init");
    return CHfcAppBase::InitInstance();
  }
  void ExitInstance() override {
    calls.push_back("exit");
    CHfcAppBase::ExitInstance();
  }
  std::vector<std::string> calls;
};

TEST(AppBase, CommandIdsMapToTheirHandlers) {
  RecordingApp app;
  struct Row {
    uint32_t command;
    const char* handler;  // null: not handled
  };
  // The last three rows must match nothing: one differs from "cut " only in its last character,
  // one only in case, and one is zero. An id therefore has to agree in all four bytes.
  const Row rows[] = {
      {Code("clea"), "clear"}, {Code("clos"), "close"},  {Code("copy"), "copy"},
      {Code("cut "), "cut"},   {Code("new "), "new"},    {Code("open"), "open"},
      {Code("past"), "paste"}, {Code("pref"), "pref"},   {Code("sall"), "selectall"},
      {Code("save"), "save"},  {Code("svas"), "saveas"}, {Code("undo"), "undo"},
      {Code("cut."), nullptr}, {Code("CLEA"), nullptr},  {0, nullptr},
  };
  for (const Row& row : rows) {
    // The object is shared by all rows, so the log is emptied to show this row's calls alone.
    app.calls.clear();
    EXPECT_EQ(app.OnMacCommand(row.command), row.handler ? 0 : kHfcEventNotHandled) << row.command;
    EXPECT_EQ(app.calls, row.handler ? std::vector<std::string>{row.handler} : std::vector<std::string>{});
  }
}

TEST(AppBase, EventsGoByClassAndKind) {
  RecordingApp app;
  struct Row {
    uint32_t eventClass;
    uint32_t kind;
    int result;
    const char* call;
  };
  // A kind has meaning only within its class: 3 is a key release for the keyboard class but is not
  // handled for the command class.
  const Row rows[] = {
      {kHfcEventClassCommand, kHfcEventCommandProcess, 0, "copy"},
      {kHfcEventClassCommand, kHfcEventCommandUpdateStatus, kHfcEventNotHandled, nullptr},
      {kHfcEventClassCommand, 3, kHfcEventNotHandled, nullptr},
      {kHfcEventClassKeyboard, 3, 0, "keyup"},
      {kHfcEventClassKeyboard, 1, kHfcEventNotHandled, nullptr},
      {kHfcEventClassKeyboard, 7, kHfcEventNotHandled, nullptr},
      {Code("mous"), 1, kHfcEventNotHandled, nullptr},
  };
  for (const Row& row : rows) {
    app.calls.clear();
    tagHfcAppEvent event;
    event.eventClass = row.eventClass;
    event.kind = row.kind;
    // Set for every row, so the rows that expect no call also show that a command id alone
    // triggers nothing.
    event.command = Code("copy");
    // The handler is static and gets the object to act on as its second argument.
    EXPECT_EQ(CHfcAppBase::MacEventHandler(event, &app), row.result) << row.eventClass << "/" << row.kind;
    EXPECT_EQ(app.calls, row.call ? std::vector<std::string>{row.call} : std::vector<std::string>{});
  }
}

TEST(AppBase, OnlyTheFirstObjectIsTheInstanceAndQuitEndsRun) {
  // An object becomes the instance only while this pointer is null, so a value left from before
  // would keep app from taking it.
  CHfcAppBase::sm_pInstance = nullptr;
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  HfcSetWindowSystem(&system);
  RecordingApp app;
  RecordingApp second;
  EXPECT_EQ(CHfcAppBase::sm_pInstance, &app);
  // The quit request, from another thread, with no main window ends the loop; Run then leaves
  // through ExitInstance.
  std::thread requester;
  // Posting the start of the thread to the loop means that the quit request cannot come before the
  // loop is running.
  loop.Post([&] { requester = std::thread([] { CHfcAppBase::PostQuit(); }); });
  EXPECT_EQ(app.Run(), 0);
  // A std::thread that is still joinable when destroyed ends the program, so it is joined before
  // the checks.
  requester.join();
  EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "exit"}));
  EXPECT_EQ(CHfcMouse::sm_pInstance, nullptr);
  // The window system is a local object, so the global pointer must drop it before the test
  // returns.
  HfcSetWindowSystem(nullptr);
  CHfcAppBase::sm_pInstance = nullptr;
}

TEST(Clipboard, OneFormatAtATimeAndCopiesWhatFits) {
  CHfcClipboardMemory store;
  IHfcClipboardBackend* previous = HfcSetClipboardBackend(&store);
  CHfcClipboard clipboard;
  const uint32_t text = clipboard.RegisterType(Code("TEXT"));
  EXPECT_EQ(text, Code("TEXT"));
  EXPECT_TRUE(clipboard.Open(nullptr));
  EXPECT_FALSE(clipboard.IsFormatAvailable(text));
  EXPECT_EQ(clipboard.GetSize(text), 0);
  ASSERT_TRUE(clipboard.SetData(text, "hello", 5));
  EXPECT_TRUE(clipboard.IsFormatAvailable(text));
  EXPECT_EQ(clipboard.GetSize(text), 5);
  // Three characters with room for two offered: the last dot must survive, which shows that
  // GetData cuts "hello" to "he", adds no terminator and still reports success.
  char small[3] = {'.', '.', '.'};
  EXPECT_TRUE(clipboard.GetData(text, small, 2));
  EXPECT_EQ(std::string(small, 3), "he.");
  // A second format replaces the first.
  ASSERT_TRUE(clipboard.SetData(Code("PICT"), "\x01\x02", 2));
  EXPECT_FALSE(clipboard.IsFormatAvailable(text));
  char buffer[8] = {};
  EXPECT_FALSE(clipboard.GetData(text, buffer, sizeof buffer));
  // A negative size is refused.
  EXPECT_FALSE(clipboard.SetData(text, "x", -1));
  EXPECT_TRUE(clipboard.Empty());
  EXPECT_FALSE(clipboard.IsFormatAvailable(Code("PICT")));
  EXPECT_TRUE(clipboard.Close());
  // The store is local too, so the earlier backend goes back in before it is destroyed.
  HfcSetClipboardBackend(previous);
}

}  // namespace
