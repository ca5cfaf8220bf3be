/*
 * Copies a rectangle of a bitmap into the control, with source and size fixed by Create, and can
 * copy it back through Erase regardless of visibility.
 */
#include "editor/controls/XEStaticBmp.h"

#include "gui/CHfcDrawContext.h"

bool XEStaticBmp::Create(SXEStaticBmp* param, int controlId, int subId) {
  if (!param) return false;
  m_pBmp = param->bmp;
  m_iWidth = param->width;
  m_iHeight = param->height;
  m_iSrcX = param->srcX;
  m_iSrcY = param->srcY;
  CHfcControl::Create(param->x, param->y, m_iWidth, m_iHeight, controlId);
  m_iSubId = subId;
  m_bEnabled = true;
  return true;
}

void XEStaticBmp::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  if (m_pBmp) context->CopyBmp(&m_rcControl, m_pBmp, m_iSrcX, m_iSrcY);
  // The fill comes after the copy, which would otherwise paint over it; with no bitmap the veil is
  // still drawn.
  if (!m_bEnabled) {
    context->SetBrushColor(m_dwVeilColor);
    context->FillRect(&m_rcControl);
  }
}

void XEStaticBmp::Erase(CHfcDrawContext* context) {
  if (!context || !m_pBmp) return;
  context->CopyBmp(m_rcControl.left, m_rcControl.top, m_iWidth, m_iHeight, m_pBmp, m_iSrcX, m_iSrcY);
}
