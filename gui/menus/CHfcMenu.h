#pragma once
// One menu of an application's menu bar, its items numbered from 1 (a pop-up menu numbers them
// from 0: CHfcPopupMenu). Main (GUI) thread only.

#include <cstdint>
#include <string>

#include "gui/menus/CHfcPopupMenu.h"

class CHfcMenu {
public:
  CHfcMenu() = default;
  virtual ~CHfcMenu() = default;
  CHfcMenu(const CHfcMenu&) = delete;
  CHfcMenu& operator=(const CHfcMenu&) = delete;

  // An empty menu with the id and title; false when one exists.
  bool Create(int menuId, const char* title);
  // The description of resource "MENU" with that id (HfcMenuResource.h); false when a menu exists
  // or there is none.
  bool Load(int resourceId);
  bool Destroy();

  // False without a menu or such an item.
  bool CheckItem(int item, bool check);
  // Set the item's text, or copy it (up to 255 bytes and a zero); both return false always, as
  // they always have.
  bool SetItemText(int item, const char* text);
  bool GetItemText(int item, char* buffer);
  // Both return false always.
  bool EnableItem(int item);
  bool DisableItem(int item);
  bool IsItemEnabled(int item) const;

  bool HasMenu() const { return m_items.HasMenu(); }
  const std::string& GetTitle() const { return m_title; }
  // The items as a pop-up menu shows them (the menu bar pops them up).
  CHfcPopupMenu& GetItems() { return m_items; }
  // Fills the menu from a parsed description (the menu bar's loads).
  bool CreateFrom(const struct tagHfcMenuDesc& desc);

private:
  CHfcPopupMenu m_items;
  std::string m_title;
};
