#pragma once
// A formant motion drawn as a waterfall: up to 750 frames of 16 band levels, one curve per band,
// each band a fixed step further right and further up than the one in front of it (band 0 in
// front, band 15 at the back). The graph only displays; the formant-motion page feeds it the
// frame count and data, then recalculates and redraws.
//
// All data lives inside the object (fixed room for 750 frames and 750 points per band), so feeding
// it never allocates.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcMouse;

struct tagHfcCtrlFormantGraphParam {
  int x = 0, y = 0, width = 0, height = 0;
  CHfcBmp* backBmp = nullptr;  // or null
  int backSrcX = 0, backSrcY = 0;
  int levelScale = 0;  // pixels of a level of 255; 0: height - 15 x bandStepY
  int bandStepX = 0, bandStepY = 0;
  uint32_t curveColor = 0;  // its alpha is replaced per band
  uint32_t axisColor = 0;
};

class CHfcCtrlFormantGraph : public CHfcControl {
public:
  static constexpr int kBands = 16;
  static constexpr int kMaxFrames = 750;
  static constexpr int kMaxPoints = 750;
  static constexpr int kFrameBytes = kMaxFrames * kBands;  // the frame data is always this long
  static const tagHfcCtrlFormantGraphParam sm_mInitParam;

  CHfcCtrlFormantGraph();
  ~CHfcCtrlFormantGraph() override;

  // False only for a null record.
  bool Create(tagHfcCtrlFormantGraphParam* param, int id1, int id2);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;

  // Taken for 0..750 frames only.
  void SetDataSize(int frames);
  int GetDataSize() const { return m_dataSize; }
  // kFrameBytes bytes, 16 band levels per frame; copied (and, with redraw, marked for redraw)
  // only when they differ from the stored frames. The curves wait for the next Calc.
  void SetPtrValue(void* frames, bool redraw) override;
  bool NeedRedraw(const void* frames) const;
  void Calc(bool redraw);
  void CalcPoints();

  // Hand the mouse to the listener (false without one); the graph itself edits nothing.
  virtual bool OnMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers);
  virtual bool OnMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers);
  virtual bool OnMouseMove(CHfcMouse* mouse, int x, int y, int modifiers);

  int GetPointCount() const { return m_pointCount; }
  int GetPlotWidth() const { return m_plotWidth; }
  int GetLevelScale() const { return m_levelScale; }
  bool IsCalculated() const { return m_calculated; }
  // Height in pixels of point j of band b (0 outside the table).
  int GetHeightAt(int band, int point) const;

protected:
  void DrawLines(CHfcDrawContext* context);

  tagHfcCtrlFormantGraphParam m_param;

private:
  int m_dataSize = 0;
  int m_pointCount = 0;
  bool m_calculated = false;
  int m_heights[kBands][kMaxPoints] = {};
  uint8_t m_frames[kMaxFrames][kBands] = {};
  int m_plotWidth = 0;
  int m_levelScale = 0;
};
