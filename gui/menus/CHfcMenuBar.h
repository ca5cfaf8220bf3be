#pragma once
// The application's menu bar: menus loaded from a description of ours (HfcMenuResource.h) and
// installed as the current menu bar, which CHfcMenuBarLayer draws at the top of the application's
// window. On Linux the system never owns the Quit command, so OnMacRemoveQuitMenu is not called.
// Main (GUI) thread only.

#include <memory>
#include <vector>

#include "gui/menus/CHfcMenu.h"

class CHfcMenuBar {
public:
  CHfcMenuBar() = default;
  virtual ~CHfcMenuBar();
  CHfcMenuBar(const CHfcMenuBar&) = delete;
  CHfcMenuBar& operator=(const CHfcMenuBar&) = delete;

  // The menu bar of resource "MBAR" with that id, its menus from the same description; false when
  // a bar exists or the description cannot be read.
  virtual bool Load(int resourceId);
  // The named menu bar of the bundle's menu file "<nibName>.menus".
  virtual bool LoadFromNib(const char* nibName, const char* menuBarName);
  // False when there is no bar.
  virtual bool Destroy();
  virtual void OnMacRemoveQuitMenu() {}

  // Installs the bar as the current one (and redraws the menu bar layers); false without a bar.
  bool SetMenuBar();
  // Calls OnMacRemoveQuitMenu when the system owns the Quit command (never on Linux).
  void MacCheckMenuMgrAttr();
  static void ClearMenuBar();

  // The installed bar's menus (null when none is installed), left to right.
  using Menus = std::vector<std::unique_ptr<CHfcMenu>>;
  static std::shared_ptr<Menus> GetCurrentMenus();
  bool HasMenuBar() const { return m_bar != nullptr; }

private:
  bool LoadDescription(const struct tagHfcMenuFile& file, const struct tagHfcMenuBarDesc* bar);

  std::shared_ptr<std::vector<std::unique_ptr<CHfcMenu>>> m_bar;
  int m_flag = 0;
};
