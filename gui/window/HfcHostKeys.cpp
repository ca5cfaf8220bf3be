#include "gui/window/HfcHostKeys.h"

namespace {

struct HostKeyRow {
  int virtualKey;
  int character;
  int keyCode;
};

// The interface's virtual key numbers.
constexpr HostKeyRow kHostKeys[] = {
    {1, 8, 8},      // back
    {2, 9, 0},      // tab
    {4, 13, 0},     // return
    {6, 27, 27},    // escape
    {7, ' ', 0},    // space
    {11, 28, 37},   // left
    {12, 30, 38},   // up
    {13, 29, 39},   // right
    {14, 31, 40},   // down
    {19, 13, 13},   // keypad enter
    {22, 127, 46},  // delete
    {34, '*', 0},  {35, '+', 0}, {36, ',', 0}, {37, '-', 0}, {38, '.', 0}, {39, '/', 0}, {57, '=', 0},
};

constexpr int kHostShift = 1;
constexpr int kHostAlternate = 2;
constexpr int kHostCommand = 4;  // the Mac's control key
constexpr int kHostControl = 8;  // Ctrl on PC keyboards

}  // namespace

bool CHfcHostKeys::Translate(int character, int virtualKey, int modifiers, bool down, tagHfcKeyEvent* event) {
  *event = tagHfcKeyEvent{};
  bool known = false;
  if (virtualKey >= 24 && virtualKey <= 33) {  // keypad digits
    event->character = '0' + virtualKey - 24;
    known = true;
  }
  for (const HostKeyRow& row : kHostKeys) {
    if (row.virtualKey != virtualKey) continue;
    event->character = row.character;
    event->keyCode = row.keyCode;
    known = true;
  }
  if (!known) {
    if (virtualKey != 0 || character <= 0 || character > 0xFF) return false;
    event->character = static_cast<signed char>(static_cast<unsigned char>(character));
  }
  // Ctrl is the framework's "command", as with the keyboard of our own windows.
  if (modifiers & kHostShift) event->modifiers |= kHfcModShift;
  if (modifiers & kHostControl) event->modifiers |= kHfcModCommand;
  if (modifiers & kHostAlternate) event->modifiers |= kHfcModOption;
  if (modifiers & kHostCommand) event->modifiers |= kHfcModControl;
  const unsigned key = static_cast<unsigned>(virtualKey) << 8 | static_cast<unsigned>(event->character & 0xFF);
  if (down) {
    event->kind = m_down.Press(key);
    return true;
  }
  event->kind = EHfcKeyKind::kUp;
  return m_down.Release(key);
}
