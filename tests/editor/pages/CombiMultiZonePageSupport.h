#pragma once
// What the common, EQ and zone page tests share: the texts of a page's labels, whether the
// synthesizer received a value, and the length and ends of a page menu.

#include <list>
#include <set>
#include <string>

#include "PageBench.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MenuItemInfo.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {

inline std::set<std::string> LabelTexts(CTabPageLayer& page) {
  std::set<std::string> texts;
  for (int i = 0; i < page.GetControlCount(); ++i)
    if (auto* label = dynamic_cast<XEStaticText*>(page.GetControl(i)))
      texts.insert(static_cast<const char*>(label->GetPtrValue()));
  return texts;
}

// Whether the synthesizer received the value for the id since the bench's last mark.
inline bool ReceivedSinceMark(PageBench& bench, int id, int value) {
  for (const auto& change : bench.ReceivedSinceMark())
    if (change.id == id && change.value == value) return true;
  return false;
}

inline bool ReceivedAnySinceMark(PageBench& bench, int id) {
  for (const auto& change : bench.ReceivedSinceMark())
    if (change.id == id) return true;
  return false;
}

inline std::list<MenuItemInfo> MenuOf(EditTabPageLayerBase& page) {
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  return menu;
}

}  // namespace Z6200::test
