/*
 * Keeps a text of fixed capacity and renders it through an offscreen buffer that Draw copies to
 * the control's rectangle. The int, float and pointer setters all end in SetText, which rewrites
 * the bytes and, if asked, marks the control dirty; the glyphs are made later, in Draw. Until
 * Create has succeeded, and again after Destroy, setting text and drawing do nothing.
 */
#include "gui/controls/CHfcCtrlStringDisplay.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/HfcValueText.h"

CHfcCtrlStringDisplay::~CHfcCtrlStringDisplay() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlStringDisplay::Create(tagHfcCtrlStringDisplayParam* param, int controlId, int subId) {
  if (!param || param->capacity < 1) return false;
  char* text = new (std::nothrow) char[static_cast<size_t>(param->capacity)]();
  if (!text) return false;
  CHfcOffscreenContext* buffer = nullptr;
  try {
    buffer = new CHfcOffscreenContext(param->width, param->height);
  } catch (...) {
    delete[] text;
    return false;
  }
  buffer->SetBrushColor(param->backColor);
  buffer->FillRect(0, 0, param->width, param->height);
  // Members are replaced only once both allocations have succeeded, so a failed call leaves an
  // earlier text, buffer and record as they were.
  delete[] m_pText;
  delete m_pBuffer;
  m_pText = text;
  m_pBuffer = buffer;
  m_param = *param;
  CHfcControl::Create(param->x, param->y, param->width, param->height, controlId);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlStringDisplay::Destroy() {
  delete[] m_pText;
  m_pText = nullptr;
  delete m_pBuffer;
  m_pBuffer = nullptr;
  CHfcControl::Destroy();
}

void CHfcCtrlStringDisplay::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context || !m_pBuffer || !m_pText) return;
  CHfcBmp* bmp = m_pBuffer->GetBmp();
  m_pBuffer->ClearRect(0, 0, bmp->m_width, bmp->m_height);
  m_pBuffer->DrawText(0.0f, 0.0f, m_pText, std::strlen(m_pText));
  m_pBuffer->CopyToContext(context, m_rcControl.left, m_rcControl.top, bmp->m_width, bmp->m_height, 0, 0);
}

void CHfcCtrlStringDisplay::SetText(const char* text, bool redraw) {
  if (!m_pText) return;
  // Cuts the text to fit and always terminates it: with a capacity of 4, "12345" is kept as "123".
  // Null becomes the empty text.
  std::snprintf(m_pText, static_cast<size_t>(m_param.capacity), "%s", text ? text : "");
  if (redraw) m_bDirty = true;
}

void CHfcCtrlStringDisplay::SetIntValue(int value, bool redraw) {
  CHfcControl::SetIntValue(value, redraw);
  SetText(HfcValueText(value).text, redraw);
}

void CHfcCtrlStringDisplay::SetFloatValue(float value, bool redraw) {
  CHfcControl::SetFloatValue(value, redraw);
  SetText(HfcValueText(value).text, redraw);
}

void CHfcCtrlStringDisplay::SetPtrValue(void* text, bool redraw) { SetText(static_cast<const char*>(text), redraw); }
