#pragma once
// The group title bar of the Global pages: unlike a sound page's, its title belongs to the page
// only, so that a group's container holds nothing but what the page puts in it.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/program/SoundPagePanel.h"

namespace GlobalPagePanels {

// A bar of width w, as high as its image, with the title at (5, 5) (label kind 1, 13 high).
SoundPagePanel AddTitleBar(XESynthLayer& page, int x, int y, int w, const std::string& title, int titleWidth);

}  // namespace GlobalPagePanels
