/*
 * Keeps one state word per strip: the low three bits choose its picture and bit 31 asks for a
 * redraw. SetIntValue passes note messages to KeyOn and KeyOff, which edit these words; Update
 * then has Draw copy the pending strips to the layer's back buffer and sends the columns they
 * cover to the window. The mouse handlers work the other way, looking up pixels in the key map and
 * reporting notes to the listener without touching the strips.
 */
#include "gui/controls/CHfcCtrlKeyboard.h"

#include <algorithm>

#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcWindowLayer.h"
#include "platform/HfcSystem.h"

CHfcCtrlKeyboard::~CHfcCtrlKeyboard() {
  if (m_bCreated) Destroy();
}

bool CHfcCtrlKeyboard::Create(tagHfcCtrlKeyboardParam* param, int controlId, int subId) {
  const char* reason = nullptr;
  if (!param)
    reason = "pParam = 0.";
  else if (!param->m_pBmpKeys)
    reason = "m_pBmpKeys = 0.";
  if (reason) {
    HfcDebugPrintf("CHfcCtrlKeyboard::Create() - %s\n", reason);
    // This also tears down a keyboard created earlier, so after a failed Create there are no
    // strips left to draw.
    Destroy();
    return false;
  }
  // Only the pointers to the strip, note and key tables are copied, so the tables must stay valid
  // while the keyboard is in use.
  m_param = *param;
  if (m_param.width == 0) m_param.width = m_param.m_pBmpKeys->m_width;
  if (m_param.height == 0) m_param.height = m_param.m_pBmpKeys->m_height / kPictures;
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, controlId);
  m_iSubId = subId;
  m_iCurrentNote = m_iLastNote = kNoNote;
  m_stripStates.assign(static_cast<size_t>(std::max(m_param.stripCount, 0)), kStripPending);
  m_bEnabled = true;
  return true;
}

void CHfcCtrlKeyboard::Destroy() {
  CHfcControl::Destroy();
  m_stripStates.clear();
  m_stripStates.shrink_to_fit();
  m_bCreated = false;
}

void CHfcCtrlKeyboard::Update(bool force, bool now) {
  // Starts as an inside-out span, left at the width and right at 0, so the first strip drawn sets
  // both ends through min and max. Strips at 30..42 and 100..112 give 30..112, gap included. If
  // nothing is drawn, right stays below left and the window copy is skipped.
  HfcSetRect(&m_rcSpan, GetWidth(), 0, 0, GetHeight());
  if (force)
    for (uint32_t& state : m_stripStates) state |= kStripPending;
  if (m_bVisible) {
    if ((!force && !m_bDirty) || !m_pParentLayer) return;
    m_bDirty = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Draw(target);
    if (m_rcSpan.right <= m_rcSpan.left) return;
    const tagHfcRect area{m_rcSpan.left + m_rcControl.left, m_rcSpan.top + m_rcControl.top,
                          m_rcSpan.right + m_rcControl.left, m_rcSpan.bottom + m_rcControl.top};
    m_pParentLayer->CopyToWindow(&area, now);
  } else if (m_bErasePending && m_pParentLayer) {
    m_bErasePending = false;
    if (CHfcOffscreenContext* target = m_pParentLayer->GetControlBackBuffer()) Erase(target);
    m_pParentLayer->CopyToWindow(&m_rcControl, now);
  }
}

void CHfcCtrlKeyboard::Draw(CHfcDrawContext* context) {
  // Returning before the loop while hidden keeps the pending marks, so those strips are still
  // drawn later.
  if (!context || !m_bVisible || m_stripStates.empty()) return;
  const int h = GetHeight();
  for (size_t s = 0; s < m_stripStates.size(); ++s) {
    uint32_t& state = m_stripStates[s];
    if (!(state & kStripPending)) continue;
    state &= ~kStripPending;
    const int l = m_param.strips[s].left, r = m_param.strips[s].right;
    // Each picture shows the whole keyboard, so the source column equals the strip's own. State 5
    // with a height of 80 reads from row 400.
    context->CopyBmp(m_rcControl.left + l, m_rcControl.top, r - l, h, m_param.m_pBmpKeys, l,
                     static_cast<int>(state & 7) * h);
    m_rcSpan.left = std::min(m_rcSpan.left, l);
    m_rcSpan.right = std::max(m_rcSpan.right, r);
  }
}

void CHfcCtrlKeyboard::SetIntValue(int value, bool redraw) {
  // Bit 31 is masked off before the base note is subtracted: with base note 36, 0x8000003C lights
  // index 60 - 36 = 24 and 0x0000003C clears it.
  const int n = static_cast<int>(static_cast<uint32_t>(value) & 0x7FFFFFFFu) - m_param.baseNote;
  if (n < 0 || n >= m_param.noteCount) return;
  if (static_cast<uint32_t>(value) & kNoteOnBit)
    KeyOn(n);
  else
    KeyOff(n);
  if (redraw) m_bDirty = true;
}

void CHfcCtrlKeyboard::KeyOn(int noteIndex) {
  const tagHfcCtrlKeyboardNote& note = m_param.notes[noteIndex];
  for (int strip : {note.strip1, note.strip2})
    if (strip != -1) m_stripStates[static_cast<size_t>(strip)] |= static_cast<uint32_t>(note.bits) | kStripPending;
}

void CHfcCtrlKeyboard::KeyOff(int noteIndex) {
  const tagHfcCtrlKeyboardNote& note = m_param.notes[noteIndex];
  for (int strip : {note.strip1, note.strip2}) {
    if (strip == -1) continue;
    uint32_t& state = m_stripStates[static_cast<size_t>(strip)];
    // Flipping the key's bits within 7 gives a mask that keeps the strip's other keys: bits 2
    // become 5, so state 7 drops to 5. The mask also removes the pending mark, which is therefore
    // set again.
    state = (state & (static_cast<uint32_t>(note.bits) ^ 7u)) | kStripPending;
  }
}

int CHfcCtrlKeyboard::MapAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight() || !m_param.keyMap) return kNoNote;
  return m_param.keyMap[x + y * GetWidth()];
}

int CHfcCtrlKeyboard::GetNoteByPosition(int x, int y) const {
  const int note = MapAt(x, y);
  return note == kNoNote ? -1 : note;
}

void CHfcCtrlKeyboard::ReportOn(int noteIndex) {
  if (m_pListener)
    m_pListener->OnHfcCtrlIntValueChanged(
        this, static_cast<int>(static_cast<uint32_t>(m_param.baseNote + noteIndex) | kNoteOnBit));
}

void CHfcCtrlKeyboard::ReportOff(int noteIndex) {
  if (m_pListener) m_pListener->OnHfcCtrlIntValueChanged(this, m_param.baseNote + noteIndex);
}

bool CHfcCtrlKeyboard::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers)) return true;
  SetMouseCapture();
  SetMouseCursorForMouseDown();
  if (x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight()) {
    m_iCurrentNote = MapAt(x, y);
    if (m_iCurrentNote != kNoNote && m_pListener) {
      m_pListener->OnHfcCtrlBeginEdit(this);
      ReportOn(m_iCurrentNote);
    }
    // Remembered so that moves within the same key do not report it again.
    m_iLastNote = m_iCurrentNote;
  }
  return true;
}

bool CHfcCtrlKeyboard::OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) {
  return OnHfcMouseLButtonDown(mouse, x, y, modifiers);
}

bool CHfcCtrlKeyboard::OnHfcMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  if (m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers)) return true;
  if (!HasMouseCapture()) return true;
  // Off the keyboard this is kNoNote, so gliding out stops the held note and gliding back in
  // starts one.
  m_iCurrentNote = MapAt(x, y);
  if (m_iCurrentNote == m_iLastNote) return true;
  // The new note sounds before the old one stops, so a glide never leaves a gap.
  if (m_iCurrentNote != kNoNote) ReportOn(m_iCurrentNote);
  if (m_iLastNote != kNoNote) ReportOff(m_iLastNote);
  m_iLastNote = m_iCurrentNote;
  return true;
}

bool CHfcCtrlKeyboard::OnHfcMouseLButtonUp(CHfcMouse*, int, int, int) {
  // The note off and the end of the edit are sent from OnHfcMouseLostCapture, not here.
  ReleaseMouseCapture();
  return true;
}

bool CHfcCtrlKeyboard::OnHfcMouseLostCapture(CHfcMouse*) {
  if (!m_pListener) return true;
  if (m_iCurrentNote != kNoNote) ReportOff(m_iCurrentNote);
  // Cleared after the note off, so a repeated call cannot report the same note off twice.
  m_iCurrentNote = m_iLastNote = kNoNote;
  if (m_pListener) m_pListener->OnHfcCtrlEndEdit(this);
  return true;
}
