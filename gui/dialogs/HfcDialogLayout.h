#pragma once
// Shapes the dialogs share: button sizes, text wrapped to a width, the alert icons (drawn, not
// loaded: each kind a coloured badge with its sign). Main (GUI) thread only.

#include <string>
#include <vector>

#include "platform/services/HfcAlert.h"

class CHfcDrawContext;

inline constexpr int kHfcButtonHeight = 22;

// At least 72 pixels, else the caption and a margin.
int HfcButtonWidth(const char* caption);
// Lines no wider than width, broken at blanks (a word wider than width gets a line of its own)
// and at line feeds and carriage returns.
std::vector<std::string> HfcWrapUiText(const std::string& text, int width);
// A 32 x 32 icon with its top-left at (x, y); nothing for a plain alert.
void HfcDrawAlertIcon(CHfcDrawContext& dc, int x, int y, eHfcAlertKind kind);
