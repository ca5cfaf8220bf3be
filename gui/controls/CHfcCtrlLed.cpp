/*
 * Shows one frame of a bitmap strip, with the value itself as the frame number, and passes mouse
 * presses and releases on to a listener. Clicking does not change the value; the owner does that
 * through SetIntValue, which clamps to the range Create derived from the state count. Draw reads
 * the bitmaps and background offsets from the record copy, so a changed parameter there shows at
 * the next redraw, while position, size and state count are applied only by Create.
 */
#include "gui/controls/CHfcCtrlLed.h"

#include "gui/controls/HfcStripFrames.h"
#include "gui/window/CHfcMouse.h"

// Each LED copies this record into m_param when it is constructed, so constinit matters: the
// record is ready even for an LED with static storage that is built during program start-up.
constinit const tagHfcCtrlLedParam CHfcCtrlLed::kZeroParam = [] {
  tagHfcCtrlLedParam param;
  param.states = 0;
  return param;
}();

CHfcCtrlLed::~CHfcCtrlLed() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlLed::Create(tagHfcCtrlLedParam* param, int controlId, int subId) {
  // Without a state count the default height would divide by zero.
  if (!param || !param->bmp || param->states < 1) return false;
  m_param = *param;
  const int width = m_param.width != 0 ? m_param.width : m_param.bmp->m_width;
  const int height = HfcStripFrameHeight(m_param.bmp, m_param.height, m_param.states);
  CHfcControl::Create(m_param.x, m_param.y, width, height, controlId);
  m_iSubId = subId;
  SetMinIntValue(0, true);
  SetMaxIntValue(m_param.states - 1, true);
  m_bEnabled = true;
  return true;
}

void CHfcCtrlLed::Destroy() {
  CHfcControl::Destroy();
  // Clears the bitmap pointer as well, which makes Draw return early until the next successful
  // Create.
  m_param = kZeroParam;
}

void CHfcCtrlLed::SetIntValue(int value, bool redraw) {
  value = ClipIntValueRange(value);
  if (value == m_iValue) return;
  m_iValue = value;
  if (redraw) m_bDirty = true;
}

void CHfcCtrlLed::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible || !m_param.bmp) return;
  context->ClearRect(&m_rcControl);
  if (m_dwBackColor != 0) {
    context->SetBrushColor(m_dwBackColor);
    context->FillRect(&m_rcControl);
  }
  HfcCopyBackground(context, m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  HfcCopyStripFrame(context, m_rcControl, m_param.bmp, m_iValue);
}

intptr_t CHfcCtrlLed::GetRecordField(int id) const {
  switch (id) {
    case 0: return m_param.x;
    case 1: return m_param.y;
    case 2: return m_param.width;
    case 3: return m_param.height;
    case 4: return reinterpret_cast<intptr_t>(m_param.bmp);
    case 5: return reinterpret_cast<intptr_t>(m_param.backBmp);
    case 6: return m_param.backSrcX;
    case 7: return m_param.backSrcY;
    case 8: return m_param.unused;
    case 9: return m_param.states;
    default: return 0;
  }
}

bool CHfcCtrlLed::GetParameter(int id, void**) { return GetRecordField(id) != 0; }

void CHfcCtrlLed::SetParameter(int id, int value, void* data, bool) {
  // The order must match the ids in GetRecordField. Entries 4 and 5 are null because those fields
  // are pointers, so both ids have to be handled before the table is dereferenced.
  int* const ints[kParamCount] = {&m_param.x, &m_param.y,        &m_param.width,    &m_param.height, nullptr,
                                  nullptr,    &m_param.backSrcX, &m_param.backSrcY, &m_param.unused, &m_param.states};
  if (id < 0 || id >= kParamCount) return;
  if (id == 4)
    m_param.bmp = static_cast<CHfcBmp*>(data);
  else if (id == 5)
    m_param.backBmp = static_cast<CHfcBmp*>(data);
  else
    *ints[id] = value;
}

bool CHfcCtrlLed::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  if (m_pListener) m_pListener->OnHfcCtrlBeginEdit(this);
  // Values start at 0, which leaves the top bit free to mark the press: state 2 goes out as
  // 0x80000002, a negative int, so a listener has to mask the bit off to get the state.
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, static_cast<int>(GetIntValue() | 0x80000000u));
  return true;
}

bool CHfcCtrlLed::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

void CHfcCtrlLed::ReportRelease() {
  // The value is read at this moment, so a state the owner set while handling the press is the one
  // reported.
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, GetIntValue());
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
}

bool CHfcCtrlLed::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  ReportRelease();
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
  return true;
}

bool CHfcCtrlLed::OnHfcMouseLostCapture(CHfcMouse*) {
  ReportRelease();
  return true;
}

bool CHfcCtrlLed::OnHfcMouseRButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseRButtonDown(this, x, y, modifiers);
  return true;
}

bool CHfcCtrlLed::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener) m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
  return true;
}
