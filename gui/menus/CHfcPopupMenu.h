#pragma once
// The framework's context and choice menu: text items with command ids of the caller's choosing,
// popped up at a point, tracked modally until the user chooses or cancels. Items are addressed by
// their 0-based position; the presenter that shows the menu (IHfcPopupMenuPresenter.h) numbers
// them from 1, so position p is item p + 1 there.
//
// Main (GUI) thread only.

#include <string>
#include <vector>

class CHfcWindow;

// One item as presenters read it.
struct tagHfcPopupMenuItem {
  std::string text;  // shown literally
  int commandId = 0;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  char key = 0;  // a menu bar item's key equivalent (Ctrl and this character), 0 for none
  const class CHfcPopupMenu* submenu = nullptr;  // not owned
};

class CHfcPopupMenu {
public:
  // Item flags of InsertItem.
  static constexpr unsigned kItemSeparator = 1;
  static constexpr unsigned kItemDisabled = 2;

  CHfcPopupMenu() = default;
  virtual ~CHfcPopupMenu();
  CHfcPopupMenu(const CHfcPopupMenu&) = delete;
  CHfcPopupMenu& operator=(const CHfcPopupMenu&) = delete;

  // An empty menu with that id; false when there is one already. The flag has no effect.
  bool Create(int menuId, bool flag);
  // The menu description of resource "MENU" with that id (HfcMenuResource.h); false when a menu
  // exists or there is no such resource.
  bool Load(int resourceId);
  // The menu of that name in the bundle's menu file "<nibName>.menus".
  bool LoadFromNib(const char* nibName, const char* menuName);
  bool Destroy();

  // The item becomes the one at position (a position past the end appends); false without a
  // menu, without text or for a negative position.
  bool InsertItem(int position, int commandId, const char* text, unsigned int flags);
  bool DeleteItem(int position);
  bool RenameItem(int position, const char* text);
  // False when the text and its terminator do not fit or the item has none.
  bool GetItemText(int position, char* buffer, int size) const;
  bool EnableItem(int position, bool enable);
  void EnableAllItems(bool enable);
  bool IsItemEnabled(int position) const;
  bool CheckItem(int position, bool check);
  void CheckAllItems(bool check);
  bool IsItemChecked(int position) const;
  // The key equivalent the item shows at its right (0: none); false without such an item.
  bool SetItemKey(int position, char key);
  // What an item with that key equivalent shows: "Ctrl+," or "Ctrl+Q".
  static std::string KeyLabel(char key);
  // 0 without a menu or such an item.
  int GetItemId(int position) const;
  bool SetItemId(int position, int commandId);
  int GetNumItems() const;
  // A null submenu detaches.
  bool SetSubMenu(int position, CHfcPopupMenu* submenu);
  CHfcPopupMenu* GetSubMenu(int) const { return nullptr; }

  // Pops the menu up with its left at x and item (1-based, 0 none) at y, and returns the chosen
  // item's command id, 0 when nothing was chosen or there is no menu. x, y are in the window's
  // content coordinates, or screen coordinates without a window.
  int TrackPopupById(int x, int y, CHfcWindow* window, int item);
  // As above with the item at the 0-based position at the point; returns the presenter's result
  // minus 1: for a menu of id 0 the chosen position, -1 for a cancel; 0 without a menu.
  int TrackPopup(int x, int y, CHfcWindow* window, int position);
  int TrackPopup(int x, int y, void* ignored, int position);

  bool HasMenu() const { return m_created; }
  int GetMenuId() const { return m_menuId; }
  const tagHfcPopupMenuItem* GetItem(int position) const;

private:
  tagHfcPopupMenuItem* Item(int position);
  bool LoadDescription(const std::string& text, const char* menuName);
  // The presenter's result: chosen menu's id in the high 16 bits (0 for this menu), the 1-based
  // item in the low ones; 0 for nothing. *chosen gets the command id (0 for nothing).
  int Track(int screenX, int screenY, int alignPosition, int* chosen);

  bool m_created = false;
  int m_menuId = 0;
  std::vector<tagHfcPopupMenuItem> m_items;
};
