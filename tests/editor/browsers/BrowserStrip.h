#pragma once
// The strip a browser page sits in over the main window, laid as the main window lays it: one tab
// at the top left of the browser area, disabled (the tab is a caption, not a choice), reporting to
// the main window layer, on the browser's overlay.

#include <gtest/gtest.h>

#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/CHfcBmp.h"

namespace Z6200::test {

inline CTabControl* AddBrowserStrip(ModalLayer& overlay, CHfcBmp* tab, int height, int tabWidth, int id,
                                    CHfcControlListener* listener) {
  stTabControlCreateParam param;
  param.x = 4;
  param.y = 83;
  param.height = height;
  param.tabWidth = tabWidth;
  param.tabHeight = 31;
  param.tabSpacing = 2;
  param.firstTabExtra = 2;
  param.lastTabExtra = 5;
  param.tabBmp = tab;
  param.backSrcX = 4;
  param.backSrcY = 83;
  auto* strip = new CTabControl();
  EXPECT_TRUE(strip->Create(param, id, 0));
  strip->m_pListener = listener;
  strip->Enable(false);
  strip->Show(false);
  overlay.AddControl(strip, false);
  return strip;
}

}  // namespace Z6200::test
