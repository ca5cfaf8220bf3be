/*
 * Shows the selected item's text in a closed strip and, on a press, runs a modal menu that may
 * replace the value. The stored value is the minimum plus the item's position; SelectedPosition
 * turns it back for the drawing and the menu's check mark. AddItem resets the range to 0 .. count
 * - 1, so another minimum lasts only if it is set after the last item. Create drops the enable
 * flags, so they have to be attached after it.
 */
#include "editor/controls/XEDropdownList.h"

#include <cctype>
#include <cstdint>

#include "editor/controls/XEControlSupport.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/HfcStripFrames.h"
#include "gui/menus/CHfcPopupMenu.h"
#include "gui/window/CHfcWindowLayer.h"

XEDropdownList::XEDropdownList() {
  m_iValue = kNoSelection;
  m_iMinValue = -1;
  m_iMaxValue = -1;
}

XEDropdownList::~XEDropdownList() = default;

bool XEDropdownList::Create(SXEDropdownListParam* param, int controlId, int subId) {
  if (!param) return false;
  const int value = m_iValue;
  const bool created = CHfcCtrlTextSwitch::Create(param, controlId, subId);
  // The switch's range and value are not the list's: it starts without items or selection.
  m_iValue = value;
  m_iTextRightMargin = param->textRightMargin;
  m_pEnableList = nullptr;
  m_iEnableCount = 0;
  m_bFocusOnClick = true;
  return created;
}

void XEDropdownList::AddItem(const char* text, const char* secondText, bool redraw) {
  const std::string first = text ? text : "";
  // Both texts are copied into the item, so the caller's buffers need not outlive the call.
  m_items.push_back({first, secondText ? std::string(secondText) : first});
  m_iMinValue = 0;
  m_iMaxValue = GetItemCount() - 1;
  if (redraw) m_bDirty = true;
}

void XEDropdownList::DeleteAllItems() {
  m_items.clear();
  // Counts as no selection even after new items arrive: AddItem puts the minimum at 0, which
  // leaves -1 below the range.
  m_iValue = -1;
  m_bDirty = true;
}

bool XEDropdownList::GetItemText(std::string& out, int index) const {
  if (index < 0 || index >= GetItemCount()) {
    out.clear();
    return false;
  }
  out = m_items[static_cast<size_t>(index)].text;
  return true;
}

void XEDropdownList::SetEnableParameterList(bool* flags, int count) {
  m_pEnableList = flags;
  m_iEnableCount = flags ? count : 0;
}

void XEDropdownList::SetEnableIndex(int index, bool enabled) {
  if (m_pEnableList && index >= 0 && index < m_iEnableCount) m_pEnableList[index] = enabled;
}

void XEDropdownList::SetSelectedItemIndex(int index, bool redraw) {
  m_iValue = index >= 0 && index < GetItemCount() ? index : kNoSelection;
  if (redraw) m_bDirty = true;
}

void XEDropdownList::SetIntValue(int value, bool redraw) {
  // Measured in 64 bits: the distance from the minimum may not fit an int.
  const int64_t index = static_cast<int64_t>(value) - m_iMinValue;
  // With minimum 10 and four items, 10 to 13 are kept as they are and 14 clears the selection.
  m_iValue = index < 0 || index >= GetItemCount() ? kNoSelection : value;
  if (redraw) m_bDirty = true;
}

int XEDropdownList::SelectedPosition() const {
  // Tested first, because with a minimum of INT_MIN the marker itself would count as position 0.
  if (m_iValue == kNoSelection) return -1;
  const int64_t index = static_cast<int64_t>(m_iValue) - m_iMinValue;
  return index < 0 || index >= GetItemCount() ? -1 : static_cast<int>(index);
}

std::string XEDropdownList::GetShownText() const {
  const int position = SelectedPosition();
  if (position < 0) return std::string();
  std::string text = m_items[static_cast<size_t>(position)].secondText;
  // The cast matters: isprint is undefined for a negative char, which bytes above 127 can be.
  for (char& c : text)
    if (!std::isprint(static_cast<unsigned char>(c))) c = ' ';
  return text;
}

bool XEDropdownList::OnHfcMouseLButtonDown(CHfcMouse*, int, int, int) {
  CHfcWindow* window = m_pParentLayer ? m_pParentLayer->GetParentWindow() : nullptr;
  const tagHfcRect layerRect = m_pParentLayer ? m_pParentLayer->GetRect() : tagHfcRect{0, 0, 0, 0};
  // The control's rectangle is relative to its layer, so the layer's corner is added to place the
  // menu at the list's lower left.
  const int anchorX = m_rcControl.left + layerRect.left;
  const int anchorY = m_rcControl.bottom + layerRect.top;
  if (m_bFocusOnClick)
    SetFocus(0);
  else
    ReleaseFocus(nullptr);

  CHfcPopupMenu menu;
  menu.Create(0, false);
  // One entry per value; a range wider than the items shows the items there are.
  const int64_t span = static_cast<int64_t>(m_iMaxValue) - m_iMinValue + 1;
  // Range 0 to 9 with six items gives six entries; a maximum below the minimum gives none.
  const int entries = static_cast<int>(std::min<int64_t>(std::max<int64_t>(span, 0), GetItemCount()));
  for (int i = 0; i < entries; ++i) {
    // The ids start at 1, because the result of the tracking counts as a choice only above 0.
    menu.InsertItem(i, i + 1, m_items[static_cast<size_t>(i)].text.c_str(), 0);
    if (m_pEnableList && i < m_iEnableCount) menu.EnableItem(i, m_pEnableList[i]);
  }
  const int position = SelectedPosition();
  if (position >= 0) menu.CheckItem(position, true);
  // The item numbered like the selected position (1-based) sits at the anchor: the entry above
  // the selection, none for the first value or without a selection.
  const int chosen = menu.TrackPopupById(anchorX, anchorY, window, position >= 0 ? position : 0);
  if (chosen > 0) {
    // Back from the 1-based id to a value: entry 3 with minimum 10 gives 12. It is stored before
    // the listener is called, so the listener already finds the new value in the list.
    m_iValue = chosen - 1 + m_iMinValue;
    m_bDirty = true;
    if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
  }
  return true;
}

void XEDropdownList::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_pBackBmp) DrawBackground(context);
  if (m_pBmp) {
    // Picture 0, or the pressed one below it; disabled, the extra picture after the states.
    const int picture = m_dwPressed && !m_bOnePerState ? 1 : 0;
    // With one picture per state and one state this is picture 1; with normal and pressed pairs it
    // is picture 2.
    const int disabledPicture = m_bOnePerState ? m_iStates : 2 * m_iStates;
    if (m_bEnabled)
      HfcCopyStripFrame(context, m_rcControl, m_pBmp, picture);
    else if (m_bHasDisabledFrame)
      HfcCopyStripFrame(context, m_rcControl, m_pBmp, disabledPicture);
    else
      HfcCopyStripFrameAlpha(context, m_rcControl, m_pBmp, picture, m_fDisabledAlpha);
  }
  DrawText(context);
  if (IsFocused()) DrawFocus(context);
}

void XEDropdownList::DrawText(CHfcDrawContext* context) {
  if (!context || SelectedPosition() < 0) return;
  const std::string text = GetShownText();
  const int textWidth = HfcGetBmpTextWidth(m_pFont, text.c_str());
  int available = GetWidth() - m_iTextRightMargin;
  int x = 0;
  switch (m_iAlignH) {
    case 2:
      available -= m_iOffsetH;
      x = available - textWidth;
      break;
    case 1: {
      // The offset is kept free on both sides: 78 available, offset 2 and a 40-pixel text leave
      // 34, so x is 2 + 17 = 19. A text too long to centre starts at the offset.
      const int room = available - 2 * m_iOffsetH - textWidth;
      x = m_iOffsetH + (room > 0 ? room / 2 : 0);
      break;
    }
    case 0:
      x = m_iOffsetH;
      available -= m_iOffsetH;
      break;
    default: break;
  }
  // A right-aligned text wider than the room would start left of the control; it starts at the
  // offset instead.
  if (x < 0) x = m_iOffsetH;
  const int h = GetHeight(), textHeight = m_pFont ? m_pFont->textHeight : 0;
  int y = 0;
  switch (m_iAlignV) {
    case 2: y = h - textHeight - m_iOffsetV; break;
    case 1: y = (h - textHeight) / 2 + m_iOffsetV; break;
    case 0: y = m_iOffsetV; break;
    default: break;
  }
  if (y < 0) y = 0;
  const uint32_t colour = m_bEnabled ? m_dwColor : XEFadeColor(m_dwColor, m_fDisabledAlpha);
  context->DrawBmpTextProportional(m_rcControl.left + x, m_rcControl.top + y, text.c_str(), available, m_pFont, colour,
                                   false);
}
