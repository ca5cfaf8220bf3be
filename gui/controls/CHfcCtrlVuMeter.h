#pragma once
// The stock level meters: a bar cut from a lit bitmap whose length follows a level in decibels (or
// any display unit). Readings raise the level at once and never lower it; every idle lowers it at
// `decay` units per second. A one-pixel peak mark stays for `peakHold` ms after the last new peak.
//
// The horizontal meter grows its bar from the left edge; the vertical one from the bottom edge.
// The horizontal meter applies decay and peak hold before its redraw on an idle (a change shows on
// the same idle), the vertical one after it (a change shows on the next idle). The mouse never
// changes the level: a press begins an edit, the release ends it.
//
// Main (GUI) thread only; readings from other threads must be handed over by the caller.

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlVuMeterParam {
  int x = 0, y = 0;
  int width = 0;              // 0: the lit bitmap's width
  int height = 0;             // 0: the lit bitmap's height
  CHfcBmp* litBmp = nullptr;  // the full-scale bar; required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int unused = 0;
  float minimum = 0.0f;              // level at the empty end
  float maximum = 0.0f;              // level at the full end
  float inputInDisplayUnits = 0.0f;  // 0: readings are amplitudes, shown as 10 log10(x^2)
  float decay = 0.0f;                // units per second
  int peakHold = 0;                  // milliseconds
};
using tagHfcCtrlHorizontalVuMeterParam = tagHfcCtrlVuMeterParam;
using tagHfcCtrlVerticalVuMeterParam = tagHfcCtrlVuMeterParam;

// What both meters share; the two classes below differ in their idle order and bar layout.
class CHfcCtrlVuMeterBase : public CHfcControl {
public:
  ~CHfcCtrlVuMeterBase() override;

  // False for a null record or lit bitmap. Level and peak start at the minimum. Enabled, hidden.
  bool Create(tagHfcCtrlVuMeterParam* param, int controlId, int subId);
  void Destroy() override;
  // A new reading (see the class comment); a result that is not a number is the minimum.
  void SetFloatValue(float reading, bool redraw) override;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;

  float GetPeak() const { return m_fPeak; }
  int GetPeakCountdown() const { return m_iPeakCountdown; }
  const tagHfcCtrlVuMeterParam& GetParam() const { return m_param; }

protected:
  explicit CHfcCtrlVuMeterBase(const tagHfcCtrlVuMeterParam& initParam);
  // Ends an expired peak hold and lets the level fall; either change marks the meter dirty.
  void Decay(int elapsedMs);
  // Pixels of `extent` that a level covers, truncated; 0 for an empty range.
  int Extent(float level, int extent);
  // Clears, copies the background, and returns false when nothing more is to be drawn.
  bool DrawBackground(CHfcDrawContext* context);

  const tagHfcCtrlVuMeterParam& m_initParam;
  tagHfcCtrlVuMeterParam m_param;
  float m_fPeak = 0.0f;
  int m_iPeakCountdown = 0;
};

class CHfcCtrlHorizontalVuMeter : public CHfcCtrlVuMeterBase {
public:
  static const tagHfcCtrlHorizontalVuMeterParam sm_mInitParam;
  CHfcCtrlHorizontalVuMeter() : CHfcCtrlVuMeterBase(sm_mInitParam) {}
  void Draw(CHfcDrawContext* context) override;
  // Decay and peak hold, then the redraw.
  void OnIdle(int elapsedMs) override;
};

class CHfcCtrlVerticalVuMeter : public CHfcCtrlVuMeterBase {
public:
  static const tagHfcCtrlVerticalVuMeterParam sm_mInitParam;
  CHfcCtrlVerticalVuMeter() : CHfcCtrlVuMeterBase(sm_mInitParam) {}
  void Draw(CHfcDrawContext* context) override;
  // The redraw, then decay and peak hold.
  void OnIdle(int elapsedMs) override;
};
