/*
 * Turns presses and drags on a bitmap-strip knob into value proposals, and draws the strip frame
 * that belongs to the stored value. A press fixes the drag mode, stores the anchor point and the
 * accumulator and takes the mouse capture; each move works from that state, and losing the capture
 * closes the edit. No move writes m_iValue, so the picture follows a drag through the owner's
 * SetIntValue. Create must succeed first, since it sets the range, the arc and the strip used
 * elsewhere.
 */
#include "gui/controls/CHfcCtrlKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/controls/HfcStripFrames.h"
#include "gui/window/CHfcMouse.h"

namespace {
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// The travel runs clockwise from a little below 7 o'clock over the top to a little below
// 5 o'clock, leaving a 48 degree gap centred on 6 o'clock.
constexpr float kStartAngle = 246.0f * kDegree;
constexpr float kSweep = -312.0f * kDegree;
constexpr float kHalfGap = 24.0f * kDegree;
// A relative circular turn of 300 degrees covers the whole range.
constexpr float kRelativeTurn = 5.0f * std::numbers::pi_v<float> / 3.0f;
}  // namespace

int HfcKnobFrame(int frames, int value, int maximum) {
  if (maximum == 0 || frames <= 1) return 0;
  // The small subtraction keeps the maximum on the last frame: with 64 frames, 127 of 127 gives 64
  // - 1/63 = 63.98, so frame 63, and 64 of 127 gives 32.24, so frame 32. Value 0 lands just below
  // 0 and truncates to frame 0.
  const double frame = static_cast<double>(frames) * value / maximum - 1.0 / (frames - 1);
  return std::max(0, static_cast<int>(frame));
}

CHfcCtrlKnob::~CHfcCtrlKnob() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlKnob::Create(const tagHfcCtrlKnobParam* param, int controlId, int subId) {
  if (!param || !param->stripBmp) return false;
  // The record is copied but its bitmaps are held by pointer, so they must live as long as the
  // knob draws them.
  m_param = *param;
  // A strip always has at least one frame; a count of 0 would divide by zero below.
  m_param.frames = std::max(1, m_param.frames);
  const int width = m_param.width ? m_param.width : m_param.stripBmp->m_width;
  const int height = HfcStripFrameHeight(m_param.stripBmp, m_param.height, m_param.frames);
  CHfcControl::Create(m_param.x, m_param.y, width, height, controlId);
  SetMinIntValue(m_param.minValue, true);
  SetMaxIntValue(m_param.maxValue, true);
  m_arc = tagHfcKnobArc{kStartAngle, kSweep, kHalfGap, static_cast<float>(m_param.width) * 0.5f};
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  m_iOffsetMode = 0;
  return true;
}

float CHfcCtrlKnob::ValueFromPoint(int x, int y) const {
  return HfcKnobCircularFraction(m_arc, GetWidth(), GetHeight(), x, y);
}

int CHfcCtrlKnob::PointToValueRelativeCircular(tagHfcPoint from, tagHfcPoint to) {
  const float turned = HfcKnobTurnedAngle(from, to, GetWidth() / 2, GetHeight() / 2);
  const float range = static_cast<float>(GetMaxIntValue() - GetMinIntValue());
  // Truncates toward zero, so both directions need the same turn for a step: over a range of 127,
  // 30 degrees give 12.7, which becomes 12.
  return static_cast<int>(range * turned / kRelativeTurn);
}

// The travel spans the control's range from its minimum, so ranges that do not start at 0 get
// values inside them.
int CHfcCtrlKnob::CircularValue(float fraction) {
  const int minimum = GetMinIntValue();
  // Only the offset from the minimum is truncated, so -64 .. 63 at fraction 0.5 gives -64 + 63 =
  // -1.
  return minimum + static_cast<int>(static_cast<float>(GetMaxIntValue() - minimum) * fraction);
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  // The reset has to come before the anchor and accumulator are taken below: the press goes on
  // into a normal drag, and a linear or relative one then starts from the default value.
  if ((modifiers & kHfcModCommand) && m_pListener) {
    int value = 0;
    if (m_pListener->OnHfcCtrlDefaultIntValueRequired(this, &value)) SetIntValue(value, true);
  }
  m_ptAnchor = tagHfcPoint{x, y};
  m_iAccumulator = m_iLastReported = GetIntValue();
  m_iDragMode = HfcKnobDragMode(sm_iGlobalKnobMode, modifiers);
  switch (m_iDragMode) {
    case kHfcKnobModeCircular:
      m_fLastFraction = ValueFromPoint(x, y);
      m_iLastReported = CircularValue(m_fLastFraction);
      if (m_pListener) {
        m_pListener->OnHfcCtrlBeginEdit(this);
        m_pListener->OnHfcCtrlIntValueChanged(this, m_iLastReported);
      }
      break;
    case kHfcKnobModeRelativeCircular:
      if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
      break;
    default:
      if (m_pListener) {
        m_pListener->OnHfcCtrlBeginEdit(this);
        m_pListener->OnHfcCtrlIntValueChanged(this, m_iAccumulator);
      }
      break;
  }
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  ReleaseKeyFocus();
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlKnob::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // Does not report the end of the edit itself: OnHfcMouseLostCapture does that, and a second
  // report here would give the owner two ends for one begin.
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  switch (m_iDragMode) {
    case kHfcKnobModeRelativeCircular: {
      const tagHfcPoint point{x, y};
      const int value = m_iAccumulator + PointToValueRelativeCircular(m_ptAnchor, point);
      // The anchor stays put while a turn is too small to count, so slow movement adds up: over a
      // range of 127, 2 degrees give 0 but 3 degrees give 1.
      if (value == m_iAccumulator) break;
      // The accumulator is not clamped: a turn past an end must be turned back.
      m_iAccumulator = value;
      m_ptAnchor = point;
      if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(value));
      break;
    }
    case kHfcKnobModeCircular: {
      const float fraction = HfcKnobFollowCircular(m_fLastFraction, ValueFromPoint(x, y));
      ProposeIntValue(CircularValue(fraction), m_iLastReported);
      break;
    }
    default:
      HfcStepDrag(m_iAccumulator, m_param.step, (modifiers & kHfcModShift) != 0, m_ptAnchor.y, y);
      ProposeIntValue(ClipIntValueRange(m_iAccumulator), m_iLastReported);
      m_ptAnchor = tagHfcPoint{x, y};
      break;
  }
  return true;
}

bool CHfcCtrlKnob::OnHfcMouseLostCapture(CHfcMouse*) {
  CHfcMouse::SetCursorById(0);
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}

void CHfcCtrlKnob::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  // The listener is not called, so the owner can write a proposal back from inside its handler.
  // The drag's accumulator is not touched either.
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlKnob::SetBackBmp(CHfcBmp* bmp, bool redraw) {
  m_param.backBmp = bmp;
  if (redraw) m_bDirty = true;
}

int CHfcCtrlKnob::FrameOfValue() const {
  if (!m_iOffsetMode) return HfcKnobFrame(m_param.frames, m_iValue, m_iMaxValue);
  // The + 1 keeps the maximum inside the strip: for -64 .. 63 and 65 frames the span is 128, so
  // value 63 gives 127 * 65 / 128 = 64, the last frame, and value 0 gives 32. The 64-bit
  // arithmetic keeps wide ranges from overflowing int.
  const long long span = static_cast<long long>(m_iMaxValue) - m_iMinValue + 1;
  if (span <= 0) return 0;
  return std::max(0, static_cast<int>((static_cast<long long>(m_iValue) - m_iMinValue) * m_param.frames / span));
}

void CHfcCtrlKnob::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backX, m_param.backY);
  if (m_bEnabled)
    HfcCopyStripFrame(context, m_rcControl, m_param.stripBmp, FrameOfValue());
  else
    HfcCopyStripFrameAlpha(context, m_rcControl, m_param.stripBmp, FrameOfValue(), m_fDisabledAlpha);
}
