#pragma once
// A switch with a label drawn in a bitmap font over its frame. Derived controls (the editor's
// drop-down lists) replace DrawText or the drawing as a whole and keep the switch's release
// handling, the label setter and the space-key report.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcCtrlSwitch.h"

struct tagHfcBmpFontInfo;

struct tagHfcCtrlTextSwitchParam : tagHfcCtrlSwitchParamEx {
  tagHfcBmpFontInfo* font = nullptr;
  const char* text = nullptr;  // copied; null is the empty label
  uint32_t color = 0;          // 0xAARRGGBB
  int alignH = 1;              // 0 left, 1 centre, 2 right; others: the left edge
  int offsetH = 0;
  int alignV = 1;  // 0 top, 1 centre, 2 bottom; others: the top edge
  int offsetV = 0;
};

class CHfcCtrlTextSwitch : public CHfcCtrlSwitch {
public:
  CHfcCtrlTextSwitch() = default;
  ~CHfcCtrlTextSwitch() override;

  // Takes the label settings and a copy of the text, then creates the switch from the leading
  // part of the record. A failed switch creation keeps the label.
  bool Create(tagHfcCtrlTextSwitchParam* param, int controlId, int subId);
  void Draw(CHfcDrawContext* context) override;
  // Replaces the label with a copy of the text; null (or no memory) keeps the old one.
  void SetPtrValue(void* text, bool redraw) override;
  // The label in the font and colour, placed by the alignments and offsets, cut at the width.
  virtual void DrawText(CHfcDrawContext* context);

  const char* GetText() const { return m_pText ? m_pText : ""; }
  tagHfcBmpFontInfo* GetFont() const { return m_pFont; }
  uint32_t GetTextColor() const { return m_dwColor; }

protected:
  // Replaces the label; false when the copy cannot be made.
  bool CopyText(const char* text);

  tagHfcBmpFontInfo* m_pFont = nullptr;
  char* m_pText = nullptr;
  uint32_t m_dwColor = 0;
  int m_iAlignH = 1;
  int m_iAlignV = 1;
  int m_iOffsetH = 0;
  int m_iOffsetV = 0;
};
