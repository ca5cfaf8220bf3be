#pragma once
// What our own windows (menus, alerts, dialogs) draw with: the framework's bitmap font
// "FontGeneva10", so that they look the same on every machine and tests can compare pixels, and
// a few shared shapes. Main (GUI) thread only.

#include <cstdint>

#include "gui/HfcBmpFont.h"

class CHfcDrawContext;
struct tagHfcRect;

inline constexpr uint32_t kHfcUiFace = 0xFFECECEC;   // window and menu background
inline constexpr uint32_t kHfcUiFrame = 0xFF7A7A7A;  // outlines
inline constexpr uint32_t kHfcUiText = 0xFF101010;
inline constexpr uint32_t kHfcUiDisabled = 0xFF9A9A9A;
inline constexpr uint32_t kHfcUiHighlight = 0xFF2F5FB8;  // the item under the pointer, the selected row
inline constexpr uint32_t kHfcUiHighlightText = 0xFFFFFFFF;

// The font, loaded from the built-in artwork on first use; null when it cannot be decoded.
tagHfcBmpFontInfo* HfcGetUiFont();
int HfcUiTextWidth(const char* text);
// The height of a line of text (the font's cell).
int HfcUiLineHeight();
// Text with its cell's top-left at (x, y), cut at maxWidth.
void HfcDrawUiText(CHfcDrawContext& dc, int x, int y, const char* text, int maxWidth, uint32_t argb);
// A push button: face, frame (doubled for the default button), the caption centred.
void HfcDrawUiButton(CHfcDrawContext& dc, const tagHfcRect& rect, const char* caption, bool pressed, bool isDefault,
                     bool enabled);
