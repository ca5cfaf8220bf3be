// Our dialog descriptions, and the resource dialog where no window can be made.

#include <gtest/gtest.h>

#include <cstring>

#include "gui/appframe/CHfcDialog.h"
#include "gui/appframe/HfcDialogResource.h"
#include "gui/window/IHfcWindowSystem.h"

namespace {

// The text also exercises indentation, escaped quotes, an empty string and comments, both on a
// line of their own and after an item.
TEST(DialogDescription, ParsesItemsInOrder) {
  const char* text = R"(# the export dialog
dialog "Export \"all\"" 320 160
  button 228 124 80 22 "OK"
  button 140 124 80 22 "Cancel"   # item 2
  text 12 14 60 16 "Name:"
  edit 76 10 232 22 ""
  check 12 44 200 18 "Loop" 1
  slider 12 76 200 18 -3 -10 10
end
)";
  tagHfcDialogDesc desc;
  std::string error;
  ASSERT_TRUE(HfcParseDialogDesc(text, &desc, &error)) << error;
  EXPECT_EQ(desc.title, "Export \"all\"");
  EXPECT_EQ(desc.width, 320);
  EXPECT_EQ(desc.height, 160);
  // The closing end is not counted as an item.
  ASSERT_EQ(desc.items.size(), 6u);
  EXPECT_EQ(desc.items[1].text, "Cancel");
  EXPECT_EQ(desc.items[1].x, 140);
  EXPECT_EQ(desc.items[3].kind, EHfcDialogItem::kEdit);
  EXPECT_EQ(desc.items[3].text, "");
  EXPECT_EQ(desc.items[4].value, 1);
  // A check gives no range in the text, so the parser supplies the maximum of 1 itself.
  EXPECT_EQ(desc.items[4].maximum, 1);
  // A slider's numbers come in the order value, minimum, maximum.
  EXPECT_EQ(desc.items[5].value, -3);
  EXPECT_EQ(desc.items[5].minimum, -10);
  EXPECT_EQ(desc.items[5].maximum, 10);
  // Of the kinds tested, a button counts as a control, while a text and an edit do not.
  EXPECT_TRUE(desc.items[0].IsControl());
  EXPECT_FALSE(desc.items[2].IsControl());
  EXPECT_FALSE(desc.items[3].IsControl());
}

TEST(DialogDescription, RefusesWhatIsNoDescription) {
  struct Case {
    const char* text;
    const char* line;  // the line the error names
  };
  // Each row breaks one rule. The button at 95 with width 10 would end at 105 in a dialog 100
  // wide, 11 lies outside 0 to 10, and a minimum of 9 exceeds the maximum of 1.
  const Case cases[] = {
      {"", "line 0"},
      {"dialog \"A\" 100 100\n", "line 1"},                                  // no end
      {"dialog \"A\" 0 100\nend\n", "line 1"},                               // no size
      {"dialog \"A\" 5000 100\nend\n", "line 1"},                            // too big
      {"dialog \"A 100 100\nend\n", "line 1"},                               // open quote
      {"dialog \"A\" 100 100\n button 0 0 10 10\nend\n", "line 2"},          // no caption
      {"dialog \"A\" 100 100\n button 95 0 10 10 \"B\"\nend\n", "line 2"},   // outside
      {"dialog \"A\" 100 100\n radio 0 0 10 10 \"B\"\nend\n", "line 2"},     // unknown kind
      {"dialog \"A\" 100 100\n check 0 0 10 10 \"B\" 2\nend\n", "line 2"},   // value 0 or 1
      {"dialog \"A\" 100 100\n slider 0 0 50 10 11 0 10\nend\n", "line 2"},  // out of range
      {"dialog \"A\" 100 100\n slider 0 0 50 10 5 9 1\nend\n", "line 2"},    // upside down
      {"dialog \"A\" 100 100\nend\nbutton 0 0 1 1 \"B\"\n", "line 3"},       // after the end
      {"dialog \"A\" 100 100\nend\ndialog \"B\" 9 9\nend\n", "line 3"},      // a second one
  };
  for (const Case& c : cases) {
    tagHfcDialogDesc desc;
    std::string error;
    EXPECT_FALSE(HfcParseDialogDesc(c.text, &desc, &error)) << c.text;
    // For the empty text only the refusal is checked, not the wording of the error.
    if (std::strcmp(c.line, "line 0") != 0) {
      // Finding the text at position 0 means that the message starts with the line it blames.
      EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.text << " -> " << error;
    }
  }
  std::string many = "dialog \"A\" 100 100\n";
  // The loop includes the limit itself and so writes one item too many.
  for (size_t k = 0; k <= kHfcDialogMaxItems; ++k) many += "text 0 0 1 1 \"t\"\n";
  tagHfcDialogDesc desc;
  // The error pointer may be null when the caller needs no message.
  EXPECT_FALSE(HfcParseDialogDesc(many + "end\n", &desc, nullptr));
  // Apart from its title of 256 characters this description is well formed, so the length alone
  // gets it refused.
  EXPECT_FALSE(HfcParseDialogDesc("dialog \"" + std::string(256, 'x') + "\" 10 10\nend\n", &desc, nullptr));
}

TEST(ResourceDialog, WithoutAWindowEveryOperationFails) {
  // The test depends on no window system being installed. It stops here if one is, since the calls
  // below could then succeed.
  ASSERT_EQ(HfcGetWindowSystem(), nullptr);
  CHfcDialog dialog;
  EXPECT_FALSE(dialog.Create(128, nullptr));
  EXPECT_FALSE(dialog.Destroy());
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(dialog.DoModeless(), 0);
  // Filled beforehand to show that a failing GetItemText leaves the first byte of the caller's
  // buffer alone.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_FALSE(dialog.GetItemText(1, buffer, sizeof buffer));
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_FALSE(dialog.SetItemText(1, "a"));
  EXPECT_FALSE(dialog.SetTitle("a"));
  EXPECT_EQ(dialog.GetItemValue(1), 0);
  EXPECT_EQ(dialog.GetItemValueMax(1), 0);
  EXPECT_FALSE(dialog.SetItemValue(1, 1));
  EXPECT_FALSE(dialog.SetItemValueMin(1, 1));
  // A command event is handed back as not handled when the dialog has no window.
  tagHfcAppEvent ok;
  ok.eventClass = kHfcEventClassCommand;
  ok.kind = kHfcEventCommandProcess;
  ok.command = 0x6F6B2020;
  EXPECT_EQ(CHfcDialog::MacEventHandler(ok, &dialog), kHfcEventNotHandled);
}

}  // namespace
