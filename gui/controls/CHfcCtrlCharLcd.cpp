/*
 * Draws text as glyph cells cut from a vertical strip, and edits a range of its columns in a
 * second buffer laid over the shown text. EnterEdit fills that buffer and takes the global key
 * focus; a non-null buffer is what marks editing. Cursor and selection are display columns, so the
 * edit start is subtracted to index the buffer. Changes set m_bDirty, and OnIdle calls Update to
 * repaint. ConfirmEdit gives the buffer to the listener and ExitEdit drops it, neither touching
 * the shown text, so the owner stores the result with SetPtrValue.
 */
#include "gui/controls/CHfcCtrlCharLcd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/HfcValueText.h"
#include "gui/window/CHfcKeyFocus.h"
#include "platform/HfcSystem.h"

const tagHfcCtrlCharLcdParam CHfcCtrlCharLcd::sm_mInitParam{};

CHfcCtrlCharLcd::~CHfcCtrlCharLcd() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlCharLcd::Create(tagHfcCtrlCharLcdParam* param, int controlId, int subId) {
  if (!param || !param->glyphBmp) return false;
  // The record is copied, but its bitmaps stay borrowed: Destroy does not delete them, so they
  // must outlive the display.
  m_param = *param;
  CHfcBmp* glyphs = m_param.glyphBmp;
  if (m_param.height == 0) m_param.height = glyphs->m_height / kHfcBmpFontCodes;
  // The columns and rows size every buffer below: a record without them shows one cell.
  m_param.columns = std::max(m_param.columns, 1);
  m_param.rows = std::max(m_param.rows, 1);
  auto* backing = new (std::nothrow) CHfcBmp;
  if (backing) backing->Create(m_param.width, m_param.height);
  delete m_pBacking;
  m_pBacking = backing;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  SetMinIntValue(m_param.intMin, true);
  SetMaxIntValue(m_param.intMax, true);
  SetMinFloatValue(m_param.floatMin);
  SetMaxFloatValue(m_param.floatMax);
  m_iSubId = subId;
  m_bDirty = true;
  m_iGlyphWidth = glyphs->m_width;
  m_iGlyphHeight = glyphs->m_height / kHfcBmpFontCodes;
  // One terminator is reserved per row, and the trailing parentheses zero the buffer, so a new
  // display starts out empty.
  char* text = new (std::nothrow) char[static_cast<size_t>(m_param.columns + 1) * static_cast<size_t>(m_param.rows)]();
  if (!text) {
    m_bCreated = false;
    return false;
  }
  delete[] m_pText;
  m_pText = text;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlCharLcd::Destroy() {
  FreeEditBuf();
  delete[] m_pText;
  m_pText = nullptr;
  delete m_pBacking;
  m_pBacking = nullptr;
  m_bDirty = true;
  CHfcControl::Destroy();
}

// --- Values ------------------------------------------------------------------------------------------

void CHfcCtrlCharLcd::SetText(const char* text, bool redraw) {
  if (!m_pText) return;
  const size_t length = std::min(std::strlen(text ? text : ""), static_cast<size_t>(m_param.columns));
  std::memcpy(m_pText, text, length);
  m_pText[length] = 0;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlCharLcd::SetIntValue(int value, bool redraw) {
  CHfcControl::SetIntValue(value, redraw);
  // The temporary holding the digits lives until the end of this statement, which is enough
  // because SetText copies the characters.
  SetText(HfcValueText(value).text, redraw);
}

void CHfcCtrlCharLcd::SetFloatValue(float value, bool redraw) {
  CHfcControl::SetFloatValue(value, redraw);
  SetText(HfcValueText(value).text, redraw);
}

void CHfcCtrlCharLcd::SetPtrValue(void* text, bool redraw) { SetText(static_cast<const char*>(text), redraw); }

// --- Drawing and blink ------------------------------------------------------------------------------

void CHfcCtrlCharLcd::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context || !m_pText) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp) context->CopyBmp(&m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  // The code times the cell height gives the source row in the strip. Masking to 7 bits keeps
  // bytes above 127 inside it: 0xC1 draws cell 0x41.
  const auto cell = [&](int column, int code) {
    context->CopyBmp(m_rcControl.left + column * m_iGlyphWidth, m_rcControl.top, m_iGlyphWidth, m_iGlyphHeight,
                     m_param.glyphBmp, 0, (code & 0x7F) * m_iGlyphHeight);
  };
  for (int column = 0; column < m_param.columns; ++column) {
    const bool fromEdit = m_pEditBuf && column >= m_iEditStart && column <= m_iEditEnd;
    const char c = fromEdit ? m_pEditBuf[column - m_iEditStart] : m_pText[column];
    // A terminator in either buffer ends the whole line. With columns 2 to 5 edited and "AB" in
    // the edit buffer, drawing stops at column 4, and shown text after the range stays hidden
    // until editing ends.
    if (c == 0) break;
    cell(column, static_cast<unsigned char>(c));
  }
  // Drawn after the text so that it covers the character beneath. One column past the edit end is
  // a valid cursor position but has no cell to draw.
  if (m_pEditBuf && !m_bSelecting && m_iCursorShown && m_iCursor <= m_iEditEnd) cell(m_iCursor, kCursorGlyph);
}

void CHfcCtrlCharLcd::OnIdle(int elapsedMs) {
  // Kept within a few intervals below 0, so a long idle outside editing cannot overflow it.
  m_iBlinkCountdown = static_cast<int>(
      std::max<int64_t>(int64_t{m_iBlinkCountdown} - std::max(elapsedMs, 0), -4 * int64_t{m_iBlinkInterval}));
  if (m_pEditBuf && m_iBlinkCountdown < 0) {
    // A long gap flips the cursor once, however many intervals it spans. With 10 ms left and 600
    // ms elapsed the countdown is -590, and adding 250 three times leaves 160.
    m_iCursorShown ^= 1;
    m_bDirty = true;
    while (m_iBlinkCountdown < 0) m_iBlinkCountdown += m_iBlinkInterval;
  }
  Update(false, true);
}

void CHfcCtrlCharLcd::RestartBlink() {
  m_iBlinkCountdown = m_iBlinkInterval;
  m_iCursorShown = 1;
}

// --- Editing ------------------------------------------------------------------------------------------

bool CHfcCtrlCharLcd::EnterEdit(int start, int end, bool selectAll) {
  m_iEditEnd = (end >= 0 && end < m_param.columns) ? end : m_param.columns - 1;
  // A start beyond the end would put the cursor before the edit buffer, and a range longer than
  // the buffer would run past it: both are limited.
  m_iEditStart = std::min(std::max(start, 0), m_iEditEnd);
  // The longest range is 1023 columns, which leaves the last byte of the buffer for the
  // terminator: from start 0 the end is at most 1022.
  m_iEditEnd = std::min(m_iEditEnd, m_iEditStart + kEditBufSize - 2);
  if (!m_pEditBuf) {
    m_pEditBuf = new (std::nothrow) char[kEditBufSize]();
    if (!m_pEditBuf) return false;
    // The start lies inside the text buffer (columns + 1 bytes, terminated).
    if (m_pText) std::snprintf(m_pEditBuf, kEditBufSize, "%s", m_pText + m_iEditStart);
    // Typed characters reach the display through the global key object.
    SetKeyFocus();
  }
  m_iSelStart = m_iEditStart;
  m_iSelEnd = selectAll ? m_iEditEnd : m_iEditStart;
  m_bSelecting = selectAll;
  m_iCursor = m_iEditEnd;
  RestartBlink();
  m_bDirty = true;
  return false;
}

void CHfcCtrlCharLcd::FreeEditBuf() {
  if (!m_pEditBuf) return;
  delete[] m_pEditBuf;
  // Cleared before the key object is told, so a call back into this method during the release
  // returns at once.
  m_pEditBuf = nullptr;
  m_bSelecting = false;
  // The key object's own release does nothing: take the focus back here so that typing stops.
  if (CHfcKey* key = CHfcKey::sm_pInstance; key && key->GetHolder() == KeySelf()) key->OnKeyLostFocus();
}

void CHfcCtrlCharLcd::ExitEdit() {
  FreeEditBuf();
  m_bDirty = true;
}

void CHfcCtrlCharLcd::ConfirmEdit() {
  HfcDebugPrintf("CHfcCtrlCharLcd::ConfirmEdit()\n");
  // The listener gets the live buffer, which ExitEdit and Destroy free, so it must copy any text
  // it keeps. Outside editing the pointer is null.
  if (m_pListener) m_pListener->OnHfcCtrlPtrValueChanged(this, m_pEditBuf);
  CHfcKey::ReleaseFocus();
}

void CHfcCtrlCharLcd::SetEditSelect(int start, int end) {
  // Arguments count from the edit start and both ends are included; a negative one means that end
  // of the edit range. With the range 2 to 5, (1, 2) selects columns 3 and 4.
  m_iSelStart = start < 0 ? m_iEditStart : m_iEditStart + start;
  m_iSelEnd = end < 0 ? m_iEditEnd : std::min(m_iEditStart + end, m_iEditEnd);
  m_bSelecting = true;
  RestartBlink();
  m_bDirty = true;
}

bool CHfcCtrlCharLcd::GetEditSelect(int* start, int* end) {
  if (!m_pEditBuf || m_iSelStart == m_iSelEnd) return false;
  if (start) *start = m_iSelStart - m_iEditStart;
  if (end) *end = m_iSelEnd - m_iEditStart;
  return true;
}

void CHfcCtrlCharLcd::SetEditCursor(int column) {
  m_iCursor = std::clamp(column, m_iEditStart, m_iEditEnd + 1);
  RestartBlink();
}

void CHfcCtrlCharLcd::SetEditBuf(char* text) {
  if (!m_pEditBuf) return;
  std::snprintf(m_pEditBuf, kEditBufSize, "%s", text ? text : "");
  m_bDirty = true;
}

void CHfcCtrlCharLcd::EditSetCursorStart() {
  if (!m_pEditBuf) return;
  m_bSelecting = false;
  m_iCursor = m_iEditStart;
  RestartBlink();
}

void CHfcCtrlCharLcd::EditSetCursorEnd() {
  if (!m_pEditBuf) return;
  m_bSelecting = false;
  // The cursor goes just after the last typed character: with the range 2 to 5, "AB" gives column
  // 4 and a full "ABCD" gives 6, one past the end.
  m_iCursor = std::min(m_iEditStart + static_cast<int>(std::strlen(m_pEditBuf)), m_iEditEnd + 1);
  RestartBlink();
}

void CHfcCtrlCharLcd::PlaceCursor(int column) {
  column = std::clamp(column, m_iEditStart, m_iEditEnd + 1);
  if (column == m_iCursor) return;
  m_iCursor = column;
  RestartBlink();
  m_bDirty = true;
}

void CHfcCtrlCharLcd::EditIncrementCursor() {
  if (!m_bSelecting) return PlaceCursor(m_iCursor + 1);
  // The selection collapses to its end and the cursor goes after it.
  m_iSelStart = m_iSelEnd;
  m_bSelecting = false;
  PlaceCursor(m_iSelEnd + 1);
}

void CHfcCtrlCharLcd::EditDecrementCursor() {
  if (!m_bSelecting) return PlaceCursor(m_iCursor - 1);
  m_iSelEnd = m_iSelStart;
  m_bSelecting = false;
  PlaceCursor(m_iSelStart);
}

void CHfcCtrlCharLcd::EditDelete() {
  if (!m_pEditBuf) return;
  const int length = static_cast<int>(std::strlen(m_pEditBuf));
  // Edit-buffer indexes of the removed range, both included; columns past the text remove nothing.
  int first = m_iCursor - m_iEditStart, last = first;
  if (m_bSelecting) {
    first = m_iSelStart - m_iEditStart;
    last = m_iSelEnd - m_iEditStart;
    m_iCursor = m_iSelStart;
    m_bSelecting = false;
  }
  first = std::max(first, 0);
  last = std::min(last, length - 1);
  if (first <= last) {
    // The count includes the terminator. Removing indexes 1 to 2 from "ABCDE" moves three bytes,
    // "DE" and its zero, giving "ADE"; the memset below then clears the two bytes at 3 and 4.
    std::memmove(m_pEditBuf + first, m_pEditBuf + last + 1, static_cast<size_t>(length - last));
    // Overwriting at the new end must not bring the moved characters' old copies back.
    std::memset(m_pEditBuf + length - (last - first + 1), 0, static_cast<size_t>(last - first + 1));
  }
  m_bDirty = true;
}

void CHfcCtrlCharLcd::EditBackSpace() {
  if (!m_pEditBuf) return;
  if (m_bSelecting) {
    EditDelete();
  } else if (m_iCursor > m_iEditStart) {
    // Stepping left first makes EditDelete remove the character before the old cursor position. At
    // the edit start nothing happens.
    --m_iCursor;
    EditDelete();
  }
}
