// The list's mouse, key and drag input. Selection changes are asked of the owner (events 0 and
// 1); a click on an item that is already selected acts on the release, so that a drag of a
// multiple selection can start without first reducing it to one item.

#include <cstdlib>

#include "gui/controls/CHfcCtrlList.h"
#include "gui/window/HfcInputEvents.h"

namespace {
constexpr int kKeyReturn = 13, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
}

// The listener may take the press first. Otherwise the modifiers pick a press mode, which tells
// OnHfcMouseLButtonUp what is left to do: a toggle waits for the release, a range is completed
// here, and a plain click selects an unselected item now.
bool CHfcCtrlList::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  const int index = PointToIndex(x, y);
  // The event carries the index as PointToIndex gives it, item or not, and the press then goes on
  // to the selection below. The mouse position is relative to the control, so its corner is added.
  if (modifiers & kHfcModControl) {
    tagHfcPoint point{x + m_rcControl.left, y + m_rcControl.top};
    SendEvent(kHfcCtrlListEvent_ContextClick, index, &point);
  }
  // Reset before the early return, so that a press on a disabled item or on none leaves nothing
  // for the release to do.
  m_iPressMode = kPressNone;
  CHfcCtrlListItem* item = GetItem(index);
  if (!item || !item->IsEnabled()) return true;
  if (m_param.multiSelect && (modifiers & kHfcModCommand)) {
    m_iPressMode = kPressToggle;  // toggled on the release
  } else if (m_param.multiSelect && (modifiers & kHfcModShift)) {
    // The range runs between the index from GetSelectedItemIndex and the clicked item, in either
    // direction: with 5 selected, a click on 2 adds 2 to 5. With nothing selected it starts at 0.
    const int first = GetSelectedItemIndex();
    const int anchor = first < 0 ? 0 : first;
    const int from = anchor < index ? anchor : index;
    const int to = anchor < index ? index : anchor;
    for (int i = from; i <= to; ++i) {
      const CHfcCtrlListItem* candidate = GetItem(i);
      // While hold is enabled, items without the hold mark are left out of the range.
      if (candidate && (!m_bHoldEnabled || candidate->IsHold())) SelectCell(i, kSelectAdd);
    }
    m_bDirty = true;
    SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
    // The release handler has no branch for this mode, so the range stays as selected.
    m_iPressMode = kPressRange;
  } else {
    if (!item->IsSelected()) {
      SelectCell(index, kSelectSingle);
      m_bDirty = true;
      SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
    }
    m_iPressMode = kPressClick;
  }
  // OnHfcMouseMove needs these to measure the distance moved and to name the item being dragged.
  m_iPressIndex = index;
  m_iPressed = 1;
  m_ptPress = tagHfcPoint{x, y};
  return true;
}

// Completes what the press left open, on the item under the pointer now rather than on the pressed
// one. A press that turned into a drag has lost its mode by then and changes no selection.
bool CHfcCtrlList::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  // Released before the listener is asked, so a listener that takes the event can't leave the
  // capture held.
  ReleaseMouseCapture();
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  const int index = PointToIndex(x, y);
  const CHfcCtrlListItem* item = GetItem(index);
  if (m_iPressMode == kPressToggle && item && (!m_bHoldEnabled || item->IsHold())) {
    SelectCell(index, kSelectToggle);
    m_bDirty = true;
    SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
  } else if (m_iPressMode == kPressClick && item) {
    // A click on an item of a selection leaves it as the only one once the button goes up.
    SelectCell(index, kSelectSingle);
    m_bDirty = true;
    SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
  }
  m_iPressIndex = -1;
  m_iPressed = 0;
  m_iPressMode = kPressNone;
  return true;
}

// A listener gets the double click through its ordinary button-down handler. An item that is
// disabled is still selected but not executed.
bool CHfcCtrlList::OnHfcMouseLButtonDoubleClick(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  const int index = PointToIndex(x, y);
  if (!GetItem(index)) return false;
  SelectCell(index, kSelectSingle);
  if (CHfcCtrlListItem* item = GetItem(index); item && item->IsEnabled())
    SendEvent(kHfcCtrlListEvent_Execute, index, item);
  return true;
}

bool CHfcCtrlList::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!m_iPressed) return false;
  // The distance is the sum of both axes, so 3 across and 2 down count as 5.
  if (std::abs(x - m_ptPress.x) + std::abs(y - m_ptPress.y) <= kClickSlop) return false;
  // Moved away: no click any more, and with the drag flag the start of a drag.
  m_iPressed = 0;
  // Without this the release would reduce a dragged multiple selection to one item.
  m_iPressMode = kPressNone;
  if (!m_param.drag) return false;
  tagHfcCtrlListDragInfo info{m_iPressIndex, x, y, 0, 0};
  // Converted in a copy, because PointToViewIndex below still needs the local x and y to fill dx
  // and dy.
  tagHfcPoint global{x, y};
  LocalToGlobal(&global);
  info.x = global.x;
  info.y = global.y;
  PointToViewIndex(x, y, &info.dx, &info.dy);
  // Names the item that was pressed; the pointer may be over another one by now.
  SendEvent(kHfcCtrlListEvent_BeginDrag, m_iPressIndex, &info);
  return true;
}

bool CHfcCtrlList::OnHfcMouseLostCapture(CHfcMouse*) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseLostCapture(this);
  return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers)) return true;
  const int index = PointToIndex(x, y);
  const CHfcCtrlListItem* item = GetItem(index);
  // A right press inside the selection leaves it whole, so the context click sent on the release
  // can apply to all of it.
  if (!item || item->IsSelected()) return false;
  SelectCell(index, kSelectSingle);
  m_bDirty = true;
  SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
  return true;
}

bool CHfcCtrlList::OnHfcMouseRButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseRButtonUp(this, x, y, modifiers)) return true;
  tagHfcPoint point{x + m_rcControl.left, y + m_rcControl.top};
  SendEvent(kHfcCtrlListEvent_ContextClick, PointToIndex(x, y), &point);
  return true;
}

// --- Keys ---------------------------------------------------------------------------------------

int CHfcCtrlList::NextHold(int from, int step) const {
  // The item at from is not tested itself, so NextHold(-1, 1) begins at item 0. There is no
  // wrapping: running off either end gives -1.
  for (int i = from + step; i >= 0 && i < m_iNumItems; i += step)
    if (m_ppItems[i]->IsHold()) return i;
  return -1;
}

// The key counts as handled even when the item is disabled and no Execute event goes out.
bool CHfcCtrlList::KeyExecute(int index) {
  SelectCell(index, kSelectSingle);
  if (CHfcCtrlListItem* item = GetItem(index); item && item->IsEnabled())
    SendEvent(kHfcCtrlListEvent_Execute, index, item);
  return true;
}

// The list doesn't scroll by itself here; it asks the owner to when CheckNeedScroll reports the
// need.
bool CHfcCtrlList::KeySelect(int index) {
  SelectCell(index, kSelectSingle);
  if (CheckNeedScroll(index)) SendEvent(kHfcCtrlListEvent_ScrollRequest, index, nullptr);
  m_bDirty = true;
  SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
  return true;
}

// With hold enabled, up and down step through held items only, while left and right fall through
// to the owner. Without it, any arrow moves the selection, or picks item 0 when there is none.
// Keys not used here go out as a KeyChar event and return false.
bool CHfcCtrlList::OnHfcKeyChar(CHfcKey*, int code, int extra) {
  const int selected = GetSelectedItemIndex();
  const bool vertical = code == kKeyUp || code == kKeyDown;
  const bool arrow = vertical || code == kKeyLeft || code == kKeyRight;
  if (selected < 0) {
    if (m_bHoldEnabled && vertical) {
      const int first = NextHold(-1, 1);
      return first < 0 ? true : KeySelect(first);
    }
    if (!m_bHoldEnabled && arrow) return KeySelect(0);
  } else if (code == kKeyReturn) {
    return KeyExecute(selected);
  } else if (m_bHoldEnabled) {
    if (vertical) {
      const int next = NextHold(selected, code == kKeyDown ? 1 : -1);
      // With no further held item the key is swallowed and the selection stays.
      return next < 0 ? true : KeySelect(next);
    }
  } else if (arrow) {
    const int last = m_iNumItems - 1;
    // Along a line the neighbour is one item away; across lines, a line's worth.
    const int across = ItemsPerLine();
    const bool alongIsVertical = m_param.columnMajor != 0;
    // With 10 items in rows of 4 and item 5 selected, right gives 6 and down gives 9. Down from 7
    // would be 11, past the last item, so it stays at 7. With columnMajor the lines run downwards
    // and the two pairs of arrows swap roles.
    const bool along = alongIsVertical == vertical;
    const bool forward = code == kKeyRight || code == kKeyDown;
    int next = selected;
    if (along)
      next = forward ? (selected < last ? selected + 1 : last) : (selected > 0 ? selected - 1 : 0);
    else if (int candidate = forward ? selected + across : selected - across; candidate >= 0 && candidate <= last)
      next = candidate;
    // Called even when the selection can't move, so the owner still gets the finish event.
    return KeySelect(next);
  }
  // Lives on the stack, so the receiver must read both values during the event.
  int pair[2] = {code, extra};
  SendEvent(kHfcCtrlListEvent_KeyChar, selected, pair);
  return false;
}

// --- Drags over the list go to the owner ----------------------------------------------------------

bool CHfcCtrlList::OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                                int* result) {
  // Without a listener the drag is refused and *result is left unwritten.
  return m_pListener && m_pListener->OnHfcCtrlDragTrackingEnterControl(this, flavor, x, y, modifiers, result);
}

bool CHfcCtrlList::OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                             int* result) {
  return m_pListener && m_pListener->OnHfcCtrlDragTrackingInControl(this, flavor, x, y, modifiers, result);
}

bool CHfcCtrlList::OnHfcDragTrackingLeaveWindow(CHfcDrag*) {
  return m_pListener && m_pListener->OnHfcCtrlDragTrackingLeaveControl(this);
}

// None of these drag handlers touches an item; drop-target marks are left to the owner.
bool CHfcCtrlList::OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers, int* result) {
  return m_pListener && m_pListener->OnHfcCtrlDragReceive(this, flavor, x, y, modifiers, result);
}
