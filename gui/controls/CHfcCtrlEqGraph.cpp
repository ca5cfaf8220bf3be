/*
 * Draws the summed response of a set of filter bands on a logarithmic frequency axis and a linear
 * gain axis, with a draggable handle for each band. The curve is computed from the bands'
 * coefficients, while the handles stand at the stored frequency and gain; both arrive through
 * SetPtrValue and are not derived from each other, so the owner must send both to keep them in
 * step. Dragging changes no band: it keeps a floating-point drag position and reports clipped
 * proposals to the listener.
 */
#include "gui/controls/CHfcCtrlEqGraph.h"

#include <algorithm>
#include <cmath>

#include "gui/CHfcDrawContext.h"
#include "gui/window/HfcInputEvents.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
// 10 / ln 10, rounded as the gain has always been computed: 4.343 ln |H|^2 is 20 log10 |H|.
constexpr float kDbPerNeper = 4.343f;
// GetPositionBand takes a handle only this near.
constexpr float kBandReach = 6.0f;

// v raised to lo, then lowered to hi (a record whose range is upside down gives hi).
float Limit(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Pixel of a position; off-axis and undefined positions are -1.
int Truncate(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e9f ? static_cast<int>(v) : -1; }

}  // namespace

const tagHfcCtrlEqGraphParam CHfcCtrlEqGraph::sm_mInitParam{};

CHfcCtrlEqGraph::~CHfcCtrlEqGraph() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlEqGraph::Create(tagHfcCtrlEqGraphParam* param, int controlId, int subId) {
  if (!param) return false;
  m_param = *param;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  // The logarithms of the axis ends are cached for the position conversions. The lower frequency
  // must be above 0 for them to be finite.
  m_fLogMinFreq = std::log10(m_param.minFreq);
  m_fLogMaxFreq = std::log10(m_param.maxFreq);
  m_bands.assign(static_cast<size_t>(std::max(m_param.bandCount, 0)), tagHfcCtrlEqBand{});
  m_iDragged = -1;
  m_iSelected = -1;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlEqGraph::Destroy() {
  ReleaseMouseCapture();
  m_bands.clear();
  m_param = sm_mInitParam;
  m_iDragged = -1;
  m_iSelected = -1;
  CHfcControl::Destroy();
}

const tagHfcCtrlEqBand* CHfcCtrlEqGraph::GetBand(int band) const {
  return ValidBand(band) ? &m_bands[static_cast<size_t>(band)] : nullptr;
}

void CHfcCtrlEqGraph::SetPtrValue(void* value, bool redraw) {
  // The band index must be valid for every kind, even for the sample rate, which all bands share.
  if (const auto* v = static_cast<const tagHfcCtrlEqGraphValue*>(value); v && ValidBand(v->band)) {
    tagHfcCtrlEqBand& band = m_bands[static_cast<size_t>(v->band)];
    switch (v->kind) {
      case kFreq: band.freq = v->values[0]; break;
      case kWidth: band.width = v->values[0]; break;
      case kGain: band.gain = v->values[0]; break;
      case kCoefficients:
        // The order is b0, b1, b2, a1, a2, with the denominator's leading coefficient taken as 1.
        band.b0 = v->values[0];
        band.b1 = v->values[1];
        band.b2 = v->values[2];
        band.a1 = v->values[3];
        band.a2 = v->values[4];
        break;
      case kSampleRate: m_fSampleRate = v->values[0]; break;
      case kSelect: m_iSelected = v->band; break;
      default: break;
    }
  }
  if (redraw) m_bDirty = true;
}

// --- Axes -------------------------------------------------------------------------------------

float CHfcCtrlEqGraph::GetFreqPosition(float freq) const {
  // Written as a negated test so that NaN is refused as well. On an axis from 20 to 20000 that is
  // 300 pixels wide, 200 Hz lies one decade of three along, at 100.
  if (!(freq >= m_param.minFreq && freq <= m_param.maxFreq)) return -1.0f;
  return static_cast<float>(m_param.width) * (std::log10(freq) - m_fLogMinFreq) / (m_fLogMaxFreq - m_fLogMinFreq);
}

float CHfcCtrlEqGraph::GetGainPosition(float gain) const {
  if (!(gain >= m_param.minGain && gain <= m_param.maxGain)) return -1.0f;
  // The maximum gain is at 0 and the minimum at the full height. For -15 to 15 over 100 pixels,
  // gain 0 gives 100 * (-15 / 30 + 1) = 50.
  return static_cast<float>(m_param.height) * ((m_param.minGain - gain) / (m_param.maxGain - m_param.minGain) + 1.0f);
}

// Positions outside the control are not clipped and give frequencies beyond the axis; callers
// limit them where it matters. An exponent of 0 or less, meaning 1 Hz or below, yields 0.0001.
float CHfcCtrlEqGraph::GetPositionFreq(float x) const {
  const float exponent = m_fLogMinFreq + (m_fLogMaxFreq - m_fLogMinFreq) * x / static_cast<float>(m_param.width);
  return exponent > 0.0f ? std::pow(10.0f, exponent) : 0.0001f;
}

float CHfcCtrlEqGraph::GetPositionGain(float y) const {
  const auto height = static_cast<float>(m_param.height);
  return m_param.minGain + (m_param.maxGain - m_param.minGain) * (height - y) / height;
}

float CHfcCtrlEqGraph::GetGain(float freq, bool clamp) const {
  const float w = freq * kTwoPi / m_fSampleRate;
  const float c1 = std::cos(w), s1 = std::sin(w);
  const float c2 = std::cos(2.0f * w), s2 = std::sin(2.0f * w);
  float sum = 0.0f;
  for (const tagHfcCtrlEqBand& band : m_bands) {
    const float nRe = band.b0 + band.b1 * c1 + band.b2 * c2;
    const float nIm = -(band.b1 * s1 + band.b2 * s2);
    const float dRe = 1.0f + band.a1 * c1 + band.a2 * c2;
    const float dIm = -(band.a1 * s1 + band.a2 * s2);
    sum += kDbPerNeper * std::log((nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm));
  }
  return clamp ? Limit(sum, m_param.minGain, m_param.maxGain) : sum;
}

void CHfcCtrlEqGraph::GetBandPosition(int band, float* x, float* y) const {
  // An invalid band leaves the outputs untouched, which is why GetHandlePixel presets them to -1.
  if (!ValidBand(band)) return;
  const tagHfcCtrlEqBand& b = m_bands[static_cast<size_t>(band)];
  if (x) *x = GetFreqPosition(b.freq);
  if (y) *y = GetGainPosition(b.gain);
}

void CHfcCtrlEqGraph::GetHandlePixel(int band, int* x, int* y) const {
  float fx = -1.0f, fy = -1.0f;
  GetBandPosition(band, &fx, &fy);
  *x = Truncate(fx);
  *y = Truncate(fy);
}

int CHfcCtrlEqGraph::GetPositionBand(float x, float y) const {
  int found = -1;
  float best = 0.0f;
  for (int i = 0; i < static_cast<int>(m_bands.size()); ++i) {
    float hx = 0.0f, hy = 0.0f;
    GetBandPosition(i, &hx, &hy);
    const float d = std::sqrt((hx - x) * (hx - x) + (hy - y) * (hy - y));
    // The strict comparison keeps the lower band on a tie. The reach is tested only after the
    // nearest band is known.
    if (found < 0 || d < best) {
      best = d;
      found = i;
    }
  }
  return found >= 0 && best <= kBandReach ? found : -1;
}

// --- Drawing ----------------------------------------------------------------------------------

void CHfcCtrlEqGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backX,
                     m_param.backY);
  // The handles follow the curve so that they lie on top of it.
  DrawCurve(context);
  DrawHandles(context);
}

void CHfcCtrlEqGraph::DrawCurve(CHfcDrawContext* context) {
  const auto left = static_cast<float>(m_rcControl.left), top = static_cast<float>(m_rcControl.top);
  const auto lastRow = static_cast<float>(m_param.height - 1);
  const float nyquist = m_fSampleRate * 0.5f;
  context->SetPenWidth(1.0f);
  context->SetPenColor(m_param.curveColor);
  // GetGainPosition gives -1 for a gain off the axis, so this test also catches those columns.
  const auto onGraph = [lastRow](float y) { return y >= 0.0f && y <= lastRow; };
  float previous = 0.0f;
  // Column 0 always takes the MoveTo branch, so the starting value of previous is never tested.
  for (int x = 0; x <= m_param.width; ++x) {
    const float freq = GetPositionFreq(static_cast<float>(x));
    // Nothing above half the sample rate: the response mirrors there.
    if (x >= 1 && freq >= nyquist) break;
    // The gain is requested unclamped: a clamped one would run along the edge of the graph instead
    // of leaving a gap.
    const float y = GetGainPosition(GetGain(freq, false));
    // A gain off the axis leaves a gap.
    if (x >= 1 && onGraph(previous) && onGraph(y))
      context->LineTo(left + static_cast<float>(x), top + y);
    else
      context->MoveTo(left + static_cast<float>(x), top + y);
    // Stored for off-axis columns too, so that the curve restarts with a MoveTo when it comes
    // back.
    previous = y;
  }
}

void CHfcCtrlEqGraph::DrawHandles(CHfcDrawContext* context) {
  context->SetPenWidth(1.0f);
  for (int i = 0; i < static_cast<int>(m_bands.size()); ++i) {
    int hx = 0, hy = 0;
    GetHandlePixel(i, &hx, &hy);
    const int x = m_rcControl.left + hx - kHandleSize / 2, y = m_rcControl.top + hy - kHandleSize / 2;
    // The highlight follows the band chosen through kSelect, not the one being dragged.
    const bool selected = i == m_iSelected;
    context->ClearRect(x, y, kHandleSize, kHandleSize);
    context->SetBrushColor(selected ? m_param.selectedFillColor : m_param.fillColor);
    context->FillRect(x, y, kHandleSize, kHandleSize);
    context->SetPenColor(selected ? m_param.selectedFrameColor : m_param.frameColor);
    context->FrameRect(x, y, kHandleSize, kHandleSize);
  }
}

void CHfcCtrlEqGraph::DrawXLine(CHfcDrawContext* context, float gain, uint32_t argb) {
  // Tested here because GetGainPosition would answer -1, which would put the line just above the
  // control. Draw clears the control first, so a line drawn before it is lost.
  if (!context || !(gain >= m_param.minGain && gain <= m_param.maxGain)) return;
  const float y = static_cast<float>(m_rcControl.top) + GetGainPosition(gain);
  context->SetPenWidth(1.0f);
  context->SetPenColor(argb);
  context->MoveTo(static_cast<float>(m_rcControl.left), y);
  context->LineTo(static_cast<float>(m_rcControl.left + m_param.width), y);
}

void CHfcCtrlEqGraph::DrawYLine(CHfcDrawContext* context, float freq, uint32_t argb) {
  if (!context || !(freq >= m_param.minFreq && freq <= m_param.maxFreq)) return;
  const float x = static_cast<float>(m_rcControl.left) + GetFreqPosition(freq);
  context->SetPenWidth(1.0f);
  context->SetPenColor(argb);
  context->MoveTo(x, static_cast<float>(m_rcControl.top));
  context->LineTo(x, static_cast<float>(m_rcControl.top + m_param.height));
}

// --- Mouse ------------------------------------------------------------------------------------

void CHfcCtrlEqGraph::ProposeFreqAndGain(float x, float y) {
  // Needs a listener and a band in m_iDragged. Only the report is limited to the band range; the
  // drag position runs on past it, so the mouse must come back the same distance before the
  // proposal moves again.
  tagHfcCtrlEqGraphReport report;
  report.kind = kFreq;
  report.band = m_iDragged;
  report.a = Limit(GetPositionFreq(x), m_param.minBandFreq, m_param.maxBandFreq);
  report.b = Limit(GetPositionGain(y), m_param.minBandGain, m_param.maxBandGain);
  m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
}

bool CHfcCtrlEqGraph::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ReleaseKeyFocus();
  // Capture is taken even when no handle is hit; m_iDragged then stays -1 and the moves are
  // swallowed.
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  for (int i = 0; i < static_cast<int>(m_bands.size()); ++i) {
    int hx = 0, hy = 0;
    GetHandlePixel(i, &hx, &hy);
    // The first band within reach wins, even if a later one is nearer.
    if (std::abs(hx - x) > kHandleReach || std::abs(hy - y) > kHandleReach) continue;
    m_iDragged = i;
    // The drag starts from the mouse position, not the handle's centre, so pressing beside the
    // centre already proposes a slightly different place.
    m_fDragX = static_cast<float>(x);
    m_fDragY = static_cast<float>(y);
    // Width is dragged on a stretched scale: a stored 0 becomes 0.5 and a stored 1 becomes 10.
    // Width reports carry this scale, whereas SetPtrValue stores what it is given.
    m_fDragWidth = m_bands[static_cast<size_t>(i)].width * 9.5f + 0.5f;
    m_iLastX = x;
    m_iLastY = y;
    if (m_pListener) ProposeFreqAndGain(m_fDragX, m_fDragY);
    break;
  }
  return true;
}

// The second press of a quick pair starts a drag like the first.
bool CHfcCtrlEqGraph::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlEqGraph::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture() || m_iDragged < 0) return true;
  // Shift slows the drag to a tenth. The sums are kept as floats so that single-pixel moves of 0.1
  // add up instead of vanishing.
  const float scale = (modifiers & kHfcModShift) ? 0.1f : 1.0f;
  const float dx = static_cast<float>(x - m_iLastX) * scale;
  const float dy = static_cast<float>(y - m_iLastY) * scale;
  // Updated on each dragged move, so pressing or releasing a modifier changes only the steps that
  // follow and causes no jump.
  m_iLastX = x;
  m_iLastY = y;
  if (!m_pListener) return true;
  if (modifiers & kHfcModOption) {
    // Only horizontal movement counts: 10 pixels change the width by 1, or by 0.1 with Shift.
    // Frequency and gain stay put meanwhile and carry on from there once Option is released.
    m_fDragWidth += dx * 0.1f;
    tagHfcCtrlEqGraphReport report;
    report.kind = kWidth;
    report.band = m_iDragged;
    report.a = m_fDragWidth;
    m_pListener->OnHfcCtrlPtrValueChanged(this, &report);
  } else {
    m_fDragX += dx;
    m_fDragY += dy;
    ProposeFreqAndGain(m_fDragX, m_fDragY);
  }
  return true;
}

bool CHfcCtrlEqGraph::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlEqGraph::OnHfcMouseLostCapture(CHfcMouse*) {
  // Cleared before the listener is called, so a move arriving during that call finds no drag.
  m_iDragged = -1;
  if (GetIntValue() != 0 && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, 1);
  return true;
}
