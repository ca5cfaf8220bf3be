#pragma once
// A request to the main window: pages, menus and the logo ask for a browser or dialog by posting
// one, and the main window runs at most one per idle, so no browser is built inside a page's own
// mouse handler.

#include <cstdint>

struct XECommand {
  enum : std::int32_t { kAbout = 0, kValueBrowser = 1, kWriteDialog = 2, kParamBrowser = 3 };
  std::int32_t type = 0;
  std::int32_t a = 0;  // browser kind (value and parameter browsers), else 0
  std::int32_t b = 0;  // target mode of the page that asked (value and parameter browsers), else 0
  std::int32_t c = 0;  // parameter id whose value the browser chooses, else 0

  bool operator==(const XECommand&) const = default;
};
