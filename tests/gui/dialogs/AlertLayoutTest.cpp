// An alert's layout fits whatever it is given: every line of its caption and text stands within the text column,
// nothing of the text is lost to a break, and the buttons stand side by side inside the window, below the text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dialogs/HfcDialogLayout.h"
#include "gui/menus/HfcUiDraw.h"
#include "platform/services/HfcAlert.h"

namespace {

// Wrapping may use up the space or line feed at a break, so texts are compared without them: "-
// one\n\n- two" becomes "-one-two". Any other character that is lost, doubled or moved still makes
// the comparison fail.
std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r') kept += c;
  return kept;
}

// No separator goes between the lines. The callers strip the blanks afterwards, so where the
// breaks fell makes no difference.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

TEST(AlertLayout, EveryLineAndButtonFitsTheAlert) {
  // The widths below are measured in this font, so without it the test stops here.
  ASSERT_NE(HfcGetUiFont(), nullptr);
  struct Row {
    const char* name;
    tagHfcAlert alert;
  };
  const Row rows[] = {
      {"a restore's notice",
       HfcMakeAlert("Sending the restored project was cancelled: the synthesizer holds only part of the project. The "
                    "project is kept; Transmit All, or the next connection, sends the whole of it.",
                    "J7Editor", 0, 3)},
      {"a path wider than the column",
       HfcMakeAlert("The file could not be written: "
                    "/home/somebody/.config/J7Editor/Projects/A-rather-long-folder-name/Combination-banks-I-A-to-I-F-"
                    "as-they-were-on-the-first-of-the-month.j7b",
                    "Save Error", 0, 4)},
      {"a caption wider than the column",
       HfcMakeAlert("text", "The synthesizer's data could not be received over the MIDI port the settings name", 1, 2)},
      {"three wide buttons", tagHfcAlert{"J7Editor",
                                         "Keep the changes?",
                                         {"Keep Them All", "Give Them All Up", "Ask Me Again Later"},
                                         kHfcAlertNote,
                                         3,
                                         2}},
      {"line feeds",
       HfcMakeAlert("- one\n\n- two, and a line that is long enough to wrap at the column's edge", "J7", 1, 1)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const tagHfcAlertLayout layout = HfcLayOutAlert(row.alert);
    const int column = layout.textRight - layout.textLeft;
    EXPECT_GT(column, 0);
    EXPECT_EQ(layout.textRight, layout.width - tagHfcAlertLayout::kMargin);
    // The caption is drawn bold, a pixel wider.
    for (const std::string& line : layout.caption) EXPECT_LE(HfcUiTextWidth(line.c_str()) + 1, column) << line;
    for (const std::string& line : layout.lines) EXPECT_LE(HfcUiTextWidth(line.c_str()), column) << line;
    // A word wider than the column, such as the long path, has to be split inside the word, and
    // its pieces must still add up to the whole.
    EXPECT_EQ(WithoutBlanks(Joined(layout.caption)), WithoutBlanks(row.alert.caption));
    EXPECT_EQ(WithoutBlanks(Joined(layout.lines)), WithoutBlanks(row.alert.text));

    // The first pixel row below the text: a top of 10 with 3 lines of 12 gives 46. A button may
    // start on that row, but not above it.
    const int textBottom = layout.textTop + static_cast<int>(layout.lines.size()) * layout.lineHeight;
    ASSERT_EQ(layout.buttons.size(), row.alert.buttons.size());
    // Starting from the window's width lets button 1, the rightmost, pass the first comparison.
    // After that it holds the left edge of the button just checked.
    int left = layout.width;  // of the button to the right, for buttons 1 and 2
    for (size_t k = 0; k < layout.buttons.size(); ++k) {
      const tagHfcRect& button = layout.buttons[k];
      EXPECT_GE(button.top, textBottom) << k;
      // One shared bottom edge, a margin above the window's, keeps the buttons in a single row
      // however many there are.
      EXPECT_EQ(button.bottom + tagHfcAlertLayout::kMargin, layout.height) << k;
      EXPECT_GE(button.left, tagHfcAlertLayout::kMargin) << k;
      EXPECT_LE(button.right, layout.width - tagHfcAlertLayout::kMargin) << k;
      EXPECT_GE(button.right - button.left, HfcUiTextWidth(row.alert.buttons[k].c_str())) << k;
      // Buttons 1 and 2 run from right to left and may touch. For button 3, left still holds
      // button 2's left edge, and there a gap is required.
      if (k < 2) {
        EXPECT_LE(button.right, left) << k;
        left = button.left;
      } else {
        EXPECT_LT(button.right, left) << "button 3 overlaps button 2";
      }
    }
  }
}

}  // namespace
