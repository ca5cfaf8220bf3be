#pragma once
// The row of tabs above a set of pages. The strip keeps the order of its pages, not the pages
// themselves: it adds each page to the editor window as a layer of its own, places it directly
// below the tabs, and shows or hides pages as tabs are chosen. A press on a tab asks for a switch
// and tells the listener (OnHfcCtrlIntValueChanged with the page index, even for the active tab);
// the switch itself (old page hidden and deactivated, new page shown and activated) happens on the
// strip's next idle. With page-select mode the tabs are shown in groups of a fixed number, with two
// switches ("Switch_TabSw") that step from group to group.
//
// A page may be added unbuilt, with its builder: it is built (created on the window with its controls
// and sub-pages) the first time the strip hands it out or shows it, so that opening a window costs only
// the pages it shows. The strip then places it as if it had been built at the start: its layers lie
// directly above the strip's own layer, in the order it made them, hidden unless it is the active page
// of a shown strip, and it repaints completely on its next idle.
//
// The tab picture holds two rows, each a tab high: every tab selected on top, every tab unselected
// below; the labels are part of the picture, except on a strip with one tab, which draws its
// page's name.
//
// Main (GUI) thread only.

#include <functional>
#include <map>
#include <vector>

#include "gui/controls/CHfcControl.h"

class CHfcWindow;
class CTabPageLayer;

struct stTabControlCreateParam {
  int x = 0, y = 0;
  int width = 0;   // 0: automatic
  int height = 0;  // 0: half the tab picture's height
  int tabWidth = 55, tabHeight = 29, tabSpacing = 3;
  int firstTabExtra = 0, lastTabExtra = 0;
  CHfcBmp* tabBmp = nullptr;  // required
  CHfcBmp* backBmp = nullptr;
  int backSrcX = 0, backSrcY = 0;
  bool pageSelect = false;
  int tabsPerGroup = 1;
  int maxWidth = 0;  // bound of the automatic width when above 0
};

class CTabControl : public CHfcControl {
public:
  static constexpr const char* kSwitchImage = "Switch_TabSw";
  static constexpr const char* kNameFont = "FontHelvB11_Shadow";
  static constexpr uint32_t kNameColor = 0xFFE5E5E5u;
  static constexpr uint32_t kBrushColor = 0xFF262626u;
  static constexpr int kSwitchSize = 24;
  static constexpr int kGroupShift = 32;   // later groups start this far right, after the switch
  static constexpr int kTabRowLimit = 32;  // presses below this row choose no tab

  CTabControl() = default;
  // Pages still listed forget this strip; owners call Destroy first to take them out of the window.
  ~CTabControl() override;

  // False without a tab picture, or in page-select mode without the switch picture. The strip is
  // left hidden and disabled.
  bool Create(const stTabControlCreateParam& param, int id1, int id2);
  void Destroy() override;

  // --- Pages ---------------------------------------------------------------------------------------
  // Creates the page on its window (the page's Create), with whatever belongs to it there.
  using PageBuilder = std::function<void(CTabPageLayer* page)>;

  // Told of each page the strip builds, once it is built and placed (what must know every page, such as
  // the list of the editor's MIDI receivers, learns of pages added unbuilt this way).
  using PageBuiltListener = std::function<void(CTabPageLayer* page)>;
  void SetPageBuiltListener(PageBuiltListener listener) { m_builtListener = std::move(listener); }

  // The strip must lie on a layer: the page is placed from the layer's position.
  void AddTabPageLayer(CHfcWindow* window, CTabPageLayer* page);
  // The page, not created yet, to be built by build when first handed out or shown.
  void AddTabPageLayer(CTabPageLayer* page, PageBuilder build);
  void RemoveTabPageLayer(int index);
  void RemoveTabPageLayer(CTabPageLayer* page);
  // The page, built first if it was not yet.
  CTabPageLayer* GetTabPageLayer(int index) const;
  // The page as it is, built or not (a page not built is not created).
  CTabPageLayer* PeekTabPageLayer(int index) const;
  bool IsTabPageBuilt(int index) const;
  int GetTabPageIndex(const CTabPageLayer* page) const;
  int GetTabPageCount() const { return static_cast<int>(m_pages.size()); }
  CTabPageLayer* GetActivePage() const;
  int GetActiveIndex() const { return m_activeIndex; }
  int GetPreviousIndex() const { return m_previousIndex; }
  // Asks for a switch, carried out on the next idle; the bool is not used.
  void SetActivePageByIndex(int index, bool);
  void SetActivePage(CTabPageLayer* page, bool);
  void ShowTabPageLayer();
  void HideTabPageLayer();
  void RepositionTabPageLayer();

  // --- Groups (page-select mode) --------------------------------------------------------------------
  int GetNumberPfPage() const;
  bool ExistPreviousPage() const;
  bool ExistNextPage() const;
  int GetGroup() const { return m_group; }
  // In layer coordinates; empty when there is no such switch.
  tagHfcRect GetDecPageSwitchRect() const;
  tagHfcRect GetIncPageSwitchRect() const;
  // 1 with the page index, 0 below the tab row, -1 where there is no tab; x and y local.
  int HitTest(int x, int y, int& index) const;

  // --- Control ---------------------------------------------------------------------------------------
  void Draw(CHfcDrawContext* context) override;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Redraws when marked, then carries out a pending switch.
  void OnIdle(int elapsedMs) override;
  void Show(bool redraw) override;
  void Hide(bool redraw) override;
  void OnShown() override { ShowTabPageLayer(); }
  void OnHidden() override { HideTabPageLayer(); }

private:
  int Step() const { return m_tabWidth + m_tabSpacing; }
  // First and end (exclusive) page index of the tabs shown.
  int FirstShown() const { return m_pageSelect ? m_group * m_tabsPerGroup : 0; }
  int EndShown() const;
  void PlacePage(CTabPageLayer* page) const;
  // The page, built now if it was added unbuilt.
  CTabPageLayer* Built(CTabPageLayer* page) const;
  void DrawTab(CHfcDrawContext* context, int index);
  void DrawSingleTabName(CHfcDrawContext* context);

  std::vector<CTabPageLayer*> m_pages;
  // The builders of the pages not built yet; a page leaves the map as its build starts.
  mutable std::map<const CTabPageLayer*, PageBuilder> m_builders;
  PageBuiltListener m_builtListener;
  int m_activeIndex = -1;
  int m_previousIndex = -1;
  int m_tabWidth = 55, m_tabHeight = 29, m_tabSpacing = 3, m_firstTabExtra = 0, m_lastTabExtra = 0;
  CHfcBmp* m_tabBmp = nullptr;
  CHfcBmp* m_backBmp = nullptr;
  int m_backSrcX = 0, m_backSrcY = 0;
  bool m_pageSelect = false;
  int m_group = 0;
  int m_tabsPerGroup = 1;
  CHfcBmp* m_switchBmp = nullptr;
};
