/*
 * Shows a level as a strip frame and lets it fade by counting down milliseconds. Setting a level
 * only loads the countdown; the idle call derives the frame from the time left and requests a
 * repaint when that frame changes. Enabling and disabling pick the frame directly, so drawing just
 * copies whichever frame is current.
 */
#include "editor/controls/CMMPCtrlFlash.h"

#include <algorithm>
#include <cstdint>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

CMMPCtrlFlash::~CMMPCtrlFlash() {
  if (m_bCreated) Destroy();
}

bool CMMPCtrlFlash::Create(tagMMPCtrlFlashParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp || !param->backBmp || param->frameCount <= 0 || param->frameTime <= 0) return false;
  m_pStripBmp = param->stripBmp;
  m_iBackX = param->backX;
  m_iBackY = param->backY;
  m_pBackBmp = param->backBmp;
  m_iFrameCount = param->frameCount;
  m_iSecondCount = param->secondCount;
  m_iFrameTime = param->frameTime;
  m_levels = param->levels;
  // Pads a short list with zeros or cuts a long one, so there is one entry per frame count.
  m_levels.resize(static_cast<size_t>(m_iFrameCount), 0);
  m_iRemainingTime = 0;
  m_iFrame = 0;
  const int width = param->width != 0 ? param->width : m_pStripBmp->m_width;
  // The extra frame is the disabled look: a strip 50 high with a frame count of 4 gives frames 10
  // high.
  const int height = param->height != 0 ? param->height : m_pStripBmp->m_height / (m_iFrameCount + 1);
  m_iMinValue = 0;
  m_iMaxValue = m_iFrameCount;
  CHfcControl::Create(param->x, param->y, width, height, controlId);
  m_iSubId = subId;
  Enable(false);
  m_bDirty = true;
  return true;
}

void CMMPCtrlFlash::Destroy() {
  m_levels.clear();
  CHfcControl::Destroy();
}

void CMMPCtrlFlash::SetIntValue(int level, bool redraw) {
  level = std::clamp(level, m_iMinValue, std::max(m_iMinValue, m_iMaxValue));
  m_iValue = level;
  // One millisecond short of the level's span, so that level L shows frame L - 1 first.
  m_iRemainingTime =
      static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(level) * m_iFrameTime - 1, INT32_MIN, INT32_MAX));
  if (redraw && m_bEnabled) m_bDirty = true;
}

void CMMPCtrlFlash::OnIdle(int elapsedMs) {
  if (m_bEnabled) {
    // At 100 ms per frame, level 3 starts with 299 ms left and shows frame 2; below 100 ms it is
    // dark.
    const int frame = m_iRemainingTime / m_iFrameTime;
    if (frame != m_iFrame) {
      m_iFrame = frame;
      m_bDirty = true;
    }
  }
  // The time also runs down while disabled, so enabling the light later resumes at the faded
  // frame, not at the old level.
  if (m_iRemainingTime > 0) m_iRemainingTime = std::max(0, m_iRemainingTime - elapsedMs);
  CHfcControl::OnIdle(elapsedMs);
}

void CMMPCtrlFlash::OnEnabled() { m_iFrame = m_iRemainingTime / m_iFrameTime; }

void CMMPCtrlFlash::OnDisabled() { m_iFrame = m_iFrameCount; }

void CMMPCtrlFlash::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  context->CopyBmp(&m_rcControl, m_pBackBmp, m_iBackX, m_iBackY);
  context->CopyBmp(&m_rcControl, m_pStripBmp, 0, m_iFrame * GetHeight());
}

bool CMMPCtrlFlash::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}
