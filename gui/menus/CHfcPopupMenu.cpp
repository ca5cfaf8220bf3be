/*
 * Keeps a menu's items in a vector and runs the menu through the installed presenter. A menu has
 * to be created or loaded before items can be added, and Destroy empties it for another Create.
 * Item is the common gate: it checks that the menu exists and the position is in range, and the
 * accessors fail when it returns null. The tracking methods share Track, which checks the
 * presenter's choice and yields both a packed position and a command id; they differ in
 * coordinates and in which of the two they return.
 */
#include "gui/menus/CHfcPopupMenu.h"

#include <cctype>
#include <cstring>

#include "gui/menus/HfcMenuResource.h"
#include "gui/menus/IHfcPopupMenuPresenter.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"

CHfcPopupMenu::~CHfcPopupMenu() {
  if (m_created) Destroy();
}

bool CHfcPopupMenu::Create(int menuId, bool) {
  if (m_created) return false;
  m_created = true;
  m_menuId = menuId;
  m_items.clear();
  return true;
}

// Parses and finds the menu before Create, so a bad text or an unknown name leaves this object
// without a menu. A null menuName takes the first menu of the text. Load and LoadFromNib have
// already refused an existing menu.
bool CHfcPopupMenu::LoadDescription(const std::string& text, const char* menuName) {
  tagHfcMenuFile file;
  if (!HfcParseMenuFile(text, &file, nullptr)) return false;
  const tagHfcMenuDesc* desc =
      menuName ? file.FindMenu(std::string(menuName)) : (file.menus.empty() ? nullptr : &file.menus.front());
  if (!desc) return false;
  Create(desc->id, false);
  for (const tagHfcMenuItemDesc& item : desc->items) {
    tagHfcPopupMenuItem entry;
    entry.text = item.text;
    entry.commandId = item.command;
    entry.separator = item.separator;
    // A separator is kept disabled whatever the description says, so it can't be chosen.
    entry.enabled = !item.disabled && !item.separator;
    entry.checked = item.checked;
    m_items.push_back(entry);
  }
  return true;
}

bool CHfcPopupMenu::Load(int resourceId) {
  std::string text;
  if (m_created || !HfcReadMenuResource("MENU", resourceId, &text)) return false;
  return LoadDescription(text, nullptr);
}

bool CHfcPopupMenu::LoadFromNib(const char* nibName, const char* menuName) {
  std::string text;
  if (m_created || !nibName || !menuName) return false;
  if (!HfcReadMenuFile((std::string(nibName) + ".menus").c_str(), &text)) return false;
  return LoadDescription(text, menuName);
}

bool CHfcPopupMenu::Destroy() {
  if (!m_created) return false;
  m_created = false;
  m_menuId = 0;
  m_items.clear();
  return true;
}

// The pointer leads into the vector: an insert, a delete or Destroy can invalidate it, so don't
// keep it across those calls.
tagHfcPopupMenuItem* CHfcPopupMenu::Item(int position) {
  if (!m_created || position < 0 || position >= static_cast<int>(m_items.size())) return nullptr;
  return &m_items[static_cast<size_t>(position)];
}

const tagHfcPopupMenuItem* CHfcPopupMenu::GetItem(int position) const {
  return const_cast<CHfcPopupMenu*>(this)->Item(position);
}

// A position past the end appends: 10 in a menu of 3 items inserts at 3. A negative position or a
// null text is refused, the latter even for a separator, whose text is then dropped.
bool CHfcPopupMenu::InsertItem(int position, int commandId, const char* text, unsigned int flags) {
  if (!m_created || !text || position < 0) return false;
  tagHfcPopupMenuItem item;
  item.separator = (flags & kItemSeparator) != 0;
  item.text = item.separator ? std::string() : std::string(text);
  item.enabled = !item.separator && (flags & kItemDisabled) == 0;
  item.commandId = commandId;
  const size_t at = std::min(static_cast<size_t>(position), m_items.size());
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), item);
  return true;
}

// Later items move down by one, so positions held by a caller shift.
bool CHfcPopupMenu::DeleteItem(int position) {
  if (!Item(position)) return false;
  m_items.erase(m_items.begin() + position);
  return true;
}

bool CHfcPopupMenu::RenameItem(int position, const char* text) {
  tagHfcPopupMenuItem* item = Item(position);
  if (!item || !text) return false;
  item->text = text;
  return true;
}

bool CHfcPopupMenu::GetItemText(int position, char* buffer, int size) const {
  const tagHfcPopupMenuItem* item = GetItem(position);
  // The text is copied whole or not at all: "Cut" needs a size of 4 for its zero, and with 3 the
  // buffer stays untouched.
  if (!item || !buffer || item->separator || size <= 0 || item->text.size() + 1 > static_cast<size_t>(size))
    return false;
  std::memcpy(buffer, item->text.c_str(), item->text.size() + 1);
  return true;
}

bool CHfcPopupMenu::EnableItem(int position, bool enable) {
  tagHfcPopupMenuItem* item = Item(position);
  if (!item) return false;
  // Enabling a separator returns true but leaves it disabled, so EnableAllItems can run over every
  // item.
  item->enabled = enable && !item->separator;
  return true;
}

void CHfcPopupMenu::EnableAllItems(bool enable) {
  for (int p = 0; p < GetNumItems(); ++p) EnableItem(p, enable);
}

bool CHfcPopupMenu::IsItemEnabled(int position) const {
  const tagHfcPopupMenuItem* item = GetItem(position);
  return item && item->enabled;
}

bool CHfcPopupMenu::CheckItem(int position, bool check) {
  tagHfcPopupMenuItem* item = Item(position);
  if (!item) return false;
  item->checked = check;
  return true;
}

bool CHfcPopupMenu::SetItemKey(int position, char key) {
  tagHfcPopupMenuItem* item = Item(position);
  if (!item) return false;
  item->key = key;
  return true;
}

std::string CHfcPopupMenu::KeyLabel(char key) {
  // For example 's' gives "Ctrl+S". The cast is needed because toupper is undefined for negative
  // values other than EOF.
  return std::string("Ctrl+") + static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}

void CHfcPopupMenu::CheckAllItems(bool check) {
  for (int p = 0; p < GetNumItems(); ++p) CheckItem(p, check);
}

bool CHfcPopupMenu::IsItemChecked(int position) const {
  const tagHfcPopupMenuItem* item = GetItem(position);
  return item && item->checked;
}

int CHfcPopupMenu::GetItemId(int position) const {
  const tagHfcPopupMenuItem* item = GetItem(position);
  return item ? item->commandId : 0;
}

bool CHfcPopupMenu::SetItemId(int position, int commandId) {
  tagHfcPopupMenuItem* item = Item(position);
  if (!item) return false;
  item->commandId = commandId;
  return true;
}

int CHfcPopupMenu::GetNumItems() const { return m_created ? static_cast<int>(m_items.size()) : 0; }

bool CHfcPopupMenu::SetSubMenu(int position, CHfcPopupMenu* submenu) {
  tagHfcPopupMenuItem* item = Item(position);
  // A menu inside itself would open without end.
  if (!item || submenu == this) return false;
  // Null takes the submenu away. An item with a submenu opens it and is no choice itself: Track
  // rejects it.
  item->submenu = submenu;
  return true;
}

namespace {

void ReleaseMouseCapture() {
  if (CHfcMouse::sm_pInstance) CHfcMouse::sm_pInstance->ReleaseCapture();
}

// Without a window the point is taken as screen coordinates already.
tagHfcPoint ToScreen(int x, int y, CHfcWindow* window) {
  tagHfcPoint point{x, y};
  if (window) window->LocalToGlobal(&point);
  return point;
}

}  // namespace

// Returns 0 when nothing valid was chosen. Otherwise the low 16 bits hold the position plus 1, so
// the first item differs from 0, and the high 16 bits hold the menu id of a submenu, or 0 for this
// menu. Position 2 of submenu 5 gives 0x50003; position 2 of this menu gives 3.
int CHfcPopupMenu::Track(int screenX, int screenY, int alignPosition, int* chosen) {
  *chosen = 0;
  IHfcPopupMenuPresenter* presenter = HfcGetPopupMenuPresenter();
  if (!presenter) return 0;
  // The presenter's point is 16-bit, as the menu system's always was.
  const tagHfcPopupChoice choice =
      presenter->Track(*this, static_cast<int16_t>(screenX), static_cast<int16_t>(screenY), alignPosition);
  if (!choice.menu) return 0;
  const tagHfcPopupMenuItem* item = choice.menu->GetItem(choice.position);
  // The presenter's answer is checked again here, so a separator, a disabled item or one that
  // opens a submenu yields no command.
  if (!item || item->separator || !item->enabled || item->submenu) return 0;
  *chosen = item->commandId;
  const int high = choice.menu == this ? 0 : (choice.menu->GetMenuId() & 0xFFFF);
  return (high << 16) | ((choice.position + 1) & 0xFFFF);
}

// Returns the command id, 0 for no choice. The item is numbered from 1 while Track counts from 0,
// so 3 aligns position 2 and 0 passes -1.
int CHfcPopupMenu::TrackPopupById(int x, int y, CHfcWindow* window, int item) {
  if (!m_created) return 0;
  const tagHfcPoint at = ToScreen(x, y, window);
  ReleaseMouseCapture();
  int chosen = 0;
  Track(at.x, at.y, item - 1, &chosen);
  return chosen;
}

int CHfcPopupMenu::TrackPopup(int x, int y, CHfcWindow* window, int position) {
  if (!m_created) return 0;
  const tagHfcPoint at = ToScreen(x, y, window);
  ReleaseMouseCapture();
  int chosen = 0;
  // Taking 1 off turns the low half back into a position from 0 and makes no choice -1. A
  // submenu's id stays in the high half: 0x50003 becomes 0x50002.
  return Track(at.x, at.y, position, &chosen) - 1;
}

// The third argument's static type picks this overload. The pointer is ignored, so x and y go to
// Track as screen coordinates.
int CHfcPopupMenu::TrackPopup(int x, int y, void*, int position) {
  if (!m_created) return 0;
  int chosen = 0;
  const int raw = Track(x, y, position, &chosen);
  ReleaseMouseCapture();
  return raw - 1;
}
