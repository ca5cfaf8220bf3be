/*
 * Answers a menu tracking without putting up a window: Track records the items and the point, then
 * takes one queued choice and hands it back only if a user could have picked it.
 */
#include "gui/menus/CHfcPopupMenuScripted.h"

#include "gui/menus/CHfcPopupMenu.h"

tagHfcPopupChoice CHfcPopupMenuScripted::Track(const CHfcPopupMenu& menu, int screenX, int screenY, int alignPosition) {
  Shown shown;
  for (int p = 0; p < menu.GetNumItems(); ++p) {
    const tagHfcPopupMenuItem* item = menu.GetItem(p);
    shown.texts.push_back(item->separator ? "-" : item->text);
    shown.enabled.push_back(item->enabled);
    shown.checked.push_back(item->checked);
  }
  shown.x = screenX;
  shown.y = screenY;
  shown.alignPosition = alignPosition;
  m_shown.push_back(shown);

  if (m_queue.empty()) return {};
  const Choice choice = m_queue.front();
  m_queue.pop_front();
  const CHfcPopupMenu* target = &menu;
  int position = choice.position;
  if (choice.subPosition >= 0) {
    const tagHfcPopupMenuItem* item = menu.GetItem(choice.position);
    // A choice of (2, 0) needs item 2 enabled and with a submenu; item 0 of that submenu is then
    // tested like any other.
    if (!item || !item->enabled || !item->submenu) return {};
    target = item->submenu;
    position = choice.subPosition;
  }
  const tagHfcPopupMenuItem* item = target->GetItem(position);
  if (!item || item->separator || !item->enabled || item->submenu) return {};
  return {target, position};
}
