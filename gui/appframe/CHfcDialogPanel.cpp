/*
 * Turns mouse, key and close events of a dialog's window into changes of its items and hits for
 * the owning CHfcDialog, and paints the items. Mouse and key events go to the owner's filter
 * first, and one it takes gets no further handling. Two item numbers carry the state between
 * events: m_pressed, set by a press and cleared by the release, and m_focus, the edit field that
 * receives typing; 0 means none. Paint reads the same two to highlight items, so handlers that
 * change them redraw.
 */
#include "gui/appframe/CHfcDialogPanel.h"

#include <algorithm>

#include "gui/CHfcDrawContext.h"
#include "gui/appframe/CHfcDialog.h"
#include "gui/menus/HfcUiDraw.h"

namespace {

constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27;
constexpr int kBox = 12;    // a check box's square
constexpr int kThumb = 10;  // a slider's thumb width

tagHfcRect RectOf(const tagHfcDialogItemDesc& item) {
  return {item.x, item.y, item.x + item.width, item.y + item.height};
}

}  // namespace

// Numbers start at 1, so 0 gives null; callers rely on that to look up m_pressed and m_focus
// without testing them first.
tagHfcDialogItemDesc* CHfcDialogPanel::Item(int item) {
  if (item < 1 || item > static_cast<int>(m_desc.items.size())) return nullptr;
  return &m_desc.items[static_cast<size_t>(item) - 1];
}

int CHfcDialogPanel::ItemAt(int x, int y) const {
  // The last item written lies on top.
  for (size_t k = m_desc.items.size(); k-- > 0;) {
    const tagHfcDialogItemDesc& item = m_desc.items[k];
    // The right and bottom edges are outside: an item at x 10 with width 80 is hit from 10 to 89.
    if (x >= item.x && y >= item.y && x < item.x + item.width && y < item.y + item.height)
      return static_cast<int>(k) + 1;
  }
  return 0;
}

// Puts the middle of the thumb under the pointer and rounds to the nearest value. For a slider at
// x 20, width 110 and range 0..50, travel is 100; a pointer at 75 gives offset 50 and value (50 *
// 50 + 50) / 100 = 25.
void CHfcDialogPanel::Slide(tagHfcDialogItemDesc& slider, int x) {
  // At least 1, since it is a divisor below and the upper bound of the clamp.
  const int travel = std::max(1, slider.width - kThumb);
  const long long offset = std::clamp(x - slider.x - kThumb / 2, 0, travel);
  // Widened first, because the distance between two int bounds may not fit an int.
  const long long range = static_cast<long long>(slider.maximum) - slider.minimum;
  slider.value = static_cast<int>(slider.minimum + (offset * range + travel / 2) / travel);
}

void CHfcDialogPanel::FocusNextEdit() {
  const int count = static_cast<int>(m_desc.items.size());
  for (int step = 1; step <= count; ++step) {
    // Starts after the focused item and wraps: with 5 items, focus 5 tries item 1 first, and so
    // does focus 0. The last step returns to the focused item, so a lone edit field keeps the
    // focus.
    const int item = (m_focus + step - 1) % count + 1;
    if (Item(item)->kind == EHfcDialogItem::kEdit) {
      m_focus = item;
      return;
    }
  }
}

bool CHfcDialogPanel::Filtered(const tagHfcDialogEvent& event) {
  short hit = 0;
  if (!m_owner->MacModalFilterProc(event, &hit)) return false;
  // A filter that takes an event but leaves hit at 0 swallows it without reporting an item.
  if (hit > 0) m_owner->OnItemHit(hit);
  return true;
}

int CHfcDialogPanel::OnSystemMouse(const tagHfcMouseEvent& event) {
  tagHfcDialogEvent filtered;
  filtered.isMouse = true;
  filtered.mouse = event;
  if (Filtered(filtered)) return kHfcEventHandled;
  const bool move = event.kind == EHfcMouseKind::kMoved || event.kind == EHfcMouseKind::kDragged;
  if (move) {
    // A slider follows the pointer even outside its own rectangle, because the pressed item is
    // used here and not the one under the pointer.
    tagHfcDialogItemDesc* item = Item(m_pressed);
    if (item && item->kind == EHfcDialogItem::kSlider) {
      Slide(*item, event.x);
      Redraw();
    }
    return kHfcEventHandled;
  }
  if (event.button != 1) return kHfcEventHandled;
  const int at = ItemAt(event.x, event.y);
  if (event.kind == EHfcMouseKind::kDown) {
    m_pressed = at;
    tagHfcDialogItemDesc* item = Item(at);
    if (item && item->kind == EHfcDialogItem::kEdit) {
      // An edit field takes the keys and reports its hit at once.
      m_focus = at;
      // Cleared so that the release does not report the same click again.
      m_pressed = 0;
      m_owner->OnItemHit(at);
    } else if (item && item->kind == EHfcDialogItem::kSlider) {
      Slide(*item, event.x);
    }
    Redraw();
  } else if (event.kind == EHfcMouseKind::kUp && m_pressed) {
    const int pressed = m_pressed;
    // Cleared before the redraw so that the item is no longer painted as pressed.
    m_pressed = 0;
    // Not null: a nonzero m_pressed came from ItemAt, which returns numbers of existing items.
    tagHfcDialogItemDesc* item = Item(pressed);
    // A slider counts wherever it is let go; other items when the release is over them.
    const bool hit = item->kind == EHfcDialogItem::kSlider || (at == pressed && item->kind != EHfcDialogItem::kText);
    if (hit && item->kind == EHfcDialogItem::kCheck) item->value = item->value ? 0 : 1;
    Redraw();
    if (hit) m_owner->OnItemHit(pressed);
  }
  return kHfcEventHandled;
}

int CHfcDialogPanel::OnSystemKey(const tagHfcKeyEvent& event) {
  tagHfcDialogEvent filtered;
  filtered.key = event;
  if (Filtered(filtered) || event.kind == EHfcKeyKind::kUp) return kHfcEventHandled;
  const int code = event.keyCode ? event.keyCode : event.character;
  tagHfcDialogItemDesc* edit = Item(m_focus);
  // Return, Escape and Tab are tested before typing, so they work the same while an edit field has
  // the focus. The first two report their number without looking the item up.
  if (code == kKeyReturn) {
    m_owner->OnItemHit(1);
  } else if (code == kKeyEscape) {
    m_owner->OnItemHit(2);
  } else if (code == kKeyTab) {
    FocusNextEdit();
    Redraw();
  } else if (edit && code == kKeyBackspace) {
    if (!edit->text.empty()) edit->text.pop_back();
    Redraw();
  } else if (edit && event.character >= 32 && event.character != 127 && edit->text.size() < kHfcDialogMaxText) {
    edit->text += static_cast<char>(event.character);
    Redraw();
  }
  return kHfcEventHandled;
}

bool CHfcDialogPanel::OnSystemClose() {
  // Closing only reports item 2; the panel stays until the dialog is destroyed.
  m_owner->OnItemHit(2);
  return false;
}

void CHfcDialogPanel::Paint(CHfcDrawContext& dc) {
  dc.SetBrushColor(kHfcUiFace);
  dc.FillRect(0, 0, m_desc.width, m_desc.height);
  dc.SetPenWidth(1);
  const int line = HfcUiLineHeight();
  // Painted in ascending order, so later items cover earlier ones, which agrees with the backward
  // search in ItemAt.
  for (size_t k = 0; k < m_desc.items.size(); ++k) {
    const tagHfcDialogItemDesc& item = m_desc.items[k];
    const int number = static_cast<int>(k) + 1;
    const int textTop = item.y + (item.height - line) / 2;
    switch (item.kind) {
      case EHfcDialogItem::kButton:
        HfcDrawUiButton(dc, RectOf(item), item.text.c_str(), m_pressed == number, number == 1, true);
        break;
      case EHfcDialogItem::kText: HfcDrawUiText(dc, item.x, textTop, item.text.c_str(), item.width, kHfcUiText); break;
      case EHfcDialogItem::kEdit:
        dc.SetBrushColor(0xFFFFFFFF);
        dc.FillRect(item.x, item.y, item.width, item.height);
        dc.SetPenColor(m_focus == number ? kHfcUiHighlight : kHfcUiFrame);
        dc.FrameRect(item.x, item.y, item.width, item.height);
        HfcDrawUiText(dc, item.x + 4, textTop, item.text.c_str(), item.width - 8, kHfcUiText);
        if (m_focus == number) {
          // The insertion point after the text.
          const int caret = std::min(item.x + 5 + HfcUiTextWidth(item.text.c_str()), item.x + item.width - 3);
          dc.SetBrushColor(kHfcUiText);
          dc.FillRect(caret, item.y + 3, 1, item.height - 6);
        }
        break;
      case EHfcDialogItem::kCheck: {
        const int top = item.y + (item.height - kBox) / 2;
        dc.SetBrushColor(m_pressed == number ? 0xFFD0D0D0 : 0xFFFFFFFF);
        dc.FillRect(item.x, top, kBox, kBox);
        dc.SetPenColor(kHfcUiFrame);
        dc.FrameRect(item.x, top, kBox, kBox);
        if (item.value) {
          dc.SetBrushColor(kHfcUiHighlight);
          dc.FillRect(item.x + 3, top + 3, kBox - 6, kBox - 6);
        }
        HfcDrawUiText(dc, item.x + kBox + 6, textTop, item.text.c_str(), item.width - kBox - 6, kHfcUiText);
        break;
      }
      case EHfcDialogItem::kSlider: {
        const int middle = item.y + item.height / 2;
        dc.SetBrushColor(kHfcUiFrame);
        // The track spans the positions the thumb's middle can reach, half a thumb in from each
        // end.
        dc.FillRect(item.x + kThumb / 2, middle - 1, std::max(1, item.width - kThumb), 2);
        const long long range = static_cast<long long>(item.maximum) - item.minimum;
        const int travel = std::max(0, item.width - kThumb);
        // The reverse of Slide: value 25 of 0..50 with travel 100 puts the thumb 50 to the right
        // of the item's edge. An empty range would divide by zero, so the thumb then rests at the
        // left.
        const int left =
            item.x +
            (range > 0 ? static_cast<int>((static_cast<long long>(item.value) - item.minimum) * travel / range) : 0);
        dc.SetBrushColor(m_pressed == number ? kHfcUiHighlight : 0xFFFFFFFF);
        dc.FillRect(left, item.y, kThumb, item.height);
        dc.SetPenColor(kHfcUiFrame);
        dc.FrameRect(left, item.y, kThumb, item.height);
        break;
      }
    }
  }
}
