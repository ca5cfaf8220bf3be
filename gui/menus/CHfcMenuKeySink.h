#pragma once
// Key equivalents of the current menu bar (CHfcMenuBar): Ctrl and an enabled item's key run the
// item's command as choosing it from the menu does. Set as the key sink of an application's
// window, it receives the keys no key-focus holder there handled (CHfcKeyFocus passes them on).
// Main (GUI) thread only.

#include <functional>
#include <utility>

#include "gui/window/IHfcWindowSystem.h"

class CHfcMenuKeySink : public IHfcSystemKeySink {
public:
  // allowed answers whether the commands may run now (say, not while an alert is up); null: always.
  explicit CHfcMenuKeySink(std::function<bool()> allowed = nullptr) : m_allowed(std::move(allowed)) {}

  int OnSystemKey(const tagHfcKeyEvent& event) override;
  void OnSystemKeyFocus(bool) override {}

private:
  std::function<bool()> m_allowed;
};

// The command of the current menu bar's enabled item whose key equivalent the key press is
// (Ctrl and the character, either case); 0 for none.
int HfcFindMenuKeyCommand(const tagHfcKeyEvent& event);
// Hands the command to the application object as a command event from a menu item.
void HfcSendMenuCommand(int command);
