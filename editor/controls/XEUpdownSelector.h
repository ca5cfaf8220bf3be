#pragma once
// A text item selector with up and down arrow areas: a press on an arrow steps the item at once
// and then every 300 ms of idle time while held, a drag elsewhere moves through the items. It
// sets its own value before it reports it.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/CHfcControl.h"

struct tagHfcBmpFontInfo;

struct SXEUpdownSelector {
  int x = 0, y = 0;
  CHfcBmp* frameBmp = nullptr;  // required: it gives the size
  tagHfcRect upArea{0, 0, 0, 0};
  tagHfcRect downArea{0, 0, 0, 0};
  int reserved[3] = {0, 0, 0};
  tagHfcBmpFontInfo* font = nullptr;  // null: the font cache's "FontHelvB11"
  uint32_t textColor = 0;
};

class XEUpdownSelector : public CHfcControl {
public:
  static constexpr int kRepeatMs = 300;

  XEUpdownSelector() = default;
  ~XEUpdownSelector() override;

  // Enabled and focusable on a click on success; false for a null record or frame.
  bool Create(SXEUpdownSelector* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Auto-repeat of a held press.
  void OnIdle(int elapsedMs) override;
  // An index outside the items is stored as -1.
  void SetIntValue(int index, bool redraw) override;
  void SetPtrValue(void*, bool) override {}
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;

  // Returns the new item's index; the maximum follows the items.
  int AddItem(const char* text);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // Empty outside the items.
  std::string GetItemText(int index) const;
  // Marks for redraw even when the index is outside the items.
  void SetItemText(int index, const char* text);
  void ClearAllItems();
  void DrawText(CHfcDrawContext* context);

private:
  // One step up or down, clamped; reports and returns true when the value changed.
  bool Step(int delta);

  tagHfcBmpFontInfo* m_pFont = nullptr;
  uint32_t m_dwTextColor = 0;
  CHfcBmp* m_pFrameBmp = nullptr;
  bool m_bPressed = false;
  tagHfcPoint m_ptLast{0, 0};
  int m_iDragValue = 0;
  float m_fDragAccumulator = 0;
  float m_fDragStep = 0.1f;
  float m_fShiftDragStep = 1.0f;
  tagHfcRect m_rcUp{0, 0, 0, 0};
  tagHfcRect m_rcDown{0, 0, 0, 0};
  bool m_bDownPressed = false;
  bool m_bDragged = false;
  std::vector<std::string> m_items;
};
