/*
 * Builds the keyboard's hit map by repeating two one-pixel-high rows down its height.
 */
#include <array>

#include "editor/main/FrontPanelKeyboardTables.h"

const std::uint8_t* FrontPanelKeyMap() {
  // Concurrent first calls wait here until one thread has filled the array.
  static const auto map = [] {
    std::array<std::uint8_t, kFrontPanelKeyboardWidth * kFrontPanelKeyboardHeight> bytes{};
    for (int y = 0; y < kFrontPanelKeyboardHeight; ++y) {
      // y 0 to 46 copies the upper row, 47 to 69 the lower.
      const std::uint8_t* row = y < kFrontPanelKeyUpperRows ? kFrontPanelKeyUpperRow : kFrontPanelKeyLowerRow;
      for (int x = 0; x < kFrontPanelKeyboardWidth; ++x) bytes[y * kFrontPanelKeyboardWidth + x] = row[x];
    }
    return bytes;
  }();
  return map.data();
}
