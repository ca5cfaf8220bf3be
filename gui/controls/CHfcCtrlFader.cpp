/*
 * Converts between a fader's integer value and pixels along its track. CalcPosition turns the
 * value into the handle offset that Draw uses; ValueAt and the units-per-pixel ratios turn the
 * pointer into a drag value. The mouse handlers offer that drag value to the listener and, apart
 * from a command-click default, leave the control's own value alone, so the handle follows a drag
 * once the owner calls SetIntValue.
 */
#include "gui/controls/CHfcCtrlFader.h"

#include <cstdint>

#include "gui/controls/HfcStripFrames.h"
#include "gui/window/HfcInputEvents.h"

namespace {

constexpr tagHfcCtrlFaderParam MakeHorizontalInit() {
  tagHfcCtrlFaderParam param;
  param.x = param.y = 40;
  param.width = 100;
  param.height = 30;
  param.backSrcX = 100;
  param.backSrcY = 30;
  param.handleWidth = 23;
  param.handleHeight = 10;
  param.travel = 78;
  param.maximum = 48;
  param.dragRatio = 128;
  param.fineDragRatio = 16;
  return param;
}

constexpr tagHfcCtrlFaderParam MakeVerticalInit() {
  tagHfcCtrlFaderParam param;
  param.maximum = 16383;
  param.dragRatio = 128;
  param.fineDragRatio = 16;
  return param;
}

// a x b / c truncated toward zero, in 64 bits; 0 when c is 0 (a track no longer than its handle,
// or an empty range, which the creator must not give).
int MulDiv(int64_t a, int64_t b, int64_t c) { return c == 0 ? 0 : static_cast<int>(a * b / c); }

}  // namespace

// constinit guarantees that these records are filled in at compile time, so a fader constructed
// during static initialisation elsewhere finds them ready.
constinit const tagHfcCtrlHorizontalFaderParam CHfcCtrlHorizontalFader::sm_mInitParam = MakeHorizontalInit();
constinit const tagHfcCtrlVerticalFaderParam CHfcCtrlVerticalFader::sm_mInitParam = MakeVerticalInit();

CHfcCtrlFaderBase::CHfcCtrlFaderBase(bool vertical, const tagHfcCtrlFaderParam& initParam)
    : m_bVertical(vertical), m_initParam(initParam), m_param(initParam) {}

CHfcCtrlFaderBase::~CHfcCtrlFaderBase() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlFaderBase::Create(tagHfcCtrlFaderParam* param, int controlId, int subId) {
  // The handle bitmap completes the handle size and is drawn: without it nothing can work.
  if (!param || !param->handleBmp) return false;
  m_param = *param;
  CHfcBmp* handle = m_param.handleBmp;
  if (m_param.handleWidth == 0) m_param.handleWidth = handle->m_width;
  if (m_param.handleHeight == 0) m_param.handleHeight = handle->m_height;
  int width = m_param.width, height = m_param.height;
  if (!m_bVertical) {
    // The horizontal fader's rectangle holds the whole handle bitmap, wider than its handle area.
    width += handle->m_width - m_param.handleWidth;
    height += handle->m_height - m_param.handleHeight;
  }
  CHfcControl::Create(m_param.x, m_param.y, width, height, controlId);
  m_iSubId = subId;
  SetMinIntValue(m_param.minimum, true);
  SetMaxIntValue(m_param.maximum, true);
  SetIntValue(m_param.initialValue, true);
  // SetIntValue returns early when the initial value equals the one already held, which would
  // leave the handle placed for the old range.
  CalcPosition();
  m_bDragging = false;
  m_bEnabled = true;
  m_bDirty = true;
  return true;
}

void CHfcCtrlFaderBase::Destroy() {
  CHfcControl::Destroy();
  m_param = m_initParam;
  m_bDragging = false;
}

void CHfcCtrlFaderBase::CalcPosition() {
  // The span counts both ends, so offset / span stays below 1 and the extra pixel in room + 1
  // cannot push the handle off the track. With the horizontal defaults, value 24 gives (78 - 23 +
  // 1) * 24 / 49 = 27.
  const int64_t span = int64_t{GetMaxIntValue()} - GetMinIntValue() + 1;
  const int64_t offset = int64_t{GetIntValue()} - GetMinIntValue();
  if (m_bVertical) {
    const int room = m_param.travel - m_param.handleHeight;
    // Pixels count downward while values grow upward, so the minimum sits at room and larger
    // values move toward 0.
    m_iPosition = room - MulDiv(room + 1, offset, span);
  } else {
    m_iPosition = MulDiv(m_param.travel - m_param.handleWidth + 1, offset, span);
  }
}

void CHfcCtrlFaderBase::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  // Compared after clipping, so a request past an end where the value already rests causes no
  // redraw.
  if (value == m_iValue) return;
  m_iValue = value;
  CalcPosition();
  if (redraw) m_bDirty = true;
}

// Centres the handle on the pointer. With the horizontal defaults, 38 gives (38 - 11) * 48 / 55 =
// 23. A press within half a handle of an end can fall outside the range: 0 gives -9. The result is
// not clipped here; the press handler clips what it reports.
int CHfcCtrlFaderBase::ValueAt(int along) {
  const int64_t span = int64_t{GetMaxIntValue()} - GetMinIntValue();
  const tagHfcCtrlFaderParam& p = m_param;
  // The pointer's fraction of the track times the range, from the minimum up.
  const int fromMinimum = m_bVertical ? MulDiv(span, p.handleY + p.travel - p.handleHeight - along + p.handleHeight / 2,
                                               p.travel - p.handleHeight)
                                      : MulDiv(along - p.handleX - p.handleWidth / 2, span, p.travel - p.handleWidth);
  return static_cast<int>(GetMinIntValue() + int64_t{fromMinimum});
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  if (m_bVertical) SetMouseCursorForMouseDown();
  const tagHfcCtrlFaderParam& p = m_param;
  const int along = m_bVertical ? y : x, across = m_bVertical ? x : y;
  const int bandStart = m_bVertical ? p.handleX : p.handleY;
  const int bandSize = m_bVertical ? p.handleWidth : p.handleHeight;
  // A press beside the handle's band is consumed but starts no drag, so later moves change
  // nothing.
  if (across < bandStart || across >= bandStart + bandSize) {
    m_bDragging = false;
    return true;
  }
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  // The default is set directly, without a value-changed call. The edit and the capture end here,
  // so the button release that follows does not end the edit again. If the listener has no
  // default, the press goes on as usual.
  if (!m_bVertical && (modifiers & kHfcModCommand) && m_pListener) {
    int value = 0;
    if (m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value)) {
      SetIntValue(value, true);
      if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
      ReleaseMouseCapture();
      return true;
    }
  }
  const int handleStart = (m_bVertical ? p.handleY : p.handleX) + m_iPosition;
  const int handleSize = m_bVertical ? p.handleHeight : p.handleWidth;
  const bool onHandle = along >= handleStart && along < handleStart + handleSize;
  // Grabbing the handle starts from the current value, so it does not jump by the distance between
  // pointer and handle edge.
  m_iDragValue = onHandle ? GetIntValue() : ValueAt(along);
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(m_iDragValue));
  m_iLast = along;
  m_bDragging = true;
  return true;
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlFaderBase::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture() || !m_bDragging) return true;
  // Chosen on every move and applied only to the pixels since the last one, so pressing shift in
  // mid-drag causes no jump. At the default ratios, 3 pixels add 384, or 48 with shift.
  const int ratio = (modifiers & kHfcModShift) ? m_param.fineDragRatio : m_param.dragRatio;
  // Rightward and upward movements raise the value.
  if (m_bVertical)
    m_iDragValue += (m_iLast - y) * ratio;
  else
    m_iDragValue -= (m_iLast - x) * ratio;
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(m_iDragValue));
  m_iLast = m_bVertical ? y : x;
  return true;
}

bool CHfcCtrlFaderBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  m_bDragging = false;
  ReleaseMouseCapture();
  return true;
}

void CHfcCtrlFaderBase::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_param.handleBmp) return;
  if (m_param.backBmp)
    HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  else
    context->ClearRect(&m_rcControl);
  const tagHfcCtrlFaderParam& p = m_param;
  const int left = m_rcControl.left, top = m_rcControl.top;
  // The vertical fader copies just the handle area of the bitmap; the horizontal one copies all of
  // it, which is why Create enlarges its rectangle.
  if (m_bVertical)
    context->CopyBmp(left + p.handleX, top + p.handleY + m_iPosition, p.handleWidth, p.handleHeight, p.handleBmp, 0, 0);
  else
    context->CopyBmp(left + p.handleX + m_iPosition, top + p.handleY, p.handleBmp->m_width, p.handleBmp->m_height,
                     p.handleBmp, 0, 0);
}
