#pragma once
// A two-state switch with a drop-down arrow area at its right edge: a press on the switch part
// works the switch, a press on the arrow opens a menu of the items and reports the choice as
// event 0 with the chosen index. The switch shows the chosen item's text, in the selected text
// colour while its state is not 0.
//
// Main (GUI) thread only; the menu tracking is modal.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/CHfcCtrlTextSwitch.h"

struct SXEDropdownListSwitchParam : tagHfcCtrlTextSwitchParam {
  int arrowWidth = 22;  // not read: the arrow area is always 22 pixels wide
};

class XEDropdownListSwitch : public CHfcCtrlTextSwitch {
public:
  static constexpr uint32_t kSelectedTextColor = 0xFFFFFFFFu;

  XEDropdownListSwitch() = default;
  ~XEDropdownListSwitch() override;

  // False for a null record; otherwise the text switch's result.
  bool Create(SXEDropdownListSwitchParam* param, int controlId, int subId);

  void AddItem(const char* text, bool redraw);
  // The items go; the selected index stays.
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetSelectedItemIndex() const { return m_iSelectedIndex; }
  // -1 outside the items.
  void SetSelectedItemIndex(int index, bool redraw);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // The selected item's text left of the arrow.
  void DrawText(CHfcDrawContext* context) override;

private:
  uint32_t m_dwSelectedTextColor = kSelectedTextColor;
  int m_iArrowWidth = 22;
  int m_iSelectedIndex = -1;
  std::vector<std::string> m_items;
};
