#pragma once
// The current menu bar (CHfcMenuBar) drawn by us along the top of the application's window: the
// menus' titles in a row; a press on a title pops its menu up below it (CHfcPopupMenu), and the
// chosen item's command goes to the application object as a command event (CHfcAppBase).
// Main (GUI) thread only.

#include "gui/window/CHfcWindowLayer.h"

class CHfcMenuBarLayer : public CHfcWindowLayer {
public:
  static constexpr int kHeight = 20;

  CHfcMenuBarLayer();
  ~CHfcMenuBarLayer() override;

  // A bar as wide as the window at its top, shown.
  bool CreateInWindow(CHfcWindow* window);
  // Draws the current bar again.
  void Redraw();
  // Every menu bar layer draws the current bar again.
  static void RedrawAll();

  // The title under the point (layer coordinates), -1 for none; a title's left and right edge.
  int TitleAt(int x, int y) const;
  bool GetTitleExtent(int index, int* left, int* right) const;

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

private:
  int m_open = -1;  // the title whose menu is up
};
