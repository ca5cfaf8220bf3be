#pragma once
// The box that names the selected sound or item (a program, a combination, a formant motion, an
// external control set and the like): a frame skin with a text. It opens nothing itself: its
// page sees the press through the control listener and opens the browser that fits the kind.
// The value is stored for the page and never drawn.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>

#include "gui/controls/CHfcControl.h"

struct tagHfcBmpFontInfo;

struct SXESoundSelector {
  int kind = 0;
  int x = 0, y = 0;
  CHfcBmp* frameBmp = nullptr;  // required: it gives the size
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  tagHfcBmpFontInfo* font = nullptr;  // null: the font cache's "FontGeneva9"
  int textMargin = 0;
  bool stripPrefix = false;  // show only what follows "number: "
  uint32_t textColor = 0;
};

class XESoundSelector : public CHfcControl {
public:
  XESoundSelector() = default;

  // Enabled on success; false for a null record or frame.
  bool Create(SXESoundSelector* param, int controlId, int subId);
  void Draw(CHfcDrawContext* context) override;
  // A value outside the range is stored as -1.
  void SetIntValue(int value, bool redraw) override;
  // Null is ignored.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return m_text.data(); }
  // The page first; handled without taking the capture.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;

  int GetKind() const { return m_iKind; }
  // The text as drawn: with the strip-prefix flag, what follows the first colon and its blank.
  std::string GetShownText() const;
  void DrawText(CHfcDrawContext* context);

private:
  int m_iKind = 0;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  std::string m_text;
  uint32_t m_dwTextColor = 0;
  CHfcBmp* m_pFrameBmp = nullptr;
  CHfcBmp* m_pBackBmp = nullptr;
  int m_iTextMargin = 0;
  int m_iBackX = 0, m_iBackY = 0;
  bool m_bStripPrefix = false;
};
