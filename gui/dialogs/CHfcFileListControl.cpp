/*
 * Fits the stock list to a single column that the dialog's window paints itself. CreateList sets
 * the list up hidden, PaintAll draws it on request, and each cell's look comes from its item's
 * selection, user data and caption.
 */
#include "gui/dialogs/CHfcFileListControl.h"

#include <string>

#include "gui/CHfcOffscreenContext.h"
#include "gui/menus/HfcUiDraw.h"

bool CHfcFileListControl::CreateList(const tagHfcRect& rect, int rows, bool several, CHfcControlListener* owner) {
  tagHfcBmpFontInfo* font = HfcGetUiFont();
  if (!font || rows <= 0) return false;
  // A copy, so fields not set below keep the stock values and the defaults stay unchanged.
  tagHfcCtrlListParam param = sm_mInitParam;
  param.x = rect.left;
  param.y = rect.top;
  param.width = rect.right - rect.left;
  param.height = rect.bottom - rect.top;
  param.fontBmp = font->strip;  // the stock painter's font; our cells use the proportional one
  param.columns = 1;
  param.rows = rows;
  param.columnMajor = 0;  // one item per line, lines from the top
  param.multiSelect = several ? 1 : 0;
  param.drag = 0;
  param.selectColor = kHfcUiHighlight;
  if (!Create(&param, 0, 0)) return false;
  m_pListener = owner;
  Show(false);
  return true;
}

void CHfcFileListControl::PaintAll(CHfcDrawContext* context) {
  m_bPartialRedraw = false;
  DrawList(context, true);
}

bool CHfcFileListControl::GetItemRect(int index, tagHfcRect* rect) {
  // Scrolling moves items against the view, so the cell goes by view index; negative means out of
  // view.
  const int view = IndexToViewIndex(index);
  if (view < 0) return false;
  CellRect(view, rect);
  return true;
}

void CHfcFileListControl::DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int, int width, int height) {
  const bool selected = item->IsSelected();
  context->SetBrushColor(selected ? kHfcUiHighlight : 0xFFFFFFFF);
  context->FillRect(0, 0, width, height);
  if (item->GetUserData() == kFolder) {
    context->SetBrushColor(selected ? kHfcUiHighlightText : 0xFFD8A840);
    context->FillRect(4, height / 2 - 4, 5, 2);
    context->FillRect(4, height / 2 - 2, 11, 7);
  }
  std::string caption = item->GetCaption() ? item->GetCaption() : "";
  // The slash goes on the local copy only; the item keeps its plain name.
  if (item->GetUserData() == kFolder) caption += "/";
  // Text starts at 20, clear of the folder sign, and leaves 4 at the right: a cell 200 wide gives
  // it 176.
  HfcDrawUiText(*context, 20, (height - HfcUiLineHeight()) / 2, caption.c_str(), width - 24,
                selected ? kHfcUiHighlightText : kHfcUiText);
}
