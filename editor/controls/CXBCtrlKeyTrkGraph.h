#pragma once
// A display-only keyboard-tracking curve over the 128 keys: the amount is 0 at a centre key and
// changes with its own intensity on each of four key ranges, limited to -99..+99; an intensity
// of -100 or +100 is a vertical step at the inner end of its range. The page keeps it in step
// with the parameters through SetKeyTrkValue.
//
// Main (GUI) thread only.

#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagKeyTrkValue {
  int index = 0;
  int key = 0;
  int intensity = 0;
  int extra = 0;
};

struct tagXBCtrlKeyTrkGraphParam {
  int x = 0, y = 0, width = 250, height = 100;
  int spare = 100;
  CHfcBmp* graphBmp = nullptr;
  // Drawn below the graph image, at the graph image's height.
  CHfcBmp* keyBmp = nullptr;
  int srcX = 0, srcY = 0;
  int pointCount = 4;
  int minValue = 0, maxValue = 127;
  // 2 selects the steep divisor table; anything else divides by 60.
  int mode = 60;
  uint32_t lineColor = 0xFF000000u;
  float spareFloat = 10.0f;
};

class CXBCtrlKeyTrkGraph : public CHfcControl {
public:
  static constexpr int kPoints = 4;
  static constexpr int kSegments = 5;
  // The two graphs whose curve shows only while point 0's extra value is 1.
  static constexpr int kSwitchedIds[] = {75011, 75013};
  struct Point {
    int key = 0;
    int amount = 0;
    bool operator==(const Point&) const = default;
  };

  CXBCtrlKeyTrkGraph() = default;
  ~CXBCtrlKeyTrkGraph() override;

  bool Create(const tagXBCtrlKeyTrkGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  void SetMinIntValue(int value, bool redraw) override;
  void SetMaxIntValue(int value, bool redraw) override;
  // The value is a tagKeyTrkValue.
  void SetPtrValue(void* value, bool redraw) override;

  void SetKeyTrkValue(const tagKeyTrkValue& value, bool redraw) { SetKeyTrkValue(value.index, value, redraw); }
  void SetKeyTrkValue(int index, const tagKeyTrkValue& value, bool redraw);
  bool GetKeyTrkValue(tagKeyTrkValue* value, int index) const;
  void SetKeyTrkAllValue(const tagKeyTrkValue& value, bool redraw);
  bool GetKeyTrkAllValue(tagKeyTrkValue* values) const;

  void CalcPoints();
  Point GetSegmentStart(int segment) const { return m_start[static_cast<std::size_t>(segment)]; }
  Point GetSegmentEnd(int segment) const { return m_end[static_cast<std::size_t>(segment)]; }
  // Screen position of a key and an amount in the layer.
  tagHfcPoint ToScreen(Point point) const;

  const tagXBCtrlKeyTrkGraphParam& GetParam() const { return m_param; }

protected:
  void DrawLines(CHfcDrawContext* context);

private:
  int Divisor(int intensity) const;
  bool IsCurveActive() const;

  static const tagXBCtrlKeyTrkGraphParam sm_mInitParam;

  tagXBCtrlKeyTrkGraphParam m_param = sm_mInitParam;
  std::array<tagKeyTrkValue, kPoints> m_values{};
  std::array<Point, kSegments> m_start{};
  std::array<Point, kSegments> m_end{};
  uint32_t m_dwVeilColor = 0x80FFFFFFu;
};
