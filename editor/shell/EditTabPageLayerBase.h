#pragma once
// The base of every edit page in a mode's strip on the main window: a tab page built for one target
// mode, with the entries it adds to the utility menu while it is the active page, a sub-level tab
// strip made at a fixed place, and an immediate full refresh when the synthesizer's bank list
// changes (whether the page is shown or not: names shown by selectors may have changed).
//
// Main (GUI) thread only.

#include <list>
#include <string>

#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/MenuItemInfo.h"

class EditTabPageLayerBase : public CTabPageLayer {
public:
  // Sub-level strip geometry: the strip's left edge and its tabs.
  static constexpr int kSubTabX = 5;
  static constexpr int kSubTabHeight = 32;
  static constexpr int kSubTabSpacing = 3;
  static constexpr int kSubTabFirstInset = 2;
  static constexpr int kSubTabLastExtra = 4;
  static constexpr int kSubTabMaxWidth = 800;  // with page-select switches

  EditTabPageLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode targetMode);

  // Appends the page's menu entries, in menu order, to the caller's list; the base adds none.
  virtual void GetMenuItemInfoList(std::list<MenuItemInfo>& list);
  // Every control brought up to date at once, in list order; not queued.
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                    const Z6200::SOUNDINDEX& sound) override;
  // The page's sub-level strip at (5, y), its background taken from the page's own behind it. True
  // even when the strip cannot be created (a missing tab image): it then stays uncreated.
  virtual bool CreateSublevelTab(const std::string& tabImage, int y, int tabWidth);
  // The same with tabs shown a group at a time and the two switches that step between groups;
  // at most 800 pixels wide.
  virtual bool CreateSublevelTabWithPageSelect(const std::string& tabImage, int y, int tabWidth, int tabsPerGroup);
  // Asks the sub-level strip for page index (negative taken as 0) on its next idle; an index past the
  // pages, or a page without strip, changes nothing.
  void SetActiveSublevelTabIndex(int index, bool follow);

  // The synth page's repaint with the control containers drawn between background and post-draw.
  void OnRefresh() override;
  // A selector's press asks the main window for its browser, reached from a main strip or through the
  // edit page whose sub-level strip holds this one; every other press goes to the tab page.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;

private:
  bool MakeSublevelTab(const std::string& tabImage, int y, int tabWidth, bool pageSelect, int tabsPerGroup);
};
