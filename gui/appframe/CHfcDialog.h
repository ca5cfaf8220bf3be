#pragma once
// A modal dialog described by a dialog resource of the application (HfcDialogResource.h), shown on
// a titled window of our own: push buttons, static and editable texts, check boxes and sliders,
// their texts and values read and written by item number (from 1). DoModal runs the thread's loop
// nested, our other windows getting no mouse input, until an item at or below the exit threshold
// is hit (2 after Create: OK or Cancel). Return hits item 1, Escape and the close box item 2; a
// check box toggles and a slider follows the pointer before their hit is reported; a click in an
// edit field gives it the keys (Tab moves to the next one). The window manager moves the window by
// its title bar.
//
// Main (GUI) thread only.

#include <cstdint>
#include <memory>

#include "gui/menus/CHfcAppBase.h"
#include "gui/window/HfcInputEvents.h"
#include "platform/HfcGeometry.h"

class CHfcDialogPanel;
class CHfcWindow;
class IHfcSystemWindow;

// An event of the dialog's window as its filter sees it: a press, release or move (mouse set) or
// a key (key set), in the dialog's coordinates.
struct tagHfcDialogEvent {
  bool isMouse = false;
  tagHfcMouseEvent mouse;
  tagHfcKeyEvent key;
};

class CHfcDialog {
public:
  CHfcDialog();
  // Does not dispose of the dialog's window: the owner calls Destroy first (the window goes with
  // the object anyway, so that nothing is left on the screen).
  virtual ~CHfcDialog();
  CHfcDialog(const CHfcDialog&) = delete;
  CHfcDialog& operator=(const CHfcDialog&) = delete;

  // The dialog of resource "DLOG/<dialogId>" on a hidden window centred on the screen; false when
  // a dialog exists, the description is missing or wrong, or there is no window system. The exit
  // threshold becomes 2.
  bool Create(int dialogId, CHfcWindow* parent);
  // False without a dialog.
  bool Destroy();
  // 0 without a dialog. Shows the dialog and runs until the item hit is at or below the threshold
  // (a threshold of 0x7FFF or more ends at once); returns the last item hit (0x7FFF when none).
  // Without the thread's loop nothing can be hit: 0.
  int DoModal();
  int DoModeless() { return 0; }

  bool SetTitle(const char* title);
  // The item's text into buffer as strncpy copies it (no terminator when the text fills it);
  // false without a dialog or such an item.
  bool GetItemText(int item, char* buffer, int size);
  // Sets the text; returns false in every case, as it always has.
  bool SetItemText(int item, const char* text);
  // The control's value, minimum or maximum; 0 when the item is no control.
  int GetItemValue(int item);
  int GetItemValueMin(int item);
  int GetItemValueMax(int item);
  // The value is kept inside the range, and the range moves the value into it; false when the
  // item is no control.
  bool SetItemValue(int item, int value);
  bool SetItemValueMin(int item, int value);
  bool SetItemValueMax(int item, int value);

  // Each event of the dialog's window before the standard handling: true takes it, with the item
  // hit in *itemHit (0: none). The default leaves every event to the standard handling.
  virtual bool MacModalFilterProc(const tagHfcDialogEvent& event, short* itemHit);
  // A command event: 'ok  ' and 'not!' end the modal run as item 1 and item 2 would, and are
  // handled (0); everything else kHfcEventNotHandled.
  virtual int OnMacEvent(const tagHfcAppEvent& event);
  // Hands an event to the dialog given as user data (kHfcEventNotHandled for none).
  static int MacEventHandler(const tagHfcAppEvent& event, void* userData);

  int GetExitThreshold() const { return m_exitThreshold; }
  void SetExitThreshold(int threshold) { m_exitThreshold = threshold; }
  int GetDialogId() const { return m_dialogId; }
  CHfcWindow* GetParent() const { return m_pParent; }
  // The dialog's window (null without a dialog) and an item's place in it, for tests.
  IHfcSystemWindow* GetSystemWindow() const;
  bool GetItemRect(int item, tagHfcRect* rect) const;
  bool IsModal() const { return m_bModal; }

private:
  friend class CHfcDialogPanel;
  // An item was hit (from the window, a key or a command event).
  void OnItemHit(int item);

  int m_dialogId = 0;
  CHfcWindow* m_pParent = nullptr;
  std::unique_ptr<CHfcDialogPanel> m_panel;
  int m_exitThreshold = 0;
  int m_itemHit = 0x7FFF;
  bool m_bModal = false;
};
