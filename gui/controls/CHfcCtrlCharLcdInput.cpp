// Mouse and key input of the character display: the value drag outside editing, cursor and
// selection inside the edit range, and typed characters in overwrite mode.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gui/controls/CHfcCtrlCharLcd.h"
#include "gui/window/CHfcKeyFocus.h"
#include "gui/window/HfcInputEvents.h"

int CHfcCtrlCharLcd::ColumnAt(int x) const { return m_iGlyphWidth > 0 ? (x + m_iGlyphWidth / 2) / m_iGlyphWidth : 0; }

int CHfcCtrlCharLcd::ClampToEditRange(int column) const { return std::clamp(column, m_iEditStart, m_iEditEnd); }

bool CHfcCtrlCharLcd::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  if (CHfcKey::sm_pInstance) CHfcKey::ReleaseFocus();
  SetMouseCapture();
  m_bDoubleClicked = false;
  m_ptLast = tagHfcPoint{x, y};
  m_iDragAccumulator = m_iLastReported = GetIntValue();
  m_fSavedFloat = GetFloatValue();
  if (!m_pEditBuf) {
    if (m_pListener) {
      m_pListener->OnHfcCtrlBeginEdit(this);
      m_pListener->OnHfcCtrlIntValueChanged(this, kPressValue);
    }
  } else {
    const int column = ColumnAt(x);
    if (column < m_iEditStart || column > m_iEditEnd) {
      // A press beside the edit range ends editing without reporting anything.
      FreeEditBuf();
    } else {
      m_bSelecting = false;
      m_iAnchor = m_iCursor = column;
      m_bHeldInEdit = true;
    }
  }
  m_bDirty = true;
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  SetMouseCapture();
  m_bDoubleClicked = true;
  if (m_pEditBuf) {
    m_bHeldInEdit = true;
    m_iSelStart = m_iEditStart;
    m_iSelEnd = m_iEditEnd;
    m_bSelecting = true;
    RestartBlink();
    m_bDirty = true;
    return true;
  }
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  EnterEdit(0, -1, true);
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlCharLcd::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return false;
  if (m_pEditBuf) {
    const int column = ClampToEditRange(ColumnAt(x));
    m_bSelecting = true;
    m_iSelStart = std::min(m_iAnchor, column);
    m_iSelEnd = std::max(m_iAnchor, column);
    m_bDirty = true;
    return true;
  }
  const int64_t step = (modifiers & kHfcModShift) ? m_param.dragStepShift : m_param.dragStep;
  const int64_t accumulator = m_iDragAccumulator + static_cast<int64_t>(m_ptLast.y - y) * step;
  m_iDragAccumulator = static_cast<int>(std::clamp<int64_t>(accumulator, INT_MIN, INT_MAX));
  const int value = std::clamp(m_iDragAccumulator, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
  ProposeIntValue(value, m_iLastReported);
  m_ptLast = tagHfcPoint{x, y};
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLButtonUp(CHfcMouse*, int x, int, int) {
  if (m_pEditBuf) {
    m_bHeldInEdit = false;
    if (!m_bDoubleClicked && !m_bSelecting) {
      m_iCursor = ClampToEditRange(ColumnAt(x));
      RestartBlink();
    }
    m_bDirty = true;
  }
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlCharLcd::OnHfcMouseLostCapture(CHfcMouse*) {
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

bool CHfcCtrlCharLcd::OnHfcKeyChar(CHfcKey*, int character, int) {
  if (!m_pEditBuf) return true;
  if (m_bSelecting) {
    EditDelete();  // the selected columns go; the character is dropped
  } else {
    // Overwrite inside the edit range only: there is no cell to write beyond it.
    const int index = m_iCursor - m_iEditStart;
    if (m_iCursor <= m_iEditEnd && index >= 0 && index < kEditBufSize - 1) {
      // Taken modulo 128; a code that would become the terminator is shown as '?'.
      const int code = static_cast<unsigned char>(character) & 0x7F;
      m_pEditBuf[index] = static_cast<char>(code ? code : '?');
    }
    EditIncrementCursor();
  }
  m_bDirty = true;
  return true;
}

bool CHfcCtrlCharLcd::OnHfcKeyLostFocus(CHfcKey*) {
  // FreeEditBuf asks the key object to release us, which calls back here: free first.
  if (m_pEditBuf) {
    delete[] m_pEditBuf;
    m_pEditBuf = nullptr;
    m_bSelecting = false;
  }
  m_bDirty = true;
  return true;
}
