#pragma once
// The on-screen keyboard of the front panel: its picture is cut into 52 strips, each of its 88 keys
// (from note 21) is drawn through at most two of them, and a hit map gives the key under every pixel.
// The strips, the keys and the two kinds of hit rows are generated
// (tools/keyboard/gen_keyboard_tables.py); the full map is assembled from the rows once.

#include <cstdint>

#include "gui/controls/CHfcCtrlKeyboard.h"

constexpr int kFrontPanelKeyboardWidth = 676;
constexpr int kFrontPanelKeyboardHeight = 70;
constexpr int kFrontPanelKeyStripCount = 52;
constexpr int kFrontPanelKeyCount = 88;
constexpr int kFrontPanelLowestNote = 21;
// Rows above this one split the width among all keys, the rest among the white keys only.
constexpr int kFrontPanelKeyUpperRows = 47;

extern const tagHfcRect kFrontPanelKeyStrips[kFrontPanelKeyStripCount];
extern const tagHfcCtrlKeyboardNote kFrontPanelKeyPairs[kFrontPanelKeyCount];
extern const std::uint8_t kFrontPanelKeyUpperRow[kFrontPanelKeyboardWidth];
extern const std::uint8_t kFrontPanelKeyLowerRow[kFrontPanelKeyboardWidth];

// Width x height key indexes, row after row; built on first use, lives as long as the module. Any thread.
const std::uint8_t* FrontPanelKeyMap();
