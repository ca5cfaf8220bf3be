#pragma once
// The editor's pick list: the stock grid list with the editor's look and rules. Every cell is
// painted into a cell-sized buffer (a fill for selected and held items, a frame for the drop
// target, a caption in a fixed-cell or proportional bitmap font) and the list always repaints
// whole. Arrow keys move the selection through the grid (or from hold mark to hold mark), Return
// chooses the selected item, and a click toggles only with the toggle modifier, on the release.
//
// Selection and scrolling are asked of the owner through the stock list's events, as there.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcCtrlList.h"

struct tagHfcBmpFontInfo;

struct tagMMPCtrlListParamEx : tagHfcCtrlListParam {
  uint8_t proportionalFont = 0;
  // The proportional font; its glyph strip is replaced by the record's font bitmap.
  tagHfcBmpFontInfo* fontInfo = nullptr;
  uint32_t textColor = 0;  // proportional captions
};

class CMMPCtrlList : public CHfcCtrlList {
public:
  // Characters of the keys the list handles.
  static constexpr int kKeyReturn = 13, kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
  static constexpr int kTabStop = 40;  // proportional captions: character 13 moves to multiples of this

  CMMPCtrlList() = default;
  ~CMMPCtrlList() override = default;

  // False without a record or its font bitmap, or for a size or grid that is not positive.
  bool CreateEx(tagMMPCtrlListParamEx* param, int controlId, int subId);
  CHfcCtrlListItem* GetSelectedItem() const { return GetItem(GetSelectedItemIndex()); }

  // The stock press, then the key focus (part 0) when the list does not have it yet.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Selects only after a toggling press; a plain press does not select again.
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Taken and ignored.
  bool OnHfcMouseRButtonDown(CHfcMouse*, int, int, int) override { return true; }

  void Update(bool force, bool now) override;
  void Draw(CHfcDrawContext* context) override;
  void Erase(CHfcDrawContext* context) override;
  // The list always repaints whole: no cell is erased on its own.
  void EraseCell(CHfcDrawContext*, int, bool) override {}
  void DrawCell(CHfcOffscreenContext* context, CHfcCtrlListItem* item, int index, int width, int height) override;
  using CHfcCtrlList::DrawCell;

  bool OnKeyDown(int character, int keyCode, int modifiers) override;
  bool OnKeyRepeat(int character, int keyCode, int modifiers) override {
    return OnKeyDown(character, keyCode, modifiers);
  }

private:
  // The arrow's target from the selected item s, or s where the grid ends.
  int ArrowTarget(int character, int selected) const;
  bool NotHandled(int character, int selected);

  bool m_bProportional = false;
  tagHfcBmpFontInfo* m_pFontInfo = nullptr;  // not owned
  uint32_t m_dwTextColor = 0;
};
