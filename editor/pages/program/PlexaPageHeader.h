#pragma once
// The strip above the sub-pages of every Plexa page: a title bar naming the module settings, and
// below it one row (18 pixels high) on which the page puts each module's GE selector and switches.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/program/SoundPagePanel.h"

class XESynthLayer;

namespace PlexaPageHeader {

inline constexpr int kX = 6, kY = 5;
inline constexpr int kRowHeight = 18;
// Wide enough for "GE Setup" in the title font.
inline constexpr int kTitleWidth = 100;
// The GE selector's skin style ("SoundSelector_LCD_139X13") and its selector kind, whose press opens
// the Plexa GE browser.
inline constexpr int kGESelectorKind = 6, kGESelectorStyle = 6;

// Builds the title bar with its title and returns the row: its group and a factory whose origin is
// the row's corner.
SoundPagePanel Create(XESynthLayer& page, const std::string& title);

}  // namespace PlexaPageHeader
