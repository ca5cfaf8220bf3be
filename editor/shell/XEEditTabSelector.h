#pragma once
// What a page asks of the main window to jump to another edit page: a page finds it through the
// layer that holds its strip, so the shell does not depend on the main window's class.
//
// Main (GUI) thread only.

#include "remote/synth/IRemoteSynth.h"

class IXEEditTabSelector {
public:
  virtual ~IXEEditTabSelector() = default;
  // Page (and sub-page, unless -1) of the mode's strip made active, the mode changed first when needed.
  virtual void SelectEditTabPage(Z6200::eMode mode, int page, int subPage) = 0;
};
