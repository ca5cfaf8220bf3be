#pragma once
// Which windows of this process are ours besides those of our window system (HfcWindowSystemBase.cpp).

// Any thread. Whether every top-level window of this process counts as one of ours for KeyboardFocusWithUs: so where
// a standalone host loads us in process, whose own windows (its settings, say) are where the user works with us, not
// another program's. Off by default: a host's other windows are another program's.
void HfcSetProcessWindowsOurs(bool ours);
bool HfcProcessWindowsOurs();
