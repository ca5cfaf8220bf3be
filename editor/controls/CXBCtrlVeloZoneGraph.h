#pragma once
// Up to four velocity zones stacked over a velocity axis: each zone is an eight-pixel bar in its
// own column from the top of its range down to its lower bound, with its crossfade drawn as a
// shaped tail in the next shown zone's column. Display only; the page's graph manager sets the
// zone records.
//
// Main (GUI) thread only.

#include <array>
#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagVeloZoneValue {
  int index = 0;
  int shown = 0;
  int lowerBound = 0;
  int crossfadeRange = 0;
  // 0 straight, 1 curved, anything else a flat step.
  int crossfadeCurve = 0;
  // The whole graph's range, read from record 0.
  int graphTop = 0, graphBottom = 0;
  int velocityRange = 0;
  int pitchA = 0, pitchB = 0;
  // 1: the zone collapses while its enable byte is 0, and earlier tails skip it.
  int collapse = 0;
  // Read from record 0: 2 = one-zone mode.
  int mode = 0;
  int enable = 0;
  int barX = 0, barTop = 0, internal = 0, barBottom = 0;
};

struct tagXBCtrlVeloZoneGraphParam {
  int x = 0, y = 0, width = 0, height = 0;
  CHfcBmp* reservedBmp = nullptr;
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  int valueCount = 0;
  int minValue = 0, maxValue = 0;
  uint32_t reservedColor = 0;
  float reservedFloat = 0.0f;
};

class CXBCtrlVeloZoneGraph : public CHfcControl {
public:
  static constexpr int kZones = 4;
  // The graph that fades unless record 0's mode is 1.
  static constexpr int kFadingId = 75265;
  static const uint32_t sm_normalLineColorArray[8];

  CXBCtrlVeloZoneGraph() = default;
  ~CXBCtrlVeloZoneGraph() override;

  bool Create(const tagXBCtrlVeloZoneGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // The value is a tagVeloZoneValue.
  void SetPtrValue(void* value, bool redraw) override;
  virtual void Enabled();
  virtual void Disabled();

  void SetVeloZoneValue(const tagVeloZoneValue& value, bool redraw) { SetVeloZoneValue(value.index, value, redraw); }
  void SetVeloZoneValue(int index, const tagVeloZoneValue& value, bool redraw);
  bool GetVeloZoneValue(tagVeloZoneValue* value, int index) const;
  void SetVeloZoneAllValue(const tagVeloZoneValue& value, bool redraw);
  bool GetVeloZoneAllValue(tagVeloZoneValue* values) const;
  void EnableGraph(bool on);
  void EnableSegment(int zone, bool on);
  void EnableClient(int zone) { EnableSegment(zone, true); }
  void DisableClient(int zone) { EnableSegment(zone, false); }
  void CalcPoints() {}

  // The y of a velocity, relative to the control's top.
  int VerticalScaler(int velocity) const;
  void CalculateClientRect();
  const tagVeloZoneValue& GetZone(int zone) const { return m_zones[static_cast<std::size_t>(zone)]; }
  int GetFieldHeight() const { return m_iFieldHeight; }
  int GetColumnWidth() const { return m_iColumnWidth; }

  const tagXBCtrlVeloZoneGraphParam& GetParam() const { return m_param; }

protected:
  void AdjustFieldRect();
  void DrawLane(CHfcDrawContext* context);
  void DrawLines(CHfcDrawContext* context, int zone);

private:
  int ValueCount() const;
  bool OneZoneMode() const { return m_zones[0].mode == 2; }

  tagXBCtrlVeloZoneGraphParam m_param{};
  std::array<tagVeloZoneValue, kZones> m_zones{};
  std::array<uint8_t, kZones> m_segmentEnable{1, 1, 1, 1};
  std::array<int, kZones> m_lowerVelocity{};
  bool m_bHasZones = false;
  int m_iVeloMin = 0, m_iVeloMax = 0, m_iVeloRange = 1;
  int m_iColumnWidth = 2;
  bool m_bGraphEnabled = true;
  int m_iMarginLeft = 6, m_iMarginTop = 6;
  int m_iFieldWidth = 0, m_iFieldHeight = 0;
};
