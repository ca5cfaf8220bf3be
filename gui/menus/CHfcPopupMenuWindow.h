#pragma once
// Our pop-up menu on the window system: a borderless window per open menu (the menu and the
// submenus the pointer opened), drawn with the framework's bitmap font, tracked in a nested run of
// the thread's loop so that timers and posted calls go on; nothing is called outside the menu
// while it is up. A release over an enabled item chooses it, except the quick release of the
// click that opened the menu where it opened (the menu then stays up for a second click); a
// press outside every open menu, or Escape, cancels; the arrow keys move the highlight and Return
// chooses.
//
// Main (GUI) thread only.

#include <chrono>
#include <memory>
#include <vector>

#include "gui/menus/IHfcPopupMenuPresenter.h"
#include "gui/window/IHfcWindowSystem.h"

class CHfcMenuPanel;

class CHfcPopupMenuWindow : public IHfcPopupMenuPresenter, private IHfcAppMouseHook {
public:
  CHfcPopupMenuWindow();
  ~CHfcPopupMenuWindow() override;

  tagHfcPopupChoice Track(const CHfcPopupMenu& menu, int screenX, int screenY, int alignPosition) override;

  // Layout, shared with tests: item rows and separators in pixels.
  static int ItemHeight();
  static constexpr int kSeparatorHeight = 7;
  static constexpr int kBorder = 1;

  // The open menu windows, the tracked menu first (for tests and screenshots).
  int GetOpenCount() const { return static_cast<int>(m_panels.size()); }
  IHfcSystemWindow* GetOpenWindow(int level) const;
  // The pointer and keys are held by the menu (they are once its window is on the screen).
  bool IsHoldingInput() const { return m_holding; }

private:
  friend class CHfcMenuPanel;
  int OnAppMouseEvent(const tagHfcMouseEvent& event) override;
  int OnKey(const tagHfcKeyEvent& event);
  // Opens a menu window with its left at x and the row of alignPosition at y.
  bool Open(const CHfcPopupMenu* menu, int x, int y, int alignPosition);
  void CloseFrom(size_t level);
  // The deepest open menu that holds the point, or -1.
  int PanelAt(int screenX, int screenY) const;
  void Hover(int level, int row);
  void Finish(const CHfcPopupMenu* menu, int position);
  // Once the first window is on the screen the input is held there.
  void HoldInputWhenShown();

  IHfcWindowSystem* m_system = nullptr;
  std::vector<std::unique_ptr<CHfcMenuPanel>> m_panels;
  tagHfcPopupChoice m_choice;
  bool m_done = false;
  bool m_holding = false;
  // Releases choose once the pointer has left the row it opened on, a press came, or a moment
  // has passed.
  bool m_armed = false;
  int m_openRow = -1;
  std::chrono::steady_clock::time_point m_openedAt;
};
