/*
 * Turns readings into a bar and a peak mark cut from a lit bitmap. SetFloatValue raises the level
 * and arms the peak hold, Decay lowers the level and runs the hold down on each idle, and the Draw
 * methods convert both to pixels through Extent. Level, peak and countdown are the shared state,
 * and a countdown above zero is what makes the peak mark visible. The horizontal and vertical
 * classes add only their idle order and the geometry of the copy.
 */
#include "gui/controls/CHfcCtrlVuMeter.h"

#include <cmath>

#include "gui/controls/HfcStripFrames.h"

namespace {
constexpr tagHfcCtrlVuMeterParam MakeInitParam() {
  tagHfcCtrlVuMeterParam param;
  param.width = 1;
  param.height = 1;
  param.minimum = -60.0f;
  param.maximum = 0.0f;
  param.decay = 3000.0f;
  return param;
}
}  // namespace

// constinit forces these records to be built at compile time, so a meter that is itself a static
// object can bind to them whatever the initialisation order.
constinit const tagHfcCtrlHorizontalVuMeterParam CHfcCtrlHorizontalVuMeter::sm_mInitParam = MakeInitParam();
constinit const tagHfcCtrlVerticalVuMeterParam CHfcCtrlVerticalVuMeter::sm_mInitParam = MakeInitParam();

// The initial record is held by reference and must outlive the meter; Destroy copies it back over
// the settings.
CHfcCtrlVuMeterBase::CHfcCtrlVuMeterBase(const tagHfcCtrlVuMeterParam& initParam)
    : m_initParam(initParam), m_param(initParam) {}

CHfcCtrlVuMeterBase::~CHfcCtrlVuMeterBase() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlVuMeterBase::Create(tagHfcCtrlVuMeterParam* param, int controlId, int subId) {
  if (!param || !param->litBmp) return false;
  m_param = *param;
  if (m_param.width == 0) m_param.width = m_param.litBmp->m_width;
  if (m_param.height == 0) m_param.height = m_param.litBmp->m_height;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  SetMinFloatValue(m_param.minimum);
  SetMaxFloatValue(m_param.maximum);
  m_fValue = m_fPeak = GetMinFloatValue();
  m_iPeakCountdown = 0;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlVuMeterBase::Destroy() {
  CHfcControl::Destroy();
  m_param = m_initParam;
}

void CHfcCtrlVuMeterBase::SetFloatValue(float reading, bool redraw) {
  // The reading is squared, so its sign does not matter: 0.1 becomes 0.01 and then -20. A reading
  // of 0 gives minus infinity, which loses to the current level in the next step.
  if (m_param.inputInDisplayUnits == 0.0f) reading = 10.0f * std::log10(reading * reading);
  // Written so that a reading that is not a number passes on to the clamp below.
  float candidate = reading < m_fValue ? m_fValue : reading;
  candidate = std::isnan(candidate) ? GetMinFloatValue() : ClipFloatValueRange(candidate);
  // Equality counts too, so a level that stays at the peak keeps restarting the hold. With a
  // peakHold of 0 the countdown stays at zero and no mark is drawn.
  if (candidate >= m_fPeak) {
    m_fPeak = candidate;
    m_iPeakCountdown = m_param.peakHold;
  }
  if (candidate == m_fValue) return;
  m_fValue = candidate;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlVuMeterBase::Decay(int elapsedMs) {
  if (m_iPeakCountdown > 0) {
    m_iPeakCountdown -= elapsedMs;
    if (m_iPeakCountdown <= 0) {
      // The peak falls to the minimum, not to the current level, so the next reading sets a new
      // peak at whatever the level then is.
      m_fPeak = GetMinFloatValue();
      m_iPeakCountdown = 0;
      m_bDirty = true;
    }
  }
  // At 3000 units per second an idle of 20 ms takes off 60 units, the whole default range from 0
  // to -60.
  float level = m_fValue - static_cast<float>(elapsedMs) * 0.001f * m_param.decay;
  if (level < GetMinFloatValue()) level = GetMinFloatValue();
  if (level != m_fValue) {
    m_fValue = level;
    m_bDirty = true;
  }
}

int CHfcCtrlVuMeterBase::Extent(float level, int extent) {
  const float range = GetMaxFloatValue() - GetMinFloatValue();
  const float fraction = (level - GetMinFloatValue()) / range;
  // An empty or inverted range has no bar (and a float that is no number has no int).
  if (!(range > 0.0f) || !(fraction >= 0.0f)) return 0;
  // On a range of -60 to 0, a level of -15 is a fraction of 0.75 and covers 150 of 200 pixels. The
  // cap at 1 keeps the bar inside the control.
  return static_cast<int>(std::fmin(fraction, 1.0f) * static_cast<float>(extent));
}

bool CHfcCtrlVuMeterBase::DrawBackground(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_param.litBmp) return false;
  context->ClearRect(&m_rcControl);
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  return true;
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  return true;
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlVuMeterBase::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  ReleaseMouseCapture();
  return true;
}

// --- Horizontal: the bar grows from the left edge ----------------------------------------------

void CHfcCtrlHorizontalVuMeter::OnIdle(int elapsedMs) {
  Decay(elapsedMs);
  CHfcControl::OnIdle(elapsedMs);
}

void CHfcCtrlHorizontalVuMeter::Draw(CHfcDrawContext* context) {
  if (!DrawBackground(context)) return;
  const int w = GetWidth(), h = GetHeight();
  const int left = m_rcControl.left, top = m_rcControl.top;
  context->CopyBmp(left, top, Extent(m_fValue, w), h, m_param.litBmp, 0, 0);
  if (m_iPeakCountdown <= 0) return;
  const int peak = Extent(m_fPeak, w);
  // The mark is the last column of the bar the peak would have: a peak of 150 pixels copies column
  // 149 onto itself in the control.
  if (peak > 0) context->CopyBmp(left + peak - 1, top, 1, h, m_param.litBmp, peak - 1, 0);
}

// --- Vertical: the bar grows from the bottom edge ----------------------------------------------

void CHfcCtrlVerticalVuMeter::OnIdle(int elapsedMs) {
  CHfcControl::OnIdle(elapsedMs);
  Decay(elapsedMs);
}

void CHfcCtrlVerticalVuMeter::Draw(CHfcDrawContext* context) {
  if (!DrawBackground(context)) return;
  const int w = GetWidth(), h = GetHeight();
  const int left = m_rcControl.left, top = m_rcControl.top;
  const int bar = Extent(m_fValue, h);
  // Source and target rows match, so the bar uncovers the bitmap from below: with a height of 100
  // and a bar of 30, rows 70 to 99 are copied.
  context->CopyBmp(left, top + h - bar, w, bar, m_param.litBmp, 0, h - bar);
  if (m_iPeakCountdown <= 0) return;
  const int peak = Extent(m_fPeak, h);
  if (peak > 0) context->CopyBmp(left, top + h - peak, w, 1, m_param.litBmp, 0, h - peak);
}
