/*
 * Draws a rotary knob with two arcs around its face, one over a sub-range and one over an amount.
 * Create lets the base knob fill m_param first, then derives the face size and the starting arc
 * ends from it. The owner moves the ends through SetPtrValue, which marks the control dirty on
 * request, and Draw turns them into angles against the current value range.
 */
#include "gui/controls/CHfcCtrlAmtKnob.h"

#include <numbers>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "platform/HfcSystem.h"

namespace {
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr float kArcStart = 240.0f;
constexpr float kArcSpan = 300.0f;
}  // namespace

CHfcCtrlAmtKnob::~CHfcCtrlAmtKnob() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlAmtKnob::Create(const tagHfcCtrlAmtKnobParam* param, int controlId, int subId) {
  try {
    if (!CHfcCtrlKnob::Create(param, controlId, subId)) throw "Failed to call CHfcCtrlKnob::Create().";
  } catch (const char* message) {
    HfcDebugPrintf("CHfcCtrlKnob::Create() - %s", message);
    return false;
  }
  m_iMarginX = param->marginX;
  m_iMarginY = param->marginY;
  m_iFaceWidth = m_param.stripBmp->m_width;
  m_iFaceHeight = m_param.stripBmp->m_height / m_param.frames;
  // Only a size left at 0 grows; a given size must already include the margins. A face 40 wide
  // with marginX 4 makes the control 48 wide, and the update rectangle has to follow.
  if (param->width == 0) m_rcControl.right += 2 * m_iMarginX;
  if (param->height == 0) m_rcControl.bottom += 2 * m_iMarginY;
  m_rcUpdate = m_rcControl;
  m_iRangeStart = GetMinIntValue();
  m_iRangeEnd = GetMaxIntValue();
  // Equal ends give the amount arc no sweep until the owner sets them; a range of 0 .. 127 puts
  // both at 63.
  m_iAmountStart = m_iAmountEnd = (GetMinIntValue() + GetMaxIntValue()) / 2;
  m_dwBackArcColor = param->backArcColor;
  m_dwAmountArcColor = param->amountArcColor;
  return true;
}

void CHfcCtrlAmtKnob::SetPtrValue(void* pointer, bool redraw) {
  if (!pointer) return;
  const int* pair = static_cast<const int*>(pointer);
  int* target = nullptr;
  switch (pair[0]) {
    case kRangeStart: target = &m_iRangeStart; break;
    case kAmountStart: target = &m_iAmountStart; break;
    case kRangeEnd: target = &m_iRangeEnd; break;
    case kAmountEnd: target = &m_iAmountEnd; break;
    default: return;
  }
  // The value is stored as given, without clipping it to the range.
  if (*target == pair[1]) return;
  *target = pair[1];
  if (redraw) m_bDirty = true;
}

void CHfcCtrlAmtKnob::DrawArc(CHfcDrawContext* context, int from, int to, uint32_t color) {
  const int minimum = GetMinIntValue();
  // An empty range has no degrees per unit: nothing to draw.
  if (GetMaxIntValue() == minimum) return;
  const float perUnit = kArcSpan / static_cast<float>(GetMaxIntValue() - minimum);
  const float cx = static_cast<float>(m_rcControl.left + m_rcControl.right - 1) * 0.5f;
  const float cy = static_cast<float>(m_rcControl.top + m_rcControl.bottom - 1) * 0.5f;
  // For a range of 0 .. 100 one unit is 3 degrees, so 50 .. 100 starts at 240 - 150 = 90 and
  // sweeps 150.
  const float start = kArcStart - static_cast<float>(from - minimum) * perUnit;
  const float sweep = static_cast<float>(to - from) * perUnit;
  context->SetPenColor(color);
  context->SetPenWidth(static_cast<float>(2 * m_iMarginX));
  context->FrameArc(cx, cy, static_cast<float>(m_iFaceWidth / 2), start * kDegree, sweep * kDegree);
}

void CHfcCtrlAmtKnob::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backX,
                     m_param.backY);
  // The order is the stacking: the amount arc covers the background arc, and the face is copied
  // last over both.
  DrawArc(context, m_iRangeStart, m_iRangeEnd, m_dwBackArcColor);
  DrawArc(context, m_iAmountStart, m_iAmountEnd, m_dwAmountArcColor);
  const int frame = HfcKnobFrame(m_param.frames, m_iValue, m_iMaxValue);
  context->CopyBmp(m_rcControl.left + m_iMarginX, m_rcControl.top + m_iMarginY, m_iFaceWidth, m_iFaceHeight,
                   m_param.stripBmp, 0, frame * m_iFaceHeight);
}
