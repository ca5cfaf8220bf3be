#pragma once
// A one-line character display in the manner of a hardware LCD. It shows a value as text from a
// glyph strip, lets the user drag the value vertically (a press proposes 0x80000000 first), and
// edits a range of its columns in place, in overwrite mode, with a blinking block cursor (glyph
// cell 1). Typed characters come from the global key object, whose holder the display becomes
// when it enters editing.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlCharLcdParam {
  int x = 0, y = 0;
  int width = 1;
  int height = 1;               // 0: the glyph bitmap's height / 128
  CHfcBmp* glyphBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int unused1 = 0;
  int columns = 1, rows = 1;
  int unused2 = 255, unused3 = 0;
  int intMin = 0, intMax = 16383;
  int dragStep = 128, dragStepShift = 16;
  float floatMin = 0.0f, floatMax = 1.0f;
  float unused4 = 0.01f, unused5 = 0.001f;
};

class CHfcCtrlCharLcd : public CHfcControl {
public:
  static const tagHfcCtrlCharLcdParam sm_mInitParam;
  static constexpr int kEditBufSize = 1024;
  static constexpr int kCursorGlyph = 1;
  static constexpr int kPressValue = static_cast<int>(0x80000000u);

  CHfcCtrlCharLcd() = default;
  ~CHfcCtrlCharLcd() override;

  bool Create(tagHfcCtrlCharLcdParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Blinks the cursor while editing, then redraws at once when dirty.
  void OnIdle(int elapsedMs) override;
  void SetFloatValue(float value, bool redraw) override;
  void SetIntValue(int value, bool redraw) override;
  // Keeps at most `columns` characters.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return m_pText; }

  // --- Editing ----------------------------------------------------------------------------------
  // Edits columns start..end (end < 0 or beyond the display: the last column); returns false.
  bool EnterEdit(int start, int end, bool selectAll);
  void ExitEdit();
  // Hands the edit buffer to the listener; editing goes on until the owner ends it.
  void ConfirmEdit();
  void SetEditSelect(int start, int end);
  bool GetEditSelect(int* start, int* end);
  void SetEditCursor(int column);
  // At most kEditBufSize - 1 characters.
  void SetEditBuf(char* text);
  void EditSetCursorStart();
  void EditSetCursorEnd();
  void EditIncrementCursor();
  void EditDecrementCursor();
  void EditDelete();
  void EditBackSpace();
  bool IsEditing() const { return m_pEditBuf != nullptr; }
  const char* GetEditBuf() const { return m_pEditBuf; }
  int GetEditCursor() const { return m_iCursor; }
  int GetEditStart() const { return m_iEditStart; }
  int GetEditEnd() const { return m_iEditEnd; }
  bool IsCursorShown() const { return m_iCursorShown != 0; }

  // --- Input ------------------------------------------------------------------------------------
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  // The global key object's side: characters overwrite the edit buffer; presses are not handled.
  using CHfcControl::OnHfcKeyChar;
  using CHfcControl::OnHfcKeyDown;
  using CHfcControl::OnHfcKeyLostFocus;
  using CHfcControl::OnHfcKeyUp;
  bool OnHfcKeyDown(CHfcKey*, int, int) override { return false; }
  bool OnHfcKeyUp(CHfcKey*, int, int) override { return false; }
  bool OnHfcKeyChar(CHfcKey* key, int character, int modifiers) override;
  bool OnHfcKeyLostFocus(CHfcKey* key) override;

private:
  int ColumnAt(int x) const;
  int ClampToEditRange(int column) const;
  void RestartBlink();
  // Moves the cursor within edit start .. edit end + 1; a move restarts the blink.
  void PlaceCursor(int column);
  // Frees the edit buffer and lets go of the global key focus; nothing is reported.
  void FreeEditBuf();
  // Writes the text into the display text, at most `columns` characters.
  void SetText(const char* text, bool redraw);

  tagHfcCtrlCharLcdParam m_param = sm_mInitParam;
  int m_iGlyphWidth = 1, m_iGlyphHeight = 1;
  char* m_pText = nullptr;
  CHfcBmp* m_pBacking = nullptr;
  char* m_pEditBuf = nullptr;
  int m_iEditStart = 0, m_iEditEnd = 0;
  int m_iSelStart = 0, m_iSelEnd = 0;
  bool m_bSelecting = false;
  int m_iCursor = 0;
  int m_iAnchor = 0;
  int m_iBlinkCountdown = 0;
  int m_iCursorShown = 0;
  int m_iBlinkInterval = 250;
  bool m_bDoubleClicked = false;
  bool m_bHeldInEdit = false;
  tagHfcPoint m_ptLast{0, 0};
  int m_iDragAccumulator = 0;
  float m_fSavedFloat = 0.0f;
  int m_iLastReported = 0;
};
