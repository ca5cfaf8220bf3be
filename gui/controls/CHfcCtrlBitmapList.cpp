/*
 * Shows one frame of a bitmap strip, chosen by the control's integer value. Create copies the
 * parameters and sets the range that SetIntValue clips to, so the value Draw uses as the frame
 * index stays within the strip.
 */
#include "gui/controls/CHfcCtrlBitmapList.h"

#include "gui/controls/HfcStripFrames.h"

const tagHfcCtrlBitmapListParam CHfcCtrlBitmapList::sm_mInitParam{};

CHfcCtrlBitmapList::~CHfcCtrlBitmapList() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlBitmapList::Create(tagHfcCtrlBitmapListParam* param, int controlId, int subId) {
  // A missing strip or state count would be read through a null pointer or divide by zero.
  if (!param || !param->bmp || param->states < 1) return false;
  m_param = *param;
  if (m_param.width == 0) m_param.width = m_param.bmp->m_width;
  // The copy receives the sizes actually used, so GetParam returns these and not the caller's
  // zeros.
  m_param.height = HfcStripFrameHeight(m_param.bmp, m_param.height, m_param.states);
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  m_iMinValue = 0;
  // Four states give the values 0 .. 3, one for each frame.
  m_iMaxValue = m_param.states - 1;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlBitmapList::Destroy() {
  CHfcControl::Destroy();
  m_param = sm_mInitParam;
}

void CHfcCtrlBitmapList::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  // Without redraw the new value is stored but waits for some other cause to draw it.
  if (redraw) m_bDirty = true;
}

void CHfcCtrlBitmapList::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_param.bmp) return;
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  HfcCopyStripFrame(context, m_rcControl, m_param.bmp, m_iValue);
}
