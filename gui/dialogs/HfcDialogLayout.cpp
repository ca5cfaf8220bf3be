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
    if (!line.empty() && HfcUiTextWidth(joined.c_str()) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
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
