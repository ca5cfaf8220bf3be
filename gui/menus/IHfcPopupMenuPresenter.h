#pragma once
// What shows a pop-up menu: our own menu window on the window system (CHfcPopupMenuWindow.h), or a
// scripted presenter in tests. Main (GUI) thread only.

class CHfcPopupMenu;

// The chosen item: the menu it belongs to (the tracked one or one of its submenus) and its
// position there; a null menu when nothing was chosen.
struct tagHfcPopupChoice {
  const CHfcPopupMenu* menu = nullptr;
  int position = -1;
};

class IHfcPopupMenuPresenter {
public:
  virtual ~IHfcPopupMenuPresenter() = default;
  // Shows the menu with its left edge at screenX and the item at alignPosition (-1: none, the
  // top edge then) at screenY, kept on the screen; tracks modally and returns the choice.
  virtual tagHfcPopupChoice Track(const CHfcPopupMenu& menu, int screenX, int screenY, int alignPosition) = 0;
};

// The presenter menus use from now on (null: the default) and the previous one; the caller
// keeps ownership.
IHfcPopupMenuPresenter* HfcSetPopupMenuPresenter(IHfcPopupMenuPresenter* presenter);
// The set presenter, else our menu window while there is a window system, else null (a menu
// then answers "nothing chosen" at once).
IHfcPopupMenuPresenter* HfcGetPopupMenuPresenter();
