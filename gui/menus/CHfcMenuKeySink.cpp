/*
 * Finds the installed bar's item for a key press and sends its command to the application object,
 * the same route a mouse choice takes. Command 0 means none throughout.
 */
#include "gui/menus/CHfcMenuKeySink.h"

#include <cctype>

#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcMenuBar.h"

int HfcFindMenuKeyCommand(const tagHfcKeyEvent& event) {
  // The modifiers must equal Ctrl exactly, so Ctrl with Shift matches nothing.
  if (event.kind != EHfcKeyKind::kDown || event.modifiers != kHfcModCommand || event.character <= 0) return 0;
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  if (!menus) return 0;
  const int wanted = std::tolower(event.character);
  for (const auto& menu : *menus) {
    const CHfcPopupMenu& items = menu->GetItems();
    for (int p = 0; p < items.GetNumItems(); ++p) {
      const tagHfcPopupMenuItem* item = items.GetItem(p);
      // A disabled item is passed over, so a later enabled one with the same key can still match.
      // The cast keeps a negative char out of tolower.
      if (item->key && item->enabled && std::tolower(static_cast<unsigned char>(item->key)) == wanted)
        return item->commandId;
    }
  }
  return 0;
}

void HfcSendMenuCommand(int command) {
  if (command == 0 || !CHfcAppBase::sm_pInstance) return;
  tagHfcAppEvent event;
  event.eventClass = kHfcEventClassCommand;
  event.kind = kHfcEventCommandProcess;
  event.command = static_cast<uint32_t>(command);
  event.fromMenu = true;
  CHfcAppBase::MacEventHandler(event, CHfcAppBase::sm_pInstance);
}

int CHfcMenuKeySink::OnSystemKey(const tagHfcKeyEvent& event) {
  const int command = HfcFindMenuKeyCommand(event);
  // m_allowed is asked once a command is found; a refusal reports the key as not handled.
  if (command == 0 || (m_allowed && !m_allowed())) return kHfcEventNotHandled;
  HfcSendMenuCommand(command);
  return kHfcEventHandled;
}
