/*
 * Paints the effect routing diagram from sixteen stored records and hands those records in and
 * out. The setters only store a record and, on request, mark the control dirty; Draw then works
 * the whole picture out again. DrawGraph runs a green pass for the sources and after it a blue one
 * for the timbres. In each pass the route step marks the rows it feeds, DrawSlotPaths follows the
 * chains from those rows, and the junction step puts dots where chains meet. The blue junctions
 * also read the green chain marks, so the passes cannot be swapped.
 */
#include "editor/controls/CXBCtrlFxRoutingGraph.h"

#include <algorithm>

#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

namespace {
// Source rows of the four cells of an arrow picture.
constexpr int kCellHead = 0, kCellChainIn = 4, kCellRouteEnd = 8, kCellSmall = 12;
// The limit itself is still allowed: type 153 leaves the next row usable, 154 does not.
constexpr int kUnusableAfterType = 153;

CHfcBmp* Image(const char* name) { return ResourceManager::LoadImageFromCache(name); }
}  // namespace

// An arrow picture and the pen colour that goes with it.
struct CXBCtrlFxRoutingGraph::Arrow {
  CHfcBmp* bmp = nullptr;
  uint32_t color = 0;
  int Width() const { return bmp ? bmp->m_width : 0; }
  int Height() const { return bmp ? bmp->m_height : 0; }
  // The picture is four cells stacked vertically, so a quarter of its height is copied. The cell
  // argument is the first source row in pixels, not a cell number; the fixed rows 0, 4, 8 and 12
  // fit a picture 16 rows high. Without a picture nothing is drawn and Width and Height give 0, so
  // callers can compute positions unchecked.
  void Cell(CHfcDrawContext* context, int x, int y, int cell) const {
    if (bmp) context->CopyBmp(x, y, bmp->m_width, bmp->m_height / 4, bmp, 0, cell);
  }
};

CXBCtrlFxRoutingGraph::~CXBCtrlFxRoutingGraph() {
  if (m_bCreated) Destroy();
}

bool CXBCtrlFxRoutingGraph::Create(const tagXBCtrlFxRoutingGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  m_param = *param;
  CHfcControl::Create(param->x, param->y, param->width, param->height, controlId);
  for (int i = 0; i < kRecords; ++i) {
    tagFxRoutingValue record;
    record.index = i;
    // One-based, so record 0 gets 2, which is row 1, the next slot. The chain switch of a new
    // record is 0, so no slot is chained until a value arrives.
    record.chainDestination = i + 2;
    m_values[static_cast<std::size_t>(i)] = record;
  }
  m_bHasValues = true;
  AdjustFieldRect();
  m_iSubId = subId;
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

// Reads the control's size, so Create calls it after the base has been given the rectangle.
void CXBCtrlFxRoutingGraph::AdjustFieldRect() {
  m_iOffsetX = m_iOffsetY = 0;
  m_iFieldWidth = GetWidth();
  m_iFieldHeight = GetHeight();
}

void CXBCtrlFxRoutingGraph::Destroy() {
  m_bHasValues = false;
  m_bCreated = false;
  // Drops the picture pointers without releasing the pictures.
  m_param = tagXBCtrlFxRoutingGraphParam{};
  CHfcControl::Destroy();
}

void CXBCtrlFxRoutingGraph::SetPtrValue(void* value, bool redraw) {
  if (value) SetFxRoutingValue(*static_cast<const tagFxRoutingValue*>(value), redraw);
}

void CXBCtrlFxRoutingGraph::SetFxRoutingValue(int index, const tagFxRoutingValue& value, bool redraw) {
  if (!m_bHasValues || index < 0 || index >= kRecords) return;
  tagFxRoutingValue& record = m_values[static_cast<std::size_t>(index)];
  // The mode belongs to the whole graph, so the record keeps its own and the incoming one goes to
  // record 0. A caller that fills in a fresh record for any index therefore also sends its default
  // mode of -1 and selects sixteen-timbre mode.
  const int keptMode = record.mode;
  record = value;
  record.index = index;
  record.mode = keptMode;
  // The mode lives in record 0, whichever record brings it.
  m_values[0].mode = value.mode;
  if (redraw) m_bDirty = true;
}

bool CXBCtrlFxRoutingGraph::GetFxRoutingValue(tagFxRoutingValue* value, int index) const {
  if (!value || !m_bHasValues || index < 0 || index >= kRecords) return false;
  *value = m_values[static_cast<std::size_t>(index)];
  value->index = index;
  // Replaces the record's own mode, which the setter leaves stale in every record but the first.
  value->mode = m_values[0].mode;
  return true;
}

bool CXBCtrlFxRoutingGraph::IsRowUnusable(int row) const {
  // Row 0 has no slot before it and is always usable. The range test also keeps the index row - 1
  // inside the records.
  return row > 0 && row < kSlots && m_values[static_cast<std::size_t>(row - 1)].effectType > kUnusableAfterType;
}

// --- Drawing -----------------------------------------------------------------------------------------

void CXBCtrlFxRoutingGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  const tagHfcRect& r = m_rcControl;
  if (m_param.backBmp) {
    // The band between 300 and 100 pixels from the right belongs to the page's own controls.
    context->CopyBmp(r.left, r.top, r.right - r.left - 300, r.bottom - r.top, m_param.backBmp, m_param.backSrcX,
                     m_param.backSrcY);
    // The source column moves by the same distance as the target, so both strips show the parts of
    // one continuous background.
    context->CopyBmp(r.right - 100, r.top, 100, r.bottom - r.top, m_param.backBmp,
                     m_param.backSrcX + r.right - r.left - 100, m_param.backSrcY);
  }
  DrawGraph(context);
  // The veil comes last because it has to cover the finished diagram.
  if (!m_bEnabled) {
    context->SetBrushColor(m_dwVeilColor);
    context->FillRect(const_cast<tagHfcRect*>(&r));
  }
}

void CXBCtrlFxRoutingGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp,
                     m_param.backSrcX, m_param.backSrcY);
}

void CXBCtrlFxRoutingGraph::Line(CHfcDrawContext* context, int x0, int y0, int x1, int y1) {
  context->MoveTo(x0, y0);
  context->LineTo(x1, y1);
}

void CXBCtrlFxRoutingGraph::DrawGraph(CHfcDrawContext* context) {
  // The source picture is required, not just decoration: DrawSourceRoutes takes its columns from
  // the picture's width.
  if (!m_bHasValues || !m_param.sourceBmp) return;
  context->SetPenWidth(1.0f);
  const int L = m_rcControl.left + m_iOffsetX;
  context->CopyBmp(L, kSourceRowY, m_param.sourceBmp->m_width, m_param.sourceBmp->m_height, m_param.sourceBmp, 0, 0);
  // The marks describe one drawing only. Left over from the last one, they would put dots on
  // chains that are gone.
  m_greenChains = {};
  m_blueChains = {};
  std::array<bool, kSlots> fed{};
  DrawSourceRoutes(context, fed);
  DrawSlotPaths(context, fed, Arrow{Image("FxArrowG"), kGreen}, m_greenChains);
  DrawGreenJunctions(context);
  // The blue pass must start from the rows that timbres feed, not from those the sources fed.
  fed = {};
  DrawTimbreRoutes(context, fed);
  DrawSlotPaths(context, fed, Arrow{Image("FxArrowB"), kBlue}, m_blueChains);
  DrawBlueJunctions(context);
}

void CXBCtrlFxRoutingGraph::DrawSourceRoutes(CHfcDrawContext* context, std::array<bool, kSlots>& fed) {
  const int L = m_rcControl.left + m_iOffsetX, T = m_rcControl.top + m_iOffsetY, W = m_iFieldWidth;
  const Arrow green{Image("FxArrowG"), kGreen}, grey{Image("FxArrowE"), kGrey};
  const bool alternative = m_values[1].flag != 0;
  std::array<bool, kSlots> rowDrawn{};
  for (int i = 0; i < kSources; ++i) {
    const tagFxRoutingValue& source = m_values[static_cast<std::size_t>(i)];
    const int bus = alternative ? source.sourceBusAlt : source.sourceBus;
    // A bus outside 1 to 5 has no row, so the source gets no line.
    if (bus < 1 || bus > kSlots) continue;
    const int row = bus - 1;
    // The columns are 14 pixels apart and measured from the right end of the source picture:
    // source 0 stands 75 pixels before it, source 5 only 5.
    const int x = L - 75 + m_param.sourceBmp->m_width + 14 * i;
    const int y = T + 12 + 18 * row;
    const bool usable = !IsRowUnusable(row);
    const Arrow& arrow = usable ? green : grey;
    context->SetPenColor(arrow.color);
    Line(context, x, kSourceRowY, x, y);
    if (!rowDrawn[static_cast<std::size_t>(row)]) {
      Line(context, x, y, L + W - 301, y);
      arrow.Cell(context, L + W - 300 - arrow.Width(), y, kCellRouteEnd);
      // Later sources on the same usable row need only their vertical line and a dot, as the
      // horizontal one is already there.
      if (usable) rowDrawn[static_cast<std::size_t>(row)] = true;
    }
    arrow.Cell(context, x + 1 - arrow.Width() / 2, y + 1 - arrow.Height() / 8, kCellSmall);
    // Rows left unmarked get no path on the right side, so a grey route ends at its arrow.
    if (usable) fed[static_cast<std::size_t>(row)] = true;
  }
}

void CXBCtrlFxRoutingGraph::DrawSlotPaths(CHfcDrawContext* context, const std::array<bool, kSlots>& fed,
                                          const Arrow& arrow, ChainMarks& chains) {
  const int L = m_rcControl.left + m_iOffsetX, T = m_rcControl.top + m_iOffsetY, W = m_iFieldWidth;
  CHfcBmp* bus = Image("FxBusSelect");
  context->SetPenColor(arrow.color);
  for (int row = 0; row < kSlots; ++row) {
    if (!fed[static_cast<std::size_t>(row)]) continue;
    // Destinations only ever lie later, so every path ends.
    for (int s = row;;) {
      const tagFxRoutingValue& slot = m_values[static_cast<std::size_t>(s)];
      const int d = slot.chainDestination - 1;
      // The stored destination is one-based: slot 0 with destination 3 goes to d = 2. A
      // destination at or before the slot, past the last slot or on an unusable row counts as
      // unchained, and the path leaves for the output.
      const bool chained = slot.chain != 0 && d > s && d < kSlots && !IsRowUnusable(d);
      const int y = T + 13 + 18 * s;
      if (!chained) {
        Line(context, L + W - 100, y, L + W - 18, y);
        arrow.Cell(context, L + W - 17 - arrow.Width(), y + 1 - arrow.Height() / 4, kCellHead);
        // The picture holds eight icons stacked vertically, and outputIcon picks the one to copy.
        if (bus)
          context->CopyBmp(L + W - 17, y - 1 - bus->m_height / 16, bus->m_width, bus->m_height / 8, bus, 0,
                           slot.outputIcon * bus->m_height / 8);
        break;
      }
      // Each source slot has its own vertical lane, 10 pixels further left per slot, so chains
      // from different slots do not cover each other: slot 0 turns 50 pixels from the right edge,
      // slot 2 at 70.
      const int cx = L + W - 50 - 10 * s, dy = T + 4 + 18 * d;
      context->MoveTo(L + W - 100, y);
      context->LineTo(cx, y);
      context->LineTo(cx, dy);
      context->LineTo(L + W - 100, dy);
      arrow.Cell(context, L + W - 100, dy + 1 - arrow.Height() / 4, kCellChainIn);
      // Two paths that merge walk the same tail twice, which only repeats lines and sets the same
      // marks.
      chains[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)] = true;
      s = d;
    }
  }
}

// The lowest source slot has the outermost lane, and its line into the destination crosses the
// lanes of the later ones. Only those get a dot: when slots 0 and 2 both lead to slot 3, the dot
// sits on the lane of slot 2.
void CXBCtrlFxRoutingGraph::DrawGreenJunctions(CHfcDrawContext* context) {
  const int L = m_rcControl.left + m_iOffsetX, T = m_rcControl.top + m_iOffsetY, W = m_iFieldWidth;
  const Arrow green{Image("FxArrowG"), kGreen};
  for (int d = 1; d < kSlots; ++d) {
    bool first = true;
    for (int s = 0; s < kSlots; ++s) {
      if (!m_greenChains[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)]) continue;
      if (!first)
        green.Cell(context, L + W - 50 - green.Width() / 2 - 10 * s, T + 4 + 18 * d - green.Height() / 8, kCellSmall);
      first = false;
    }
  }
}

// Runs over both sets of marks, since a blue chain may also meet a green one. The state remembers
// the colour of the outermost lane, where blue wins if both use it.
void CXBCtrlFxRoutingGraph::DrawBlueJunctions(CHfcDrawContext* context) {
  const int L = m_rcControl.left + m_iOffsetX, T = m_rcControl.top + m_iOffsetY, W = m_iFieldWidth;
  const Arrow blue{Image("FxArrowB"), kBlue};
  for (int d = 1; d < kSlots; ++d) {
    enum { kEmpty, kGreenState, kBlueState } state = kEmpty;
    for (int s = 0; s < kSlots; ++s) {
      const bool isBlue = m_blueChains[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)];
      const bool isGreen = m_greenChains[static_cast<std::size_t>(d)][static_cast<std::size_t>(s)];
      if (!isBlue && !isGreen) continue;
      if (state == kEmpty) {
        state = isBlue ? kBlueState : kGreenState;
        continue;
      }
      // A green lane joining a green one is left to DrawGreenJunctions; a meeting where the first
      // lane or the joining one is blue gets a blue dot.
      if (state == kBlueState || isBlue)
        blue.Cell(context, L + W - 50 - blue.Width() / 2 - 10 * s, T + 4 + 18 * d - blue.Height() / 8, kCellSmall);
    }
  }
}

void CXBCtrlFxRoutingGraph::DrawTimbreRoutes(CHfcDrawContext* context, std::array<bool, kSlots>& fed) {
  const int L = m_rcControl.left + m_iOffsetX, T = m_rcControl.top + m_iOffsetY, W = m_iFieldWidth;
  const Arrow blue{Image("FxArrowB"), kBlue}, grey{Image("FxArrowE"), kGrey};
  const bool single = m_values[0].mode != -1;
  std::array<bool, kSlots> rowDrawn{};
  for (int t = 0; t < (single ? 1 : kRecords); ++t) {
    tagFxRoutingValue& timbre = m_values[static_cast<std::size_t>(t)];
    int rows[kSlots + 1];
    int count = 0;
    if (!single) {
      if (timbre.timbreBus == 0) {
        for (const int destination : timbre.destinations)
          if (destination != -1) rows[count++] = destination - 1;
      } else {
        // In this mode the buses start at 2: bus 2 is row 0, and bus 1 gives -1, which is dropped
        // below.
        rows[count++] = timbre.timbreBus - 2;
      }
    } else if (timbre.flag == 0) {
      // In single mode the buses start at 1, so bus 1 is row 0 and bus 0 gives no row.
      rows[count++] = timbre.timbreBus - 1;
    } else {
      // Written to record 0 itself, so GetFxRoutingValue reports mode 2 from then on until another
      // record is set.
      timbre.mode = 2;  // still single mode
      // Here the position in the list is the row and the entry only switches it on, unlike the
      // sixteen-timbre list, whose entries are row numbers.
      for (int f = 0; f < kSlots; ++f)
        if (timbre.destinations[f] != -1) rows[count++] = f;
    }
    // Per row: 0 not reached, 1 usable, 2 unusable. Collecting by row removes duplicates and rows
    // out of range, and gives the top-down order the colour choice relies on.
    int kinds[kSlots] = {};
    for (int i = 0; i < count; ++i)
      if (rows[i] >= 0 && rows[i] < kSlots) kinds[rows[i]] = IsRowUnusable(rows[i]) ? 2 : 1;
    const int x = L + 5 + 14 * t;
    bool earlierBlue = false;
    for (int r = 0; r < kSlots; ++r) {
      if (kinds[r] == 0) continue;
      const bool kindOne = kinds[r] == 1;
      // All rows of a timbre share one vertical line. Once a usable row has made it blue, a later
      // unusable row is drawn blue too, because grey would paint over it.
      const Arrow& arrow = kindOne || earlierBlue ? blue : grey;
      const int y = T + 4 + 18 * r;
      context->SetPenColor(arrow.color);
      Line(context, x, kSourceRowY, x, y);
      if (!rowDrawn[static_cast<std::size_t>(r)]) {
        Line(context, x, y, L + W - 301, y);
        arrow.Cell(context, L + W - 300 - arrow.Width(), y + 1 - arrow.Height() / 4, kCellHead);
        if (kindOne) rowDrawn[static_cast<std::size_t>(r)] = true;
      }
      arrow.Cell(context, L + 6 + 14 * t - arrow.Width() / 2, y + 1 - arrow.Height() / 8, kCellSmall);
      if (kindOne) {
        // Depends on the row and not on the colour: an unusable row drawn in blue still feeds no
        // slot.
        fed[static_cast<std::size_t>(r)] = true;
        earlierBlue = true;
      }
    }
  }
}
