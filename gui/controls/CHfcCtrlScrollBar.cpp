/*
 * Maps an integer range onto a pixel track and turns presses, held buttons and thumb drags into
 * proposed values. UpdateScrollerSize derives the thumb length and its travel from the range, view
 * size and control size; ValueToPosition and PositionToValue then convert in both directions, so
 * the geometry has to be recomputed whenever one of those inputs changes. A press stores the part
 * under the pointer in m_iPressedPart, which drawing, dragging and the idle repeat all read until
 * the capture is lost. The input handlers leave the value alone: it changes through SetIntValue,
 * which also moves the thumb.
 */
#include "gui/controls/CHfcCtrlScrollBar.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "platform/HfcSystem.h"

const tagHfcCtrlScrollBarParam CHfcCtrlScrollBar::sm_mInitParam{};

CHfcCtrlScrollBar::~CHfcCtrlScrollBar() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlScrollBar::Create(const tagHfcCtrlScrollBarParam* param, int controlId, int subId) {
  try {
    // The throws serve as a local exit: the message is logged and false returned before any member
    // has been changed.
    if (!param) throw "pParam is invalid.";
    if (!param->buttonBmp) throw "m_pBmpButton is invalid.";
  } catch (const char* message) {
    HfcDebugPrintf("CHfcCtrlScrollBar::Create() - %s", message);
    return false;
  }
  m_param = *param;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iButtonWidth = m_param.buttonBmp->m_width;
  // The strip stacks eight frames, so a bitmap 128 pixels high gives buttons 16 high.
  m_iButtonHeight = m_param.buttonBmp->m_height / 8;
  m_iPressedPart = kPartNone;
  // Both ends of the range go in before the value, because SetIntValue clips to them and places
  // the thumb by them.
  SetMinIntValue(m_param.minValue, true);
  SetMaxIntValue(m_param.maxValue, true);
  SetIntValue(m_param.minValue, true);
  SetBackColor(m_param.backColor, true);
  UpdateScrollerSize();
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

// --- Values and geometry ------------------------------------------------------------------------

void CHfcCtrlScrollBar::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  // This comes before the equality test because the range or travel may have changed while the
  // value stayed the same.
  m_iThumbPosition = ValueToPosition(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlScrollBar::SetMinIntValue(int value, bool) {
  m_iMinValue = value;
  UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetMaxIntValue(int value, bool) {
  m_iMaxValue = value;
  UpdateScrollerSize();
}

void CHfcCtrlScrollBar::SetViewSize(int size, bool redraw) {
  m_param.viewSize = size;
  UpdateScrollerSize();
  if (redraw) m_bDirty = true;
}

void CHfcCtrlScrollBar::SetFrameColor(uint32_t argb, bool redraw) {
  m_param.frameColor = argb;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlScrollBar::UpdateScrollerSize() {
  // Widened before subtracting, since the distance between two extreme int values does not fit an
  // int.
  const long long range = static_cast<long long>(m_iMaxValue) - m_iMinValue;
  m_iTrackLength = m_param.vertical ? GetHeight() - 2 * m_iButtonHeight : GetWidth() - 2 * m_iButtonWidth;
  // An empty or inverted range gets placeholder sizes that avoid a division by zero; Draw leaves
  // the thumb out in that case.
  if (range <= 0) {
    m_iThumbLength = 1;
    m_iTravel = 1;
    m_iThumbPosition = 0;
    return;
  }
  const long long whole = range + m_param.viewSize;
  // The thumb takes the share of the track that the view has of range plus view. With a track of
  // 168, a range of 100 and a view of 10 it is 168 x 10 / 110 = 15 pixels, leaving a travel of
  // 153. A range of 10000 would give 0, so the minimum of 8 applies and the travel is 160.
  const long long length = whole > 0 ? m_iTrackLength * static_cast<long long>(m_param.viewSize) / whole : 0;
  m_iThumbLength = std::max(kMinThumbLength, static_cast<int>(length));
  // A track shorter than the thumb leaves it nowhere to go.
  m_iTravel = std::max(0, m_iTrackLength - m_iThumbLength);
  m_iThumbPosition = ValueToPosition(m_iValue);
}

// The range is counted from its minimum, so that ranges that do not start at 0 keep the thumb on
// the track.
int CHfcCtrlScrollBar::ValueToPosition(int value) const {
  const long long range = static_cast<long long>(m_iMaxValue) - m_iMinValue;
  if (range <= 0) return 0;
  // Multiplied in 64 bits before dividing, to keep precision without overflowing an int. With
  // range 0 to 100 and a travel of 153, value 50 lands at 7650 / 100 = 76.
  return static_cast<int>((static_cast<long long>(value) - m_iMinValue) * m_iTravel / range);
}

int CHfcCtrlScrollBar::PositionToValue(int position) const {
  const long long range = static_cast<long long>(m_iMaxValue) - m_iMinValue;
  // A thumb that fills the track has no travel to divide by, so every position then means the
  // minimum.
  if (range <= 0 || m_iTravel <= 0) return m_iMinValue;
  return static_cast<int>(m_iMinValue + static_cast<long long>(position) * range / m_iTravel);
}

// Takes a point relative to the control and reduces both orientations to one case: "along" runs
// with the track and "across" over its thickness. The end buttons are tested before the track, so
// they win where the areas would overlap on a short bar.
int CHfcCtrlScrollBar::GetPartCode(int x, int y) {
  const bool vertical = m_param.vertical != 0;
  const int across = vertical ? x : y, along = vertical ? y : x;
  const int thickness = vertical ? m_iButtonWidth : m_iButtonHeight;
  const int button = vertical ? m_iButtonHeight : m_iButtonWidth;
  const int length = vertical ? GetHeight() : GetWidth();
  if (across < 0 || across > thickness - 1) return kPartNone;
  if (along >= 0 && along <= button - 1) return kPartFirstButton;
  if (along >= length - button && along <= length - 1) return kPartSecondButton;
  if (m_iMinValue >= m_iMaxValue) return kPartNone;
  // The thumb position counts from the end of the first button, hence the button size added below.
  // With a button of 16 and a position of 76, points from 16 to 91 page back.
  const int position = ValueToPosition(GetIntValue());
  if (along < button + position) return kPartPageBack;
  if (along <= button + position + m_iThumbLength) return kPartThumb;
  return kPartPageForward;
}

// Works from the current value each time, so a held button advances only as far as the owner has
// stored the earlier proposals. At either end of the range nothing is proposed. kPartThumb falls
// to the default case, which keeps the idle repeat from disturbing a drag.
void CHfcCtrlScrollBar::PartProc(int part) {
  if (!m_pListener) return;
  const int value = GetIntValue();
  switch (part) {
    case kPartFirstButton:
    case kPartPageBack: {
      m_bDirty = true;
      const int step = part == kPartFirstButton ? m_param.lineStep : m_param.pageStep;
      // The step is cut at the end of the range: value 5 with a page step of 9 and a minimum of 0
      // proposes 0, not -4.
      if (value > m_iMinValue) m_pListener->OnHfcCtrlIntValueChanged(this, std::max(m_iMinValue, value - step));
      break;
    }
    case kPartSecondButton:
    case kPartPageForward: {
      m_bDirty = true;
      const int step = part == kPartSecondButton ? m_param.lineStep : m_param.pageStep;
      if (value < m_iMaxValue) m_pListener->OnHfcCtrlIntValueChanged(this, std::min(m_iMaxValue, value + step));
      break;
    }
    default: break;
  }
}

// --- Input --------------------------------------------------------------------------------------

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  ReleaseKeyFocus();
  if (m_iMinValue >= m_iMaxValue) return false;
  // The drag is measured from this point and thumb position, so they are taken before PartProc can
  // lead to a new value.
  m_ptPress = tagHfcPoint{x, y};
  m_iPressValue = GetIntValue();
  m_iPressThumbPosition = ValueToPosition(m_iPressValue);
  const int part = GetPartCode(x, y);
  if (part == kPartNone) return false;
  m_iPressedPart = part;
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  // The longer first delay separates a single click from a held button; PartProc below performs
  // the first step at once.
  m_iRepeatCountdown = kFirstRepeatMs;
  PartProc(part);
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDoubleClick(this, x, y, modifiers)) return true;
  // When the listener declines the double click, it counts as another press, so fast clicking
  // steps once per click.
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlScrollBar::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  if (m_iPressedPart == kPartThumb && m_pListener) {
    const int delta = m_param.vertical ? y - m_ptPress.y : x - m_ptPress.x;
    // Measured from the press rather than the last move, so rounding does not add up. Pressed at y
    // 100 with the thumb at 76 and moved to y 130, the position is 106, which on a travel of 153
    // over range 0 to 100 proposes 69.
    const int position = std::clamp(m_iPressThumbPosition + delta, 0, m_iTravel);
    // Every move reports, also an unchanged value.
    m_pListener->OnHfcCtrlIntValueChanged(this, ClipIntValueRange(PositionToValue(position)));
  }
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlScrollBar::OnHfcMouseLostCapture(CHfcMouse*) {
  // Clearing the part here ends both the idle repeat and the pressed look; the button-up handler
  // only releases the capture.
  if (m_iPressedPart != kPartNone) {
    m_iPressedPart = kPartNone;
    m_bDirty = true;
  }
  return true;
}

void CHfcCtrlScrollBar::OnIdle(int elapsedMs) {
  if (m_iPressedPart != kPartNone) {
    m_iRepeatCountdown -= elapsedMs;
    if (m_iRepeatCountdown < 0) {
      // The countdown restarts in full instead of carrying the overshoot, so one idle call makes
      // at most one step however long it took.
      m_iRepeatCountdown = kRepeatMs;
      PartProc(m_iPressedPart);
    }
  }
  CHfcControl::OnIdle(elapsedMs);
}

// --- Drawing ------------------------------------------------------------------------------------

void CHfcCtrlScrollBar::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const int left = m_rcControl.left, top = m_rcControl.top;
  const int w = GetWidth(), h = GetHeight();
  const int bw = m_iButtonWidth, bh = m_iButtonHeight;
  context->ClearRect(&m_rcControl);
  if (m_dwBackColor) {
    context->SetBrushColor(m_dwBackColor);
    context->FillRect(&m_rcControl);
  }
  if (m_param.backBmp) context->CopyBmp(left, top, w, h, m_param.backBmp, m_param.backX, m_param.backY);
  const bool scrollable = m_iMinValue < m_iMaxValue;
  context->SetPenWidth(1.0f);
  context->SetPenColor(m_param.frameColor);
  context->SetBrushColor(m_param.frameColor);
  if (m_param.vertical) {
    const int track = h - 2 * bh;
    if (track > 0) {
      for (int x : {left, left + bw - 1}) {
        context->MoveTo(x, top + bh);
        context->LineTo(x, top + bh + track);
      }
      // The thumb is inset by one pixel on each side to fit between the two track lines.
      if (scrollable) context->FillRect(left + 1, top + bh + m_iThumbPosition, bw - 2, m_iThumbLength);
    }
  } else {
    const int track = w - 2 * bw;
    if (track > 0) {
      for (int y : {top, top + bh - 1}) {
        context->MoveTo(left + bw, y);
        context->LineTo(left + bw + track, y);
      }
      if (scrollable) context->FillRect(left + bw + m_iThumbPosition, top + 1, m_iThumbLength, bh - 2);
    }
  }
  if (!m_param.buttonBmp) return;
  // Adding 2 selects the disabled pair within a button's four frames. The second button pressed on
  // a scrollable bar uses frame 4 + 1 = 5; with an empty range and no press it uses 6.
  const int disabled = scrollable ? 0 : 2;
  const int first = 0 + (m_iPressedPart == kPartFirstButton ? 1 : 0) + disabled;
  const int second = 4 + (m_iPressedPart == kPartSecondButton ? 1 : 0) + disabled;
  context->CopyBmp(left, top, bw, bh, m_param.buttonBmp, 0, first * bh);
  if (m_param.vertical)
    context->CopyBmp(left, m_rcControl.bottom - bh, bw, bh, m_param.buttonBmp, 0, second * bh);
  else
    context->CopyBmp(m_rcControl.right - bw, top, bw, bh, m_param.buttonBmp, 0, second * bh);
}
