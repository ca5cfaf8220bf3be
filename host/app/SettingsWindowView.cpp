/*
 * Paints the settings controls and turns mouse clicks into changes of them, both from one table of
 * rows that gives a control its pane, label, kind and rectangle. A click goes from the panel layer
 * to the row it lands in, changes the control's value there, reaches the settings window through
 * ControlHit where that applies, and ends in a full repaint. No control values are kept here:
 * painting and clicking read the settings window's controls anew, so a change made elsewhere shows
 * after the next Redraw.
 */
#include "host/app/SettingsWindowView.h"

#include <algorithm>
#include <vector>

#include "gui/CHfcOffscreenContext.h"
#include "gui/menus/HfcUiDraw.h"
#include "gui/window/CHfcWindowLayer.h"

namespace {

enum class EKind { Popup, Slider, Check, Text, Button };

// Describes one control for both painting and clicking. A row with an empty label gets no caption,
// and a button's label goes on the button itself instead of into the caption column.
struct SRow {
  int pane;  // 0: every pane
  const char* label;
  SControlId id;
  EKind kind;
  tagHfcRect rect;  // window coordinates
};

constexpr int kLeft = 150, kRowHeight = 30, kTop = 44, kControlWidth = 300, kControlHeight = 22;

tagHfcRect RowRect(int row, int width = kControlWidth) {
  return {kLeft, kTop + row * kRowHeight, kLeft + width, kTop + row * kRowHeight + kControlHeight};
}

// The order counts when a click is looked up, as the first row that holds the point wins, so
// rectangles on one pane must not overlap. The buffer-size slider is 170 wide rather than 300 to
// leave room for its two texts: it ends at x 320 and they start at 330 and 395.
const std::vector<SRow>& Rows() {
  static const std::vector<SRow> rows = {
      {1, "Audio device", {kCtlOutput, 0}, EKind::Popup, RowRect(0)},
      {1, "Format", {kCtlFormat, 0}, EKind::Popup, RowRect(1)},
      {1, "Clock source", {kCtlClock, 0}, EKind::Popup, RowRect(2)},
      {1, "Input channels", {kCtlInputPair, 0}, EKind::Popup, RowRect(3)},
      {1, "Output channels", {kCtlOutputPair, 0}, EKind::Popup, RowRect(4)},
      {1, "Buffer size", {kCtlBufferSize, 0}, EKind::Slider, RowRect(5, 170)},
      {1,
       "",
       {kCtlText, 0},
       EKind::Text,
       {kLeft + 180, kTop + 5 * kRowHeight, kLeft + 240, kTop + 5 * kRowHeight + kControlHeight}},
      {1,
       "",
       {kCtlText, 1},
       EKind::Text,
       {kLeft + 245, kTop + 5 * kRowHeight, kLeft + 300, kTop + 5 * kRowHeight + kControlHeight}},
      {2, "MIDI input 1", {kCtlMidi, 0}, EKind::Popup, RowRect(0)},
      {2, "MIDI input 2", {kCtlMidi, 1}, EKind::Popup, RowRect(1)},
      {2, "MIDI input 3", {kCtlMidi, 2}, EKind::Popup, RowRect(2)},
      {2, "MIDI clock", {kCtlMidi, 3}, EKind::Popup, RowRect(3)},
      {3, "Automatic stop", {kCtlAutoStop, 0}, EKind::Check, RowRect(0, kControlHeight)},
      {3, "CPU threshold", {kCtlThreshold, 0}, EKind::Slider, RowRect(1, 230)},
      {3,
       "",
       {kCtlText, 2},
       EKind::Text,
       {kLeft + 240, kTop + kRowHeight, kLeft + 300, kTop + kRowHeight + kControlHeight}},
      {3, "Knob mode", {kCtlKnob, 0}, EKind::Popup, RowRect(2)},
      {0, "Cancel", {kCtlCancel, 0}, EKind::Button, {170, 250, 260, 276}},
      {0, "Set up", {kCtlSetup, 0}, EKind::Button, {270, 250, 360, 276}},
      {0, "OK", {kCtlOk, 0}, EKind::Button, {370, 250, 460, 276}},
  };
  return rows;
}

const char* const kTabs[] = {"Audio", "MIDI", "Options"};

// Panes count from 1: pane 1 spans x 10 to 110, pane 2 spans 114 to 214.
tagHfcRect TabAt(int pane) { return {10 + (pane - 1) * 104, 8, 10 + (pane - 1) * 104 + 100, 32}; }

bool Inside(const tagHfcRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

class CSettingsPanelLayer : public CHfcWindowLayer {
public:
  explicit CSettingsPanelLayer(CSettingsWindow& window) : m_window(window) {}

  void Draw() {
    CHfcOffscreenContext* dc = GetBackBuffer();
    if (!dc) return;
    const SSettingsControls& c = m_window.Controls();
    dc->SetBrushColor(kHfcUiFace);
    dc->FillRect(0, 0, CSettingsWindowView::kWidth, CSettingsWindowView::kHeight);
    for (int pane = 1; pane <= 3; ++pane)
      HfcDrawUiButton(*dc, TabAt(pane), kTabs[pane - 1], pane == c.tab, false, true);
    for (const SRow& row : Rows()) {
      if (row.pane != 0 && row.pane != c.tab) continue;
      if (*row.label && row.kind != EKind::Button)
        HfcDrawUiText(*dc, 12, row.rect.top + 4, row.label, kLeft - 16, kHfcUiText);
      DrawControl(*dc, row);
    }
    CopyToWindow(true);
  }

  // Tabs are tried first, then the rows of the visible pane. A click that lands on neither is
  // still answered with true.
  bool OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) override {
    SSettingsControls& c = m_window.Controls();
    for (int pane = 1; pane <= 3; ++pane) {
      if (Inside(TabAt(pane), x, y)) {
        m_window.SelectPane(pane);
        Draw();
        return true;
      }
    }
    for (const SRow& row : Rows()) {
      if ((row.pane != 0 && row.pane != c.tab) || !Inside(row.rect, x, y)) continue;
      Hit(row, x);
      // The window may have been hidden or changed by the hit.
      Draw();
      return true;
    }
    return true;
  }

private:
  // Answers a pointer into the settings window's own controls, so setting a value through it
  // changes the real control. Null stands for an id that is no pop-up; the callers use the result
  // unchecked for rows of kind Popup, so a new pop-up row needs a case here.
  CPopupControl* PopupOf(const SControlId& id) {
    SSettingsControls& c = m_window.Controls();
    switch (id.signature) {
      case kCtlOutput: return &c.output;
      case kCtlFormat: return &c.format;
      case kCtlClock: return &c.clock;
      case kCtlInputPair: return &c.inputPair;
      case kCtlOutputPair: return &c.outputPair;
      case kCtlMidi: return &c.midi[id.index];
      case kCtlKnob: return &c.knob;
      default: return nullptr;
    }
  }
  CSliderControl* SliderOf(const SControlId& id) {
    SSettingsControls& c = m_window.Controls();
    return id.signature == kCtlBufferSize ? &c.bufferSize : id.signature == kCtlThreshold ? &c.threshold : nullptr;
  }

  void Hit(const SRow& row, int x) {
    SSettingsControls& c = m_window.Controls();
    switch (row.kind) {
      case EKind::Popup: {
        CPopupControl* popup = PopupOf(row.id);
        if (!popup->Enabled() || popup->ItemCount() == 0) return;
        // The menu counts items from 0 and the control from 1, hence the shifts by one: item 3
        // opens the menu at 2, and an answer of 4 becomes item 5. A value of 0 opens at the first
        // entry, and a negative answer leaves the choice as it was.
        const int chosen =
            popup->Menu().TrackPopup(row.rect.left, row.rect.top, GetParentWindow(), std::max(0, popup->Value() - 1));
        if (chosen < 0 || !popup->IsItemEnabled(chosen + 1)) return;
        popup->SetValue(chosen + 1);
        if (row.id.signature == kCtlKnob) return;  // taken at the next apply
        m_window.ControlHit(row.id);
        return;
      }
      case EKind::Slider: {
        CSliderControl* slider = SliderOf(row.id);
        if (!slider->Enabled()) return;
        const int span = row.rect.right - row.rect.left - 1;
        const int range = slider->Maximum() - slider->Minimum();
        // Half the span is added to round to the nearest step. A 170 wide slider has a span of
        // 169, so over a range of 10 a click 30 pixels in gives (300 + 84) / 169 = 2, and the last
        // pixel gives exactly the maximum.
        slider->SetValue(slider->Minimum() + (range * (x - row.rect.left) + span / 2) / std::max(1, span));
        m_window.ControlHit(row.id);
        return;
      }
      // Changed here without a ControlHit; the repaint that follows the hit shows the new state.
      case EKind::Check: c.autoStop = !c.autoStop; return;
      case EKind::Button: m_window.ControlHit(row.id); return;
      case EKind::Text: return;
    }
  }

  void DrawControl(CHfcOffscreenContext& dc, const SRow& row) {
    const SSettingsControls& c = m_window.Controls();
    const tagHfcRect& r = row.rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    switch (row.kind) {
      case EKind::Popup: {
        const CPopupControl* popup = PopupOf(row.id);
        dc.SetBrushColor(0xFFFFFFFF);
        dc.FillRect(r.left, r.top, w, h);
        dc.SetPenColor(kHfcUiFrame);
        dc.FrameRect(float(r.left), float(r.top), float(w), float(h));
        const std::string text = popup->ItemText(popup->Value());
        HfcDrawUiText(dc, r.left + 6, r.top + 4, text.c_str(), w - 24, popup->Enabled() ? kHfcUiText : kHfcUiDisabled);
        HfcDrawUiText(dc, r.right - 14, r.top + 4, "v", 12, popup->Enabled() ? kHfcUiText : kHfcUiDisabled);
        return;
      }
      case EKind::Slider: {
        const CSliderControl* slider = SliderOf(row.id);
        // At least 1, so that a slider whose limits are equal does not divide by zero.
        const int range = std::max(1, slider->Maximum() - slider->Minimum());
        dc.SetBrushColor(kHfcUiFrame);
        dc.FillRect(r.left, r.top + h / 2 - 1, w, 3);
        // The knob is 8 wide, so it travels over w - 8 and still ends inside the rectangle at the
        // maximum.
        const int knob = r.left + (w - 8) * (slider->Value() - slider->Minimum()) / range;
        dc.SetBrushColor(slider->Enabled() ? kHfcUiHighlight : kHfcUiDisabled);
        dc.FillRect(knob, r.top + 2, 8, h - 4);
        return;
      }
      case EKind::Check:
        dc.SetBrushColor(0xFFFFFFFF);
        dc.FillRect(r.left, r.top + 3, 16, 16);
        dc.SetPenColor(kHfcUiFrame);
        dc.FrameRect(float(r.left), float(r.top + 3), 16.0f, 16.0f);
        if (c.autoStop) {
          dc.SetBrushColor(kHfcUiHighlight);
          dc.FillRect(r.left + 4, r.top + 7, 8, 8);
        }
        return;
      case EKind::Text: {
        std::string text = c.texts[row.id.index];
        if (row.id.index == 1) text += " ms";
        HfcDrawUiText(dc, r.left, r.top + 4, text.c_str(), w, kHfcUiText);
        return;
      }
      case EKind::Button: HfcDrawUiButton(dc, r, row.label, false, row.id.signature == kCtlOk, true); return;
    }
  }

  CSettingsWindow& m_window;
};

CSettingsWindowView::CSettingsWindowView(CSettingsWindow& window) : m_window(window) {}

// The panel is taken down first, while the window it was created in still exists. That window may
// be missing if its creation failed or was not asked for.
CSettingsWindowView::~CSettingsWindowView() {
  if (m_panel) m_panel->Destroy();
  if (GetSystemWindow()) Destroy();
}

bool CSettingsWindowView::CreateSettingsWindow() {
  if (!Create("J7FxHost Settings", 80, 80, kWidth, kHeight)) return false;
  m_panel = std::make_unique<CSettingsPanelLayer>(m_window);
  if (!m_panel->Create(0, 0, kWidth, kHeight, this)) return false;
  m_panel->Show(false);
  return true;
}

void CSettingsWindowView::Redraw() {
  if (m_panel) m_panel->Draw();
}

bool CSettingsWindowView::ControlRect(const SControlId& id, tagHfcRect* rect) const {
  for (const SRow& row : Rows()) {
    if (row.id == id && (row.pane == 0 || row.pane == m_window.Controls().tab)) {
      *rect = row.rect;
      return true;
    }
  }
  return false;
}

bool CSettingsWindowView::TabRect(int pane, tagHfcRect* rect) const {
  if (pane < 1 || pane > 3) return false;
  *rect = TabAt(pane);
  return true;
}

// Goes through the settings window's Hide, so that its visible state and the listener stay in step
// with the screen.
bool CSettingsWindowView::OnClose() {
  m_window.Hide();
  return false;
}
