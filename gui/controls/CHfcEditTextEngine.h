#pragma once
// The editing core of every place where the user types a value or a name: one line of text with
// a cursor and a selection [start, end), typed characters through an optional input filter, the
// editing keys, mouse selection, the blinking cursor, and drawing with a glyph strip or a
// proportional bitmap font. It notifies and draws but never decides: the embedding control (its
// listener) decides when editing starts and what Return and Escape mean.
//
// Text is 7-bit: typed codes of 128 and above are dropped, and bytes of 128 and above that arrive
// through SetText have no width and draw the glyph of their low seven bits.
//
// Main (GUI) thread only.

#include <cstdint>

class CHfcBmp;
class CHfcDrawContext;
class CHfcMouse;
class CHfcEditTextEngine;
struct tagHfcBmpFontInfo;

class CHfcEditTextEngineListener {
public:
  virtual ~CHfcEditTextEngineListener() = default;
  virtual void OnHfcEditTextEngineBufferIsModified(CHfcEditTextEngine*) {}
  // SetCursorPosition moved the cursor (new position).
  virtual void OnHfcEditTextEngineCursorPositionIsChanged(CHfcEditTextEngine*, int) {}
  // (new start, new end)
  virtual void OnHfcEditTextEngineSelectionIsChanged(CHfcEditTextEngine*, int, int) {}
  virtual void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) {}
  virtual void OnHfcEditTextEngineKeyDown(CHfcEditTextEngine*, int, int) {}
};

class CHfcEditTextEngine {
public:
  static constexpr unsigned kMinCapacity = 1024;
  static constexpr int kBlinkPeriod = 500;

  // The capacity is raised to kMinCapacity.
  CHfcEditTextEngine(CHfcEditTextEngineListener* listener, unsigned int capacity);
  virtual ~CHfcEditTextEngine();
  CHfcEditTextEngine(const CHfcEditTextEngine&) = delete;
  CHfcEditTextEngine& operator=(const CHfcEditTextEngine&) = delete;

  // Null or empty: any character may be typed.
  void SetInputFilter(const char* filter);
  bool InputFilter(int character) const;
  // Types one character.
  virtual void Input(int character);
  // An editing key (character code) with the modifier mask.
  void KeyDown(int character, int modifiers);

  void SetText(const char* text);
  void SetCursorPosition(int position);
  // Empty or out-of-range ranges are ignored: this never clears a selection.
  void SetSelection(int start, int end);
  void DeleteSelection();
  // False when the buffer could not grow (the character is dropped).
  bool InsertChar(int character);
  bool ExtendBuffer();

  void SetDrawParameters(CHfcBmp* glyphs, unsigned int selectionColor, unsigned int cursorColor, int glyphWidth,
                         int glyphHeight, int columns);
  // The blink step; the elapsed time is not used.
  void Idle(int elapsedMs);
  // The field at (x, y), w wide; one glyph height tall.
  void Draw(CHfcDrawContext* context, int x, int y, int w, int h);

  // x relative to the field's left edge.
  bool MouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
  bool MouseMove(CHfcMouse* mouse, int x, int y, int modifiers);
  bool MouseLostCapture(CHfcMouse* mouse);
  int MousePositionToCursorPosition(int x) const;

  void OnBackSpace(int modifiers);
  void OnDelete(int modifiers);
  void OnReturn(int modifiers);
  void OnEsc(int modifiers);
  void OnCursorLeft(int modifiers);
  void OnCursorRight(int modifiers);
  void OnCursorUp(int modifiers);
  void OnCursorDown(int modifiers);

  const char* GetText() const { return m_pBuffer; }
  int GetLength() const;
  unsigned GetCapacity() const { return m_uCapacity; }
  int GetCursor() const { return m_iCursor; }
  int GetSelectionStart() const { return m_iSelStart; }
  int GetSelectionEnd() const { return m_iSelEnd; }
  bool HasSelection() const { return m_iSelEnd > m_iSelStart; }
  int GetBlinkPhase() const { return m_iBlinkPhase; }
  bool IsCursorShown() const { return m_iBlinkPhase >= kBlinkPeriod / 2; }

  // Written by the owner directly after construction.
  uint32_t m_dwTextColor = 0;
  bool m_bProportional = false;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  int m_iAlignment = 0;  // 0 left, 1 centre, 2 right

protected:
  // The text's storage is made on the first write: most engines belong to knobs and fields that are
  // never typed into. Until then the text is a shared empty string that is never written.
  void MakeBuffer();
  void NotifyModified();
  void NotifyRedraw();
  void NotifySelection(int start, int end);  // selection change, then a redraw
  // Advance of one byte in the proportional font (0 for codes of 128 and above).
  int Advance(char c) const;
  // Left edge of character `index` from the start of the text.
  int EdgeOf(int index) const;
  int TextWidth() const;

  CHfcEditTextEngineListener* m_pListener;
  char* m_pBuffer = nullptr;
  unsigned m_uCapacity = 0;
  char* m_pInputFilter = nullptr;
  int m_iCursor = 0;
  int m_iSelStart = 0;
  int m_iSelEnd = 0;
  int m_iColumns = 0;
  int m_iBlinkPhase = 0;
  CHfcBmp* m_pGlyphs = nullptr;
  int m_iGlyphWidth = 0;
  int m_iGlyphHeight = 0;
  uint32_t m_dwSelectionColor = 0xFF3F3F7Fu;
  uint32_t m_dwCursorColor = 0xFFFFFFFFu;
  int m_iAnchor = -1;
};
