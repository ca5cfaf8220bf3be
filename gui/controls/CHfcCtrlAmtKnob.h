#pragma once
// A knob that also draws two arcs around its face: a background arc over a sub-range and an
// amount arc between two values that the owner sets through SetPtrValue. The arcs span 300
// degrees for the whole range, clockwise from 240 degrees.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcCtrlKnob.h"

struct tagHfcCtrlAmtKnobParam : tagHfcCtrlKnobParam {
  int marginX = 0;  // the face sits this far right of the left edge; the arcs are 2 x this wide
  int marginY = 0;  // the face sits this far below the top edge
  uint32_t backArcColor = 0xff000000u;
  uint32_t amountArcColor = 0xff00cfffu;
};

class CHfcCtrlAmtKnob : public CHfcCtrlKnob {
public:
  // Which bound SetPtrValue's {which, value} pair sets.
  enum { kRangeStart = 0, kAmountStart = 1, kRangeEnd = 2, kAmountEnd = 3 };

  CHfcCtrlAmtKnob() = default;
  ~CHfcCtrlAmtKnob() override;

  // The knob's creation, then the face and the arcs; a size left to the strip grows by the
  // margins so that the arcs fit around the face.
  bool Create(const tagHfcCtrlAmtKnobParam* param, int controlId, int subId);

  void Draw(CHfcDrawContext* context) override;
  // pointer: two ints {which, value}; any other which changes nothing.
  void SetPtrValue(void* pointer, bool redraw) override;

  int GetRangeStart() const { return m_iRangeStart; }
  int GetRangeEnd() const { return m_iRangeEnd; }
  int GetAmountStart() const { return m_iAmountStart; }
  int GetAmountEnd() const { return m_iAmountEnd; }

protected:
  // An arc over from .. to of the range in the given colour.
  void DrawArc(CHfcDrawContext* context, int from, int to, uint32_t color);

  int m_iMarginX = 0, m_iMarginY = 0;
  int m_iFaceWidth = 1, m_iFaceHeight = 1;
  int m_iAmountEnd = 0;
  int m_iRangeStart = 0;
  int m_iAmountStart = 0;
  int m_iRangeEnd = 1;
  uint32_t m_dwBackArcColor = 0xff000000u;
  uint32_t m_dwAmountArcColor = 0xff00cfffu;
};
