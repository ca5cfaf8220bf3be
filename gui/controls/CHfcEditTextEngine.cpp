/*
 * Holds one NUL-terminated line of text with a cursor and a selection, and turns typed characters,
 * editing keys and mouse drags into edits and listener calls. Printable characters enter through
 * Input and editing keys through KeyDown, which passes each to its On... handler. Code that writes
 * text calls MakeBuffer first, because the buffer pointer starts out on a shared one-byte array.
 * The cursor and the selection ends are byte offsets into the text, and equal ends mean that
 * nothing is selected. A drag runs from MouseLButtonDown through MouseMove to MouseLostCapture,
 * tied together by the anchor.
 */
#include "gui/controls/CHfcEditTextEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gui/HfcBmpFont.h"
#include "gui/window/HfcInputEvents.h"

namespace {
// The codes from Backspace to the arrows lie below 32, the lowest code Input accepts, so they
// can't end up in the text.
constexpr int kKeyBackSpace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 28;
constexpr int kKeyRight = 29;
constexpr int kKeyUp = 30;
constexpr int kKeyDown = 31;
constexpr int kKeyDelete = 127;
// Shared by all engines until their first write, so it must be neither written nor deleted;
// comparing m_pBuffer with it tells whether an engine owns storage.
char g_noText[1] = {};
}  // namespace

CHfcEditTextEngine::CHfcEditTextEngine(CHfcEditTextEngineListener* listener, unsigned int capacity)
    : m_pListener(listener), m_pBuffer(g_noText), m_uCapacity(std::max(capacity, kMinCapacity)) {}

CHfcEditTextEngine::~CHfcEditTextEngine() {
  if (m_pBuffer != g_noText) delete[] m_pBuffer;
  delete[] m_pInputFilter;
}

// The new array is zeroed, so the text is still an empty, terminated string after the switch.
void CHfcEditTextEngine::MakeBuffer() {
  // The first allocation failing is not something the editor can work around: let it throw.
  if (m_pBuffer == g_noText) m_pBuffer = new char[m_uCapacity]();
}

int CHfcEditTextEngine::GetLength() const { return static_cast<int>(std::strlen(m_pBuffer)); }

void CHfcEditTextEngine::NotifyModified() {
  if (m_pListener) m_pListener->OnHfcEditTextEngineBufferIsModified(this);
}

void CHfcEditTextEngine::NotifyRedraw() {
  if (m_pListener) m_pListener->OnHfcEditTextEngineNeedRedrawn(this);
}

void CHfcEditTextEngine::NotifySelection(int start, int end) {
  if (m_pListener) m_pListener->OnHfcEditTextEngineSelectionIsChanged(this, start, end);
  NotifyRedraw();
}

// --- Text ------------------------------------------------------------------------------------------

void CHfcEditTextEngine::SetInputFilter(const char* filter) {
  delete[] m_pInputFilter;
  m_pInputFilter = nullptr;
  // Leaving the pointer null is what makes InputFilter accept everything.
  if (!filter || !*filter) return;
  const size_t length = std::strlen(filter);
  m_pInputFilter = new char[length + 1];
  std::memcpy(m_pInputFilter, filter, length + 1);
}

bool CHfcEditTextEngine::InputFilter(int character) const {
  if (!m_pInputFilter) return true;
  // Zero has to be excluded first: strchr also finds the terminator, so code 0 would pass any
  // filter.
  return character > 0 && character < 256 && std::strchr(m_pInputFilter, character) != nullptr;
}

void CHfcEditTextEngine::Input(int character) {
  // Codes of 128 and above (and the negative bytes of Latin-1 keys) have no glyph: dropped.
  if (character < 32 || character > 127) return;
  if (!InputFilter(character)) return;
  // Typing replaces the selection. It is removed before the insert, so it stays deleted even when
  // InsertChar then fails.
  if (HasSelection()) DeleteSelection();
  if (!InsertChar(character)) return;
  NotifyModified();
  NotifyRedraw();
}

// Doubles the storage. On failure the old buffer, its text and the capacity are unchanged.
bool CHfcEditTextEngine::ExtendBuffer() {
  // Above this value, doubling would wrap a 32-bit unsigned.
  if (m_uCapacity > 0x7FFFFFFFu) return false;
  // Needed before the copy below, which reads m_uCapacity bytes, and before the delete[]; the
  // shared array has one byte and is not from the heap.
  MakeBuffer();
  const unsigned capacity = m_uCapacity * 2;
  char* buffer = new (std::nothrow) char[capacity];
  if (!buffer) return false;
  std::memcpy(buffer, m_pBuffer, m_uCapacity);
  std::memset(buffer + m_uCapacity, 0, capacity - m_uCapacity);
  delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_uCapacity = capacity;
  return true;
}

bool CHfcEditTextEngine::InsertChar(int character) {
  MakeBuffer();
  const int length = GetLength();
  // One byte is kept for the terminator: with a capacity of 1024, the insert that finds 1023
  // characters grows the buffer first.
  if (static_cast<unsigned>(length) + 1 >= m_uCapacity && !ExtendBuffer()) return false;
  // The count includes the terminator. In "abc" with the cursor at 1, the three bytes "bc" and NUL
  // move up by one.
  std::memmove(m_pBuffer + m_iCursor + 1, m_pBuffer + m_iCursor, static_cast<size_t>(length - m_iCursor + 1));
  m_pBuffer[m_iCursor] = static_cast<char>(character);
  ++m_iCursor;
  return true;
}

void CHfcEditTextEngine::SetText(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  // Repeated doubling: 3000 characters take a capacity of 1024 to 2048 and then 4096. If growth
  // fails, the old text, cursor and selection stay and the listener hears nothing.
  while (m_uCapacity < length + 1)
    if (!ExtendBuffer()) return;
  MakeBuffer();
  std::memset(m_pBuffer, 0, m_uCapacity);
  std::memcpy(m_pBuffer, text, length);
  // Read before the next line collapses the selection, or the listener would never learn that it
  // went.
  const bool hadSelection = HasSelection();
  m_iCursor = m_iSelStart = m_iSelEnd = static_cast<int>(length);
  NotifyModified();
  NotifyRedraw();
  if (hadSelection) NotifySelection(m_iCursor, m_iCursor);
}

// A position equal to the length is valid (after the last character); others outside the text are
// ignored. The selection is left alone. Only this method reports a cursor move; the key handlers
// set m_iCursor directly.
void CHfcEditTextEngine::SetCursorPosition(int position) {
  if (position < 0 || position > GetLength()) return;
  m_iCursor = position;
  if (m_pListener) m_pListener->OnHfcEditTextEngineCursorPositionIsChanged(this, position);
  NotifyRedraw();
}

// The cursor does not move with the selection; a caller that wants it at one end sets it
// separately, as MouseMove does.
void CHfcEditTextEngine::SetSelection(int start, int end) {
  if (start == m_iSelStart && end == m_iSelEnd) return;
  if (start < 0 || start >= end || end > GetLength()) return;
  m_iSelStart = start;
  m_iSelEnd = end;
  NotifySelection(start, end);
}

void CHfcEditTextEngine::DeleteSelection() {
  if (!HasSelection()) return;
  MakeBuffer();
  const int length = GetLength();
  // Closes the gap, terminator included: for "abcdef" with [1, 3) selected, four bytes move down,
  // leaving "adef" with the cursor at 1.
  std::memmove(m_pBuffer + m_iSelStart, m_pBuffer + m_iSelEnd, static_cast<size_t>(length - m_iSelEnd + 1));
  m_iSelEnd = m_iCursor = m_iSelStart;
  NotifyRedraw();
  NotifyModified();
  NotifyRedraw();
  NotifySelection(m_iSelStart, m_iSelStart);
}

// --- Keys ----------------------------------------------------------------------------------------------

void CHfcEditTextEngine::KeyDown(int character, int modifiers) {
  switch (character) {
    case kKeyBackSpace: OnBackSpace(modifiers); break;
    case kKeyReturn: OnReturn(modifiers); break;
    case kKeyEscape: OnEsc(modifiers); break;
    case kKeyLeft: OnCursorLeft(modifiers); break;
    case kKeyRight: OnCursorRight(modifiers); break;
    case kKeyUp: OnCursorUp(modifiers); break;
    case kKeyDown: OnCursorDown(modifiers); break;
    case kKeyDelete: OnDelete(modifiers); break;
    default: break;  // printable characters arrive through Input
  }
}

void CHfcEditTextEngine::OnBackSpace(int modifiers) {
  if (HasSelection()) {
    DeleteSelection();
  } else if (m_iCursor > 0) {
    // Backspace is a step left followed by Delete: "abc" with the cursor at 2 becomes "ac" with
    // the cursor at 1.
    --m_iCursor;
    OnDelete(modifiers);
  } else {
    NotifyRedraw();
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnDelete(int) {
  if (HasSelection()) {
    DeleteSelection();
  } else {
    const int length = GetLength();
    if (m_iCursor < length) {
      MakeBuffer();
      std::memmove(m_pBuffer + m_iCursor, m_pBuffer + m_iCursor + 1, static_cast<size_t>(length - m_iCursor));
    }
    // Reported even when the cursor was at the end and nothing went.
    NotifyModified();
    NotifyRedraw();
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnReturn(int) {
  if (m_pListener) m_pListener->OnHfcEditTextEngineReturn(this);
}

void CHfcEditTextEngine::OnEsc(int) {
  if (m_pListener) m_pListener->OnHfcEditTextEngineEsc(this);
}

// Without Shift a selection collapses to its start. With Shift the end at the cursor moves: [2, 5)
// with the cursor at 5 becomes [2, 4), and with the cursor at 2 it becomes [1, 5).
void CHfcEditTextEngine::OnCursorLeft(int modifiers) {
  const bool shift = modifiers & kHfcModShift;
  if (HasSelection()) {
    if (!shift) {
      m_iSelEnd = m_iCursor = m_iSelStart;
      NotifySelection(m_iSelStart, m_iSelStart);
    } else if (m_iCursor == m_iSelStart) {
      if (m_iSelStart > 0) {
        m_iCursor = --m_iSelStart;
        NotifySelection(m_iSelStart, m_iSelEnd);
      }
    } else {
      // A cursor anywhere but at the start counts as being at the end. Shrinking a one-character
      // selection makes both ends equal, which clears it.
      m_iCursor = --m_iSelEnd;
      NotifySelection(m_iSelStart, m_iSelEnd);
    }
  } else if (m_iCursor > 0) {
    if (shift) {
      m_iSelEnd = m_iCursor;
      m_iSelStart = m_iCursor = m_iCursor - 1;
      NotifySelection(m_iSelStart, m_iSelEnd);
    } else {
      m_iCursor = m_iSelStart = m_iSelEnd = m_iCursor - 1;
    }
  }
  NotifyRedraw();
}

// Mirrors OnCursorLeft: a plain move collapses to the end, and with Shift a cursor anywhere but at
// the end moves the start.
void CHfcEditTextEngine::OnCursorRight(int modifiers) {
  const bool shift = modifiers & kHfcModShift;
  const int length = GetLength();
  if (HasSelection()) {
    if (!shift) {
      m_iSelStart = m_iCursor = m_iSelEnd;
      NotifySelection(m_iSelEnd, m_iSelEnd);
    } else if (m_iCursor == m_iSelEnd) {
      if (m_iSelEnd < length) {
        m_iCursor = ++m_iSelEnd;
        NotifySelection(m_iSelStart, m_iSelEnd);
      }
    } else {
      m_iCursor = ++m_iSelStart;
      NotifySelection(m_iSelStart, m_iSelEnd);
    }
  } else if (m_iCursor < length) {
    if (shift) {
      m_iSelStart = m_iCursor;
      m_iSelEnd = m_iCursor = m_iCursor + 1;
      NotifySelection(m_iSelStart, m_iSelEnd);
    } else {
      m_iCursor = m_iSelStart = m_iSelEnd = m_iCursor + 1;
    }
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorUp(int modifiers) {
  if (modifiers & kHfcModShift) {
    m_iSelStart = m_iCursor = 0;
    NotifySelection(0, m_iSelEnd);
  } else {
    const bool hadSelection = HasSelection();
    m_iSelStart = m_iSelEnd = m_iCursor = 0;
    if (hadSelection) NotifySelection(0, 0);
  }
  NotifyRedraw();
}

void CHfcEditTextEngine::OnCursorDown(int modifiers) {
  const int length = GetLength();
  if (modifiers & kHfcModShift) {
    m_iSelEnd = m_iCursor = length;
    NotifySelection(m_iSelStart, length);
  } else {
    const bool hadSelection = HasSelection();
    m_iSelStart = m_iSelEnd = m_iCursor = length;
    if (hadSelection) NotifySelection(length, length);
  }
  NotifyRedraw();
}

// --- Mouse and blink -------------------------------------------------------------------------------------

bool CHfcEditTextEngine::MouseLButtonDown(CHfcMouse*, int x, int, int) {
  SetCursorPosition(MousePositionToCursorPosition(x));
  // Must be read before the collapse below, so that the listener is told only when a selection
  // really went.
  const bool hadSelection = HasSelection();
  m_iAnchor = m_iSelStart = m_iSelEnd = m_iCursor;
  if (hadSelection) NotifySelection(m_iCursor, m_iCursor);
  return true;
}

bool CHfcEditTextEngine::MouseMove(CHfcMouse*, int x, int, int) {
  // -1 means that no drag is under way, so plain hovering selects nothing.
  if (m_iAnchor == -1) return true;
  const int position = MousePositionToCursorPosition(x);
  SetCursorPosition(position);
  // An empty range is refused, so moving back onto the anchor keeps the last selection.
  SetSelection(std::min(m_iAnchor, position), std::max(m_iAnchor, position));
  return true;
}

bool CHfcEditTextEngine::MouseLostCapture(CHfcMouse*) {
  m_iAnchor = -1;
  return true;
}

int CHfcEditTextEngine::MousePositionToCursorPosition(int x) const {
  const int length = GetLength();
  if (!m_bProportional || !m_pFont) {
    if (m_iGlyphWidth <= 0) return 0;
    // Adding half a glyph rounds to the nearest gap: at width 8, x = 3 gives 0 and x = 4 gives 1.
    return std::clamp((x + m_iGlyphWidth / 2) / m_iGlyphWidth, 0, length);
  }
  const int textWidth = TextWidth();
  const int fieldWidth = m_iColumns * m_iGlyphWidth;
  // Makes x relative to the text's left edge. For 60-pixel text in a 100-pixel field, x = 50
  // becomes 10 when right-aligned and 30 when centred.
  if (m_iAlignment == 2)
    x += textWidth - fieldWidth;
  else if (m_iAlignment == 1)
    x -= (fieldWidth - textWidth) / 2;
  int right = 0;
  for (int i = 0; i < length; ++i) {
    right += Advance(m_pBuffer[i]);
    // No rounding here: a hit anywhere on a character puts the cursor before it. With advances 6
    // and 8, x = 5 gives 0, x = 6 gives 1 and x = 14 gives the length, 2.
    if (right > x) return i;
  }
  return length;
}

void CHfcEditTextEngine::Idle(int) {
  const bool wasShown = IsCursorShown();
  // Counts down by 20 and wraps without going negative: 0 becomes 480. A full blink takes 25
  // calls, and a redraw is asked for only when the cursor appears or disappears.
  m_iBlinkPhase = (m_iBlinkPhase + kBlinkPeriod - 20) % kBlinkPeriod;
  if (wasShown != IsCursorShown()) NotifyRedraw();
}
