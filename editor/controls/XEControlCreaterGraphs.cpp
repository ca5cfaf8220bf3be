// The factory's graphs: fixed sizes, images, colours, value ranges and the initial values the
// factory writes into each new graph.

#include <cstdint>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlTG01FilterGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "gui/CHfcBmp.h"

namespace {

CHfcBmp* Image(const char* name) { return XEControlCreaterRecords::Image(name); }

// Gives a new graph the factory's disabled alpha and returns the same pointer with its own type.
// It is called even if the graph's Create failed, so the caller still receives an object to own.
template <typename Control>
Control* Finish(Control* control) {
  control->SetDisabledAlpha(XEControlCreater::kDisabledAlpha);
  return control;
}

// The envelope kinds: pitch, filter, amplifier, analog-modelling amplifier.
struct EnvelopeKind {
  // Also the length of the matching enable tables, so they must change together.
  int points;
  int maximum;
  // 1 makes CreateEnvelopeGraph start the levels at 99, the middle of 0 to 198; otherwise they
  // start at 0.
  int zoneMode;
};
// Indexed by kind after a check for 0 to 3; kEnableTables and kMiniEnableTables follow the same
// order.
constexpr EnvelopeKind kEnvelopeKinds[4] = {{6, 198, 1}, {6, 198, 1}, {6, 198, 0}, {5, 254, 0}};

// Which points can be picked; the graph keeps a pointer to them.
constexpr uint8_t kPitchEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr uint8_t kFilterEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr uint8_t kAmpEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr uint8_t kTesselAmpEnablePoints[5] = {1, 1, 1, 0, 1};
// The tables live for the whole program, so the pointers handed to the graphs stay valid.
constexpr const uint8_t* kEnableTables[4] = {kPitchEnablePoints, kFilterEnablePoints, kAmpEnablePoints,
                                             kTesselAmpEnablePoints};
// Differs from the large pitch table at point 3, which cannot be picked here.
constexpr uint8_t kMiniPitchEnablePoints[6] = {1, 1, 1, 0, 0, 1};
constexpr uint8_t kMiniFilterEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr uint8_t kMiniAmpEnablePoints[6] = {1, 1, 1, 1, 0, 1};
constexpr uint8_t kMiniTesselAmpEnablePoints[5] = {1, 1, 1, 0, 1};
constexpr const uint8_t* kMiniEnableTables[4] = {kMiniPitchEnablePoints, kMiniFilterEnablePoints, kMiniAmpEnablePoints,
                                                 kMiniTesselAmpEnablePoints};

// Only kTessel changes the initial filter values, to 127 and 64; kBase and kPcm share 99 and 50.
enum class FilterFamily { kBase, kPcm, kTessel };

// Record 0 at the point's rest position and record 1 in the middle of the cutoff range.
void SetInitialFilterValues(CXBCtrlFilterGraph* graph, FilterFamily family) {
  const bool tessel = family == FilterFamily::kTessel;
  graph->SetFilterValue(tagFilterValue{0, tessel ? 127 : 99, 0}, true);
  graph->SetFilterValue(tagFilterValue{1, 0, tessel ? 64 : 50}, true);
}

}  // namespace

CXBCtrlKeyTrkGraph* XEControlCreater::CreateKeyTrkGraph(int x, int y, int mode, int id) {
  CHfcBmp* graphImage = Image("Image_KeyTrk");
  if (!graphImage) return nullptr;  // its size is the graph's
  tagXBCtrlKeyTrkGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = graphImage->m_width;
  param.height = graphImage->m_height;
  param.spare = graphImage->m_height;
  param.graphBmp = graphImage;
  // May be null: unlike the graph image it does not decide the size, so it is handed on as it is.
  param.keyBmp = Image("Image_KeyTrk_Key");
  param.pointCount = 4;
  param.minValue = 0;
  param.maxValue = 255;
  param.mode = mode;
  param.lineColor = 0xFF0000FFu;
  auto* graph = new CXBCtrlKeyTrkGraph();
  graph->Create(&param, id, 0);
  return Finish(graph);
}

CXBCtrlVeloZoneGraph* XEControlCreater::CreateVeloZoneGraph(int x, int y, int id) {
  tagXBCtrlVeloZoneGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  // These sizes give the graph columns of 10 pixels and a field 169 high; it derives its whole
  // layout from them.
  param.width = 50;
  param.height = 175;
  param.backBmp = Image("Image_VeloZone");
  // Opens all four zones to the graph's setters and getters, which refuse an index at or above
  // this count.
  param.valueCount = 4;
  param.minValue = 0;
  param.maxValue = 127;
  param.reservedColor = 0xFF0000FFu;
  auto* graph = new CXBCtrlVeloZoneGraph();
  graph->Create(&param, id, 0);
  return Finish(graph);
}

CXBCtrlXYSetupGraph* XEControlCreater::CreateXYSetupGraph(int x, int y, int id) {
  tagXBCtrlXYSetupGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = 77;
  param.height = 71;
  // A missing frame image is allowed: the graph skips the background and still draws its picture.
  param.backBmp = Image("Image_XY_BackFrame");
  auto* graph = new CXBCtrlXYSetupGraph();
  graph->Create(&param, id, 0);
  return Finish(graph);
}

CXBCtrlFxRoutingGraph* XEControlCreater::CreateFxRoutingGraph(int x, int y, int width, int type, int id) {
  tagXBCtrlFxRoutingGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = width;
  param.height = 90;
  param.backBmp = m_pBackground;
  param.sourceBmp = type == 0 ? Image("FxSrc_Prog") : (type == 1 || type == 2) ? Image("FxSrc") : nullptr;
  // The background is read at the graph's place in the layer.
  param.backSrcX = m_iOriginX + x;
  param.backSrcY = m_iOriginY + y;
  auto* graph = new CXBCtrlFxRoutingGraph();
  graph->Create(&param, id, 0);
  return Finish(graph);
}

CXBCtrlEnvelopeGraph* XEControlCreater::CreateEnvelopeGraph(int x, int y, int kind, int id) {
  tagXBCtrlEnvelopeGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = 140;
  // Height, maximum and point count stay 0 for a kind outside 0 to 3, so the loop below has no
  // points to fill.
  param.height = 0;
  param.pointSize = 11;
  param.minValue = 0;
  param.maxValue = 0;
  param.lineColor = 0xFF0000FFu;
  param.zoneColor = 0x7E0000FFu;
  param.storedColor1 = 0xFF0000FFu;
  param.storedColor2 = 0xFF000000u;
  param.pointFillColor = 0xFF000099u;
  param.pointFrameColor = 0xFF000000u;
  param.storedFloat = 1.0f;
  param.dragResolution = 10.0f;
  param.timeKeyOffset = 0;
  param.labelBmp = Image("PointNameFilterAmpEg");
  // The graph reads its back bitmap 2 pixels above and left of this point: the container's corner.
  param.backSrcX = 2;
  param.backSrcY = 2;
  param.pointCount = 0;
  if (kind >= 0 && kind <= 3) {
    const EnvelopeKind& shape = kEnvelopeKinds[kind];
    // Kinds 2 and 3 use the unsigned container, 4 pixels taller. Kind 2 thus gets height 69, 6
    // points, maximum 198 and zone mode 0.
    const bool unsigned_ = kind >= 2;
    param.height = unsigned_ ? 69 : 65;
    param.backBmp = Image(unsigned_ ? "Container_Graph_Unsigned_Large" : "Container_Graph_Large");
    param.pointCount = shape.points;
    param.maxValue = shape.maximum;
    param.zoneMode = shape.zoneMode;
    param.storedInt = kind == 3 ? 1 : 0;
    param.enableTable = kEnableTables[kind];
    if (kind == 3) param.labelBmp = Image("PointNameTesselAmpEg");
  }
  auto* graph = new CXBCtrlEnvelopeGraph();
  if (graph->Create(&param, id, 0)) {
    const int level = param.zoneMode == 1 ? 99 : 0;
    for (int i = 0; i < param.pointCount; ++i) {
      // Point 5 of the pitch envelope starts at time 0; its other points, and those of the other
      // kinds, start at 198.
      const int time = kind == 0 && i == 5 ? 0 : 198;
      graph->SetEnvelopeValue(i, tagEnvelopeValue{i, level, time}, true);
    }
  }
  return Finish(graph);
}

CXBCtrlEnvelopeGraph* XEControlCreater::CreateMiniEnvelopeGraph(int x, int y, int kind, int id) {
  tagXBCtrlEnvelopeGraphParam param;
  param.x = m_iOriginX + x;
  param.y = m_iOriginY + y;
  param.width = 64;
  // Unlike in the large graph, an unknown kind still gets a height, 40, but no points.
  param.height = kind == 0 ? 38 : kind == 1 ? 37 : 40;
  param.backBmp = m_pBackground;
  // The position adds the origin but the source does not: with origin (100, 50), x 10 and y 20,
  // the graph sits at (110, 70) and its source corner is (10, 20).
  param.backSrcX = x;
  param.backSrcY = y;
  param.pointSize = 11;
  param.labelBmp = nullptr;
  param.minValue = 0;
  param.maxValue = 0;
  param.lineColor = 0xFF0000FFu;
  param.zoneColor = param.storedColor1 = param.storedColor2 = 0;
  param.pointFillColor = param.pointFrameColor = 0;
  param.storedFloat = 1.0f;
  param.dragResolution = 10.0f;
  param.timeKeyOffset = 0;
  param.storedInt = 0;
  param.pointCount = 0;
  if (kind >= 0 && kind <= 3) {
    const EnvelopeKind& shape = kEnvelopeKinds[kind];
    param.pointCount = shape.points;
    param.maxValue = shape.maximum;
    param.zoneMode = shape.zoneMode;
    param.enableTable = kMiniEnableTables[kind];
  }
  auto* graph = new CXBCtrlEnvelopeGraph();
  if (graph->Create(&param, id, 0)) {
    graph->SetReadOnly(true);
    for (int i = 0; i < param.pointCount; ++i) {
      // The pitch exception is point 4 here, and the level is 99 for every kind, including those
      // whose zone mode is 0.
      const int time = kind == 0 && i == 4 ? 0 : 198;
      graph->SetEnvelopeValue(i, tagEnvelopeValue{i, 99, time}, true);
    }
  }
  return Finish(graph);
}

namespace {

// The large filter graph's record: 62 x 39 (62 curve points), framed, with a labelled point.
tagXBCtrlFilterGraphParam LargeFilterParam(CHfcBmp* background, int x, int y, int maximum, uint32_t curve,
                                           uint32_t fill, uint32_t pointFill) {
  // x and y arrive with the origin already added; adding it here would shift the graph twice.
  tagXBCtrlFilterGraphParam param;
  param.x = x;
  param.y = y;
  param.width = 62;
  param.height = 39;
  param.backBmp = background;
  param.frameBmp = Image("Container_Graph_Small");
  param.srcX = 2;
  param.srcY = 2;
  param.filterType = 0;
  param.pointSize = 9;
  param.pointBmp = Image("PointNameFilter");
  param.minValue = 0;
  param.maxValue = maximum;
  param.curveColor = curve;
  param.fillColor = fill;
  param.reservedColor1 = param.reservedColor2 = curve;
  param.pointFillColor = pointFill;
  param.pointFrameColor = 0xFF000000u;
  param.reservedFloat = 1.0f;
  param.dragResolution = 10.0f;
  param.keyStepReduction = 0;
  return param;
}

// The small display-only filter graph's record: 40 x 25, no frame, a bare point.
tagXBCtrlFilterGraphParam MiniFilterParam(CHfcBmp* background, int x, int y, int sourceX, int sourceY, int maximum) {
  // The frame, the point image and the fill colour are not set and keep the record's defaults. The
  // source corner is a parameter because the mini graphs do not all use the same one.
  tagXBCtrlFilterGraphParam param;
  param.x = x;
  param.y = y;
  param.width = 40;
  param.height = 25;
  param.backBmp = background;
  param.srcX = sourceX;
  param.srcY = sourceY;
  param.filterType = 0;
  param.pointSize = 9;
  param.minValue = 0;
  param.maxValue = maximum;
  param.curveColor = 0xFF0000FFu;
  param.reservedFloat = 1.0f;
  param.dragResolution = 10.0f;
  return param;
}

// Graph must derive from CXBCtrlFilterGraph, since SetInitialFilterValues takes a pointer to that
// class. Type and values are written only after Create succeeds; otherwise the graph comes back
// with just the disabled alpha applied.
template <typename Graph>
Graph* MakeFilterGraph(const tagXBCtrlFilterGraphParam& param, int id, bool displayOnly, FilterFamily family) {
  auto* graph = new Graph();
  if (graph->Create(&param, id, 0)) {
    if (displayOnly) graph->m_bDisplayOnly = true;
    graph->SetFilterType(0, false);
    SetInitialFilterValues(graph, family);
  }
  return Finish(graph);
}

}  // namespace

// Derives the other colours from one. For 0xFF0000FF the fill keeps the lower three bytes under a
// top byte of 0x10, giving 0x100000FF, and the mask gives a point fill of 0xFF000099. The mask
// clears bits rather than scaling: a byte of 0x66 becomes 0.
CXBCtrlTG01FilterGraph* XEControlCreater::CreateTG01FilterGraph(int x, int y, unsigned int colour, int id) {
  const auto param = LargeFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, 198, colour,
                                      (colour & 0x00FFFFFFu) | 0x10000000u, colour & 0xFF999999u);
  return MakeFilterGraph<CXBCtrlTG01FilterGraph>(param, id, false, FilterFamily::kPcm);
}

// The colours equal what CreateTG01FilterGraph derives from 0xFF0000FF. The maximum of 256 goes
// with the Tessel family's initial values, so change them together.
CXBCtrlTesselFilterAGraph* XEControlCreater::CreateTesselFilterAGraph(int x, int y, int id) {
  const auto param =
      LargeFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, 256, 0xFF0000FFu, 0x100000FFu, 0xFF000099u);
  return MakeFilterGraph<CXBCtrlTesselFilterAGraph>(param, id, false, FilterFamily::kTessel);
}

// Same record as the A graph apart from the colours, which follow the same mask: 0x30, 0x7F and
// 0x20 become 0x10, 0x19 and 0x00 in the point fill.
CXBCtrlTesselFilterBGraph* XEControlCreater::CreateTesselFilterBGraph(int x, int y, int id) {
  const auto param =
      LargeFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, 256, 0xFF307F20u, 0x10307F20u, 0xFF101900u);
  return MakeFilterGraph<CXBCtrlTesselFilterBGraph>(param, id, false, FilterFamily::kTessel);
}

CXBCtrlFilterGraph* XEControlCreater::CreateMiniFilterGraph(int x, int y, int id) {
  // The source corner is fixed at (2, 2) whatever the position, unlike the other mini filter
  // graphs, which pass x and y. The record is not const because its point size and curve colour
  // are replaced below.
  auto param = MiniFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, 2, 2, 198);
  param.pointSize = 11;
  param.curveColor = 0xFFFFFFFFu;
  return MakeFilterGraph<CXBCtrlFilterGraph>(param, id, true, FilterFamily::kBase);
}

CXBCtrlTG01FilterGraph* XEControlCreater::CreateMiniTG01FilterGraph(int x, int y, int id) {
  // x and y go in twice: with the origin as the graph's position, without it as the source corner.
  const auto param = MiniFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, x, y, 198);
  return MakeFilterGraph<CXBCtrlTG01FilterGraph>(param, id, true, FilterFamily::kPcm);
}

CXBCtrlTesselFilterAGraph* XEControlCreater::CreateMiniTesselFilterAGraph(int x, int y, int id) {
  const auto param = MiniFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, x, y, 256);
  return MakeFilterGraph<CXBCtrlTesselFilterAGraph>(param, id, true, FilterFamily::kTessel);
}

CXBCtrlTesselFilterBGraph* XEControlCreater::CreateMiniTesselFilterBGraph(int x, int y, int id) {
  // Differs from the mini A graph only in the class created; even the curve colour is the same.
  const auto param = MiniFilterParam(m_pBackground, m_iOriginX + x, m_iOriginY + y, x, y, 256);
  return MakeFilterGraph<CXBCtrlTesselFilterBGraph>(param, id, true, FilterFamily::kTessel);
}
