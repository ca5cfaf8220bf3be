// The list's drawing: incremental redraws cell by cell or one full repaint, the cell painter,
// the drag image and a timing aid.

#include <algorithm>
#include <cstring>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcCtrlList.h"
#include "gui/window/CHfcWindowLayer.h"
#include "platform/HfcSystem.h"

// A visible list draws when forced or when m_bDirty is set. A hidden one erases its area once per
// m_bErasePending and leaves m_bDirty alone, so a change made while hidden still waits for the
// next visible Update.
void CHfcCtrlList::Update(bool force, bool atOnce) {
  if (!m_pParentLayer) return;
  if (m_bVisible) {
    if (!force && !m_bDirty) return;
    m_bDirty = false;
    // Kept in a member because Draw, DrawCell and EraseCell each do their own copy to the window
    // and read it there.
    m_bCopyAtOnce = atOnce;
    // Draw copies what it painted to the window itself.
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Draw(target);
  } else if (m_bErasePending) {
    m_bErasePending = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Erase(target);
    // Erase only paints the back buffer, unlike Draw, so the copy to the window is made here.
    m_pParentLayer->CopyToWindow(&m_rcControl, atOnce);
  }
}

void CHfcCtrlList::PaintBackground(CHfcDrawContext* context, const tagHfcRect& rect) {
  tagHfcRect area = rect;
  // Cleared first: the back bitmap is composited by its alpha and must not mix with old cells.
  context->ClearRect(&area);
  // The bitmap is anchored to the control, not to the area, so a part repainted alone lines up
  // with its surroundings. With backX 10, a control at left 100 and an area at left 130, the
  // source column is 10 + 130 - 100 = 40.
  if (m_param.backBmp)
    context->CopyBmp(area.left, area.top, area.right - area.left, area.bottom - area.top, m_param.backBmp,
                     m_param.backX + area.left - m_rcControl.left, m_param.backY + area.top - m_rcControl.top);
}

// Counts the dirty visible items in view and picks the cheaper way. Below kPartialRedrawLimit just
// those cells are painted and each copies itself to the window; otherwise everything is repainted
// and copied once. A forced Update does not force the cells: with few dirty items it still takes
// the partial way.
void CHfcCtrlList::Draw(CHfcDrawContext* context) {
  if (!context || !m_bCreated || !m_bVisible) return;
  int dirty = 0;
  for (int v = 0; v < GetNumViewItems(); ++v) {
    const CHfcCtrlListItem* item = GetItem(ViewIndexToIndex(v));
    if (item && item->IsVisible() && item->IsDirty()) ++dirty;
  }
  // Must be set before DrawList, because DrawCell and EraseCell read it to decide on backgrounds
  // and window copies.
  m_bPartialRedraw = dirty < kPartialRedrawLimit;
  if (m_bPartialRedraw) {
    DrawList(context, false);
    return;
  }
  PaintBackground(context, m_rcControl);
  DrawList(context, true);
  if (m_pParentLayer) m_pParentLayer->CopyToWindow(&m_rcControl, m_bCopyAtOnce);
}

void CHfcCtrlList::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp) PaintBackground(context, m_rcControl);
}

// m_pCellMap remembers which view cells were last given an item. If a list shrinks from five items
// to three, cells 3 and 4 still hold 1: each is reset and erased once, then skipped on later
// passes.
void CHfcCtrlList::DrawList(CHfcDrawContext* context, bool force) {
  const int cells = GetNumViewItems();
  for (int v = 0; v < cells; ++v) {
    const int index = ViewIndexToIndex(v);
    if (index < 0) {
      if (m_pCellMap && m_pCellMap[v]) {
        m_pCellMap[v] = 0;
        EraseCell(context, v, force);
      }
      continue;
    }
    DrawCell(context, index, force);
    if (m_pCellMap) m_pCellMap[v] = 1;
  }
}

// Paints one item into a buffer of the cell's size, then copies the result to the context in one
// go. Items out of view, hidden or clean are skipped, though force lets clean ones through for a
// full repaint.
void CHfcCtrlList::DrawCell(CHfcDrawContext* context, int index, bool force) {
  const int view = IndexToViewIndex(index);
  CHfcCtrlListItem* item = GetItem(index);
  if (view < 0 || !item || (!item->IsDirty() && !force) || !item->IsVisible()) return;
  // Cleared before painting; the catch block sets it again if the buffer can't be made.
  item->SetDirty(false);
  tagHfcRect cell;
  CellRect(view, &cell);
  const int w = cell.right - cell.left, h = cell.bottom - cell.top;
  if (w <= 0 || h <= 0) return;
  try {
    CHfcOffscreenContext buffer(w, h);
    // On a full repaint Draw has already painted the background under all cells, so the buffer
    // needs none of its own.
    if (m_bPartialRedraw) {
      // The buffer starts from the cell's own background and replaces what the cell showed:
      // composited over the old cell, a translucent background would keep the old look.
      context->ClearRect(&cell);
      if (m_param.backBmp)
        buffer.CopyBmp(0, 0, w, h, m_param.backBmp, m_param.backX + cell.left - m_rcControl.left,
                       m_param.backY + cell.top - m_rcControl.top);
    }
    DrawCell(&buffer, item, index, w, h);
    buffer.CopyToContext(context, cell.left, cell.top, w, h, 0, 0);
  } catch (...) {
    // No memory for the cell's buffer: the cell stays as it was and is painted next time.
    item->SetDirty(true);
    return;
  }
  // On a full repaint Draw copies the whole control once at the end instead.
  if (m_bPartialRedraw && m_pParentLayer) m_pParentLayer->CopyToWindow(&cell, m_bCopyAtOnce);
}

// Has work only in a partial redraw, since a full one has already painted the background
// everywhere. The area is inset by the same margins within which DrawCell fills and frames: a cell
// 100 wide with marginX 4 has 92 columns erased.
void CHfcCtrlList::EraseCell(CHfcDrawContext* context, int viewIndex, bool) {
  if (!m_bPartialRedraw) return;
  tagHfcRect cell;
  CellRect(viewIndex, &cell);
  tagHfcRect inner{cell.left + m_param.marginX, cell.top + m_param.marginY, cell.right - m_param.marginX,
                   cell.bottom - m_param.marginY};
  if (inner.right <= inner.left || inner.bottom <= inner.top) return;
  PaintBackground(context, inner);
  if (m_pParentLayer) m_pParentLayer->CopyToWindow(&inner, m_bCopyAtOnce);
}

// Works in the buffer's own coordinates, with 0, 0 at the cell's corner. Selection wins over hold
// for the fill, and the drop-target frame goes on top of either.
void CHfcCtrlList::DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int, int width, int height) {
  const int mx = m_param.marginX, my = m_param.marginY;
  const int innerW = width - 2 * mx, innerH = height - 2 * my;
  CHfcBmp* font = m_param.fontBmp;
  if (item->IsSelected()) {
    context->SetBrushColor(m_param.selectColor);
    context->FillRect(mx, my, innerW, innerH);
    if (m_param.selectedFontBmp) font = m_param.selectedFontBmp;
  } else if (item->IsHold()) {
    context->SetBrushColor(m_param.holdColor);
    context->FillRect(mx, my, innerW, innerH);
  }
  if (item->IsDropTarget()) {
    context->SetPenColor(m_param.dropTargetColor);
    context->SetPenWidth(1.0f);
    context->FrameRect(mx, my, innerW, innerH);
  }
  // Tested after the selection so that a disabled item keeps the disabled font even on the
  // selection colour.
  if (!item->IsEnabled() && m_param.disabledFontBmp) font = m_param.disabledFontBmp;
  int textLeft = mx, textWidth = innerW;
  CHfcBmp* icon = item->GetIcon();
  if (m_param.showIcon && icon) {
    // An icon taller than the inner height is cut to it. With my 2 and innerH 20, a 16-high icon
    // starts at 2 + 10 - 8 = 4, and a 30-high one is cut to 20 and starts at 2.
    const int iconH = std::min(icon->m_height, innerH);
    const int iconY = std::max(my, my + innerH / 2 - iconH / 2);
    context->CopyBmp(mx + m_param.textX, iconY, icon->m_width, iconH, icon, 0, 0);
    textLeft += m_param.textX + icon->m_width;
    textWidth -= m_param.textX + icon->m_width;
  }
  const int glyphW = m_param.glyphWidth;
  // Also guards the division by glyphW below.
  if (glyphW <= 0 || textWidth <= 0) return;
  const char* caption = item->GetCaption();
  // Whole glyphs only: a width of 100 with glyphs 8 wide takes at most 12 characters.
  const int characters = std::min(static_cast<int>(std::strlen(caption)), textWidth / glyphW);
  // A textX of 0 centres the text: 5 characters of 8 in a width of 100 start at 50 - 20 = 30.
  // Otherwise textX is the gap before the text, and beside an icon it counts twice, once before
  // the icon and once after it.
  const int x = m_param.textX ? m_param.textX : textWidth / 2 - characters * glyphW / 2;
  context->DrawBmpText(textLeft + x, my + m_param.textY, caption, characters, font, glyphW, m_param.glyphHeight);
}

void CHfcCtrlList::DrawDragImage(CHfcDrawContext* context, int index) {
  const CHfcCtrlListItem* source = GetItem(index);
  if (!context || !source) return;
  // A temporary copy carries the altered marks, so the list's own item keeps its state and is not
  // made dirty. The image always has the hold look, whatever the source's selection.
  CHfcCtrlListItem image;
  image.Assign(source);
  image.SetDropTarget(false);
  image.SetEnabled(true);
  image.SetHold(true);
  image.SetSelected(false);
  const int w = static_cast<int>(m_fCellWidth), h = static_cast<int>(m_fCellHeight);
  if (w <= 0 || h <= 0) return;
  try {
    CHfcOffscreenContext buffer(w, h);
    DrawCell(&buffer, &image, index, w, h);
    buffer.CopyToContext(context, 0, 0, w, h, 0, 0);
  } catch (...) {
    // No memory for the image: the drag shows none.
  }
}

void CHfcCtrlList::Debug() {
  const uint32_t start = HfcGetSystemTimeMs();
  for (int i = 0; i < 120; ++i) {
    // Set again on every pass because Update clears it and would otherwise return at once.
    m_bDirty = true;
    Update(false, true);
  }
  HfcDebugPrintf("Time : %d ms", static_cast<int>(HfcGetSystemTimeMs() - start));
}
