/*
 * Shows one key number as an arrow above a picture of a keyboard. Create derives the control's
 * size from the two images, SetIntValue stores the key, and Draw turns it into a position through
 * ArrowOffset. Mouse presses and releases are offered to the listener first; the control does not
 * change its own value in response.
 */
#include "editor/pages/global/XEKeySelector.h"

#include <algorithm>

#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

XEKeySelector::~XEKeySelector() {
  if (m_bCreated) Destroy();
}

bool XEKeySelector::Create(int x, int y, CHfcBmp* background, int backgroundX, int backgroundY, int id) {
  mKeyboardImage = ResourceManager::LoadImageFromCache(kKeyboardImage);
  // The keyboard picture is required because it sets the size; without the arrow picture the
  // control still works, with an arrow height of 0.
  if (!mKeyboardImage) return false;
  mArrowImage = ResourceManager::LoadImageFromCache(kArrowImage);
  mBackground = background;
  mBackgroundX = backgroundX;
  mBackgroundY = backgroundY;
  m_iValue = 0;
  m_iMinValue = 0;
  m_iMaxValue = 127;
  const int arrowHeight = mArrowImage ? mArrowImage->m_height : 0;
  if (!CHfcControl::Create(x, y, mKeyboardImage->m_width + 2 * kKeyboardInset,
                           mKeyboardImage->m_height + arrowHeight + 1, id))
    return false;
  Enable(false);
  return true;
}

int XEKeySelector::ArrowOffset(int key) {
  // Defined for the 128 notes only; anything else is drawn at the nearest end.
  key = std::clamp(key, 0, 127);
  // Whole octaves plus the place within the octave: key 127 is octave 10, semitone 7.
  return kOctaveWidth * (key / 12) + kSemitoneCentre[key % 12] - kArrowHalf;
}

void XEKeySelector::SetIntValue(int key, bool redraw) {
  // Stored unclamped and without telling the listener; ArrowOffset limits it when drawing.
  m_iValue = key;
  if (redraw) m_bDirty = true;
}

bool XEKeySelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  return true;
}

bool XEKeySelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

void XEKeySelector::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (mBackground) context->CopyBmp(&m_rcControl, mBackground, mBackgroundX, mBackgroundY);
  const int arrowHeight = mArrowImage ? mArrowImage->m_height : 0;
  if (mKeyboardImage)
    context->CopyBmp(m_rcControl.left + kKeyboardInset, m_rcControl.top + arrowHeight + 1, mKeyboardImage->m_width,
                     mKeyboardImage->m_height, mKeyboardImage, 0, 0);
  // The offset counts from the control's left edge, not from the inset keyboard picture.
  if (mArrowImage)
    context->CopyBmp(m_rcControl.left + ArrowOffset(m_iValue), m_rcControl.top, mArrowImage->m_width, arrowHeight,
                     mArrowImage, 0, 0);
}
