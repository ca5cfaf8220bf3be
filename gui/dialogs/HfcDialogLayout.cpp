#include "gui/dialogs/HfcDialogLayout.h"

#include <algorithm>

#include "gui/CHfcDrawContext.h"
#include "gui/menus/HfcUiDraw.h"

int HfcButtonWidth(const char* caption) { return std::max(72, HfcUiTextWidth(caption) + 24); }

std::vector<std::string> HfcWrapUiText(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto flushWord = [&] {
    if (word.empty()) return;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (HfcUiTextWidth(joined.c_str()) <= width) {
      line = joined;
      word.clear();
      return;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than the line (a path, say) is broken where it reaches the width; at least a character a line.
    while (HfcUiTextWidth(word.c_str()) > width) {
      size_t fits = 1;
      while (fits < word.size() && HfcUiTextWidth(word.substr(0, fits + 1).c_str()) <= width) ++fits;
      lines.push_back(word.substr(0, fits));
      word.erase(0, fits);
    }
    line = word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      flushWord();
    } else if (c == '\n' || c == '\r') {
      flushWord();
      lines.push_back(line);
      line.clear();
    } else {
      word += c;
    }
  }
  flushWord();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

tagHfcAlertLayout HfcLayOutAlert(const tagHfcAlert& alert) {
  constexpr int kWidth = 380;   // the least width: the text wraps rather than widen the alert
  constexpr int kIconGap = 14;  // between the icon and the column
  constexpr int kButtonGap = 10;
  constexpr int kTextGap = 8;      // between the caption and the text
  constexpr int kButtonsGap = 16;  // above the buttons
  tagHfcAlertLayout layout;
  const int margin = tagHfcAlertLayout::kMargin;
  layout.textLeft = margin + tagHfcAlertLayout::kIconSize + kIconGap;
  // The buttons' row starts no further left than the column.
  const size_t count = std::min<size_t>(alert.buttons.size(), 3);
  int row = 0;
  for (size_t k = 0; k < count; ++k) row += HfcButtonWidth(alert.buttons[k].c_str()) + (k > 0 ? kButtonGap : 0);
  layout.width = std::max(kWidth, layout.textLeft + row + margin);
  layout.textRight = layout.width - margin;
  const int column = layout.textRight - layout.textLeft;
  layout.lineHeight = HfcUiLineHeight() + 2;
  layout.caption = HfcWrapUiText(alert.caption, column - 1);
  layout.lines = HfcWrapUiText(alert.text, column);
  layout.textTop = margin + static_cast<int>(std::max<size_t>(layout.caption.size(), 1)) * layout.lineHeight + kTextGap;
  int top = layout.textTop + static_cast<int>(layout.lines.size()) * layout.lineHeight;
  top = std::max(top, margin + tagHfcAlertLayout::kIconSize) + kButtonsGap;
  layout.height = top + kHfcButtonHeight + margin;
  int right = layout.textRight;
  for (size_t k = 0; k < count; ++k) {
    const int width = HfcButtonWidth(alert.buttons[k].c_str());
    tagHfcRect rect{0, top, 0, top + kHfcButtonHeight};
    if (k < 2) {
      rect.left = right - width;
      rect.right = right;
      right = rect.left - kButtonGap;
    } else {
      rect.left = layout.textLeft;
      rect.right = layout.textLeft + width;
    }
    layout.buttons.push_back(rect);
  }
  return layout;
}

void HfcDrawAlertIcon(CHfcDrawContext& dc, int x, int y, eHfcAlertKind kind) {
  if (kind == kHfcAlertPlain) return;
  const uint32_t colour = kind == kHfcAlertStop ? 0xFFC83232 : kind == kHfcAlertCaution ? 0xFFE0A020 : 0xFF3A78C8;
  dc.SetBrushColor(colour);
  dc.FillCircle(static_cast<float>(x + 16), static_cast<float>(y + 16), 15.5f);
  dc.SetBrushColor(0xFFFFFFFF);
  if (kind == kHfcAlertNote) {
    // "i": a dot and a bar.
    dc.FillRect(x + 14, y + 7, 4, 4);
    dc.FillRect(x + 14, y + 13, 4, 12);
  } else {
    // "!": a bar and a dot.
    dc.FillRect(x + 14, y + 6, 4, 14);
    dc.FillRect(x + 14, y + 22, 4, 4);
  }
}
