/*
 * Translates X button numbers, state bits and keysyms into the framework's values, and numbers the
 * presses of a multiple click. The translations keep no state and can be called in any order. The
 * click counter compares a press with the one before it, so it must see presses in the order they
 * happen.
 */
#include "gui/window/HfcXInput.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdlib>

int HfcXButtonToHfc(unsigned xButton) {
  switch (xButton) {
    case Button1: return 1;
    case Button2: return 3;
    case Button3: return 2;
    default: return 0;
  }
}

// For a button that is no wheel turn both outputs keep their old values, so read them only after
// true.
bool HfcXButtonToWheel(unsigned xButton, int* axis, int* delta) {
  switch (xButton) {
    case 4:
      *axis = 1;
      *delta = 1;
      return true;
    case 5:
      *axis = 1;
      *delta = -1;
      return true;
    case 6:
      *axis = 0;
      *delta = 1;
      return true;
    case 7:
      *axis = 0;
      *delta = -1;
      return true;
    default: return false;
  }
}

int HfcXStateToModifiers(unsigned state) {
  int modifiers = 0;
  if (state & ShiftMask) modifiers |= kHfcModShift;
  if (state & ControlMask) modifiers |= kHfcModCommand;
  if (state & Mod1Mask) modifiers |= kHfcModOption;
  if (state & Mod4Mask) modifiers |= kHfcModControl;
  return modifiers;
}

namespace {

struct KeyRow {
  unsigned long keysym;
  int character;
  int keyCode;
};

// Keys with a key code of their own, and keys whose character is not their keysym.
constexpr KeyRow kKeys[] = {
    {XK_Left, 28, 37},       {XK_Right, 29, 39},       {XK_Up, 30, 38},         {XK_Down, 31, 40},
    {XK_KP_Left, 28, 37},    {XK_KP_Right, 29, 39},    {XK_KP_Up, 30, 38},      {XK_KP_Down, 31, 40},
    {XK_BackSpace, 8, 8},    {XK_Delete, 127, 46},     {XK_KP_Delete, 127, 46}, {XK_Escape, 27, 27},
    {XK_Return, 13, 0},      {XK_KP_Enter, 13, 13},    {XK_Tab, 9, 0},          {XK_ISO_Left_Tab, 9, 0},
    {XK_KP_Space, ' ', 0},   {XK_KP_Multiply, '*', 0}, {XK_KP_Add, '+', 0},     {XK_KP_Subtract, '-', 0},
    {XK_KP_Decimal, '.', 0}, {XK_KP_Divide, '/', 0},   {XK_KP_Equal, '=', 0},
};

}  // namespace

// The table is searched first, so its rows win over the ranges below. Both outputs are written on
// every path, as 0 and 0 when the result is false. Characters above 0x7f come out negative: 0xe9
// gives -23.
bool HfcXKeysymToKey(unsigned long keysym, int* character, int* keyCode) {
  for (const KeyRow& row : kKeys) {
    if (row.keysym == keysym) {
      *character = row.character;
      *keyCode = row.keyCode;
      return true;
    }
  }
  *keyCode = 0;
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    *character = '0' + static_cast<int>(keysym - XK_KP_0);
    return true;
  }
  // Latin-1 keysyms are their character codes; the framework takes the byte as signed.
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    *character = static_cast<signed char>(static_cast<unsigned char>(keysym));
    return true;
  }
  *character = 0;
  return false;
}

int CHfcClickCounter::Press(unsigned long window, int button, int x, int y, uint32_t time) {
  // Reset leaves the old window and position behind, so m_count > 0 is what stops a stale match.
  // The unsigned subtraction survives a wrap of the clock: from 0xfffffff0 to 0x10 is 32 ms.
  const bool follows = m_count > 0 && window == m_window && button == m_button && time - m_time <= kDoubleClickMs &&
                       std::abs(x - m_x) <= kSlop && std::abs(y - m_y) <= kSlop;
  // The new press becomes the reference even within a series, so a long series may drift further
  // than kSlop from its first press.
  m_count = follows ? m_count + 1 : 1;
  m_window = window;
  m_button = button;
  m_x = x;
  m_y = y;
  m_time = time;
  return m_count;
}
