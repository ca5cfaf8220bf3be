/*
 * Decides who shows pop-up menus: a presenter that was set wins, otherwise one shared menu window
 * is made on first need, provided a window system exists.
 */
#include "gui/menus/IHfcPopupMenuPresenter.h"

#include "gui/menus/CHfcPopupMenuWindow.h"

namespace {

// Not owned, so it must be replaced before its object is destroyed.
IHfcPopupMenuPresenter* g_presenter = nullptr;

}  // namespace

IHfcPopupMenuPresenter* HfcSetPopupMenuPresenter(IHfcPopupMenuPresenter* presenter) {
  IHfcPopupMenuPresenter* previous = g_presenter;
  g_presenter = presenter;
  return previous;
}

IHfcPopupMenuPresenter* HfcGetPopupMenuPresenter() {
  if (g_presenter) return g_presenter;
  if (!HfcGetWindowSystem()) return nullptr;
  // Kept for the process: it holds no window between trackings.
  static CHfcPopupMenuWindow* const window = new CHfcPopupMenuWindow();
  return window;
}
