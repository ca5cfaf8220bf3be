#pragma once
// Conversions from the X protocol's input (button numbers, state masks, keysyms, event times)
// to the framework's events. Both window backends feed their input through them: the X11
// backend from the server's events, the headless backend from injected X-style input.

#include <cstdint>
#include <set>

#include "gui/window/HfcInputEvents.h"

// X buttons 1, 2, 3 are left, middle, right; the framework's 1, 3, 2. 0 for any other button.
int HfcXButtonToHfc(unsigned xButton);
// Buttons 4/5 turn the vertical wheel (axis 1) by +1/-1, 6/7 the horizontal one (axis 0).
bool HfcXButtonToWheel(unsigned xButton, int* axis, int* delta);
// Shift 1, Control 2 ("command"), Mod1/Alt 4 ("option"), Mod4/Super 8; Lock and the rest dropped.
int HfcXStateToModifiers(unsigned state);
// The character and key code of a keysym (after Shift is applied). False for keys that give
// neither (modifier keys, function keys), which reach nobody.
bool HfcXKeysymToKey(unsigned long keysym, int* character, int* keyCode);

// Counts the presses of a click. A press is the next click of a series when it comes from the
// same window and button within kDoubleClickMs of the previous press and within kSlop pixels of
// it; Reset makes the next press a first one.
class CHfcClickCounter {
public:
  static constexpr uint32_t kDoubleClickMs = 400;
  static constexpr int kSlop = 4;

  int Press(unsigned long window, int button, int x, int y, uint32_t time);
  void Reset() { m_count = 0; }
  // Ends the series only when its presses went to this window (which lost the focus).
  void Reset(unsigned long window) {
    if (window == m_window) m_count = 0;
  }

private:
  unsigned long m_window = 0;
  int m_button = 0;
  int m_x = 0;
  int m_y = 0;
  uint32_t m_time = 0;
  int m_count = 0;
};

// Tells first presses from auto-repeats: a press of a key that is already down is a repeat.
class CHfcKeyRepeatTracker {
public:
  EHfcKeyKind Press(unsigned key) { return m_down.insert(key).second ? EHfcKeyKind::kDown : EHfcKeyKind::kRepeat; }
  // False when the key was not down (its press went elsewhere).
  bool Release(unsigned key) { return m_down.erase(key) != 0; }
  void Reset() { m_down.clear(); }

private:
  std::set<unsigned> m_down;
};
