#pragma once
// The edit window: a top-level "J7FxHost" with the menu bar along its top and the hosted unit's
// view under it, sized to the view and centred on the screen. A unit without a view of its own
// gets a generic panel. Locking keeps the window manager from moving it; every lock change makes
// the view again. Closing the window ends the program. Main thread.

#include <functional>
#include <memory>

#include "gui/menus/CHfcMenuBarLayer.h"
#include "gui/window/CHfcWindow.h"
#include "host/app/HostApplication.h"

class CGenericUnitPanel;

class CHostEditWindow : public CHfcWindow, public IHostEditView {
public:
  // unit answers the hosted unit once it is open; onClose runs when the user closes the window.
  CHostEditWindow(std::function<CComponentUnit*()> unit, std::function<void()> onClose);
  ~CHostEditWindow() override;

  // The hidden window with its menu bar; false when the window system refuses.
  bool CreateEditWindow();
  void editSynth() override;
  void setEditWindowLock(bool locked) override;
  bool IsLocked() const { return m_locked; }
  // Whether the unit showed a view of its own (else the generic panel shows).
  bool HasUnitView() const { return m_unitView != nullptr; }
  CHfcMenuBarLayer& MenuBar() { return *m_menuBar; }

  bool OnClose() override;
  void OnPostDestroy() override {}  // owned by the caller, not deleted by the framework

private:
  void CloseUnitView();
  void ApplyMoveLock();

  std::function<CComponentUnit*()> m_unit;
  std::function<void()> m_onClose;
  std::unique_ptr<CHfcMenuBarLayer> m_menuBar;
  std::unique_ptr<CGenericUnitPanel> m_panel;
  std::unique_ptr<IHfcSystemWindow> m_unitView;
  bool m_locked = false;
};
