/*
 * Shows a fixed grid of characters, one byte per cell, by copying glyphs out of a vertical bitmap
 * strip. Create checks the caller's record, copies it and allocates the cells; SetPtrValue fills
 * them, and Draw turns each byte into an offset down the strip. The text buffer doubles as the
 * ready flag: while it is null, setting text and drawing do nothing.
 */
#include "gui/controls/CHfcCtrlCharStaticText.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/HfcBmpFont.h"
#include "platform/HfcSystem.h"

namespace {
tagHfcCtrlCharStaticTextParam MakeInitParam() {
  tagHfcCtrlCharStaticTextParam param;
  param.glyphWidth = 1;
  param.glyphHeight = 1;
  return param;
}
}  // namespace

const tagHfcCtrlCharStaticTextParam CHfcCtrlCharStaticText::sm_mInitParam = MakeInitParam();

CHfcCtrlCharStaticText::~CHfcCtrlCharStaticText() {
  if (m_bCreated) Destroy();
  delete[] m_pText;
}

bool CHfcCtrlCharStaticText::Create(tagHfcCtrlCharStaticTextParam* param, int controlId, int subId) {
  const char* reason = nullptr;
  if (!param)
    reason = "pParam is invalid.";
  else if (!param->m_pBmpChar)
    reason = "m_pBmpChar is invalid.";
  else if (param->m_iColumns < 1)
    reason = "m_iColumns is smaller than 0.";
  else if (param->m_iLines < 1)
    reason = "m_iLines is smaller than 0.";
  char* text = nullptr;
  if (!reason) {
    text = new (std::nothrow) char[static_cast<size_t>(param->m_iColumns) * static_cast<size_t>(param->m_iLines)]();
    if (!text) reason = "Failed to allocate memory for text buffer.";
  }
  // Failure also drops the text of an earlier Create, so GetPtrValue gives null and Draw does
  // nothing; m_param keeps its former contents.
  if (reason) {
    HfcDebugPrintf("CHfcCtrlCharStaticText::Create() - %s\n", reason);
    delete[] m_pText;
    m_pText = nullptr;
    return false;
  }
  delete[] m_pText;
  m_pText = text;
  m_param = *param;
  CHfcBmp* glyphs = m_param.m_pBmpChar;
  // The glyph size is settled first because the control size derives from it. An 8 x 1024 strip
  // holds 128 glyphs of 8 x 8, so 16 columns and 2 lines give 128 x 16 pixels.
  if (m_param.glyphWidth <= 0) m_param.glyphWidth = glyphs->m_width;
  if (m_param.glyphHeight <= 0) m_param.glyphHeight = glyphs->m_height / kHfcBmpFontCodes;
  if (m_param.width <= 0) m_param.width = m_param.glyphWidth * m_param.m_iColumns;
  if (m_param.height <= 0) m_param.height = m_param.glyphHeight * m_param.m_iLines;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlCharStaticText::Destroy() {
  delete[] m_pText;
  m_pText = nullptr;
  m_param = sm_mInitParam;
  CHfcControl::Destroy();
}

void CHfcCtrlCharStaticText::SetPtrValue(void* value, bool redraw) {
  if (!m_pText) return;
  const size_t cells = static_cast<size_t>(m_param.m_iColumns) * static_cast<size_t>(m_param.m_iLines);
  std::memset(m_pText, 0, cells);
  // The source must be zero-terminated, but the cells need not be: text that fills them all is
  // stored without a terminator, and longer text is cut.
  if (value) std::memcpy(m_pText, value, std::min(std::strlen(static_cast<const char*>(value)), cells));
  if (redraw) m_bDirty = true;
}

void CHfcCtrlCharStaticText::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context || !m_pText) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp) context->CopyBmp(&m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  const int gw = m_param.glyphWidth, gh = m_param.glyphHeight;
  for (int line = 0; line < m_param.m_iLines; ++line)
    for (int column = 0; column < m_param.m_iColumns; ++column) {
      // Codes above 127 fold onto the 128 glyphs: 0xC1 draws glyph 0x41.
      const int code = static_cast<unsigned char>(m_pText[line * m_param.m_iColumns + column]) & 0x7F;
      context->CopyBmp(m_rcControl.left + column * gw, m_rcControl.top + line * gh, gw, gh, m_param.m_pBmpChar, 0,
                       code * gh);
    }
}
