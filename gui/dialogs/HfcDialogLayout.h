#pragma once
// Shapes the dialogs share: button sizes, text wrapped to a width, the alert icons (drawn, not
// loaded: each kind a coloured badge with its sign). Main (GUI) thread only.

#include <string>
#include <vector>

#include "platform/HfcGeometry.h"
#include "platform/services/HfcAlert.h"

class CHfcDrawContext;

inline constexpr int kHfcButtonHeight = 22;

// At least 72 pixels, else the caption and a margin.
int HfcButtonWidth(const char* caption);
// Lines no wider than width, broken at blanks and at line feeds and carriage returns; a word wider
// than width is broken where it reaches it.
std::vector<std::string> HfcWrapUiText(const std::string& text, int width);

// Where an alert's parts stand in its window: the icon at (kMargin, kMargin), the caption's lines (drawn bold, a pixel
// wider) and then the text's in the column from textLeft to textRight, the buttons below (button 1 rightmost, button
// 2 left of it, button 3 at the column's left). The window is wide enough for its buttons, and every line fits the
// column.
struct tagHfcAlertLayout {
  static constexpr int kMargin = 16;
  static constexpr int kIconSize = 32;
  int width = 0;
  int height = 0;
  int textLeft = 0;
  int textRight = 0;
  int lineHeight = 0;
  int textTop = 0;  // of the text's first line
  std::vector<std::string> caption;
  std::vector<std::string> lines;
  std::vector<tagHfcRect> buttons;
};
tagHfcAlertLayout HfcLayOutAlert(const tagHfcAlert& alert);

// A 32 x 32 icon with its top-left at (x, y); nothing for a plain alert.
void HfcDrawAlertIcon(CHfcDrawContext& dc, int x, int y, eHfcAlertKind kind);
