#pragma once
// The knob every edit page places for a numeric parameter: the press, drag, key and text-entry
// behaviour of CMMPCtrlKnob, drawn as a lit ring whose parts outside the value band are cut
// away, over a ring background, with the value text centred under it. The page framework sets
// the display's place and font per parameter (SetDispInfo, SetFontInfo) and the band's origin.
//
// Main (GUI) thread only.

#include <cstdint>

#include "editor/controls/CMMPCtrlKnob.h"

struct tagZ62lKnobParam {
  int x = 0, y = 0;
  int width = 0, height = 0;
  int backX = 0, backY = 0;
  CHfcBmp* backBmp = nullptr;  // the page background under the knob
  int minValue = 0, maxValue = 0;
  int originValue = 0;
  int pixelsPerStep = 10;  // classic drag only
  float centerX = 0, centerY = 0, radius = 0, startAngle = 0, endAngle = 0, halfWidth = 0;
  uint32_t backColor = 0, secondColor = 0, modColor = 0, modMarkColor = 0;
  CHfcBmp* ringBmp = nullptr;      // the lit ring, required by drawing
  CHfcBmp* ringBackBmp = nullptr;  // the ring background
  int ringX = 0, ringY = 0;
  int glyphWidth = 0, glyphHeight = 0;  // 0: the strip's width, its height / 128
  CHfcBmp* glyphBmp = nullptr;
  int textX = 0, textY = 0, textLength = 0;
};

struct tagZ62lKnobParamEx : tagZ62lKnobParam {
  float dragStep = 1.0f, fineDragStep = 0.1f;
  int keyStep = 10;
  bool proportional = false;
  tagHfcBmpFontInfo* font = nullptr;
  uint32_t textColor = 0;
};

class XEKnob : public CMMPCtrlKnob {
public:
  static constexpr uint32_t kEditTextColor = 0xFF666666u;
  static constexpr uint32_t kDisabledTextColor = 0xFF808080u;

  XEKnob() = default;

  // A classic-mode knob; false only for a null record.
  bool Create(tagZ62lKnobParam* param, int controlId, int subId);
  bool CreateEx(tagZ62lKnobParamEx* param, int controlId, int subId);

  void Draw(CHfcDrawContext* context) override;
  // The ring with the sectors outside the band cleared, faded when disabled.
  virtual void DrawValue(CHfcDrawContext* context);
  // The value text centred in the control (text x only places the display's hit area).
  virtual void DrawString(CHfcDrawContext* context);

  // Moves the display and gives it a fresh empty text of `length` characters.
  void SetDispInfo(int textX, int textY, int length);
  // Nothing when the flag and font are unchanged and both strips exist; a null strip is refused.
  void SetFontInfo(bool proportional, tagHfcBmpFontInfo* font, CHfcBmp* glyphBmp);

private:
  bool CreateCommon(tagZ62lKnobParam* param, int controlId, int subId);
  void SetEngineFont();

  int m_iBackX = 0, m_iBackY = 0;
  CHfcBmp* m_pBackBmp = nullptr;
  CHfcBmp* m_pMeterBackBmp = nullptr;
};
