/*
 * Builds one menu from a parsed description and keeps it in a CHfcPopupMenu, which holds the items
 * and checks the positions. Create has to succeed before items can go in; CreateFrom does this
 * itself and Load ends in it. Callers number items from 1, so the item methods subtract 1 before
 * passing the call on.
 */
#include "gui/menus/CHfcMenu.h"

#include <cstring>

#include "gui/menus/HfcMenuResource.h"

bool CHfcMenu::Create(int menuId, const char* title) {
  if (!m_items.Create(menuId, false)) return false;
  m_title = title ? title : "";
  return true;
}

bool CHfcMenu::CreateFrom(const tagHfcMenuDesc& desc) {
  if (!Create(desc.id, desc.title.c_str())) return false;
  int position = 0;
  for (const tagHfcMenuItemDesc& item : desc.items) {
    unsigned flags = item.separator ? CHfcPopupMenu::kItemSeparator : 0;
    if (item.disabled) flags |= CHfcPopupMenu::kItemDisabled;
    // The insert comes first: the check mark and key are set by looking up an item already at this
    // position.
    m_items.InsertItem(position, item.command, item.text.c_str(), flags);
    m_items.CheckItem(position, item.checked);
    m_items.SetItemKey(position, item.key);
    ++position;
  }
  return true;
}

bool CHfcMenu::Load(int resourceId) {
  std::string text;
  tagHfcMenuFile file;
  // HasMenu is tested first, so a menu that exists is refused before any resource is read.
  if (HasMenu() || !HfcReadMenuResource("MENU", resourceId, &text) || !HfcParseMenuFile(text, &file, nullptr) ||
      file.menus.empty())
    return false;
  return CreateFrom(file.menus.front());
}

bool CHfcMenu::Destroy() {
  m_title.clear();
  return m_items.Destroy();
}

bool CHfcMenu::CheckItem(int item, bool check) { return m_items.CheckItem(item - 1, check); }

bool CHfcMenu::SetItemText(int item, const char* text) {
  m_items.RenameItem(item - 1, text);
  return false;
}

bool CHfcMenu::GetItemText(int item, char* buffer) {
  const tagHfcPopupMenuItem* entry = m_items.GetItem(item - 1);
  if (entry && buffer) {
    // A 300-byte text is cut to 255 and the zero goes to buffer[255], so the caller's buffer needs
    // room for 256 bytes.
    const size_t length = std::min<size_t>(entry->text.size(), 255);
    std::memcpy(buffer, entry->text.data(), length);
    buffer[length] = 0;
  }
  return false;
}

bool CHfcMenu::EnableItem(int item) {
  m_items.EnableItem(item - 1, true);
  return false;
}

bool CHfcMenu::DisableItem(int item) {
  m_items.EnableItem(item - 1, false);
  return false;
}

bool CHfcMenu::IsItemEnabled(int item) const { return m_items.IsItemEnabled(item - 1); }
