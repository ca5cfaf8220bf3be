/*
 * Draws a lamp row and turns a press into a scene number. Painting and hit testing share one
 * rectangle calculation, so the clickable areas match the picture. A value set by the program is
 * clamped and not reported to the listener, while a press stores the new value first and then
 * reports it.
 */
#include "editor/controls/CHfcCtrlSceneSelect.h"

#include <algorithm>

#include "editor/base/ResourceManager.h"
#include "gui/CHfcDrawContext.h"

CHfcCtrlSceneSelect::~CHfcCtrlSceneSelect() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlSceneSelect::Create(int x, int y, int id1, int id2) {
  // Loading comes before the base Create, so a missing picture leaves the control uncreated.
  m_pLampBmp = ResourceManager::LoadImageFromCache(kImageName);
  if (!m_pLampBmp) return false;
  CHfcControl::Create(x, y, kWidth, kHeight, id1);
  m_iSubId = id2;
  SetMinIntValue(0, true);
  SetMaxIntValue(kScenes - 1, true);
  m_bEnabled = true;
  return true;
}

void CHfcCtrlSceneSelect::Destroy() {
  CHfcControl::Destroy();
  Initialize();
}

void CHfcCtrlSceneSelect::GetSwitchRect(int lamp, tagHfcRect& rect) const {
  const int left = m_rcControl.left + kLampPitch * lamp;
  // Lamps are 20 wide at a pitch of 22, leaving 2 dead pixels after each; lamp 7 covers offsets
  // 154 to 173.
  HfcSetRect(&rect, left, m_rcControl.top, left + kLampWidth, m_rcControl.top + kHeight);
}

void CHfcCtrlSceneSelect::SetIntValue(int value, bool redraw) {
  // Sorting the limits keeps std::clamp valid even if the range was set the wrong way round.
  const int low = std::min(m_iMinValue, m_iMaxValue), high = std::max(m_iMinValue, m_iMaxValue);
  value = std::clamp(value, low, high);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlSceneSelect::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight());
  if (!m_pLampBmp) return;
  for (int lamp = 0; lamp < kScenes; ++lamp) {
    tagHfcRect rect;
    GetSwitchRect(lamp, rect);
    context->CopyBmp(&rect, m_pLampBmp, 0, lamp == m_iValue ? 0 : kHeight);
  }
}

bool CHfcCtrlSceneSelect::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  if (!m_bEnabled) return false;
  // The press arrives relative to the control, while GetSwitchRect works in the coordinates of
  // m_rcControl.
  const int px = m_rcControl.left + x, py = m_rcControl.top + y;
  int value = m_iValue;
  for (int lamp = 0; lamp < kScenes; ++lamp) {
    tagHfcRect rect;
    GetSwitchRect(lamp, rect);
    if (px >= rect.left && px < rect.right && py >= rect.top && py < rect.bottom) {
      value = lamp;
      break;
    }
  }
  // A press between the lamps or on the lit one leaves the press to others.
  if (value == m_iValue) return false;
  m_iValue = value;
  m_bDirty = true;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, value);
  return true;
}

bool CHfcCtrlSceneSelect::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
  return true;
}
