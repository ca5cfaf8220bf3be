/*
 * Shows one string of a list and changes its index by arrow presses, held presses and vertical
 * drags. A press in either arrow area goes through Step; a press elsewhere takes the mouse
 * capture, and OnHfcMouseMove then turns vertical distance into an index. OnIdle repeats the step
 * while a press is held still. Step and the drag both keep the index between the minimum and the
 * maximum, which AddItem updates and ClearAllItems resets. Create empties the list, so items have
 * to be added after it.
 */
#include "editor/controls/XEUpdownSelector.h"

#include <algorithm>
#include <climits>

#include "editor/controls/XEControlSupport.h"
#include "editor/base/FontManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/window/HfcInputEvents.h"

namespace {
bool Inside(const tagHfcRect& rect, int x, int y) {
  // The right and bottom edges lie outside, so two areas that share an edge never both match: 0 to
  // 10 covers 0 through 9.
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

tagHfcBmpFontInfo* DefaultFont() {
  FontManager* fonts = FontManager::mInstance;
  return fonts ? fonts->GetBmpFontInfo(FontManager::FontName_HelvB11) : nullptr;
}
}  // namespace

XEUpdownSelector::~XEUpdownSelector() {
  // Inside a destructor this call resolves to the class's own Destroy, so the key focus is given
  // up before the base class is torn down.
  if (m_bCreated) Destroy();
}

bool XEUpdownSelector::Create(SXEUpdownSelector* param, int controlId, int subId) {
  ClearAllItems();
  if (!param || !param->frameBmp) return false;
  m_pFrameBmp = param->frameBmp;
  m_rcUp = param->upArea;
  m_rcDown = param->downArea;
  m_pFont = param->font ? param->font : DefaultFont();
  m_dwTextColor = param->textColor;
  m_iSubId = subId;
  const bool created = CHfcControl::Create(param->x, param->y, m_pFrameBmp->m_width, m_pFrameBmp->m_height, controlId);
  m_iValue = m_iMinValue = m_iMaxValue = 0;
  if (created) Enable(true);
  m_bFocusOnClick = true;
  return created;
}

void XEUpdownSelector::Destroy() {
  ReleaseKeyFocus();
  // Keeps OnIdle from stepping a destroyed control.
  m_bPressed = false;
  CHfcControl::Destroy();
}

int XEUpdownSelector::AddItem(const char* text) {
  m_items.emplace_back(text ? text : "");
  // After Create the index is already 0, so the first item added is shown without a SetIntValue
  // call.
  m_iMaxValue = GetItemCount() - 1;
  return GetItemCount() - 1;
}

std::string XEUpdownSelector::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : std::string();
}

void XEUpdownSelector::SetItemText(int index, const char* text) {
  if (index >= 0 && index < GetItemCount()) m_items[static_cast<size_t>(index)] = text ? text : "";
  m_bDirty = true;
}

void XEUpdownSelector::ClearAllItems() {
  m_items.clear();
  m_iValue = m_iMinValue = m_iMaxValue = 0;
}

void XEUpdownSelector::SetIntValue(int index, bool redraw) {
  m_iValue = index >= 0 && index < GetItemCount() ? index : -1;
  if (redraw) m_bDirty = true;
}

void XEUpdownSelector::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->CopyBmp(m_rcControl.left, m_rcControl.top, m_pFrameBmp->m_width, m_pFrameBmp->m_height, m_pFrameBmp, 0, 0);
  DrawText(context);
  if (IsFocused()) DrawFocus(context);
}

void XEUpdownSelector::DrawText(CHfcDrawContext* context) {
  const std::string text = GetItemText(m_iValue);
  if (text.empty()) return;
  const uint32_t colour = m_bEnabled ? m_dwTextColor : XEFadeColor(m_dwTextColor, m_fDisabledAlpha);
  const int th = m_pFont ? m_pFont->textHeight : 0;
  // Ten pixels stay free at the left and twenty at the right: in a 120-pixel control the text may
  // run from 10 to 100.
  context->DrawBmpTextProportional(m_rcControl.left + 10, m_rcControl.top + GetHeight() / 2 - th / 2, text.c_str(),
                                   GetWidth() - 30, m_pFont, colour, false);
}

bool XEUpdownSelector::Step(int delta) {
  const int old = m_iValue;
  // Widened so that the sum can't overflow before the clamp. With five items, 4 + 1 is cut back to
  // 4 and counts as no change; from -1, a step of 1 either way lands on 0.
  const int64_t wanted = static_cast<int64_t>(m_iValue) + delta;
  m_iValue = static_cast<int>(std::clamp<int64_t>(wanted, m_iMinValue, std::max(m_iMinValue, m_iMaxValue)));
  m_bDirty = true;
  if (m_iValue == old) return false;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
  return true;
}

bool XEUpdownSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  m_bPressed = true;
  ResetMouseDownCounter();
  m_bDragged = false;
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ResetMouseMoveTime();
  m_bDownPressed = false;
  if (Inside(m_rcUp, x, y)) {
    Step(1);
  } else if (Inside(m_rcDown, x, y)) {
    m_bDownPressed = true;
    Step(-1);
  } else {
    m_iDragValue = m_iValue;
    m_fDragAccumulator = static_cast<float>(m_iValue);
    m_ptLast = tagHfcPoint{x, y};
    SetMouseCapture();
  }
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus(nullptr);
  return true;
}

bool XEUpdownSelector::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  // A moved press repeats no more.
  SetMouseDownCounter(INT_MAX);
  const bool captured = HasMouseCapture();
  if (captured) {
    m_bDragged = true;
    if (y != m_ptLast.y) {
      const float perPixel = (modifiers & kHfcModShift) ? m_fShiftDragStep : m_fDragStep * GetMouseDeltaRatio();
      // Moving up raises the value, and fractions add up across moves: at 0.25 per pixel from 3,
      // two pixels give 3.5, still index 3, and two more give 4.
      m_fDragAccumulator += static_cast<float>(m_ptLast.y - y) * perPixel;
      m_iValue = XETruncateToRange(m_fDragAccumulator, m_iMinValue, m_iMaxValue);
      m_bDirty = true;
      ProposeIntValue(m_iValue, m_iDragValue);
    }
  }
  m_ptLast = tagHfcPoint{x, y};
  return captured;
}

void XEUpdownSelector::OnIdle(int elapsedMs) {
  // The INT_MAX set by a move fails this test, which also keeps the addition below from
  // overflowing.
  if (m_bPressed && GetMouseDownCounter() < kRepeatMs) {
    SetMouseDownCounter(GetMouseDownCounter() + elapsedMs);
    // A step that cannot change the value leaves the counter up: the repeat ends for this press.
    if (GetMouseDownCounter() >= kRepeatMs && Step(m_bDownPressed ? -1 : 1)) ResetMouseDownCounter();
  }
  CHfcControl::OnIdle(elapsedMs);
}

bool XEUpdownSelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  // Cleared before the listener is asked, so the repeat stops even when the listener consumes the
  // release.
  m_bPressed = false;
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  ReleaseMouseCapture();
  return true;
}
