#pragma once
// A label or value read-out in a proportional bitmap font, aligned in its box over the page
// background behind it. Pages change its text with SetPtrValue and its colour with SetTextColor.
// A label consumes a press only when its page does.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/CHfcControl.h"

struct tagHfcBmpFontInfo;

struct SXEStaticText {
  int x = 0, y = 0;
  int width = 0, height = 0;  // height 0: the font's cell height
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  tagHfcBmpFontInfo* font = nullptr;  // required
  const char* text = nullptr;         // copied
  uint32_t textColor = 0;
  int hAlign = 1;  // 0 left, 1 centre, 2 right
  int hOffset = 0;
  int vAlign = 1;  // 0 top, 1 centre, 2 bottom
  int vOffset = 0;
};

class XEStaticText : public CHfcControl {
public:
  XEStaticText() = default;

  // Created and dirty but not enabled (the factory enables labels). False for a null record, or
  // a null font where the height must come from it.
  bool Create(SXEStaticText* param, int controlId, int subId);
  void Draw(CHfcDrawContext* context) override;
  // Ignores a null text; always marks for redraw.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return m_text.data(); }
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // Stores without redrawing.
  virtual void SetTextColor(uint32_t argb) { m_dwTextColor = argb; }
  virtual uint32_t GetTextColor() const { return m_dwTextColor; }
  // The picture the label repaints under its text, from (x, y) of that picture. Stores without redrawing.
  void SetBackground(CHfcBmp* bmp, int x, int y) { m_pBackBmp = bmp, m_iBackX = x, m_iBackY = y; }
  CHfcBmp* GetBackground() const { return m_pBackBmp; }
  void GetBackgroundOrigin(int* x, int* y) const { *x = m_iBackX, *y = m_iBackY; }

  void DrawText(CHfcDrawContext* context);
  // Where the text goes inside the box and how wide it may draw.
  void TextPlacement(int* x, int* y, int* width) const;
  // How wide the text is drawn: as wide as its font sets it, or narrower, to fit its room, when that is too small.
  int TextWidth() const;
  // The room the alignment leaves the text: the box less the offset from the edge it is aligned to.
  int Room() const;

private:
  // How far the pen moves after each character when the text is drawn into `room`.
  std::vector<int> Advances(int room) const;

  CHfcBmp* m_pBackBmp = nullptr;
  int m_iBackX = 0, m_iBackY = 0;
  tagHfcBmpFontInfo* m_pFont = nullptr;
  std::string m_text;
  uint32_t m_dwTextColor = 0;
  int m_iHAlign = 1, m_iVAlign = 1;
  int m_iHOffset = 0, m_iVOffset = 0;
};
