#pragma once
// The diagram at the top of the insert-effect pages: how up to six source routes and up to
// sixteen timbre routes (one in single mode) reach the five insert-effect slots, how the slots
// are chained and where each chain leaves. Display only; the page's graph manager keeps one
// record per slot or timbre up to date and the whole diagram is redrawn from the sixteen records.
//
// Main (GUI) thread only.

#include <array>
#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcBmp;

struct tagFxRoutingValue {
  int index = 0;
  int stored = 0;
  // Slot records (0-4): effect type, chain switch, 1-based chain destination, output icon cell.
  int effectType = 0;
  int chain = 0;
  int chainDestination = 0;
  int outputIcon = 0;
  // Source records (0-5): bus (1-5 = slot row 0-4) and the alternative bus used when record 1's
  // flag is set.
  int sourceBus = 0;
  int sourceBusAlt = 0;
  int flag = 0;
  // Timbre records (0-15): bus and a list of up to five 1-based slot rows (-1 = none).
  int timbreBus = 0;
  int destinations[5] = {-1, -1, -1, -1, -1};
  // Kept in record 0: -1 = sixteen-timbre mode, anything else single mode.
  int mode = -1;
};

struct tagXBCtrlFxRoutingGraphParam {
  int x = 0, y = 0, width = 0, height = 0;
  CHfcBmp* backBmp = nullptr;
  // The boxes of the sources, drawn under the diagram at the fixed source row.
  CHfcBmp* sourceBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
};

class CXBCtrlFxRoutingGraph : public CHfcControl {
public:
  static constexpr int kRecords = 16;
  static constexpr int kSlots = 5;
  static constexpr int kSources = 6;
  // The layer row of the top of the source boxes.
  static constexpr int kSourceRowY = 115;
  static constexpr uint32_t kGreen = 0xFF08840Bu;
  static constexpr uint32_t kGrey = 0xFFA0A0A0u;
  static constexpr uint32_t kBlue = 0xFF0000F0u;

  CXBCtrlFxRoutingGraph() = default;
  ~CXBCtrlFxRoutingGraph() override;

  bool Create(const tagXBCtrlFxRoutingGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // The value is a tagFxRoutingValue.
  void SetPtrValue(void* value, bool redraw) override;

  void SetFxRoutingValue(const tagFxRoutingValue& value, bool redraw) { SetFxRoutingValue(value.index, value, redraw); }
  void SetFxRoutingValue(int index, const tagFxRoutingValue& value, bool redraw);
  bool GetFxRoutingValue(tagFxRoutingValue* value, int index) const;

  // A slot row cannot be used when the previous slot holds an effect type above 153.
  bool IsRowUnusable(int row) const;

  const tagXBCtrlFxRoutingGraphParam& GetParam() const { return m_param; }

protected:
  void AdjustFieldRect();
  void DrawGraph(CHfcDrawContext* context);

private:
  struct Arrow;
  using ChainMarks = std::array<std::array<bool, kSlots>, kSlots>;  // [destination][source]

  void DrawSourceRoutes(CHfcDrawContext* context, std::array<bool, kSlots>& fed);
  void DrawTimbreRoutes(CHfcDrawContext* context, std::array<bool, kSlots>& fed);
  void DrawSlotPaths(CHfcDrawContext* context, const std::array<bool, kSlots>& fed, const Arrow& arrow,
                     ChainMarks& chains);
  void DrawGreenJunctions(CHfcDrawContext* context);
  void DrawBlueJunctions(CHfcDrawContext* context);
  void Line(CHfcDrawContext* context, int x0, int y0, int x1, int y1);

  tagXBCtrlFxRoutingGraphParam m_param{};
  std::array<tagFxRoutingValue, kRecords> m_values{};
  bool m_bHasValues = false;
  int m_iOffsetX = 0, m_iOffsetY = 0, m_iFieldWidth = 0, m_iFieldHeight = 0;
  ChainMarks m_greenChains{};
  ChainMarks m_blueChains{};
  uint32_t m_dwVeilColor = 0x80FFFFFFu;
};
