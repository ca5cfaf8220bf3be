#pragma once
// What a page asks of the main window to jump to another edit page: the main window switches the
// synthesizer's mode when needed, then shows the page of that mode's strip and, unless the sub-page
// index is -1, that sub-page. Pages reach it through the layer holding their strip and never see
// the main window's own class.
//
// Main (GUI) thread only.

#include "model/Mode.h"

class IXEEditPageSelector {
public:
  virtual ~IXEEditPageSelector() = default;
  virtual void SelectEditTabPage(Z6200::eMode mode, int page, int subPage) = 0;
};
