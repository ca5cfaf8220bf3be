#pragma once
// One integer parameter as a horizontal bar over a frame skin, with the value text in a bitmap
// font display beside it. The user asks for a value by pressing or dragging on the bar, by a
// vertical drag on the display, by the arrow keys, or by typing into the display after a double
// click; the bar only reports (OnHfcCtrlIntValueChanged, OnHfcCtrlPtrValueChanged) and the page
// sets the confirmed value and its formatted text back.
//
// The bar grows from the origin value: a unipolar bar (origin at or below the minimum) from its
// left end, a bipolar one from the origin's pixel, which is always lit.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcEditTextEngine.h"

struct tagHfcBmpFontInfo;

struct tagXBCtrlHorizontalValueBarParam {
  int x = 0, y = 0;
  int width = 0, height = 0;  // 0: the frame's size (the back bitmap's in the short records)
  int backSrcX = 0, backSrcY = 0;
  CHfcBmp* backBmp = nullptr;  // required
  int barX = 0, barY = 0;
  int barWidth = 0, barHeight = 0;  // 0: the bar bitmap's size
  CHfcBmp* barBmp = nullptr;        // required
  int dispX = 0, dispY = 0;
  int dispWidth = 0, dispHeight = 0;  // stored only
  int digits = 0;
  int signedFlag = 0;
  int charWidth = 0, charHeight = 0;  // 0: the font bitmap's width, its height / 128
  CHfcBmp* fontBmp = nullptr;
  int minValue = 0, maxValue = 0;
  int originValue = 0;
  float dispDragScale = 1.0f;    // value units per display-drag unit
  float dragResolution = 10.0f;  // accumulator units per value step
};

struct tagXBCtrlHorizontalValueBarParamEx : tagXBCtrlHorizontalValueBarParam {
  float fineDispStep = 1.0f;  // display drag per pixel with Shift
  int spare = 0;
};

struct tagXBCtrlHorizontalValueBarParamEx2 : tagXBCtrlHorizontalValueBarParamEx {
  bool proportional = false;
  tagHfcBmpFontInfo* font = nullptr;  // its strip becomes the font bitmap
  uint32_t textColor = 0;
  bool dispShown = true;
  bool minImage = false;  // at the minimum the "HorizontalValueBar_RND" image covers the bar
  CHfcBmp* frameBmp = nullptr;
};

class CXBCtrlHorizontalValueBar : public CHfcControl, public CHfcEditTextEngineListener {
public:
  static constexpr int kFocusBar = 1024;
  static constexpr int kFocusDisplay = 1;
  static constexpr int kMaxShownText = 30;
  static constexpr const char* kMinimumImage = "HorizontalValueBar_RND";

  CXBCtrlHorizontalValueBar();
  ~CXBCtrlHorizontalValueBar() override;

  // False, with nothing changed, for a null record, back bitmap or bar bitmap.
  bool Create(tagXBCtrlHorizontalValueBarParam* param, int controlId, int subId);
  bool CreateEx(tagXBCtrlHorizontalValueBarParamEx* param, int controlId, int subId);
  bool CreateEx2(tagXBCtrlHorizontalValueBarParamEx2* param, int controlId, int subId);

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
  void DrawFocus(CHfcDrawContext* context) override;
  void OnIdle(int elapsedMs) override;
  // Clamped; marks dirty only when the value changed.
  void SetIntValue(int value, bool redraw) override;
  void* GetPtrValue() override { return m_text.data(); }
  // Null is ignored.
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
  void SetOriginValue(int value) { m_iOriginValue = value; }
  int GetOriginValue() const { return m_iOriginValue; }
  void SetSignedFlag(int flag) { m_iSigned = flag; }
  void SetTextEntryAllowed(bool allowed) { m_bTextEntryAllowed = allowed; }
  bool IsEditing() const { return m_bEditing; }
  CHfcEditTextEngine* GetEngine() const { return m_pEngine; }
  int GetDragMode() const { return m_iDragMode; }
  // Text entry with the text (null keeps the engine's), all of it selected.
  void EnterEdit(const char* text);
  void LeaveEdit();
  bool IsBarArea(int x, int y) const;
  bool IsDisplayArea(int x, int y) const;
  // The lit part of the bar at the current value: first pixel and width, relative to the bar.
  void BarSpan(int* start, int* width) const;

  void DrawBar(CHfcDrawContext* context);
  void DrawDisp(CHfcDrawContext* context);

private:
  enum class ELevel { kPlain, kEx, kEx2 };
  bool CreateCommon(tagXBCtrlHorizontalValueBarParam* param, ELevel level, int controlId, int subId);
  void TakeFocusPart(int part);
  // The value of the accumulator in steps of `unit`, truncated and clamped.
  int AccumulatedValue(float unit) const;
  void Report(int value);

  void OnMouseLButtonDownOnTheBar(CHfcMouse* mouse, int x, int y, int modifiers);
  void OnMouseLButtonDownOnTheDisp(CHfcMouse* mouse, int x, int y, int modifiers);
  void OnMouseLButtonDoubleClickOnTheDisp(CHfcMouse* mouse, int x, int y, int modifiers);
  void OnMouseMoveOnTheBar(CHfcMouse* mouse, int x, int y, int modifiers);
  void OnMouseMoveOnTheDisp(CHfcMouse* mouse, int x, int y, int modifiers);

  std::string m_text;
  int m_iBackSrcX = 0, m_iBackSrcY = 0;
  CHfcBmp* m_pBackBmp = nullptr;
  int m_iBarX = 0, m_iBarY = 0, m_iBarWidth = 0, m_iBarHeight = 0;
  CHfcBmp* m_pBarBmp = nullptr;
  int m_iDispX = 0, m_iDispY = 0, m_iDispWidth = 0, m_iDispHeight = 0;
  int m_iDigits = 0;
  int m_iSigned = 0;
  int m_iCharWidth = 0, m_iCharHeight = 0;
  CHfcBmp* m_pFontBmp = nullptr;
  int m_iOriginValue = 0;
  float m_fDispDragScale = 0;
  float m_fDragResolution = 0;
  float m_fFineDispStep = 0;
  int m_iSpare = 0;
  bool m_bProportional = false;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  uint32_t m_dwTextColor = 0;
  bool m_bDispShown = false;
  bool m_bMinImage = false;
  CHfcBmp* m_pFrameBmp = nullptr;
  int m_iDragMode = 0;  // 0 none, 1 bar, 2 display
  float m_fAccumulator = 0;
  int m_iLastX = 0, m_iLastY = 0;
  int m_iLastValue = 0;
  bool m_bEditing = false;
  bool m_bTextEntryAllowed = true;
  CHfcEditTextEngine* m_pEngine;
};
