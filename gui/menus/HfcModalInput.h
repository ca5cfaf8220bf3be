#pragma once
// What a menu or a modal window of ours needs from the window system beyond IHfcWindowSystem: the
// screen's size (menus stay on the screen) and holding the pointer and keyboard while a menu is
// up, so that a press anywhere else reaches the menu and cancels it. On X11 that is an active
// grab; the headless screen has no other clients, so there focusing the window is enough.
// Main (GUI) thread only.

class IHfcSystemWindow;
class IHfcWindowSystem;

// The screen's size; a large default when the system cannot tell.
void HfcGetScreenSize(IHfcWindowSystem* system, int* width, int* height);
// Directs the pointer and the keys to the window (which must be on the screen) until
// HfcReleaseInput; false when the system refuses (another client holds a grab).
bool HfcHoldInput(IHfcWindowSystem* system, IHfcSystemWindow* window);
void HfcReleaseInput(IHfcWindowSystem* system);
