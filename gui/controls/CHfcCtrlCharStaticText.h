#pragma once
// A read-only box of character cells drawn from a glyph strip over an optional background bitmap.
// Line l, column c shows text byte l x columns + c; every cell is drawn (a zero byte draws cell 0).
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlCharStaticTextParam {
  int x = 0, y = 0;
  int width = 0;                  // 0: glyph width x columns
  int height = 0;                 // 0: glyph height x lines
  CHfcBmp* m_pBmpChar = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int glyphWidth = 0;   // 0: the glyph bitmap's width
  int glyphHeight = 0;  // 0: its height / 128
  int m_iLines = 0;     // at least 1
  int m_iColumns = 0;   // at least 1
};

class CHfcCtrlCharStaticText : public CHfcControl {
public:
  // The record a control starts from and returns to on Destroy.
  static const tagHfcCtrlCharStaticTextParam sm_mInitParam;

  CHfcCtrlCharStaticText() = default;
  ~CHfcCtrlCharStaticText() override;

  bool Create(tagHfcCtrlCharStaticTextParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Fills the cells line by line: at most columns x lines characters.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return m_pText; }

private:
  tagHfcCtrlCharStaticTextParam m_param = sm_mInitParam;
  char* m_pText = nullptr;  // columns x lines bytes, no terminator
};
