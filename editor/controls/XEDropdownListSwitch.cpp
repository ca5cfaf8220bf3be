/*
 * Keeps a list of strings and a selected index beside a text switch. AddItem appends strings, the
 * index comes from SetSelectedItemIndex or from the popup menu that a press near the right edge
 * builds afresh, and DrawText looks the string up by that index. The list and the index change
 * independently, so both the menu and the drawing check the index against the current item count
 * before using it.
 */
#include "editor/controls/XEDropdownListSwitch.h"

#include <algorithm>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "gui/window/CHfcWindowLayer.h"

XEDropdownListSwitch::~XEDropdownListSwitch() = default;

bool XEDropdownListSwitch::Create(SXEDropdownListSwitchParam* param, int controlId, int subId) {
  if (!param) return false;
  m_dwSelectedTextColor = kSelectedTextColor;
  return CHfcCtrlTextSwitch::Create(param, controlId, subId);
}

void XEDropdownListSwitch::AddItem(const char* text, bool redraw) {
  m_items.emplace_back(text ? text : "");
  if (redraw) m_bDirty = true;
}

void XEDropdownListSwitch::DeleteAllItems() {
  m_items.clear();
  m_bDirty = true;
}

void XEDropdownListSwitch::SetSelectedItemIndex(int index, bool redraw) {
  // Items have to be added before one can be selected: with three items 2 is kept, while 3 becomes
  // -1.
  m_iSelectedIndex = index >= 0 && index < GetItemCount() ? index : -1;
  if (redraw) m_bDirty = true;
}

bool XEDropdownListSwitch::OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (x < GetWidth() - m_iArrowWidth) return CHfcCtrlTextSwitch::OnHfcMouseLButtonDown(mouse, x, y, modifiers);
  CHfcWindow* window = m_pParentLayer ? m_pParentLayer->GetParentWindow() : nullptr;
  const tagHfcRect layerRect = m_pParentLayer ? m_pParentLayer->GetRect() : tagHfcRect{0, 0, 0, 0};
  CHfcPopupMenu menu;
  menu.Create(0, false);
  // Menu ids are the item index plus one, so that a result of 0 can mean no choice: the second
  // item has id 2 and comes back as index 1.
  for (int i = 0; i < GetItemCount(); ++i) menu.InsertItem(i, i + 1, m_items[static_cast<size_t>(i)].c_str(), 0);
  if (m_iSelectedIndex >= 0 && m_iSelectedIndex < GetItemCount()) menu.CheckItem(m_iSelectedIndex, true);
  const int chosen = menu.TrackPopupById(m_rcControl.right - m_iArrowWidth + layerRect.left,
                                         m_rcControl.top + layerRect.top, window, 0);
  if (chosen > 0) {
    m_iSelectedIndex = chosen - 1;
    m_bDirty = true;
    if (m_pListener) m_pListener->OnHfcCtrlEvent(this, 0, chosen - 1, nullptr);
  }
  return true;
}

void XEDropdownListSwitch::DrawText(CHfcDrawContext* context) {
  if (!context || m_iSelectedIndex < 0 || m_iSelectedIndex >= GetItemCount()) return;
  const char* text = m_items[static_cast<size_t>(m_iSelectedIndex)].c_str();
  const int w = GetWidth() - m_iArrowWidth - 2, h = GetHeight();
  const int textWidth = HfcGetBmpTextWidth(m_pFont, text);
  int x = 0, available = w;
  switch (m_iAlignH) {
    case 0:
      x = m_iOffsetH;
      available = w - m_iOffsetH;
      break;
    case 1: x = (w - textWidth) / 2 + m_iOffsetH; break;
    case 2:
      available = w - m_iOffsetH;
      x = available - textWidth;
      break;
    default: break;
  }
  // A centred or right-aligned text wider than its room would start left of the control, so it
  // starts at the offset instead. With w 76, offset 0 and a 90-pixel text, centring gives -7,
  // raised to 0.
  x = std::max(x, m_iOffsetH);
  const int textHeight = m_pFont ? m_pFont->textHeight : 0;
  int y = 0;
  switch (m_iAlignV) {
    case 0: y = m_iOffsetV; break;
    case 1: y = (h - textHeight) / 2 + m_iOffsetV; break;
    case 2: y = h - textHeight - m_iOffsetV; break;
    default: break;
  }
  y = std::max(y, 0);
  uint32_t colour = m_iValue != 0 ? m_dwSelectedTextColor : m_dwColor;
  if (!m_bEnabled) colour = XEFadeColor(colour, m_fDisabledAlpha);
  context->DrawBmpTextProportional(m_rcControl.left + x, m_rcControl.top + y, text, available, m_pFont, colour, false);
}
