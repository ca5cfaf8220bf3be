#pragma once
// The application's Quit as our own top-level windows ask for it. A standalone host that loads us in process gives
// its Quit here, so that the Quit key works over the windows it does not own too: the progress window of a
// transfer, the only one up while the host's own windows wait for the transfer. Without a host's Quit nothing
// happens: a plug-in never ends its host.

#include <functional>

// Any thread. What HfcRequestAppQuit calls from now on (empty: nothing).
void HfcSetAppQuitHandler(std::function<void()> handler);
// Any thread. Calls the handler; false when there is none.
bool HfcRequestAppQuit();
