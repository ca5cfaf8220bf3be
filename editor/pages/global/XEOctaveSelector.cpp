/*
 * Draws a keyboard strip with an outlined octave and turns mouse presses and drags into octave
 * numbers. The mouse handlers offer each event to the listener first and act only if it declines.
 * They then map x through OctaveAt, store the value, report it and mark the control dirty for
 * Draw. A press takes the mouse capture, moves count only while it is held, and the release gives
 * it back. SetIntValue changes the same value without telling the listener, so a page can set it
 * from inside its own handler.
 */
#include "editor/pages/global/XEOctaveSelector.h"

#include <algorithm>

#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

XEOctaveSelector::~XEOctaveSelector() {
  if (m_bCreated) Destroy();
}

// The picture is loaded first because its size fixes the control's size. The value and its range
// are in place before the base class creates the control.
bool XEOctaveSelector::Create(int x, int y, CHfcBmp* background, int backgroundX, int backgroundY, int id) {
  mKeyboardImage = ResourceManager::LoadImageFromCache(kKeyboardImage);
  if (!mKeyboardImage) return false;
  mBackground = background;
  mBackgroundX = backgroundX;
  mBackgroundY = backgroundY;
  m_iValue = 0;
  m_iMinValue = 0;
  m_iMaxValue = kLastOctave;
  if (!CHfcControl::Create(x, y, mKeyboardImage->m_width + 2 * kMargin, mKeyboardImage->m_height + 2 * kMargin, id))
    return false;
  Enable(false);
  return true;
}

// With 49 pixels per octave, x = 100 gives 2. A captured drag can leave the strip: x = 600 gives
// 12, clipped to 10, and x = -100 gives -2, clipped to 0.
int XEOctaveSelector::OctaveAt(int x) { return std::clamp(x / kOctaveWidth, 0, kLastOctave); }

void XEOctaveSelector::SetIntValue(int octave, bool redraw) {
  m_iValue = std::clamp(octave, 0, kLastOctave);
  if (redraw) m_bDirty = true;
}

bool XEOctaveSelector::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  m_iValue = OctaveAt(x);
  // The new value is stored before the listener hears of it, so a listener that sets another
  // octave during the call has the last word.
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
  m_bDirty = true;
  return true;
}

bool XEOctaveSelector::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool XEOctaveSelector::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return false;
  const int octave = OctaveAt(x);
  // Moves within one octave are consumed without a report: x = 50 and x = 97 both lie in octave 1.
  if (octave == m_iValue) return true;
  m_iValue = octave;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_iValue);
  m_bDirty = true;
  return true;
}

bool XEOctaveSelector::OnHfcMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers)) return true;
  // A press that the listener consumed took no capture, so there may be none to release.
  if (HasMouseCapture()) ReleaseMouseCapture();
  return true;
}

void XEOctaveSelector::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  // The order is back to front: background, keyboard, then the outline, which would be covered if
  // drawn earlier.
  context->ClearRect(&m_rcControl);
  if (mBackground) context->CopyBmp(&m_rcControl, mBackground, mBackgroundX, mBackgroundY);
  if (mKeyboardImage)
    context->CopyBmp(m_rcControl.left + kMargin, m_rcControl.top + kMargin, mKeyboardImage->m_width,
                     mKeyboardImage->m_height, mKeyboardImage, 0, 0);
  // Two one-pixel frames, the second one pixel right and down: a two-pixel outline.
  const int left = m_rcControl.left + kOctaveWidth * m_iValue;
  // Octave 10 has only 8 notes, so its outline starts 490 pixels in and is 37 wide instead of 51.
  const int width = m_iValue == kLastOctave ? kLastOctaveWidth : kOctaveWidth + 2;
  context->SetPenColor(kOutlineColour);
  context->SetPenWidth(1.0f);
  context->FrameRect(left, m_rcControl.top, width, kOutlineHeight);
  context->FrameRect(left + 1, m_rcControl.top + 1, width, kOutlineHeight);
}
