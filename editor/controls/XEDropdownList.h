#pragma once
// The editor's selector of enumerated values: it shows the text of the selected value and, on a
// press, opens a pop-up menu of all values with the current one checked. A choice sets the value
// and tells the page; dismissing the menu changes nothing. The int value is the parameter value,
// the items are the values' texts from the minimum on; 0x80000000 is "no selection".
//
// Main (GUI) thread only; the menu tracking is modal.

#include <climits>
#include <string>
#include <vector>

#include "gui/controls/CHfcCtrlTextSwitch.h"

struct SXEDropdownListParam : tagHfcCtrlTextSwitchParam {
  int textRightMargin = 10;  // pixels at the right that the text never uses
};

class XEDropdownList : public CHfcCtrlTextSwitch {
public:
  static constexpr int kNoSelection = INT_MIN;  // 0x80000000

  struct stItem {
    std::string text;        // in the menu
    std::string secondText;  // in the closed list while selected
  };

  XEDropdownList();
  ~XEDropdownList() override;

  // False for a null record; otherwise the text switch's result. The list takes the key focus
  // on a click and the space key does not work it.
  bool Create(SXEDropdownListParam* param, int controlId, int subId);

  // Appends an item (second text null: the text); the range becomes 0 .. count - 1.
  void AddItem(const char* text, const char* secondText, bool redraw);
  void AddItem(const char* text, bool redraw) { AddItem(text, nullptr, redraw); }
  // No items and the value -1; the range stays.
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // False with an empty text outside the items.
  bool GetItemText(std::string& out, int index) const;
  // Per-item enabled flags owned by the caller, who keeps them alive while the list uses them;
  // null turns them off.
  void SetEnableParameterList(bool* flags, int count);
  void SetEnableIndex(int index, bool enabled);
  bool* GetEnableParameterList() const { return m_pEnableList; }
  int GetEnableParameterCount() const { return m_iEnableCount; }
  int GetSelectedItemIndex() const { return m_iValue; }
  void SetSelectedItemIndex(int index, bool redraw);

  // Values outside minimum .. minimum + count - 1 clear the selection.
  void SetIntValue(int value, bool redraw) override;
  // The item count, not the stored maximum.
  int GetMaxIntValue() override { return GetItemCount(); }
  // Opens the menu below the list; always consumed, never captured, not offered to the page.
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnKeyChar(int) override { return false; }
  void Draw(CHfcDrawContext* context) override;
  // The selected item's second text, non-printable characters as blanks.
  void DrawText(CHfcDrawContext* context) override;

  // The selected item's index from the minimum, -1 without one.
  int SelectedPosition() const;
  // What the closed list shows ("" without a selection).
  std::string GetShownText() const;

private:
  int m_iTextRightMargin = 10;
  std::vector<stItem> m_items;
  bool* m_pEnableList = nullptr;
  int m_iEnableCount = 0;
};
