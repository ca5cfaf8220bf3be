#pragma once
// Test scaffolding of the editor's controls: input injected into the headless window system
// (screen points, buttons, Shift) so that presses, drags and releases take the whole road
// through the window, the layer, the mouse capture and the control base; a listener that also
// records the default-value and right-button requests; and small solid bitmaps.

#include <memory>
#include <string>

#include "ControlFixtures.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"

// Records what the editor's controls report beyond the shared journal.
class EditorJournal : public ControlJournal {
public:
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl*, int x, int y, int) override {
    return Add("double " + At(x, y)), consumeDouble;
  }
  bool OnHfcCtrlMouseLButtonUp(CHfcControl*, int x, int y, int) override { return Add("up " + At(x, y)), false; }
  bool OnHfcCtrlMouseRButtonDown(CHfcControl*, int x, int y, int) override { return Add("right " + At(x, y)), false; }
  bool OnHfcCtrlEvent(CHfcControl*, int code, int value, void*) override {
    return Add("event " + std::to_string(code) + " " + std::to_string(value)), false;
  }
  bool OnHfcCtrlMouseLostCapture(CHfcControl*) override { return Add("lost capture"), keepCapture; }
  // Moves are many: recorded only when asked.
  bool OnHfcCtrlMouseMove(CHfcControl* c, int x, int y, int m) override {
    return recordMoves ? ControlJournal::OnHfcCtrlMouseMove(c, x, y, m) : consumeMouse;
  }
  // The value lines only, in order.
  std::vector<std::string> Values() const {
    std::vector<std::string> values;
    for (const auto& line : lines)
      if (line.rfind("int ", 0) == 0 || line.rfind("text ", 0) == 0) values.push_back(line);
    return values;
  }

  bool consumeDouble = false, keepCapture = false, recordMoves = false;
};

class EditorControlFixture : public ControlFixture {
protected:
  // Window (100, 200) + layer (10, 20): layer points on the screen.
  static constexpr int kLayerScreenX = 110, kLayerScreenY = 220;
  // The X protocol's numbers (its headers' macros clash with the test framework's names).
  static constexpr unsigned kLeftButton = 1, kRightButton = 3;
  static constexpr unsigned long kShiftKeysym = 0xFFE1;

  // The pointer to a layer point, with Shift held or not.
  void MoveTo(int x, int y, int modifiers = 0) {
    SetShift(modifiers);
    system->InjectMotion(kLayerScreenX + x, kLayerScreenY + y);
    Pump();
  }
  // A press well after the last one: never a double click.
  void Press(int x, int y, int modifiers = 0) {
    system->AdvanceTime(1000);
    PressNow(x, y, modifiers);
  }
  void PressNow(int x, int y, int modifiers = 0) {
    MoveTo(x, y, modifiers);
    system->InjectButton(kLeftButton, true);
    Pump();
  }
  void Release() {
    system->InjectButton(kLeftButton, false);
    Pump();
  }
  void Click(int x, int y, int modifiers = 0) {
    Press(x, y, modifiers);
    Release();
  }
  // Two clicks within the double-click time: the second press is the double click.
  void DoubleClick(int x, int y) {
    Click(x, y);
    PressNow(x, y);
    Release();
  }
  void RightClick(int x, int y) {
    MoveTo(x, y);
    system->InjectButton(kRightButton, true);
    system->InjectButton(kRightButton, false);
    Pump();
  }
  void SetShift(int modifiers) {
    const bool shift = (modifiers & 1) != 0;
    if (shift == m_shift) return;
    system->InjectKey(kShiftKeysym, shift);
    m_shift = shift;
    Pump();
  }
  void Pump() {
    while (loop.RunOnce()) {
    }
  }
  // A layer's control drawn into the back buffer now.
  void Redraw(CHfcControl& control) { control.Update(true, false); }

  bool m_shift = false;
};

// A bitmap of one colour.
inline std::unique_ptr<CHfcBmp> SolidBmp(int width, int height, uint32_t argb) {
  auto bmp = std::make_unique<CHfcBmp>();
  EXPECT_TRUE(bmp->Create(width, height));
  CHfcOffscreenContext fill(bmp.get());
  fill.SetBrushColor(argb);
  fill.FillRect(0, 0, width, height);
  return bmp;
}

// A proportional font on a strip of `cellWidth` wide cells: every glyph `cellWidth` wide with
// that advance, cells filled white.
struct TestFont {
  explicit TestFont(int cellWidth = 4, int cellHeight = 6, int textHeight = 5) {
    strip = SolidBmp(cellWidth, cellHeight * kHfcBmpFontCodes, 0xFFFFFFFFu);
    info.strip = strip.get();
    for (int c = 0; c < kHfcBmpFontCodes; ++c) {
      info.widths[c] = cellWidth;
      info.advances[c] = cellWidth;
    }
    info.cellHeight = cellHeight;
    info.textHeight = textHeight;
  }
  std::unique_ptr<CHfcBmp> strip;
  tagHfcBmpFontInfo info;
};
