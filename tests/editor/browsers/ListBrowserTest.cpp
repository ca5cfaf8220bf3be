// What every value and parameter browser shares: its layout in both schemes, the preselected
// initial value, live audition begun once for any number of choices, the ways of closing (OK keeps,
// every other way puts back what was there, also when the synthesizer kept no snapshot), scrolling
// by bar and wheel, and presses inside the browser that leave the audition running.

#include <cstring>
#include <vector>

#include "BrowserFixture.h"
#include "editor/controls/CMMPCtrlScrollBar.h"
#include "editor/controls/XEDropdownList.h"
#include "gui/controls/CHfcCtrlKeyboard.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/window/CHfcMouse.h"

namespace Z6200::test {
namespace {

// A program parameter of 128 values: the plain parameter browser's list is longer than a page.
constexpr eMode kProgEdit = eMode(3);
constexpr int kLongPid = 0xD;
// A combination timbre's program: the load-program browser, which has the filter row.
constexpr int kTimbreProgramPid = 0x2400;

class ListBrowser : public BrowserTest {
protected:
  // The synthesizer takes single parameter changes without storing them in its image, but stores
  // the whole-program dumps an audition's restore sends. A restore right away makes its image the
  // editor's; a scribble on it afterwards shows whether another restore came.
  std::vector<std::uint8_t> SyncSimProgram() {
    // Beginning and ending an audition with no change in between has one useful effect: the
    // restore sends the editor's whole program. After it the simulated image equals the editor's
    // sound, including parameters set earlier that the image had not stored.
    EXPECT_TRUE(bench.Synth().BeginAudition(kAudCurSoundQuiet));
    bench.Synth().EndAudition(false);
    // Reading the count starts it anew, so its result is dropped here. Without this the audition
    // begun above would be added to the one the tests expect from the browser.
    AuditionsBegun();
    return SimProgram();
  }
  // Overwrites bytes 100 to 115 of the simulated program. A whole-program restore replaces them,
  // while single parameter changes leave them alone, so the marks tell the two apart.
  void ScribbleOnSimProgram() {
    // Settling first lets messages still under way arrive. A dump that landed after the scribble
    // would wipe it and look like a restore.
    bench.Settle();
    std::memset(bench.Sim().Image().currentProgram.raw + 100, 0x5A, 16);
  }
  std::vector<std::uint8_t> SimProgram() {
    bench.Settle();
    // The reference keeps the array type, so sizeof gives the size of the whole program. Taken as
    // plain auto, raw would be a pointer and sizeof the size of that pointer.
    const auto& raw = bench.Sim().Image().currentProgram.raw;
    return std::vector<std::uint8_t>(raw, raw + sizeof raw);
  }
  // The values of the parameter that reached the synthesizer, in order.
  std::vector<int> SentValues(int pid) {
    // The log holds the changes of the whole test so far, not those since the last call. Callers
    // therefore note the size beforehand and compare with it, or look at the tail.
    bench.Settle();
    std::vector<int> values;
    for (const auto& change : bench.Sim().ParamChanges())
      if (change.id == pid) values.push_back(change.value);
    return values;
  }
  CHfcControl* Control(int id) { return browser->GetControlById(id, 0); }
};

// Both layouts use rows of 14 pixels: 350 / 14 gives 25 rows and 322 / 14 gives 23. The filter row
// pushes the list down by 30 pixels and costs it two rows. The two cases also differ in scheme,
// seen in the selection colour and the OK image.
TEST_F(ListBrowser, LaysOutItsControlsWithAndWithoutTheFilterRowInItsScheme) {
  struct Case {
    int kind;
    eMode mode;
    int pid;
    bool filterRow;
    int rows, listY, listHeight;
    std::uint32_t selectColour;
    const char* okImage;
  } cases[] = {
      {11, kProgEdit, kLongPid, false, 25, 21, 350, 0xFF89AD51u, "Switch_Param_OK"},
      {0, eMode(0), kTimbreProgramPid, true, 23, 51, 322, 0xFFC0543Eu, "Switch_Red_OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(Open(c.kind, c.mode, c.pid), nullptr);
    EXPECT_EQ(browser->HasFilterRow(), c.filterRow);
    EXPECT_EQ(browser->GetRows(), c.rows);
    const tagHfcRect& list = browser->GetList()->GetControlRect();
    EXPECT_EQ(list.left, 12);
    EXPECT_EQ(list.top, c.listY);
    EXPECT_EQ(list.right - list.left, 200);
    EXPECT_EQ(list.bottom - list.top, c.listHeight);
    EXPECT_EQ(browser->GetList()->GetParam().rows, c.rows);
    EXPECT_EQ(browser->GetList()->GetParam().selectColor, c.selectColour);
    // The bar stands one pixel right of the list: the list covers 12 up to 212, the bar starts at
    // 213. It shares the list's top and height, so both move together when the filter row appears.
    const tagHfcRect& bar = browser->GetScrollBar()->GetControlRect();
    EXPECT_EQ(bar.left, 213);
    EXPECT_EQ(bar.top, c.listY);
    EXPECT_EQ(bar.bottom - bar.top, c.listHeight);
    EXPECT_EQ(browser->GetScrollBar()->GetPageSize(), 23) << "23 in both layouts";
    // Wrapping the expected name in a string compares the text; two plain pointers would be
    // compared by address.
    EXPECT_EQ(browser->GetScheme().okImage, std::string(c.okImage));
    EXPECT_EQ(Control(ListBrowserBase::kOKId)->GetControlRect().left, 140);
    EXPECT_EQ(Control(ListBrowserBase::kOKId)->GetControlRect().top, 385);
    EXPECT_EQ(Control(ListBrowserBase::kCancelId)->GetControlRect().left, 49);
    EXPECT_EQ(browser->GetOKSwitch()->GetIntValue(), 1);
    EXPECT_EQ(browser->GetCancelSwitch()->GetIntValue(), 1);
    Close();
  }
}

TEST_F(ListBrowser, OpensWithTheCurrentValueMarkedAndScrolledIntoViewWithoutAuditionOrWrite) {
  struct Case {
    int value;
    int topLine;  // the list shows min(index + 15, last) at its bottom
  } cases[] = {{40, 31}, {3, 0}, {120, 103}, {127, 103}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Main().PutParamValue(kProgEdit, kLongPid, c.value);
    Idle();
    // Counted after the value has been put, so that write is already included and a higher count
    // later can come only from opening the browser.
    const std::size_t sent = SentValues(kLongPid).size();
    ASSERT_NE(Open(11, kProgEdit, kLongPid), nullptr);
    CMMPCtrlList* list = browser->GetList();
    ASSERT_EQ(list->GetNumItems(), 128);
    EXPECT_EQ(list->GetSelectedItemIndex(), c.value);
    EXPECT_EQ(list->GetCurrentLine(), c.topLine);
    EXPECT_EQ(browser->GetScrollBar()->GetIntValue(), c.topLine);
    // 103 is the highest top line that still fills the page: rows 103 to 127 are the last 25.
    EXPECT_EQ(browser->GetScrollBar()->GetMaxIntValue(), 128 - 25);
    EXPECT_EQ(AuditionsBegun(), 0);
    EXPECT_EQ(SentValues(kLongPid).size(), sent);
    Close();
  }
}

// Each way of closing starts from value 10 and a synchronized image, makes the same five choices
// and then checks three places: the editor's value, the synthesizer's stored program and the
// audition state. OK and the double click must leave 99, the others 10.
TEST_F(ListBrowser, FiveChoicesBeginOneAuditionAndWriteFiveValuesThenEveryCloseButOKPutsTheSoundBack) {
  enum How { kCancelSwitch, kEscapeOnControl, kEscapeToPage, kPressBeside, kClosedFromOutside, kOK, kDoubleClick };
  const How hows[] = {kCancelSwitch, kEscapeOnControl, kEscapeToPage, kPressBeside, kClosedFromOutside,
                      kOK,           kDoubleClick};
  for (How how : hows) {
    SCOPED_TRACE(how);
    Main().PutParamValue(kProgEdit, kLongPid, 10);
    Idle();
    // Taken after value 10 is set, so this copy is the sound that a restore has to bring back byte
    // for byte.
    const std::vector<std::uint8_t> before = SyncSimProgram();
    const std::size_t sentBefore = SentValues(kLongPid).size();
    ASSERT_NE(Open(11, kProgEdit, kLongPid), nullptr);
    const int choices[] = {20, 21, 30, 64, 99};
    for (int v : choices) Select(v);
    EXPECT_EQ(AuditionsBegun(), 1);
    EXPECT_TRUE(bench.Synth().GetAuditionState());
    const std::vector<int> sent = SentValues(kLongPid);
    // This has to stop the test on failure, because the next check steps back five entries from
    // the end.
    ASSERT_EQ(sent.size(), sentBefore + 5);
    EXPECT_EQ(std::vector<int>(sent.end() - 5, sent.end()), std::vector<int>(std::begin(choices), std::end(choices)));
    EXPECT_EQ(browser->GetList()->GetNumSelectedItems(), 1);

    // Done after the choices and before the close, so the marks survive exactly when the close
    // sends no restore. Equality with the scribbled copy then proves that the sound was kept.
    ScribbleOnSimProgram();
    const std::vector<std::uint8_t> scribbled = SimProgram();
    const tagHfcRect& cancel = Control(ListBrowserBase::kCancelId)->GetControlRect();
    switch (how) {
      case kCancelSwitch: EXPECT_TRUE(PressPage(cancel.left + 5, cancel.top + 5)); break;
      case kEscapeOnControl:
        EXPECT_TRUE(browser->OnHfcCtrlKeyDown(browser->GetList(), ListBrowserBase::kKeyEscape, 0, 0));
        break;
      case kEscapeToPage: EXPECT_TRUE(browser->OnHfcKeyChar(nullptr, ListBrowserBase::kKeyEscape, 0)); break;
      case kPressBeside: EXPECT_TRUE(PressWindow(Window()->GetWidth() - 20, 300)); break;
      // Nothing is done here: the Close call further down ends the browser, as when the main
      // window takes it away. That is why the overlay is not checked for being done in this case.
      case kClosedFromOutside: break;
      case kOK: browser->OnOK(); break;
      // A double click reaches the browser as the list's execute event; item 99 is the one
      // selected last, so the result matches that of OK.
      case kDoubleClick: browser->GetList()->SendEvent(kHfcCtrlListEvent_Execute, 99, browser->GetList()->GetItem(99));
    }
    const bool kept = how == kOK || how == kDoubleClick;
    if (how != kClosedFromOutside) {
      EXPECT_TRUE(overlay->IsDone());
    }
    // A press beside the browser marks the overlay as done but leaves the page's own modal state
    // set. The switches, the escape key, OK and the double click end the page itself, which clears
    // it.
    EXPECT_EQ(browser->IsModal(), how == kPressBeside || how == kClosedFromOutside);
    Close();
    Idle();
    EXPECT_FALSE(bench.Synth().GetAuditionState());
    EXPECT_EQ(Value(kProgEdit, kLongPid), kept ? 99 : 10);
    if (kept) {
      EXPECT_EQ(SimProgram(), scribbled) << "no restore";
      EXPECT_EQ(SentValues(kLongPid).back(), 99);
    } else {
      EXPECT_EQ(SimProgram(), before) << "the synthesizer has its sound back";
    }
  }
}

TEST_F(ListBrowser, WithoutASnapshotOfItsOwnEveryCloseButOKWritesTheValueFromBefore) {
  // Drum kits audition only in Global mode: in program mode the synthesizer refuses, so Cancel has
  // no snapshot to put back and writes the kit from before itself.
  const int kit = Value(eMode(8), 1);
  // The modulo wraps within 0 to 143: kit 143 gives 0 and 1. Both choices differ from the kit from
  // before and from each other, so each expected result is unambiguous.
  const int first = (kit + 1) % 144, second = (kit + 2) % 144;
  struct Case {
    bool viaOK;
    int expected;
  } cases[] = {{false, kit}, {true, second}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viaOK);
    ASSERT_NE(Open(4, eMode(8), 1), nullptr);
    Select(first);
    Select(second);
    EXPECT_FALSE(bench.Synth().GetAuditionState()) << "refused outside Global mode";
    EXPECT_EQ(Value(eMode(8), 1), second);
    if (c.viaOK)
      browser->OnOK();
    else
      browser->OnCancel();
    Close();
    Idle();
    EXPECT_EQ(Value(eMode(8), 1), c.expected);
    Main().PutParamValue(eMode(8), 1, kit);
  }
  // In Global mode the synthesizer keeps the kit, and Cancel is its restore.
  bench.Synth().PutMode(eMode(6));
  Idle();
  // Drops the count gathered so far, so that the 1 below stands for the audition begun by this
  // selection.
  AuditionsBegun();
  ASSERT_NE(Open(4, eMode(8), 1), nullptr);
  Select(first);
  EXPECT_TRUE(bench.Synth().GetAuditionState());
  EXPECT_EQ(AuditionsBegun(), 1);
  browser->OnCancel();
  Close();
  Idle();
  EXPECT_EQ(Value(eMode(8), 1), kit);
  // Back to program mode, since the last part auditions a program parameter.
  bench.Synth().PutMode(eMode(2));
  Idle();
  // An audition that runs already (begun elsewhere) is not this browser's either.
  Main().PutParamValue(kProgEdit, kLongPid, 10);
  ASSERT_TRUE(bench.Synth().BeginAudition(kAudCurSoundQuiet));
  ASSERT_NE(Open(11, kProgEdit, kLongPid), nullptr);
  Select(50);
  EXPECT_EQ(AuditionsBegun(), 1) << "only the one begun before";
  browser->OnCancel();
  Close();
  // Cancel leaves no audition running even though this one was begun outside the browser, and the
  // value is again the 10 from before.
  EXPECT_FALSE(bench.Synth().GetAuditionState());
  EXPECT_EQ(Value(kProgEdit, kLongPid), 10);
}

TEST_F(ListBrowser, PressesOnTheListAndTheBarKeepTheAuditionAndTheWheelMovesTwoLinesPerStep) {
  Main().PutParamValue(kProgEdit, kLongPid, 0);
  Idle();
  ASSERT_NE(Open(11, kProgEdit, kLongPid), nullptr);
  Select(5);
  ASSERT_TRUE(bench.Synth().GetAuditionState());
  const tagHfcRect& list = browser->GetList()->GetControlRect();
  const tagHfcRect& bar = browser->GetScrollBar()->GetControlRect();
  // Five pixels into the fourth row, as rows are 14 pixels high. The result of the press is not
  // looked at; what counts is that the audition outlives it.
  PressPage(list.left + 20, list.top + 3 * 14 + 5);
  browser->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, 0, 0, 0);
  PressPage(bar.left + 3, bar.bottom - 3);
  Idle();
  EXPECT_TRUE(bench.Synth().GetAuditionState()) << "a press inside the browser never ends its audition";

  CMMPCtrlScrollBar* scroll = browser->GetScrollBar();
  scroll->SetIntValue(0, false);
  browser->GetList()->SetCurrentLine(0);
  struct Step {
    int delta;
    int line;
  } steps[] = {{1, 0}, {-1, 2}, {-120, 4}, {-3, 6}, {7, 4}, {1, 2}, {1, 0}, {1, 0}};
  for (const Step& s : steps) {
    EXPECT_TRUE(browser->PreMouseWheelMoved(CHfcMouse::sm_pInstance, 20, 20, 0, s.delta, 0));
    EXPECT_EQ(scroll->GetIntValue(), s.line) << s.delta;
    EXPECT_EQ(browser->GetList()->GetCurrentLine(), s.line) << s.delta;
  }
  // From 102 a step down would reach 104, beyond the highest top line of 103.
  scroll->SetIntValue(102, false);
  EXPECT_TRUE(browser->PreMouseWheelMoved(CHfcMouse::sm_pInstance, 20, 20, 0, -1, 0));
  EXPECT_EQ(scroll->GetIntValue(), 103) << "clamped to the range";
  browser->OnCancel();
}

TEST_F(ListBrowser, AKeyMoveOutOfViewScrollsTheListAndTheBarAlong) {
  Main().PutParamValue(kProgEdit, kLongPid, 0);
  Idle();
  ASSERT_NE(Open(11, kProgEdit, kLongPid), nullptr);
  browser->GetList()->SendEvent(kHfcCtrlListEvent_ScrollRequest, 30, nullptr);
  EXPECT_EQ(browser->GetList()->GetCurrentLine(), 6);
  EXPECT_EQ(browser->GetScrollBar()->GetIntValue(), 6);
  // The handler is called directly with 50 while the bar still holds 6, so the checks show that it
  // moves the list and sets the bar as well.
  browser->OnHfcCtrlIntValueChanged(browser->GetScrollBar(), 50);
  EXPECT_EQ(browser->GetList()->GetCurrentLine(), 50);
  EXPECT_EQ(browser->GetScrollBar()->GetIntValue(), 50);
  // OK without a selection does nothing.
  browser->GetList()->ClearItemSelected();
  browser->OnOK();
  EXPECT_TRUE(browser->IsModal());
  EXPECT_FALSE(overlay->IsDone());
}

// Records the notes a control reports.
class NoteRecorder : public CHfcControlListener {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl*, int value) override { notes.push_back(value); }
  std::vector<int> notes;
};

// Kinds 0 and 11 stand for the layout with the filter row and the one without. In both the overlay
// must end where the keyboard strip begins, otherwise it would take the press and close the
// browser.
TEST_F(ListBrowser, TheKeyboardStripStaysUncoveredAndPlayableWhileABrowserIsOpen) {
  for (int kind : {0, 11}) {
    SCOPED_TRACE(kind);
    ASSERT_NE(Open(kind, kind == 0 ? eMode(0) : kProgEdit, kind == 0 ? kTimbreProgramPid : kLongPid), nullptr);
    EXPECT_EQ(overlay->GetRect().bottom, Window()->GetHeight() - kKeyboardStrip);
    CHfcCtrlKeyboard* keyboard = Main().GetKeyboard();
    ASSERT_NE(keyboard, nullptr);
    const tagHfcRect& keys = keyboard->GetControlRect();
    ASSERT_GE(keys.top, Window()->GetHeight() - kKeyboardStrip);
    NoteRecorder recorder;
    // The keyboard's own listener is swapped for the recorder, so the press can be seen without
    // passing through the main window's handling of notes.
    CHfcControlListener* listener = keyboard->m_pListener;
    keyboard->m_pListener = &recorder;
    PressWindow(keys.left + 3, keys.bottom - 3);
    Window()->OnHfcMouseLButtonUp(CHfcMouse::sm_pInstance, keys.left + 3, keys.bottom - 3, 0);
    // Put back before the assertion below, which leaves the function on failure. The keyboard
    // would otherwise keep a pointer to a recorder that no longer exists.
    keyboard->m_pListener = listener;
    ASSERT_FALSE(recorder.notes.empty()) << "the press reached the keyboard";
    // The top bit of the reported value marks a note on. The first entry is checked because the
    // release may add another one after it.
    EXPECT_NE(recorder.notes.front() & static_cast<int>(0x80000000u), 0) << "a note on";
    EXPECT_FALSE(overlay->IsDone()) << "a press on the keyboard is not a press beside the browser";
    EXPECT_TRUE(browser->IsModal());
    browser->OnCancel();
    Close();
  }
}

}  // namespace
}  // namespace Z6200::test
