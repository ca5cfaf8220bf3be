/*
 * Shows a set of taps as points on a half ring, where the angle stands for pan and the radius for
 * delay time, and lets the mouse drag them. A drag doesn't store anything itself: each position is
 * turned into a command and proposed to the listener, and SetPtrValue is what writes values into
 * the taps. A press takes the capture and the nearest tap, moves shift a drag point, and losing
 * the capture ends the drag. Create sizes the tap array and has to come before any of this.
 */
#include "gui/controls/CHfcCtrlMTap.h"

#include <algorithm>
#include <cmath>

#include "gui/CHfcDrawContext.h"
#include "gui/window/HfcInputEvents.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kInvPi = 0.31830987f;
}  // namespace

const tagHfcCtrlMTapParam CHfcCtrlMTap::sm_mInitParam{};

CHfcCtrlMTap::~CHfcCtrlMTap() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlMTap::Create(tagHfcCtrlMTapParam* param, int controlId, int subId) {
  if (!param) return false;
  // The parameters are copied, but backBmp stays a plain pointer that Draw uses later, so the
  // bitmap must outlive its use here.
  m_param = *param;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  // Earlier tap values are discarded, and a negative count gives no taps.
  m_taps.assign(static_cast<size_t>(std::max(m_param.tapCount, 0)), tagTap{});
  m_iDragged = -1;
  m_iSelected = -1;
  m_bEnabled = true;
  return true;
}

void CHfcCtrlMTap::Destroy() {
  // Let go of a drag first, so the capture loss still finds the taps.
  ReleaseMouseCapture();
  m_taps.clear();
  m_param = sm_mInitParam;
  m_iDragged = -1;
  m_iSelected = -1;
  CHfcControl::Destroy();
}

// A null command or a tap out of range changes nothing, but redraw still marks the control dirty.
// Values are stored as given, without clamping. The listener isn't told, so it can call this from
// its own handler without a loop.
void CHfcCtrlMTap::SetPtrValue(void* command, bool redraw) {
  if (const auto* c = static_cast<const tagHfcCtrlMTapCommand*>(command);
      c && c->tap >= 0 && c->tap < static_cast<int>(m_taps.size())) {
    tagTap& tap = m_taps[static_cast<size_t>(c->tap)];
    switch (c->type) {
      case kSetPan: tap.pan = c->a; break;
      case kSetDelayTime: tap.time = c->a; break;
      case kSetPanAndTime:
        tap.pan = c->a;
        tap.time = c->b;
        break;
      case kSelect: m_iSelected = c->tap; break;
      default: break;
    }
  }
  if (redraw) m_bDirty = true;
}

// Gives a position relative to the control. Pan 0 lies at the left, 0.5 at the top and 1 at the
// right. With radii 20 and 100, centre 150, 120, pan 0.5 and time 0.5, r is 60 and the point is
// 150, 60.
bool CHfcCtrlMTap::GetTapPosition(int index, float* x, float* y) const {
  if (index < 0 || index >= static_cast<int>(m_taps.size())) return false;
  const tagTap& tap = m_taps[static_cast<size_t>(index)];
  const float angle = (1.0f - tap.pan) * kPi;
  const float r = m_param.innerRadius + (m_param.outerRadius - m_param.innerRadius) * tap.time;
  *x = m_param.centerX + r * std::cos(angle);
  *y = m_param.centerY - r * std::sin(angle);
  return true;
}

void CHfcCtrlMTap::GetPanAndDelayTime(float x, float y, float* pan, float* time) const {
  const float dx = x - m_param.centerX;
  float dy = m_param.centerY - y;
  // Points on or below the centre line are treated as just above it. This keeps the angle between
  // 0 and pi, so the lower right gives pan 1 and the lower left pan 0.
  if (dy <= 0.0f) dy = 0.0000001f;
  *pan = std::clamp(1.0f - std::atan2(dy, dx) * kInvPi, 0.0f, 1.0f);
  // The radii must differ, since their difference is the divisor below.
  const float r = std::sqrt(dx * dx + dy * dy);
  *time = std::clamp((r - m_param.innerRadius) / (m_param.outerRadius - m_param.innerRadius), 0.0f, 1.0f);
}

// On entry *distance is the limit a tap has to beat; on return it is the distance of the tap
// found. With -1 it is unchanged.
int CHfcCtrlMTap::NearestTap(float x, float y, float* distance) const {
  // Only a strictly nearer tap replaces the best so far: the lowest index wins a tie.
  int found = -1;
  for (int i = 0; i < static_cast<int>(m_taps.size()); ++i) {
    float tx = 0.0f, ty = 0.0f;
    GetTapPosition(i, &tx, &ty);
    const float d = std::sqrt((tx - x) * (tx - x) + (ty - y) * (ty - y));
    if (d < *distance) {
      *distance = d;
      found = i;
    }
  }
  return found;
}

int CHfcCtrlMTap::GetPositionTap(float x, float y) const {
  // No two points inside the control are as far apart as its width plus height, so this limit
  // excludes no tap there.
  float best = static_cast<float>(GetWidth() + GetHeight());
  const int found = NearestTap(x, y, &best);
  return found >= 0 && best <= m_param.pointSize ? found : -1;
}

void CHfcCtrlMTap::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  context->ClearRect(&m_rcControl);
  if (m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backX,
                     m_param.backY);
  DrawPoints(context);
}

void CHfcCtrlMTap::DrawPoints(CHfcDrawContext* context) {
  if (!context) return;
  for (int i = 0; i < static_cast<int>(m_taps.size()); ++i) {
    const bool selected = i == m_iSelected;
    // With pointSize 10 the selected tap is a circle of radius 3 drawn with a pen 10 wide, a heavy
    // dot; the others have radius 5 and the normal pen.
    context->SetPenWidth(selected ? m_param.pointSize : m_param.penWidth);
    context->SetPenColor(selected ? m_param.selectedPenColor : m_param.penColor);
    context->SetBrushColor(selected ? m_param.selectedBrushColor : m_param.brushColor);
    const float radius = (selected ? 0.3f : 0.5f) * m_param.pointSize;
    float x = 0.0f, y = 0.0f;
    GetTapPosition(i, &x, &y);
    context->FrameCircle(x + static_cast<float>(m_rcControl.left), y + static_cast<float>(m_rcControl.top), radius);
  }
}

// --- Mouse ------------------------------------------------------------------------------------

void CHfcCtrlMTap::ProposeAt(float x, float y) {
  // Callers must have checked m_pListener and set m_iDragged. The command lives on the stack and
  // is valid only during the call.
  tagHfcCtrlMTapCommand command;
  command.type = kSetPanAndTime;
  command.tap = m_iDragged;
  GetPanAndDelayTime(x, y, &command.a, &command.b);
  m_pListener->OnHfcCtrlPtrValueChanged(this, &command);
}

bool CHfcCtrlMTap::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  float best = 10000.0f;
  const int found = NearestTap(px, py, &best);
  // A press that takes no tap keeps the capture until the release all the same.
  if (found < 0 || best > m_param.hitDistance) return true;
  m_iDragged = found;
  // Two points start out together: the last one follows the raw pointer, the drag one takes the
  // scaled moves.
  m_fDragX = m_fLastX = px;
  m_fDragY = m_fLastY = py;
  // The press alone already proposes the pointer's position, before any move.
  if (m_pListener) ProposeAt(px, py);
  return true;
}

// The second press of a quick pair arrives here and must be able to start a drag too.
bool CHfcCtrlMTap::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlMTap::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture() || m_iDragged < 0) return true;
  // With Shift, 20 pixels of mouse travel move the drag point by 2. The last position still
  // advances in full, so pressing or releasing Shift during a drag causes no jump.
  const float scale = (modifiers & kHfcModShift) ? 0.1f : 1.0f;
  const float dx = (static_cast<float>(x) - m_fLastX) * scale;
  const float dy = (static_cast<float>(y) - m_fLastY) * scale;
  m_fLastX = static_cast<float>(x);
  m_fLastY = static_cast<float>(y);
  // The drag point moves only for a listener to report it to.
  if (m_pListener) {
    m_fDragX += dx;
    m_fDragY += dy;
    ProposeAt(m_fDragX, m_fDragY);
  }
  return true;
}

// The dragged index is not reset here but in OnHfcMouseLostCapture.
bool CHfcCtrlMTap::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  if (!HasMouseCapture()) return false;
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlMTap::OnHfcMouseLostCapture(CHfcMouse*) {
  // Cleared before the listener is called, so the drag is already over when it hears of it.
  m_iDragged = -1;
  if (GetIntValue() != 0 && m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, 1);
  return true;
}
