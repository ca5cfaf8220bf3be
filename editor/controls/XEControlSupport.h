#pragma once
// What the editor's controls share: the editor shell's image and font caches as the controls
// reach them, the corner focus marks, the faded colours of disabled drawing and the release of a
// window's key focus from whoever holds it.
//
// The controls library sits below the editor shell, so the shell installs its lookups when it
// starts; until then (and in tests that install none) a name finds nothing.
//
// Main (GUI) thread only.

#include <cstdint>
#include <string>

class CHfcBmp;
class CHfcControl;
class CHfcDrawContext;
struct tagHfcBmpFontInfo;

using XEImageLookup = CHfcBmp* (*)(const std::string& name);
using XEFontLookup = tagHfcBmpFontInfo* (*)(const std::string& name);

// Either may be null (no lookup).
void XESetResourceLookups(XEImageLookup images, XEFontLookup fonts);
// The cached image of that name (borrowed), or null.
CHfcBmp* XELoadImage(const std::string& name);
// The registered font of that name (borrowed), or null.
tagHfcBmpFontInfo* XEGetBmpFontInfo(const std::string& name);

// Font names the controls fall back on.
inline constexpr const char* kXEFontGeneva9 = "FontGeneva9";
inline constexpr const char* kXEFontHelvB11 = "FontHelvB11";

// The colour with its alpha byte multiplied by the factor and truncated.
uint32_t XEFadeColor(uint32_t argb, float factor);

// Two strokes of `length` pixels at each corner of the pixel rectangle [left, right] x
// [top, bottom] (inclusive), pointing inward, with a 1-pixel pen.
void XEDrawCornerMarks(CHfcDrawContext* context, uint32_t argb, int left, int top, int right, int bottom, int length);

// Releases the key focus of the control's window, whoever holds it.
void XEReleaseWindowFocus(CHfcControl* control);
