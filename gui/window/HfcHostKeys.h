#pragma once
// Keys that a plug-in host sends through its editor key calls (for hosts that never give an
// embedded window the keyboard): the host's character, virtual key number and modifier bits,
// in the numbering of the plug-in interface, turned into the framework's key events for
// CHfcKeyFocus::OnHostKey.
//
// Message thread only.

#include "gui/window/HfcXInput.h"

class CHfcHostKeys {
public:
  // False for keys that give neither a character nor a key code (modifier and function keys),
  // and for a release of a key that was not down. A press of a key already down is a repeat.
  bool Translate(int character, int virtualKey, int modifiers, bool down, tagHfcKeyEvent* event);

private:
  CHfcKeyRepeatTracker m_down;
};
