#pragma once
// The system's input events as the window backends deliver them, already in the framework's
// terms: window and screen points, framework buttons (1 left, 2 right, 3 middle), framework
// modifier bits (1 Shift, 2 Command = Ctrl, 4 Option = Alt, 8 Control = Super), click counts,
// and the character and key code of a key.

#include <cstdint>

class IHfcSystemWindow;

// Results of the framework's system event handlers.
constexpr int kHfcEventHandled = 0;
constexpr int kHfcEventNotHandled = -9874;

constexpr int kHfcModShift = 1;
constexpr int kHfcModCommand = 2;
constexpr int kHfcModOption = 4;
constexpr int kHfcModControl = 8;

enum class EHfcMouseKind { kDown, kUp, kMoved, kDragged, kWheel };

struct tagHfcMouseEvent {
  EHfcMouseKind kind = EHfcMouseKind::kMoved;
  IHfcSystemWindow* window = nullptr;  // the window the event belongs to
  int x = 0, y = 0;                    // window coordinates
  int screenX = 0, screenY = 0;        // screen coordinates
  int button = 0;                      // 1 left, 2 right, 3 middle; 0 for moves and the wheel
  int modifiers = 0;                   // framework modifier bits
  int clickCount = 0;                  // presses only: 1, 2 for a double click, ...
  int wheelAxis = 0;                   // 1 vertical, 0 horizontal
  int wheelDelta = 0;                  // +1 up or left, -1 down or right
  uint32_t time = 0;                   // the system's event time in milliseconds
};

enum class EHfcKeyKind { kDown, kRepeat, kUp };

struct tagHfcKeyEvent {
  EHfcKeyKind kind = EHfcKeyKind::kDown;
  int character = 0;  // signed byte: Latin-1 characters above 127 are negative
  int keyCode = 0;    // 8, 13, 27, 37..40, 46, or 0 for every other key
  int modifiers = 0;
  uint32_t time = 0;
};
