#pragma once
// The editor's rotary knob: a value band cut out of a ring between the origin value and the
// value, an optional value display in a bitmap font, and in-place text entry of a value. It never
// changes its own value on user input: drags and keys propose a value to the listener (the page),
// Return hands it the typed text, and the page sets the confirmed value and text back.
//
// Create gives the classic drag (pixels per step); CreateEx and CreateEx2 the extended one (a
// value step per pixel scaled by the mouse speed, a key step, a double click that selects the
// whole text). Angles are radians counter-clockwise from the positive x axis; the editor's knobs
// run clockwise, so the start angle lies above the end angle.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcEditTextEngine.h"

struct tagHfcBmpFontInfo;

struct tagMMPCtrlKnobParam {
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0: the cover bitmap's size
  int minValue = 0, maxValue = 0;
  int originValue = 0;
  int pixelsPerStep = 10;  // classic drag; must be above 0
  float centerX = 0, centerY = 0, radius = 0, startAngle = 0;
  float endAngle = 0, halfWidth = 0;
  uint32_t backColor = 0xFF000000u, secondColor = 0xFFFFFFFFu;
  uint32_t modColor = 0x7FFF0000u, modMarkColor = 0xFFFF0000u;
  CHfcBmp* knobBmp = nullptr;  // the ring; its size is the knob area
  int knobX = 0, knobY = 0;
  int glyphWidth = 0, glyphHeight = 0;  // 0: the strip's width, its height / 128
  CHfcBmp* glyphBmp = nullptr;          // null: no value display
  int textX = 0, textY = 0, textLength = 0;
  CHfcBmp* coverBmp = nullptr;  // required
};

struct tagMMPCtrlKnobParamEx : tagMMPCtrlKnobParam {
  float dragStep = 1.0f;      // value units per pixel
  float fineDragStep = 0.1f;  // the same with Shift
  int keyStep = 10;
};

struct tagMMPCtrlKnobParamEx2 : tagMMPCtrlKnobParamEx {
  bool proportional = false;
  tagHfcBmpFontInfo* font = nullptr;
  uint32_t textColor = 0;
};

class CMMPCtrlKnob : public CHfcControl, public CHfcEditTextEngineListener {
public:
  static constexpr uint32_t kSelectionColor = 0x2B0000FFu;
  static constexpr uint32_t kCaretColor = 0xFF666666u;
  static constexpr uint32_t kDisabledOverlay = 0x7F000000u;

  CMMPCtrlKnob();
  ~CMMPCtrlKnob() override;

  bool Create(tagMMPCtrlKnobParam* param, int controlId, int subId);
  bool CreateEx(tagMMPCtrlKnobParamEx* param, int controlId, int subId);
  bool CreateEx2(tagMMPCtrlKnobParamEx2* param, int controlId, int subId);

  // --- Control ------------------------------------------------------------------------------
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  using CHfcControl::OnHfcMouseLostCapture;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  // Frees the text buffer, then the control base's release and removal.
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void DrawFocus(CHfcDrawContext* context) override;
  void OnIdle(int elapsedMs) override;
  // Replaces the cover bitmap.
  void SetBackBmp(CHfcBmp* bmp, bool redraw) override;
  // Clamped; marks dirty only when the value changed.
  void SetIntValue(int value, bool redraw) override;
  void* GetPtrValue() override { return m_text.empty() ? nullptr : m_text.data(); }
  // At most text-length characters; ignored without a display. While editing the engine gets
  // the whole text.
  void SetPtrValue(void* text, bool redraw) override;
  void OnKeyLostFocus() override;
  bool OnKeyDown(int character, int keyCode, int modifiers) override;
  bool OnKeyRepeat(int character, int keyCode, int modifiers) override;
  bool OnKeyChar(int character) override;

  // --- Engine -------------------------------------------------------------------------------
  void OnHfcEditTextEngineNeedRedrawn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineReturn(CHfcEditTextEngine*) override;
  void OnHfcEditTextEngineEsc(CHfcEditTextEngine*) override;

  // --- Own operations -----------------------------------------------------------------------
  void SetModValue(int value, bool redraw);
  int GetModValue() const { return m_iModValue; }
  void SetOriginValue(int value) { m_iOriginValue = value; }
  int GetOriginValue() const { return m_iOriginValue; }
  // The value display as SetDispInfo and SetFontInfo left it.
  int GetTextX() const { return m_iTextX; }
  int GetTextY() const { return m_iTextY; }
  int GetTextLength() const { return m_iTextLength; }
  tagHfcBmpFontInfo* GetFontInfo() const { return m_pFont; }
  // The display takes the key focus (index 1) and text entry opens with the text (null keeps
  // the engine's). Nothing on a knob without a display.
  void EnterEdit(const char* text);
  void LeaveEdit();
  bool IsEditing() const { return m_bEditing; }
  CHfcEditTextEngine* GetEngine() const { return m_pEngine; }
  bool IsKnobArea(int x, int y) const;
  bool IsDisplayArea(int x, int y) const;
  // The angle of a value, in single precision like every drawing of the band.
  float ValueToAngle(int value) const;

  void DrawValue(CHfcDrawContext* context);
  void DrawModValue(CHfcDrawContext* context);
  void DrawString(CHfcDrawContext* context);

protected:
  // The band between the origin value and the value as (lo, hi) angles, widened to twice the
  // half width around its middle when narrower. False for an empty range.
  bool BandAngles(float* lo, float* hi) const;
  // Closes text entry without telling the listener; with `release` the display gives up the
  // key focus too.
  void CloseEdit(bool release);
  void AllocateText(int length);
  // The fields that the knob's records and the editor knob's records share by name: range,
  // origin, ring geometry, colours, glyphs and display (with its text buffer and the engine's
  // glyphs).
  template <typename Param>
  void CopySharedFields(const Param& param);
  // The rectangle and ids; dirty, enabled and created.
  void FinishCreate(int x, int y, int width, int height, int controlId, int subId);
  int GlyphStripWidth() const;
  int GlyphStripCellHeight() const;

  bool OnLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnLButtonDownEx(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMove(CHfcMouse* mouse, int x, int y, int modifiers);
  bool OnMoveEx(CHfcMouse* mouse, int x, int y, int modifiers);
  // Takes the capture and applies the focus-on-click rule, as every press does.
  void CaptureForDrag();

  bool m_bExtended = false;
  int m_iOriginValue = 0;
  int m_iPixelsPerStep = 10;
  float m_fDragStep = 0;
  float m_fFineDragStep = 0;
  int m_iKeyStep = 10;
  bool m_bProportional = false;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  uint32_t m_dwTextColor = 0;
  float m_fCenterX = 0, m_fCenterY = 0;
  float m_fRadius = 0;
  float m_fStartAngle = 0, m_fEndAngle = 0;
  float m_fHalfWidth = 0;
  uint32_t m_dwRingBackColor = 0xFF000000u;  // outside the band
  uint32_t m_dwSecondColor = 0xFFFFFFFFu;
  uint32_t m_dwModColor = 0x7FFF0000u;
  uint32_t m_dwModMarkColor = 0xFFFF0000u;
  CHfcBmp* m_pKnobBmp = nullptr;
  int m_iKnobX = 0, m_iKnobY = 0;
  int m_iKnobWidth = 0, m_iKnobHeight = 0;
  int m_iGlyphWidth = 1, m_iGlyphHeight = 1;
  CHfcBmp* m_pGlyphBmp = nullptr;
  int m_iTextX = 0, m_iTextY = 0;
  int m_iTextLength = 0;
  CHfcBmp* m_pCoverBmp = nullptr;
  int m_iModValue = 0;
  std::vector<char> m_text;  // text length + 1 bytes; empty without a display
  bool m_bEditing = false;
  CHfcEditTextEngine* m_pEngine;
  int64_t m_iDragAccumulator = 0;  // classic drag; never clamped
  int m_iDragValue = 0;
  float m_fDragAccumulator = 0;  // extended drag
  tagHfcPoint m_ptLast{0, 0};
  uint32_t m_dwExLastMoveTime = 0;  // extended drag speed clock
  int m_iPressArea = 0;             // 0 none, 1 knob, 2 display
  uint32_t m_dwDisabledOverlay = kDisabledOverlay;
};

template <typename Param>
void CMMPCtrlKnob::CopySharedFields(const Param& param) {
  SetMinIntValue(param.minValue, true);
  SetMaxIntValue(param.maxValue, true);
  m_iOriginValue = param.originValue;
  m_fCenterX = param.centerX;
  m_fCenterY = param.centerY;
  m_fRadius = param.radius;
  m_fStartAngle = param.startAngle;
  m_fEndAngle = param.endAngle;
  m_fHalfWidth = param.halfWidth;
  m_dwRingBackColor = param.backColor;
  m_dwSecondColor = param.secondColor;
  m_dwModColor = param.modColor;
  m_dwModMarkColor = param.modMarkColor;
  m_pGlyphBmp = param.glyphBmp;
  m_iGlyphWidth = param.glyphWidth;
  m_iGlyphHeight = param.glyphHeight;
  m_iTextX = param.textX;
  m_iTextY = param.textY;
  m_iTextLength = param.textLength;
  if (m_pGlyphBmp && m_iTextLength > 0) {
    AllocateText(m_iTextLength);
    if (m_iGlyphWidth == 0) m_iGlyphWidth = GlyphStripWidth();
    if (m_iGlyphHeight == 0) m_iGlyphHeight = GlyphStripCellHeight();
  }
  m_pEngine->SetDrawParameters(m_pGlyphBmp, kSelectionColor, kCaretColor, m_iGlyphWidth, m_iGlyphHeight, 0);
}
