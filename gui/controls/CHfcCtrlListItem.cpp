/*
 * Caption and icon setters compare first and mark the item dirty only on a difference, while
 * Assign marks it dirty regardless and shares the icon pointer instead of duplicating the bitmap.
 */
#include "gui/controls/CHfcCtrlListItem.h"

#include <algorithm>
#include <cstring>

void CHfcCtrlListItem::SetCaption(const char* caption) {
  if (!caption) caption = "";
  if (std::strncmp(m_szCaption, caption, kMaxCaption) == 0) return;
  std::strncpy(m_szCaption, caption, kMaxCaption);
  // strncpy writes no terminator when the source fills all 256 characters.
  m_szCaption[kMaxCaption] = '\0';
  m_bDirty = true;
}

char* CHfcCtrlListItem::GetCaption(char* buffer, int size) const {
  // A size of 1 passes and yields just the terminator.
  if (!buffer || size <= 0) return buffer;
  const size_t length =
      std::min({std::strlen(m_szCaption), static_cast<size_t>(size - 1), static_cast<size_t>(kMaxCaption)});
  std::memcpy(buffer, m_szCaption, length);
  buffer[length] = '\0';
  return buffer;
}

void CHfcCtrlListItem::SetIcon(CHfcBmp* icon) {
  if (m_pIcon == icon) return;
  m_pIcon = icon;
  m_bDirty = true;
}

void CHfcCtrlListItem::Assign(const CHfcCtrlListItem* other) {
  if (!other || other == this) return;
  SetCaption(other->m_szCaption);
  m_bEnabled = other->m_bEnabled;
  m_bVisible = other->m_bVisible;
  m_bSelected = other->m_bSelected;
  m_iValue = other->m_iValue;
  m_dwUser1 = other->m_dwUser1;
  m_pIcon = other->m_pIcon;
  m_iIndex = other->m_iIndex;
  m_bHold = other->m_bHold;
  m_bDropTarget = other->m_bDropTarget;
  m_dwUser2 = other->m_dwUser2;
  m_bDirty = true;
}
