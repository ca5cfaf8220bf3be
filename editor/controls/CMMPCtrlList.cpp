/*
 * Draws the pick list into the parent layer's control back buffer and turns presses and keys into
 * selection requests. Update decides between drawing a visible list and wiping a hidden one; Draw
 * lays down the background, the cells and the focus marks, and DrawCell paints one cell in
 * coordinates of its own buffer. Keys take one of two paths, through the grid or from hold mark to
 * hold mark, and a key that neither path uses is reported to the owner as an event.
 */
#include "editor/controls/CMMPCtrlList.h"

#include <algorithm>
#include <cstring>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/CHfcWindowLayer.h"

// The record is checked before the stock Create runs, so a missing font bitmap or an empty size
// leaves the list uncreated. The text fields are stored only once that call has succeeded.
bool CMMPCtrlList::CreateEx(tagMMPCtrlListParamEx* param, int controlId, int subId) {
  if (!param || !param->fontBmp || param->width <= 0 || param->height <= 0) return false;
  if (!Create(param, controlId, subId)) return false;
  m_bProportional = param->proportionalFont != 0;
  m_pFontInfo = param->fontInfo;
  m_dwTextColor = param->textColor;
  HfcBindFontStrip(m_pFontInfo, param->fontBmp);
  return true;
}

// --- Drawing -------------------------------------------------------------------------------------

void CMMPCtrlList::Update(bool force, bool now) {
  if (!m_pParentLayer) return;
  if (m_bVisible) {
    if (!force && !m_bDirty) return;
    m_bDirty = false;
    // Draw receives only the context, so the wish to copy at once reaches it through this member.
    m_bCopyAtOnce = now;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Draw(target);
  } else if (m_bErasePending) {
    // Clearing the flag makes a hidden list wipe its area once and not on each update. The copy to
    // the window follows here because Erase, unlike Draw, does not make one.
    m_bErasePending = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Erase(target);
    m_pParentLayer->CopyToWindow(m_iFocusMergin != 0 ? &m_rcUpdate : &m_rcControl, now);
  }
}

void CMMPCtrlList::Draw(CHfcDrawContext* context) {
  if (!context || !m_bCreated || !m_bVisible) return;
  m_bPartialRedraw = false;
  const int m = m_iFocusMergin;
  // The area includes the focus margin, so marks left outside the cells are wiped too. The bitmap
  // source moves by the same margin to keep the picture aligned: with backX 20 and a margin of 3,
  // the column at left - 3 comes from source column 17.
  tagHfcRect area{m_rcControl.left - m, m_rcControl.top - m, m_rcControl.right + m, m_rcControl.bottom + m};
  context->ClearRect(&area);
  if (m_param.backBmp) context->CopyBmp(&area, m_param.backBmp, m_param.backX - m, m_param.backY - m);
  DrawList(context, true);
  if (m_pParentLayer) m_pParentLayer->CopyToWindow(&area, m_bCopyAtOnce);
  if (IsFocused()) DrawFocus(context);
}

void CMMPCtrlList::Erase(CHfcDrawContext* context) {
  if (!context) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp) context->CopyBmp(&m_rcControl, m_param.backBmp, m_param.backX, m_param.backY);
}

void CMMPCtrlList::DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int, int width, int height) {
  const int ix = m_param.marginX, iy = m_param.marginY;
  const int w = width - 2 * ix, h = height - 2 * iy;
  CHfcBmp* font = m_param.fontBmp;
  // Selection wins over a hold mark, so an item that is both gets the selection fill. The drop
  // target frame is added on top of either.
  if (item->IsSelected()) {
    context->SetBrushColor(m_param.selectColor);
    context->FillRect(ix, iy, w, h);
    if (m_param.selectedFontBmp) font = m_param.selectedFontBmp;
  } else if (item->IsHold()) {
    context->SetBrushColor(m_param.holdColor);
    context->FillRect(ix, iy, w, h);
  }
  if (item->IsDropTarget()) {
    context->SetPenColor(m_param.dropTargetColor);
    context->SetPenWidth(1.0f);
    context->FrameRect(ix, iy, w, h);
  }
  // Tested last, so the disabled strip replaces the selected one on an item that is both.
  if (!item->IsEnabled() && m_param.disabledFontBmp) font = m_param.disabledFontBmp;
  const int glyphW = m_param.glyphWidth;
  if (glyphW <= 0 || w <= 0) return;
  const char* caption = item->GetCaption();
  // Only whole glyph cells count. A text x of 0 means centred: with w = 100, 8 pixel glyphs and 5
  // characters the caption starts at 50 - 20 = 30 from the margin.
  const int n = std::min(static_cast<int>(std::strlen(caption)), w / glyphW);
  const int x = ix + (m_param.textX != 0 ? m_param.textX : w / 2 - n * glyphW / 2);
  const int y = iy + m_param.textY;
  if (m_bProportional && m_pFontInfo) {
    // The proportional path has no strip per state; a disabled caption is shown by fading its
    // colour.
    const uint32_t color = item->IsEnabled() ? m_dwTextColor : XEFadeColor(m_dwTextColor, m_fDisabledAlpha);
    context->DrawBmpTextProportional(x, y, caption, w, m_pFontInfo, color, true);
  } else {
    context->DrawBmpText(x, y, caption, n, font, glyphW, m_param.glyphHeight);
  }
}

// --- Mouse ---------------------------------------------------------------------------------------

bool CMMPCtrlList::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  const bool handled = CHfcCtrlList::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
  if (m_iFocusIndex != 0) SetFocus(0);
  return handled;
}

bool CMMPCtrlList::OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) {
  // A plain press selected at the press: its release does not select again, only a toggling
  // press acts here.
  if (m_iPressMode == kPressClick) m_iPressMode = kPressNone;
  return CHfcCtrlList::OnHfcMouseLButtonUp(mouse, x, y, modifiers);
}

// --- Keys ----------------------------------------------------------------------------------------

int CMMPCtrlList::ArrowTarget(int character, int s) const {
  const int last = m_iNumItems - 1;
  // Along a line the neighbour is one item away, across lines a line's worth; the grid's end
  // keeps the selection where it is.
  const int line = m_param.columnMajor ? m_param.rows : m_param.columns;
  const bool alongIsVertical = m_param.columnMajor != 0;
  const bool vertical = character == kKeyUp || character == kKeyDown;
  const bool forward = character == kKeyRight || character == kKeyDown;
  // Moving along a line runs on into the next one and is clamped at the first and last item. With
  // 4 columns, row by row, and 10 items, Right from 7 gives 8, while Down from 7 would give 11,
  // past the last index 9, and stays at 7.
  if (vertical == alongIsVertical) return forward ? std::min(s + 1, last) : std::max(s - 1, 0);
  const int t = forward ? s + line : s - line;
  return t < 0 || t > last ? s : t;
}

// Passes the key to the owner and returns false as the handler's result. The pair lives on the
// stack, so it can be read only during the event.
bool CMMPCtrlList::NotHandled(int character, int selected) {
  int pair[2] = {character, 0};
  SendEvent(kHfcCtrlListEvent_KeyChar, selected, pair);
  return false;
}

bool CMMPCtrlList::OnKeyDown(int character, int, int) {
  const int s = GetSelectedItemIndex();
  const bool vertical = character == kKeyUp || character == kKeyDown;
  const bool arrow = vertical || character == kKeyLeft || character == kKeyRight;
  // With hold marks enabled only Up, Down and Return act; Left and Right go to the owner. When
  // there is no further mark the key still counts as handled, and the selection stays.
  if (m_bHoldEnabled) {
    if (s < 0) {
      if (!vertical) return NotHandled(character, s);
      const int first = NextHold(-1, 1);
      return first < 0 ? true : KeySelect(first);
    }
    if (character == kKeyReturn) return KeyExecute(s);
    if (!vertical) return NotHandled(character, s);
    const int next = NextHold(s, character == kKeyDown ? 1 : -1);
    return next < 0 ? true : KeySelect(next);
  }
  // Without a selection any arrow starts at the first item, whatever its direction.
  if (s < 0) return arrow ? KeySelect(0) : NotHandled(character, s);
  if (character == kKeyReturn) return KeyExecute(s);
  if (!arrow) return NotHandled(character, s);
  return KeySelect(ArrowTarget(character, s));
}
