/*
 * Turns each focus or key call into one line of text, so that a test can compare a whole sequence
 * at once. The constructor decides what the key calls answer and whether a repeat is logged as
 * such or left to the base class.
 */
#pragma once
// A key-focus holder that writes down what it hears, one line per call.

#include <string>
#include <vector>

#include "gui/window/CHfcKeyFocus.h"

class KeyRecorder : public CHfcKeyFocusListener {
public:
  // The consume flag answers for down, repeat and up only; char and the focus calls return false
  // whatever it is.
  explicit KeyRecorder(std::string name = "", bool consume = false, bool ownRepeat = true)
      : m_name(std::move(name)), m_consume(consume), m_ownRepeat(ownRepeat) {}

  bool OnHfcKeySetFocus(CHfcKeyFocus*) override {
    Log("set");
    return false;
  }
  bool OnHfcKeyLostFocus(CHfcKeyFocus*) override {
    Log("lost");
    return false;
  }
  bool OnHfcKeyDown(CHfcKeyFocus*, int character, int keyCode, int modifiers) override {
    Log("down " + Args(character, keyCode, modifiers));
    return m_consume;
  }
  bool OnHfcKeyRepeat(CHfcKeyFocus* focus, int character, int keyCode, int modifiers) override {
    // The base class turns a repeat into a key down, so it comes back through OnHfcKeyDown and is
    // logged there.
    if (!m_ownRepeat) return CHfcKeyFocusListener::OnHfcKeyRepeat(focus, character, keyCode, modifiers);
    Log("repeat " + Args(character, keyCode, modifiers));
    return m_consume;
  }
  bool OnHfcKeyUp(CHfcKeyFocus*, int character, int keyCode, int modifiers) override {
    Log("up " + Args(character, keyCode, modifiers));
    return m_consume;
  }
  bool OnHfcKeyChar(CHfcKeyFocus*, int character) override {
    Log("char " + std::to_string(character));
    return false;
  }

  std::vector<std::string> lines;

private:
  // The order is character, key code, modifiers: a plain x gives "120 0 0".
  static std::string Args(int character, int keyCode, int modifiers) {
    return std::to_string(character) + " " + std::to_string(keyCode) + " " + std::to_string(modifiers);
  }
  // An unnamed recorder writes no prefix and no leading space.
  void Log(const std::string& line) { lines.push_back(m_name.empty() ? line : m_name + " " + line); }

  std::string m_name;
  bool m_consume;
  bool m_ownRepeat;
};
