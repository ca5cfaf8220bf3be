#pragma once
// The framework's text field drawn with a bitmap font: rows of fixed-width cells (or one line of
// proportional text) over an optional background and frame bitmap. Outside editing it acts as a
// value control: a vertical drag and the cursor keys propose int values to the listener; other keys
// go on to the window it sits in, and a click takes the key focus without the system's keyboard.
// A double click (extended mode) enters in-place editing with the whole text selected, taking the
// keyboard; the embedded text engine then takes keys (Ctrl+A selects all), mouse selection and the
// cursor, and Return hands the text to the listener, which sets it back with SetPtrValue.
//
// Create gives the plain mouse handling; CreateEx and CreateEx2 the extended one (used by the
// editor), with a speed-dependent drag, a focus margin of 3 and focus-on-click.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcEditTextEngine.h"

struct tagHfcBmpFontInfo;

struct tagHfcCtrlCharEditTextParam {
  int x = 0, y = 0;
  int width = 0;               // 0: glyph width x columns (+ 1 in the extended creations)
  int height = 0;              // 0: glyph height x rows
  CHfcBmp* fontBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  CHfcBmp* frameBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int glyphWidth = 0;   // 0: the font bitmap's width
  int glyphHeight = 0;  // 0: the font bitmap's height / 128
  int rows = 1, columns = 1;
  int intMin = 0, intMax = 1;
  int keyStep = 1;  // plain mode only
  int reserved = 0;
  uint32_t selectionColor = 0x7F007FFFu;
  uint32_t backFillColor = 0;
};

struct tagHfcCtrlCharEditTextParamEx : tagHfcCtrlCharEditTextParam {
  uint32_t cursorColor = 0xFFFFFFFFu;
  double coarseStep = 0;  // value per pixel of vertical drag
  double fineStep = 0;    // the same with shift
  int reserved2 = 0;
};

struct tagHfcCtrlCharEditTextParamEx2 : tagHfcCtrlCharEditTextParamEx {
  bool proportional = false;
  tagHfcBmpFontInfo* font = nullptr;
  uint32_t textColor = 0;
};

class CHfcCtrlCharEditText : public CHfcControl, public CHfcEditTextEngineListener {
public:
  static constexpr int kEngineCapacity = 1024;

  CHfcCtrlCharEditText();
  ~CHfcCtrlCharEditText() override;

  bool Create(tagHfcCtrlCharEditTextParam* param, int controlId, int subId);
  bool CreateEx(tagHfcCtrlCharEditTextParamEx* param, int controlId, int subId);
  bool CreateEx2(tagHfcCtrlCharEditTextParamEx2* param, int controlId, int subId);

  // Starts editing with the text (null: the field's own); false when already editing.
  bool EnterEdit(const char* text);
  // Ends editing without handing the text over.
  void LeaveEdit();
  // While editing: hands the typed text to the listener and ends editing, as Return does; false when not editing.
  // A dialog's OK takes the name being typed so.
  bool ConfirmEdit();
  void SetSelection(int start, int end);
  void SetSelectionAll();
  void SetCursorPos(int position, int);
  void DeleteSelection();
  bool IsEditing() const { return m_bEditing; }
  CHfcEditTextEngine* GetEngine() const { return m_pEngine; }
  void SetDoubleClickEdits(bool on) { m_bDoubleClickEdits = on; }
  void SetLostFocusCancels(bool on) { m_bLostFocusCancels = on; }

  // --- Control ------------------------------------------------------------------------------
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  using CHfcControl::OnHfcMouseLostCapture;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  void OnIdle(int elapsedMs) override;
  void Hide(bool redraw) override;
  // Redraws at once with redraw set.
  void Disable(bool redraw);
  void* GetPtrValue() override { return m_pText; }
  // Keeps at most `columns` characters; while editing the engine gets the text too.
  void SetPtrValue(void* text, bool redraw) override;
  void OnKeyLostFocus() override;
  bool OnKeyDown(int character, int keyCode, int modifiers) override;
  bool OnKeyRepeat(int character, int keyCode, int modifiers) override;
  bool OnKeyChar(int character) override;

  // --- Engine -----------------------------------------------------------------------------------
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override;

  void DrawBackground(CHfcDrawContext* context);
  void DrawText(CHfcDrawContext* context);

  // Extended-mode mouse handling.
  bool OnMouseLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMouseLButtonDoubleClickEx(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMouseLButtonUpEx(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMouseMoveEx(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMouseLostCaptureEx(CHfcMouse* mouse);

private:
  enum class ELevel { kPlain, kEx, kEx2 };
  bool CreateCommon(tagHfcCtrlCharEditTextParam* param, ELevel level, int controlId, int subId);
  // Editing off, the window's key focus released, redraw.
  void EndEdit();
  bool PlainMouseDown(int x, int y, int modifiers);
  bool PlainMouseMove(int x, int y, int modifiers);
  // The cursor keys outside editing propose values; false for any other key.
  bool OnValueKey(int character);

  CHfcBmp* m_pFontBmp = nullptr;
  CHfcBmp* m_pBackBmp = nullptr;
  CHfcBmp* m_pFrameBmp = nullptr;
  int m_iBackSrcX = 0, m_iBackSrcY = 0;
  int m_iGlyphWidth = 1, m_iGlyphHeight = 1;
  int m_iRows = 1, m_iColumns = 1;
  int m_iKeyStep = 1;
  uint32_t m_dwBackFillColor = 0;
  double m_dCoarseStep = 0, m_dFineStep = 0;
  bool m_bProportional = false;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  uint32_t m_dwTextColor = 0;
  char* m_pText = nullptr;
  bool m_bExtended = false;
  bool m_bEditing = false;
  bool m_bPressed = false;
  bool m_bDoubleClickEdits = true;
  bool m_bLostFocusCancels = true;
  // A key pressed with the command modifier is a shortcut: its character, which follows, is not typed.
  bool m_bShortcutChar = false;
  tagHfcPoint m_ptLast{0, 0};
  int m_iDragAccumulator = 0;
  int m_iLastReported = 0;
  double m_dDragValue = 0;
  CHfcEditTextEngine* m_pEngine;
};
