// The list's items, selection requests, marks, scrolling and cell geometry.

#include "gui/controls/CHfcCtrlList.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gui/CHfcBmp.h"
#include "gui/HfcBmpFont.h"
#include "platform/HfcMemory.h"

// The record a list holds before Create and after Destroy. Its columns and rows are 0, which is
// why the line calculations check ItemsPerLine() before dividing by it.
const tagHfcCtrlListParam CHfcCtrlList::sm_mInitParam{};

CHfcCtrlList::~CHfcCtrlList() {
  if (m_bCreated) Destroy();
  // Needed besides Destroy because items can be added to a list that was never created. After
  // Destroy the count is already 0.
  DeleteAllItems();
  HfcMemFree(m_pCellMap);
  m_pCellMap = nullptr;
}

bool CHfcCtrlList::Create(const tagHfcCtrlListParam* param, int controlId, int subId) {
  // An empty grid has no cells to map points to and no lines to scroll.
  if (!param || !param->fontBmp || param->width <= 0 || param->height <= 0 || param->columns <= 0 || param->rows <= 0)
    return false;
  const size_t cells = static_cast<size_t>(param->columns) * static_cast<size_t>(param->rows);
  auto* map = static_cast<uint8_t*>(HfcMemAlloc(cells));
  if (!map) return false;
  std::memset(map, 1, cells);
  // The old map goes only once the new one exists, so a failed allocation leaves an already
  // created list as it was.
  HfcMemFree(m_pCellMap);
  m_pCellMap = map;
  m_param = *param;
  HfcSetRect(&m_rcControl, m_param.x, m_param.y, m_param.x + m_param.width, m_param.y + m_param.height);
  m_rcUpdate = m_rcControl;
  SetMinIntValue(0, true);
  SetMaxIntValue(m_param.maxItems, true);
  m_iCurrentLine = 0;
  // Kept as a fraction so that rounding does not build up across the grid: 90 pixels over 4
  // columns make 22.5, and the columns start at 0, 22, 45 and 67.
  m_fCellWidth = static_cast<float>(m_param.width) / static_cast<float>(m_param.columns);
  m_fCellHeight = static_cast<float>(m_param.height) / static_cast<float>(m_param.rows);
  if (m_param.glyphWidth == 0) m_param.glyphWidth = m_param.fontBmp->m_width;
  if (m_param.glyphHeight == 0) m_param.glyphHeight = m_param.fontBmp->m_height / kHfcBmpFontCodes;
  // Needs the glyph height resolved above. The result counts from inside the margin: a cell 20
  // high with glyphs of 12 and a margin of 2 gives 10 - 6 - 2 = 2, leaving 4 pixels above and
  // below the text.
  if (m_param.textY == 0)
    m_param.textY = static_cast<int>(m_fCellHeight * 0.5f) - m_param.glyphHeight / 2 - m_param.marginY;
  m_iCtrlId = controlId;
  m_iSubId = subId;
  m_bCreated = true;
  m_bEnabled = true;
  m_bDirty = true;
  m_bPartialRedraw = false;
  m_bCopyAtOnce = true;
  return true;
}

void CHfcCtrlList::Destroy() {
  DeleteAllItems();
  m_bDirty = true;
  HfcMemFree(m_pCellMap);
  m_pCellMap = nullptr;
  m_param = sm_mInitParam;
  CHfcControl::Destroy();
}

// --- Items ----------------------------------------------------------------------------------------

bool CHfcCtrlList::ReallocItemTable(int entries) {
  // An empty table is freed here and counts as success; a null result from a zero-sized
  // reallocation would look like running out of memory.
  if (entries == 0) {
    HfcMemFree(m_ppItems);
    m_ppItems = nullptr;
    return true;
  }
  // The result goes into a local first, because overwriting m_ppItems with null on failure would
  // lose the table and every item in it.
  void* table = HfcMemRealloc(m_ppItems, sizeof(CHfcCtrlListItem*) * static_cast<size_t>(entries));
  if (!table) return false;
  m_ppItems = static_cast<CHfcCtrlListItem**>(table);
  return true;
}

void CHfcCtrlList::DeleteAllItems() {
  for (int i = 0; i < m_iNumItems; ++i) delete m_ppItems[i];
  m_iNumItems = 0;
  HfcMemFree(m_ppItems);
  m_ppItems = nullptr;
}

CHfcCtrlListItem* CHfcCtrlList::AddItem() { return InsertItem(m_iNumItems); }

CHfcCtrlListItem* CHfcCtrlList::InsertItem(int index) {
  if (index < 0) return nullptr;
  index = std::min(index, m_iNumItems);
  if (m_param.maxItems > 0 && m_iNumItems >= m_param.maxItems) return nullptr;
  auto* item = new (std::nothrow) CHfcCtrlListItem;
  if (!item) return nullptr;
  // A table that cannot grow keeps what it holds.
  if (!ReallocItemTable(m_iNumItems + 1)) {
    delete item;
    return nullptr;
  }
  // Runs from the end so that no pointer is overwritten before it has moved: inserting at 1 into A
  // B C moves C to 3, then B to 2.
  for (int i = m_iNumItems; i > index; --i) {
    m_ppItems[i] = m_ppItems[i - 1];
    m_ppItems[i]->SetIndex(i);
  }
  m_ppItems[index] = item;
  item->SetIndex(index);
  ++m_iNumItems;
  m_bDirty = true;
  return item;
}

bool CHfcCtrlList::MoveItem(int to, int from) {
  if (!GetItem(to) || !GetItem(from)) return false;
  CHfcCtrlListItem* moved = m_ppItems[from];
  const int step = to > from ? 1 : -1;
  // Closes the gap by shifting the items in between one place towards it: moving 0 to 2 in A B C D
  // gives B C A D. Equal positions skip the loop.
  for (int i = from; i != to; i += step) {
    m_ppItems[i] = m_ppItems[i + step];
    m_ppItems[i]->SetIndex(i);
  }
  m_ppItems[to] = moved;
  moved->SetIndex(to);
  return true;
}

bool CHfcCtrlList::DeleteItem(int index) {
  if (!GetItem(index)) return false;
  delete m_ppItems[index];
  for (int i = index; i + 1 < m_iNumItems; ++i) {
    m_ppItems[i] = m_ppItems[i + 1];
    m_ppItems[i]->SetIndex(i);
  }
  --m_iNumItems;
  // A table that cannot shrink stays one entry too large, which does no harm.
  ReallocItemTable(m_iNumItems);
  m_bDirty = true;
  return true;
}

void CHfcCtrlList::ClearItems() {
  // DeleteItem returns false once the list is empty, which ends the loop; each successful call
  // lowers the count by one.
  while (DeleteItem(0)) {
  }
  m_bDirty = true;
}

CHfcCtrlListItem* CHfcCtrlList::GetItem(int index) const {
  return index >= 0 && index < m_iNumItems ? m_ppItems[index] : nullptr;
}

// --- Selection ----------------------------------------------------------------------------------

int CHfcCtrlList::GetSelectedItemIndex() const {
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_ppItems[i]->IsSelected()) return i;
  return -1;
}

bool CHfcCtrlList::GetItemSelected(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->IsSelected();
}

int CHfcCtrlList::GetNumSelectedItems() const {
  int count = 0;
  for (int i = 0; i < m_iNumItems; ++i) count += m_ppItems[i]->IsSelected() ? 1 : 0;
  return count;
}

void CHfcCtrlList::SetItemSelected(int index, bool selected) {
  CHfcCtrlListItem* item = GetItem(index);
  if (!item) return;
  // Sends no event, since this is how the owner carries out a Select request. Sending one from
  // here would call the owner again from within its own handler.
  item->SetSelected(selected);
  m_bDirty = true;
}

void CHfcCtrlList::ClearItemSelected() {
  // The owner may change the list inside each event: the count is read again every time.
  for (int i = 0; i < m_iNumItems; ++i) {
    CHfcCtrlListItem* item = m_ppItems[i];
    if (item->IsSelected()) SendEvent(kHfcCtrlListEvent_Select, 0, item);
  }
  m_bDirty = true;
}

void CHfcCtrlList::SelectCell(int index, int mode) {
  CHfcCtrlListItem* item = GetItem(index);
  // Missing and disabled items raise no request in any mode. In single mode an item that is
  // already selected is still asked to deselect and then to select again, while add mode stays
  // silent for it.
  if (!item || !item->IsEnabled()) return;
  switch (mode) {
    case kSelectSingle:
      ClearItemSelected();
      // The owner's deselection may have deleted the item.
      if (GetItem(index) == item) SendEvent(kHfcCtrlListEvent_Select, 1, item);
      break;
    case kSelectAdd:
      if (!item->IsSelected()) SendEvent(kHfcCtrlListEvent_Select, 1, item);
      break;
    case kSelectToggle: SendEvent(kHfcCtrlListEvent_Select, item->IsSelected() ? 0 : 1, item); break;
    default: break;
  }
}

void CHfcCtrlList::SelectFinish() {
  m_bDirty = true;
  SendEvent(kHfcCtrlListEvent_SelectFinish, 0, nullptr);
}

void CHfcCtrlList::SendEvent(int code, int value, void* pointer) {
  if (m_pListener) m_pListener->OnHfcCtrlEvent(this, code, value, pointer);
}

// --- Marks --------------------------------------------------------------------------------------

void CHfcCtrlList::SetItemEnabled(int index, bool enabled) {
  CHfcCtrlListItem* item = GetItem(index);
  if (!item) return;
  item->SetEnabled(enabled);
  m_bDirty = true;
}

bool CHfcCtrlList::GetItemEnabled(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->IsEnabled();
}

void CHfcCtrlList::SetHoldEnabled(bool enabled) {
  if (m_bHoldEnabled == enabled) return;
  m_bHoldEnabled = enabled;
  // Only items whose look changes are marked, because the number of dirty items in view decides
  // between repainting single cells and the whole control.
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_ppItems[i]->IsHold()) m_ppItems[i]->SetDirty(true);
  m_bDirty = true;
}

void CHfcCtrlList::SetShowIcon(bool show) {
  if (GetShowIcon() == show) return;
  m_param.showIcon = show ? 1 : 0;
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_ppItems[i]->GetIcon()) m_ppItems[i]->SetDirty(true);
  m_bDirty = true;
}

void CHfcCtrlList::SetItemDropTarget(int index, bool target) {
  CHfcCtrlListItem* item = GetItem(index);
  if (!item) return;
  // Clearing first keeps the target unique. It also means that passing false removes the mark from
  // whichever item had it, not just from this one.
  ClearItemDropTarget();
  item->SetDropTarget(target);
  m_bDirty = true;
}

void CHfcCtrlList::ClearItemDropTarget() {
  for (int i = 0; i < m_iNumItems; ++i) m_ppItems[i]->SetDropTarget(false);
  m_bDirty = true;
}

int CHfcCtrlList::GetDropTargetItemIndex() const {
  for (int i = 0; i < m_iNumItems; ++i)
    if (m_ppItems[i]->IsDropTarget()) return i;
  return -1;
}

bool CHfcCtrlList::GetItemDropTarget(int index) const {
  const CHfcCtrlListItem* item = GetItem(index);
  return item && item->IsDropTarget();
}

// --- Scrolling ----------------------------------------------------------------------------------

int CHfcCtrlList::GetNumLines() const {
  const int perLine = ItemsPerLine();
  if (perLine <= 0) return 0;
  // Rounds up: 10 items at 4 per line give 13 / 4 = 3 lines.
  return (m_iNumItems + perLine - 1) / perLine;
}

int CHfcCtrlList::GetNumViewLines() const { return ViewLines(); }

int CHfcCtrlList::GetNumViewItems() const { return m_param.columns * m_param.rows; }

int CHfcCtrlList::GetItemLine(int index) const {
  const int perLine = ItemsPerLine();
  return perLine > 0 ? index / perLine : 0;
}

void CHfcCtrlList::SetCurrentLine(int line) {
  // The outer max must come last: an empty list has a highest line of -1, and this order still
  // gives 0.
  line = std::max(0, std::min(line, GetNumLines() - 1));
  if (line == m_iCurrentLine) return;
  for (int i = 0; i < m_iNumItems; ++i) m_ppItems[i]->SetDirty(true);
  m_iCurrentLine = line;
  m_bDirty = true;
}

void CHfcCtrlList::AutoScroll(int index, int mode) {
  const int line = GetItemLine(index);
  const int visible = ViewLines();
  if (mode == kScrollPage && visible > 0) {
    SetCurrentLine(line - line % visible);
  } else if (mode == kScrollMinimal) {
    if (line < m_iCurrentLine)
      SetCurrentLine(line);
    else if (line >= m_iCurrentLine + visible)
      SetCurrentLine(line + 1 - visible);
  }
  m_bDirty = true;
}

bool CHfcCtrlList::CheckNeedScroll(int index) const {
  const int line = GetItemLine(index);
  return line < m_iCurrentLine || line >= m_iCurrentLine + ViewLines();
}

// --- Geometry -----------------------------------------------------------------------------------

void CHfcCtrlList::ViewIndexToCellIndicator(int* column, int* row, int viewIndex) {
  // Needs a created list, as both branches divide by a grid size. With 3 rows and items running
  // down the columns, view index 4 is column 1, row 1.
  if (m_param.columnMajor) {
    *column = viewIndex / m_param.rows;
    *row = viewIndex % m_param.rows;
  } else {
    *column = viewIndex % m_param.columns;
    *row = viewIndex / m_param.columns;
  }
}

void CHfcCtrlList::CellIndicatorToPoint(tagHfcPoint* point, int column, int row) {
  point->x = m_rcControl.left + static_cast<int>(static_cast<float>(column) * m_fCellWidth);
  point->y = m_rcControl.top + static_cast<int>(static_cast<float>(row) * m_fCellHeight);
}

void CHfcCtrlList::ViewIndexToPoint(tagHfcPoint* point, int viewIndex) {
  int column = 0, row = 0;
  ViewIndexToCellIndicator(&column, &row, viewIndex);
  CellIndicatorToPoint(point, column, row);
}

void CHfcCtrlList::CellRect(int viewIndex, tagHfcRect* rect) {
  int column = 0, row = 0;
  ViewIndexToCellIndicator(&column, &row, viewIndex);
  tagHfcPoint topLeft{0, 0}, bottomRight{0, 0};
  CellIndicatorToPoint(&topLeft, column, row);
  // Takes the next cell's corner instead of adding a size: with cells 22.5 wide, column 1 runs
  // from 22 to 45, where a truncated width would end it at 44.
  CellIndicatorToPoint(&bottomRight, column + 1, row + 1);
  HfcSetRect(rect, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

int CHfcCtrlList::PointToViewIndex(int x, int y, int* dx, int* dy) {
  // Negative points must be refused before the division, because truncation towards zero would put
  // x = -5 into column 0.
  if (m_fCellWidth <= 0.0f || m_fCellHeight <= 0.0f || x < 0 || y < 0) return -1;
  const int column = static_cast<int>(static_cast<float>(x) / m_fCellWidth);
  const int row = static_cast<int>(static_cast<float>(y) / m_fCellHeight);
  // A point beside the grid has no cell (it would wrap into the next line).
  if (column >= m_param.columns || row >= m_param.rows) return -1;
  const int view = m_param.columnMajor ? column * m_param.rows + row : row * m_param.columns + column;
  // Zero or negative: with cells 22.5 wide, x = 30 lies in column 1 and gives 22 - 30 = -8. The
  // offsets stay unwritten when no cell is hit.
  if (dx) *dx = static_cast<int>(m_fCellWidth * static_cast<float>(column)) - x;
  if (dy) *dy = static_cast<int>(static_cast<float>(row) * m_fCellHeight) - y;
  return view;
}

int CHfcCtrlList::ViewIndexToIndex(int viewIndex) {
  if (viewIndex < 0 || viewIndex >= GetNumViewItems()) return -1;
  const int index = viewIndex + m_iCurrentLine * ItemsPerLine();
  return index < m_iNumItems ? index : -1;
}

int CHfcCtrlList::IndexToViewIndex(int index) {
  // The reverse step, item 10 giving 10 - 6 = 4. It checks only the view, not the item count, so
  // an index past the last item can still get a cell.
  const int view = index - m_iCurrentLine * ItemsPerLine();
  return view >= 0 && view < GetNumViewItems() ? view : -1;
}

int CHfcCtrlList::PointToIndex(int x, int y) { return ViewIndexToIndex(PointToViewIndex(x, y, nullptr, nullptr)); }
