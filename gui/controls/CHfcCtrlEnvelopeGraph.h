#pragma once
// An envelope drawn as a polyline through its points: a point's height is its level, and its
// distance from the previous point is its time, both in the control's int range. Dragging a
// point's handle proposes a new level and time for it; the owner applies them through
// SetEnvelopeValue (or SetPtrValue). Where handles overlap the later point is taken.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"
#include "platform/HfcGeometry.h"

struct tagHfcCtrlEnvelopeGraphParam {
  int x = 0, y = 0;
  int width = 250, height = 100;  // each above 0
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  int pointCount = 0;              // at least 2
  int pointSize = 5;               // side of a handle square
  int minimum = 0, maximum = 127;  // of levels and times
  uint32_t lineColor = 0xFF000000u;
  uint32_t selectedFillColor = 0xFFFF0000u, selectedFrameColor = 0xFF000000u;
  uint32_t fillColor = 0xFF000000u, frameColor = 0xFF000000u;
};

class CHfcCtrlEnvelopeGraph : public CHfcControl {
public:
  // A point's values; the control also reports them in this form, index included.
  struct tagEnvelopeValue {
    int index = 0;
    int level = 0;
    int time = 0;  // distance from the previous point; point 0 has none
  };
  static constexpr int kNoPoint = -2;
  static const tagHfcCtrlEnvelopeGraphParam sm_mInitParam;

  CHfcCtrlEnvelopeGraph() = default;
  ~CHfcCtrlEnvelopeGraph() override;

  // False for a null record, an empty size or fewer than 2 points. All values start at 0.
  bool Create(tagHfcCtrlEnvelopeGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // A tagEnvelopeValue: as SetEnvelopeValue(value, redraw).
  void SetPtrValue(void* value, bool redraw) override;

  // Level and time of the point value->index (or index); other indices change nothing.
  void SetEnvelopeValue(const tagEnvelopeValue* value, bool redraw);
  void SetEnvelopeValue(int index, const tagEnvelopeValue* value, bool redraw);
  bool GetEnvelopeValue(tagEnvelopeValue* value, int index) const;
  // Every point gets the one level and time.
  void SetEnvelopeAllValue(const tagEnvelopeValue* value, bool redraw);
  // Level and time of every point into consecutive records; false before Create.
  bool GetEnvelopeAllValue(tagEnvelopeValue* values) const;
  // The point whose handle is under a local point, the later one where handles overlap; else -2.
  int GetPointNumberFromPosition(const tagHfcPoint* point) const;
  // The points' positions from their values.
  void CalcPoints();

  const tagHfcCtrlEnvelopeGraphParam& GetParam() const { return m_param; }
  const std::vector<tagHfcPoint>& GetPoints() const { return m_points; }
  int GetSelectedPoint() const { return m_iSelected; }

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

private:
  bool ValidPoint(int index) const { return index >= 0 && index < static_cast<int>(m_values.size()); }
  // Horizontal pixels of a time of the full range.
  int TimeStep() const;
  void Report(int index, int level, int time);

  tagHfcCtrlEnvelopeGraphParam m_param = sm_mInitParam;
  std::vector<tagHfcPoint> m_points;
  std::vector<tagEnvelopeValue> m_values;
  int m_iSelected = kNoPoint;
};
