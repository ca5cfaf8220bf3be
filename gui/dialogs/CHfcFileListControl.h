#pragma once
// The file dialog's listing: the framework's stock list (CHfcCtrlList) with one column of
// folders and files, each cell painted in the proportional interface font, folders with a small
// folder sign. The dialog window owns it without a layer: it paints the list into its own port and
// hands it the mouse and the arrow keys. Main (GUI) thread only.

#include "gui/controls/CHfcCtrlList.h"

class CHfcFileListControl : public CHfcCtrlList {
public:
  // Marks an item as a folder (its user data).
  static constexpr uint32_t kFolder = 1;

  // A list at the rectangle (window coordinates) of rows rows; several items may be chosen with
  // Ctrl and Shift when `several`.
  bool CreateList(const tagHfcRect& rect, int rows, bool several, CHfcControlListener* owner);
  // Paints every cell in view onto the context; the area behind the list is the caller's.
  void PaintAll(CHfcDrawContext* context);
  // The cell of an item in window coordinates; false when it is out of view.
  bool GetItemRect(int index, tagHfcRect* rect);

  using CHfcCtrlList::DrawCell;
  void DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int index, int width, int height) override;
};
