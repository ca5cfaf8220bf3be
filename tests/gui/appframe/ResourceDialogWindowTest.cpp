// The resource dialog on our own window, answered by synthetic input: on the headless screen
// (label gui) and on an X server with XTest (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "gui/appframe/CHfcDialog.h"
#include "menus/ModalScript.h"
#include "platform/services/HfcEmbeddedResources.h"

namespace {

// Builds a modal dialog from a text resource, plays synthetic mouse and key input into it and
// checks the result of the run and the item values left behind. The resource is registered during
// static initialisation, so a test can create dialog 128 at once. Scripted tests queue their steps
// in a ModalScript first and then call Run, because DoModal blocks and the steps must act while it
// is running. The dialog object outlives its run, so items can be read afterwards and the same
// dialog run again until it is destroyed.
const char kExport[] = R"(dialog "Export" 320 170
  button 228 134 80 22 "OK"
  button 140 134 80 22 "Cancel"
  button 12 134 80 22 "Apply"
  edit 76 10 232 22 "take"
  check 12 44 200 18 "Loop" 0
  edit 76 70 232 22 ""
  slider 12 104 200 18 64 0 127
  text 12 14 60 16 "Name:"
end
)";
// The size leaves out the literal's terminating zero, so the registered data ends with the last
// line of text. The number in the name is the one passed to Create.
const tagHfcEmbeddedResource kResources[] = {
    {"DLOG/128", reinterpret_cast<const unsigned char*>(kExport), sizeof kExport - 1},
};
// Initialising a constant makes the call run without any test asking for it; the result is kept so
// that SetUp can assert it.
const bool kRegistered = HfcRegisterEmbeddedResources(kResources, std::size(kResources));

// Item numbers count the lines of kExport from 1: the slider is the seventh line, so kLevel is 7.
// OK and Cancel are 1 and 2 and appear as plain numbers. Reordering the resource means changing
// these too.
constexpr int kApply = 3, kName = 4, kLoop = 5, kComment = 6, kLevel = 7, kLabel = 8;

class ResourceDialogWindow : public ModalWindowTest {
protected:
  // The base set-up comes first because m_driver is tested right after it; with no driver the
  // registration check is skipped.
  void SetUp() override {
    ModalWindowTest::SetUp();
    if (!m_driver) return;
    ASSERT_TRUE(kRegistered);
  }

  // Focus is required as well as visibility, since keystrokes sent earlier would not reach the
  // dialog. The null test covers a dialog without a window.
  bool Shown(CHfcDialog& dialog) {
    IHfcSystemWindow* window = dialog.GetSystemWindow();
    return window && window->IsOnScreen() && window->HasInputFocus();
  }
  // The driver takes screen positions, so the point is worked out in the window and then
  // converted. An item from x = 12 to 212 gives 112, or 13 with leftEdge.
  tagHfcPoint OnScreen(CHfcDialog& dialog, int item, bool leftEdge = false) {
    tagHfcRect rect{};
    EXPECT_TRUE(dialog.GetItemRect(item, &rect));
    tagHfcPoint point{leftEdge ? rect.left + 1 : (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    dialog.GetSystemWindow()->LocalToScreen(&point);
    return point;
  }
  void ClickItem(ModalScript& script, CHfcDialog& dialog, int item) {
    const tagHfcPoint at = OnScreen(dialog, item);
    script.Click(at.x, at.y);
  }
  // Runs the dialog with the script's steps; returns its result.
  int Run(CHfcDialog& dialog, ModalScript& script) {
    script.Start();
    const int result = dialog.DoModal();
    script.Stop();
    // A result alone does not prove that the steps were played, so a timeout is checked
    // separately.
    EXPECT_FALSE(script.TimedOut());
    script.Settle();
    return result;
  }
};

TEST_F(ResourceDialogWindow, OnlyOkAndCancelEndTheRun) {
  struct Row {
    const char* how;
    int expected;
  };
  const Row rows[] = {{"click 1", 1}, {"click 2", 2}, {"return", 1}, {"escape", 2}, {"close", 2}, {"command", 2}};
  for (const Row& row : rows) {
    CHfcDialog dialog;
    ASSERT_TRUE(dialog.Create(128, nullptr));
    // Items numbered up to the threshold end the run, which is why Apply, item 3, leaves the
    // dialog up.
    EXPECT_EQ(dialog.GetExitThreshold(), 2);
    const std::string how = row.how;
    ModalScript script(m_loop, *m_driver);
    // Apply, the check box and the label are hit first: the dialog stays up.
    script.Then([&] { ClickItem(script, dialog, kApply); }, [&] { return Shown(dialog); });
    script.Then([&] { ClickItem(script, dialog, kLoop); });
    // Waiting for the check box to read 1 proves that the previous click arrived before the label
    // is hit.
    script.Then([&] { ClickItem(script, dialog, kLabel); }, [&] { return dialog.GetItemValue(kLoop) == 1; });
    script.Then(
        [&] {
          EXPECT_TRUE(dialog.IsModal()) << how;
          if (how == "click 1" || how == "click 2") {
            if (how == "click 1") SaveScreenshot(*m_driver, dialog.GetSystemWindow(), 320, 170, "resource_dialog");
            // The last character of the row's name is the item number: "click 2" gives 2.
            ClickItem(script, dialog, how.back() - '0');
          } else if (how == "close") {
            m_driver->Close(dialog.GetSystemWindow());
          } else if (how == "command") {
            tagHfcAppEvent event;
            event.eventClass = kHfcEventClassCommand;
            event.kind = kHfcEventCommandProcess;
            event.command = 0x6E6F7421;  // 'not!'
            // The event goes straight to the static handler, without the driver. It is reported as
            // handled and the run ends with 2, like Cancel.
            EXPECT_EQ(CHfcDialog::MacEventHandler(event, &dialog), kHfcEventHandled);
          } else {
            script.Stroke(how == "return" ? XK_Return : XK_Escape);
          }
        },
        [&] { return dialog.GetItemValue(kLoop) == 1; });
    EXPECT_EQ(Run(dialog, script), row.expected) << how;
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_TRUE(dialog.Destroy());
  }
}

TEST_F(ResourceDialogWindow, TextsAndValuesFollowTheUser) {
  CHfcDialog dialog;
  ASSERT_TRUE(dialog.Create(128, nullptr));
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        ClickItem(script, dialog, kName);
        // The click lands right of the short text, so BackSpace turns "take" into "tak" and s
        // makes it "taks".
        for (unsigned long key : {XK_BackSpace, XK_s, XK_Tab, XK_h, XK_i}) script.Stroke(key);
        // The slider's thumb dragged from its left end past its right end.
        const tagHfcPoint from = OnScreen(dialog, kLevel, true);
        m_driver->Move(from.x, from.y);
        m_driver->Button(1, true);
        // 400 is twice the slider's width of 200, so the value must stop at its maximum, 127.
        m_driver->Move(from.x + 400, from.y);
        m_driver->Button(1, false);
      },
      [&] { return Shown(dialog); });
  script.Then([&] { ClickItem(script, dialog, 1); }, [&] { return dialog.GetItemValue(kLevel) == 127; });
  EXPECT_EQ(Run(dialog, script), 1);

  char text[16];
  ASSERT_TRUE(dialog.GetItemText(kName, text, sizeof text));
  EXPECT_STREQ(text, "taks");
  // Tab gave the keys to the next edit field.
  ASSERT_TRUE(dialog.GetItemText(kComment, text, sizeof text));
  EXPECT_STREQ(text, "hi");
}

TEST_F(ResourceDialogWindow, ItemsAreReadAndWrittenByNumber) {
  CHfcDialog dialog;
  ASSERT_TRUE(dialog.Create(128, nullptr));
  EXPECT_FALSE(dialog.Create(128, nullptr));

  // A full buffer gets no terminator, as strncpy leaves it.
  char text[4] = {'#', '#', '#', '#'};
  ASSERT_TRUE(dialog.GetItemText(kName, text, 4));
  EXPECT_EQ(std::string(text, 4), "take");
  ASSERT_TRUE(dialog.GetItemText(kLabel, text, 3));
  EXPECT_EQ(std::string(text, 3), "Nam");
  EXPECT_FALSE(dialog.GetItemText(99, text, 4));
  EXPECT_FALSE(dialog.GetItemText(0, text, 4));
  EXPECT_FALSE(dialog.SetItemText(kName, "mixdown")) << "it reports false, as it always has";
  char name[16];
  // The false result above does not mean the text was refused, so it is read back.
  ASSERT_TRUE(dialog.GetItemText(kName, name, sizeof name));
  EXPECT_STREQ(name, "mixdown");

  struct Row {
    int item, value, minimum, maximum;
  };
  // Buttons and check boxes range from 0 to 1. Edit fields, labels and unknown numbers answer 0 to
  // all three queries.
  const Row controls[] = {{1, 0, 0, 1},     {kLoop, 0, 0, 1},  {kLevel, 64, 0, 127},
                          {kName, 0, 0, 0}, {kLabel, 0, 0, 0}, {99, 0, 0, 0}};
  for (const Row& row : controls) {
    EXPECT_EQ(dialog.GetItemValue(row.item), row.value) << row.item;
    EXPECT_EQ(dialog.GetItemValueMin(row.item), row.minimum) << row.item;
    EXPECT_EQ(dialog.GetItemValueMax(row.item), row.maximum) << row.item;
  }
  EXPECT_FALSE(dialog.SetItemValue(kName, 3));
  EXPECT_FALSE(dialog.SetItemValueMax(99, 3));
  EXPECT_TRUE(dialog.SetItemValue(kLevel, 500));
  EXPECT_EQ(dialog.GetItemValue(kLevel), 127);
  // These steps build on each other: lowering the maximum pulls the value from 127 to 100, then a
  // minimum of 110 pushes both maximum and value up to 110.
  EXPECT_TRUE(dialog.SetItemValueMax(kLevel, 100));
  EXPECT_EQ(dialog.GetItemValue(kLevel), 100);
  EXPECT_TRUE(dialog.SetItemValueMin(kLevel, 110));
  EXPECT_EQ(dialog.GetItemValueMin(kLevel), 110);
  EXPECT_EQ(dialog.GetItemValueMax(kLevel), 110);
  EXPECT_EQ(dialog.GetItemValue(kLevel), 110);

  EXPECT_TRUE(dialog.SetTitle(std::string(300, 't').c_str()));
  char title[256];
  dialog.GetSystemWindow()->GetTitle(title, sizeof title);
  // 255 characters are the most that the 256-byte buffer holds with its terminator.
  EXPECT_EQ(std::strlen(title), 255u);

  EXPECT_TRUE(dialog.Destroy());
  EXPECT_FALSE(dialog.Destroy());
  // Without a dialog DoModal returns 0 at once, and the object can be created again.
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_TRUE(dialog.Create(128, nullptr));
  EXPECT_FALSE(dialog.Create(129, nullptr)) << "a dialog exists";
  EXPECT_TRUE(dialog.Destroy());
  EXPECT_FALSE(dialog.Create(129, nullptr)) << "there is no such resource";
}

// A dialog whose filter answers 'y' with item 3 and destroys itself on 'd'.
class FilteredDialog : public CHfcDialog {
public:
  // Returning true means the filter dealt with the event. Mouse events and key releases are passed
  // on, so one stroke acts once, on its press.
  bool MacModalFilterProc(const tagHfcDialogEvent& event, short* itemHit) override {
    if (event.isMouse || event.key.kind != EHfcKeyKind::kDown) return false;
    if (event.key.character == 'y')
      *itemHit = 3;
    else if (event.key.character == 'd')
      Destroy();
    else
      return false;
    return true;
  }
};

TEST_F(ResourceDialogWindow, TheThresholdAndTheFilterDecideWhatEndsIt) {
  FilteredDialog dialog;
  ASSERT_TRUE(dialog.Create(128, nullptr));
  dialog.SetExitThreshold(0x7FFF);
  EXPECT_EQ(dialog.DoModal(), 0x7FFF) << "ends before anything is hit";
  EXPECT_EQ(dialog.GetSystemWindow()->IsOnScreen(), false);

  // With the threshold at 3, the item the filter reports for 'y' is now low enough to end the run.
  dialog.SetExitThreshold(3);
  ModalScript script(m_loop, *m_driver);
  script.Then([&] { script.Stroke(XK_y); }, [&] { return Shown(dialog); });
  EXPECT_EQ(Run(dialog, script), 3);

  // Destroyed from inside its own run: the run ends and the window goes.
  ModalScript again(m_loop, *m_driver);
  again.Then([&] { again.Stroke(XK_d); }, [&] { return Shown(dialog); });
  again.Start();
  // The result is not checked here; what counts is that DoModal returns and the window pointer is
  // null.
  dialog.DoModal();
  again.Stop();
  EXPECT_FALSE(again.TimedOut());
  EXPECT_EQ(dialog.GetSystemWindow(), nullptr);
  again.Settle();
}

}  // namespace
