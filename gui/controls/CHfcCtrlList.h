#pragma once
// The stock scrolling list: a grid of equally sized cells showing a window of captioned items
// in bitmap-font text, with single, toggle and range selection, keyboard navigation, hold marks,
// drop-target marks, optional icons and the start of a drag.
//
// The list never changes a selection by itself: a click or a key asks the owner through
// OnHfcCtrlEvent (kHfcCtrlListEvent_Select) and the owner applies it with SetSelected or
// SetItemSelected, so a list without a listener shows no selection changes. Nor does it own a
// scroll bar: it reports that a key moved the selection out of view and the owner scrolls.
//
// Redraws are incremental: fewer than five dirty items in view repaint only their cells, each
// copied to the window on its own; more repaint the whole control once. A derived list paints
// its own cells by replacing DrawList, the two DrawCell and EraseCell.
//
// Main (GUI) thread only. The owner's event handlers run inside the list's and may change it.

#include <cstdint>

#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlListItem.h"

class CHfcOffscreenContext;

enum {
  kHfcCtrlListEvent_Select = 0,         // value 1 select / 0 deselect, pointer the item
  kHfcCtrlListEvent_SelectFinish = 1,   // a selection gesture ended
  kHfcCtrlListEvent_Execute = 2,        // value the index, pointer the item
  kHfcCtrlListEvent_ScrollRequest = 4,  // value the index a key selected out of view
  kHfcCtrlListEvent_BeginDrag = 5,      // value the press index, pointer a tagHfcCtrlListDragInfo
  kHfcCtrlListEvent_ContextClick = 6,   // value the index or -1, pointer the tagHfcPoint in the layer
  kHfcCtrlListEvent_KeyChar = 7,        // value the selected index or -1, pointer two ints {code, extra}
};

// What a drag start reports: the pointer in global coordinates and its offset to the top-left
// corner of the cell under it (zero or negative).
struct tagHfcCtrlListDragInfo {
  int index;
  int x, y;
  int dx, dy;
};

struct tagHfcCtrlListParam {
  int x = 0, y = 0;
  int width = 0, height = 0;  // both must be positive
  int backX = 0, backY = 0;
  CHfcBmp* backBmp = nullptr;          // null: the background is cleared
  CHfcBmp* fontBmp = nullptr;          // required: 128 fixed cells stacked from top to bottom
  CHfcBmp* selectedFontBmp = nullptr;  // optional
  CHfcBmp* disabledFontBmp = nullptr;  // optional; wins over the selected font
  int glyphWidth = 0;                  // 0: the font's width
  int glyphHeight = 0;                 // 0: the font's height / 128
  int maxItems = 0;                    // 0: unlimited
  int columns = 0, rows = 0;
  int marginX = 0, marginY = 0;  // inset of a cell's painted area on each side
  int textX = 0;                 // 0: captions centred; also the gaps left and right of an icon
  int textY = 0;                 // 0: captions centred vertically
  uint8_t columnMajor = 1;       // items run down the columns; a line is a column
  uint8_t multiSelect = 0;       // Shift and Command clicks
  uint8_t drag = 1;              // a press and move starts a drag
  uint8_t reserved = 1;
  uint8_t showIcon = 0;
  uint32_t selectColor = 0;
  uint32_t holdColor = 0;
  uint32_t dropTargetColor = 0;
};

class CHfcCtrlList : public CHfcControl {
public:
  static const tagHfcCtrlListParam sm_mInitParam;
  // Fewer dirty items in view than this repaint cell by cell.
  static constexpr int kPartialRedrawLimit = 5;
  // A press moved further than this (Manhattan distance) is a drag, not a click.
  static constexpr int kClickSlop = 3;

  enum { kPressNone = 0, kPressClick = 1, kPressToggle = 2, kPressRange = 3 };
  enum { kSelectSingle = 0, kSelectAdd = 1, kSelectToggle = 2 };
  enum { kScrollMinimal = 0, kScrollPage = 1 };

  CHfcCtrlList() = default;
  ~CHfcCtrlList() override;

  // False, changing nothing, without a record or a font, for a size that is not positive or
  // for an empty grid. Created, enabled and dirty; hidden until shown.
  bool Create(const tagHfcCtrlListParam* param, int controlId, int subId);
  void Destroy() override;

  // --- Items ---------------------------------------------------------------------------------
  // Null at the maximum count or when the table cannot grow (the items stay as they were).
  CHfcCtrlListItem* AddItem();
  // Below 0: null; at or beyond the count: appends.
  CHfcCtrlListItem* InsertItem(int index);
  // The item at `from` takes position `to`; does not mark the list dirty.
  bool MoveItem(int to, int from);
  bool DeleteItem(int index);
  void ClearItems();
  CHfcCtrlListItem* GetItem(int index) const;
  int GetNumItems() const { return m_iNumItems; }

  // --- Selection (asked of the owner through events) -------------------------------------------
  int GetSelectedItemIndex() const;
  bool GetItemSelected(int index) const;
  int GetNumSelectedItems() const;
  void SetItemSelected(int index, bool selected);
  // Asks to deselect every selected item; the count is read again after each event.
  void ClearItemSelected();
  void SelectCell(int index, int mode);
  void SelectFinish();

  // --- Marks ----------------------------------------------------------------------------------
  void SetItemEnabled(int index, bool enabled);
  bool GetItemEnabled(int index) const;
  void SetHoldEnabled(bool enabled);
  bool GetHoldEnabled() const { return m_bHoldEnabled; }
  void SetShowIcon(bool show);
  bool GetShowIcon() const { return m_param.showIcon != 0; }
  // At most one item is a drop target.
  void SetItemDropTarget(int index, bool target);
  void ClearItemDropTarget();
  int GetDropTargetItemIndex() const;
  bool GetItemDropTarget(int index) const;

  // --- Scrolling ------------------------------------------------------------------------------
  // Clamped to 0 .. GetNumLines() - 1; a change marks every item dirty.
  void SetCurrentLine(int line);
  int GetCurrentLine() const { return m_iCurrentLine; }
  // Lines needed for all items, rounded up, so the last item can always be scrolled into view.
  int GetNumLines() const;
  int GetNumViewLines() const;
  int GetNumViewItems() const;
  void AutoScroll(int index, int mode);
  bool CheckNeedScroll(int index) const;

  // --- Geometry -------------------------------------------------------------------------------
  // The item under a point in control coordinates, -1 when none.
  int PointToIndex(int x, int y);
  virtual int GetItemLine(int index) const;
  // Layer coordinates of a cell's top-left corner.
  virtual void CellIndicatorToPoint(tagHfcPoint* point, int column, int row);
  virtual void ViewIndexToCellIndicator(int* column, int* row, int viewIndex);
  virtual void ViewIndexToPoint(tagHfcPoint* point, int viewIndex);
  // The cell under a control point (-1 outside the grid), with the offsets from the point to
  // the cell's top-left corner when asked.
  virtual int PointToViewIndex(int x, int y, int* dx, int* dy);
  virtual int ViewIndexToIndex(int viewIndex);
  virtual int IndexToViewIndex(int index);

  void SendEvent(int code, int value, void* pointer);

  // --- Input ----------------------------------------------------------------------------------
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseRButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;
  using CHfcControl::OnHfcKeyChar;
  // Keys of the global key focus: 13 Return, 37 .. 40 left, up, right, down.
  bool OnHfcKeyChar(CHfcKey* key, int code, int extra) override;
  bool OnHfcDragTrackingEnterWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers,
                                    int* result) override;
  bool OnHfcDragTrackingInWindow(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers, int* result) override;
  bool OnHfcDragTrackingLeaveWindow(CHfcDrag*) override;
  bool OnHfcDragReceive(CHfcDrag*, CHfcDragFlavor* flavor, int x, int y, int modifiers, int* result) override;

  // --- Drawing --------------------------------------------------------------------------------
  void Update(bool force, bool atOnce) override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  virtual void DrawList(CHfcDrawContext* context, bool force);
  virtual void DrawCell(CHfcDrawContext* context, int index, bool force);
  virtual void EraseCell(CHfcDrawContext* context, int viewIndex, bool force);
  // Paints one item into a cell-sized buffer.
  virtual void DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int index, int width, int height);
  // Paints an item as a drag image at (0, 0) of the context.
  void DrawDragImage(CHfcDrawContext* context, int index);
  // Redraws the whole list 120 times and prints how long that took.
  void Debug();

  const tagHfcCtrlListParam& GetParam() const { return m_param; }
  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  bool IsPartialRedraw() const { return m_bPartialRedraw; }
  int GetPressMode() const { return m_iPressMode; }

protected:
  // Items across a line, and lines in view, from the flow direction.
  int ItemsPerLine() const { return m_param.columnMajor ? m_param.rows : m_param.columns; }
  int ViewLines() const { return m_param.columnMajor ? m_param.columns : m_param.rows; }
  // A cell's rectangle in layer coordinates; neighbouring cells meet without gaps.
  void CellRect(int viewIndex, tagHfcRect* rect);
  // Paints the background (back bitmap or cleared) over a rectangle in layer coordinates.
  void PaintBackground(CHfcDrawContext* context, const tagHfcRect& rect);
  // Resizes the item table to `entries`; false (table untouched) when memory runs out.
  virtual bool ReallocItemTable(int entries);
  void DeleteAllItems();
  // The next (step 1) or previous (step -1) item with a hold mark from `from`, -1 when none.
  int NextHold(int from, int step) const;
  // Key navigation: select the index and report it.
  bool KeySelect(int index);
  bool KeyExecute(int index);

  CHfcCtrlListItem** m_ppItems = nullptr;
  uint8_t* m_pCellMap = nullptr;  // per cell: 1 painted, 0 erased
  int m_iNumItems = 0;
  int m_iCurrentLine = 0;
  float m_fCellWidth = 0.0f, m_fCellHeight = 0.0f;
  bool m_bHoldEnabled = false;
  bool m_bPartialRedraw = false;
  bool m_bCopyAtOnce = true;
  int m_iPressMode = kPressNone;
  int m_iPressIndex = -1;
  int m_iPressed = 0;
  tagHfcPoint m_ptPress{0, 0};
  tagHfcCtrlListParam m_param = sm_mInitParam;
};
