/*
 * Keeps the menu bar's description as text in the program and registers it under the name by which
 * it is loaded.
 */
#include "host/app/HostMenuResource.h"

#include <cstring>
#include <iterator>

#include "platform/services/HfcEmbeddedResources.h"

namespace {

// The quoted codes must equal the kCmd constants, such as 'svas' and kCmdBankSaveAs: enabling a
// command finds its items by that number.
const char kMenus[] = R"(# The J7FxHost menu bar.
menu 128 Host "J7FxHost"
  item 'abou' "About J7FxHost"
  separator
  item 'pref' "Settings..." key ","
  separator
  item 'quit' "Quit" key "q"
end
menu 129 File "File"
  item 'open' "Open Bank..." key "o"
  item 'svas' "Save Bank As..."
  separator
  item 'Impo' "Import Preset..."
  item 'Expo' "Export Preset..."
end
menu 130 Audio "Audio"
  item 'PLAY' "Play"
  item 'STOP' "Stop"
end
menu 131 Window "Window"
  item 'LOCK' "Lock Window"
  item 'ULCK' "Unlock Window" disabled
end
menubar 1 MenuBar
  use 128
  use 129
  use 130
  use 131
end
)";

}  // namespace

bool RegisterHostMenuResource() {
  // Both are static: the table outlives the call, and only the first call registers, later ones
  // returning its result.
  static const tagHfcEmbeddedResource table[] = {
      {"Menu.menus", reinterpret_cast<const unsigned char*>(kMenus), std::strlen(kMenus)}};
  static const bool registered = HfcRegisterEmbeddedResources(table, std::size(table));
  return registered;
}
