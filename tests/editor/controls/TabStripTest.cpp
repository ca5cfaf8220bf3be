// The tab strip: creation and automatic width, where pages go and which are shown, presses on
// tabs and page-select switches, switches carried out on the idle, pages built when first shown or
// asked for, and what it draws.

#include "ListControlsFixtures.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"

namespace {

constexpr uint32_t kSelected = 0xFF00AA00u, kUnselected = 0xFF0000AAu, kBack = 0xFF303030u;
constexpr int kTabW = 20, kTabH = 10, kSpacing = 2, kStep = kTabW + kSpacing;

// A page that records when it is activated and deactivated.
class JournalPage : public CTabPageLayer {
public:
  JournalPage(Journal& journal, std::string name) : CTabPageLayer(nullptr, std::move(name)), m_journal(journal) {}
  void OnActivate() override { m_journal.push_back(GetCaption() + " activate"); }
  void OnDeactivate() override { m_journal.push_back(GetCaption() + " deactivate"); }

private:
  Journal& m_journal;
};

class TabStrip : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    FillBands(tabs, 8 * kStep, 2 * kTabH, kTabH, {kSelected, kUnselected});
    FillBands(back, 300, 40, 40, {kBack});
    caches = std::make_unique<ArtworkCaches>();
  }
  stTabControlCreateParam Param(bool pageSelect = false) {
    stTabControlCreateParam param;
    param.height = 40;
    param.tabWidth = kTabW;
    param.tabHeight = kTabH;
    param.tabSpacing = kSpacing;
    param.tabBmp = &tabs;
    param.pageSelect = pageSelect;
    param.tabsPerGroup = 5;
    return param;
  }
  // A strip at (0, 0) in the layer with `count` pages named P0, P1, ...
  void Make(CTabControl& strip, int count, bool pageSelect = false, bool shown = true) {
    ASSERT_TRUE(strip.Create(Param(pageSelect), 1, 2));
    strip.m_pListener = &listener;
    strip.Enable(false);
    if (shown) strip.Show(false);
    layer->AddControl(&strip, false);
    for (int i = 0; i < count; ++i) {
      pages.push_back(std::make_unique<JournalPage>(journal, "P" + std::to_string(i)));
      ASSERT_TRUE(pages.back()->Create(0, 0, 50, 30, nullptr));
      strip.AddTabPageLayer(window.get(), pages.back().get());
    }
    journal.clear();
  }
  bool Press(CTabControl& strip, int x, int y = 5) {
    return strip.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0);
  }
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const auto& page : pages) shown.push_back(page->IsShown());
    return shown;
  }

  // Pixels of the tab rectangle (within the first tab) that are not the selected row's colour.
  int MarkedTabPixels() {
    int marked = 0;
    for (int y = 0; y < kTabH; ++y)
      for (int x = 0; x < kTabW - 1; ++x) marked += BackPixel(x, y) != kSelected ? 1 : 0;
    return marked;
  }

  std::unique_ptr<ArtworkCaches> caches;
  CHfcBmp tabs, back;
  PairJournal listener;
  std::vector<std::unique_ptr<JournalPage>> pages;
};

TEST_F(TabStrip, CreationNeedsItsPicturesAndSizesItself) {
  CTabControl strip;
  stTabControlCreateParam param = Param();
  param.tabBmp = nullptr;
  EXPECT_FALSE(strip.Create(param, 1, 2));
  param = Param();
  param.width = 0;
  param.height = 0;
  ASSERT_TRUE(strip.Create(param, 1, 2));
  EXPECT_EQ(strip.GetWidth(), 8 * kStep);  // the tab picture's width
  EXPECT_EQ(strip.GetHeight(), kTabH);     // half the picture's height
  EXPECT_FALSE(strip.IsShown());
  EXPECT_FALSE(strip.IsEnabled());
  EXPECT_FALSE(strip.IsDirty());
  struct Case {
    int maxWidth, width;
  } cases[] = {{0, kStep * 5 + 64}, {150, 150}, {500, kStep * 5 + 64}};
  for (const Case& c : cases) {
    CTabControl grouped;
    param = Param(true);
    param.maxWidth = c.maxWidth;
    ASSERT_TRUE(grouped.Create(param, 1, 2));
    EXPECT_EQ(grouped.GetWidth(), c.width) << c.maxWidth;
  }
  caches.reset();  // no image cache: no page-select switches
  CTabControl noSwitches;
  EXPECT_FALSE(noSwitches.Create(Param(true), 1, 2));
}

TEST_F(TabStrip, FirstPageIsActiveAndShownOnlyWithTheStripLaterPagesHidden) {
  for (bool shown : {true, false}) {
    pages.clear();
    CTabControl strip;
    Make(strip, 3, false, shown);
    EXPECT_EQ(strip.GetActiveIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{shown, false, false}));
    EXPECT_TRUE(pages[0]->GetRedrawFlag());
    EXPECT_FALSE(pages[1]->GetRedrawFlag());
    for (const auto& page : pages) {
      EXPECT_EQ(page->GetOwnerTabControl(), &strip);
      EXPECT_EQ(page->GetParentWindow(), window.get());
      // Directly below the tabs, in window coordinates (the layer lies at (10, 20)).
      EXPECT_EQ(page->GetRect().left, 10);
      EXPECT_EQ(page->GetRect().top, 20 + kTabH);
    }
    strip.Destroy();
  }
}

TEST_F(TabStrip, PressOnTheActiveTabTellsTheListenerButSwitchesNothing) {
  CTabControl strip;
  Make(strip, 3);
  EXPECT_TRUE(Press(strip, 5));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 0"}));
  EXPECT_EQ(strip.GetPreviousIndex(), -1);
  strip.OnIdle(16);
  EXPECT_TRUE(journal.empty());
  // A press on another tab switches on the next idle only.
  EXPECT_TRUE(Press(strip, kStep + 5));
  EXPECT_EQ(listener.Last(), "int 1");
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  strip.OnIdle(16);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(journal, (Journal{"P0 deactivate", "P1 activate"}));
}

TEST_F(TabStrip, TwoSelectionsBeforeOneIdleSwitchFromThePageActiveBeforeTheLast) {
  CTabControl strip;
  Make(strip, 3);
  strip.SetActivePageByIndex(1, true);
  strip.SetActivePage(pages[2].get(), true);
  strip.OnIdle(16);
  EXPECT_EQ(journal, (Journal{"P1 deactivate", "P2 activate"}));
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(strip.GetActivePage(), pages[2].get());
  // Out-of-range and unknown pages change nothing.
  strip.SetActivePageByIndex(3, false);
  strip.SetActivePageByIndex(-1, false);
  strip.SetActivePage(nullptr, false);
  EXPECT_EQ(strip.GetPreviousIndex(), -1);
}

TEST_F(TabStrip, PressesBelowTheTabRowOrBesideTheTabsChooseNothing) {
  CTabControl strip;
  Make(strip, 3);
  struct Case {
    int x, y, hit, index;
  } cases[] = {
      {5, 32, 1, 0}, {5, 33, 0, -1}, {3 * kStep - 1, 5, 1, 2}, {3 * kStep, 5, -1, -1}, {-1, 5, -1, -1},
  };
  for (const Case& c : cases) {
    int index = 99;
    EXPECT_EQ(strip.HitTest(c.x, c.y, index), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(index, c.index);
    listener.lines.clear();
    EXPECT_TRUE(Press(strip, c.x, c.y));  // consumed wherever it fell
    EXPECT_EQ(listener.Values().size(), c.hit == 1 ? 1u : 0u);
  }
}

TEST_F(TabStrip, PageSelectModeShowsGroupsWithSwitches) {
  CTabControl strip;
  Make(strip, 7, true);
  EXPECT_EQ(strip.GetNumberPfPage(), 2);
  EXPECT_FALSE(strip.ExistPreviousPage());
  EXPECT_TRUE(strip.ExistNextPage());
  tagHfcRect inc = strip.GetIncPageSwitchRect();
  EXPECT_EQ((std::vector<int>{inc.left, inc.top, inc.right, inc.bottom}),
            (std::vector<int>{5 * kStep + 4, 4, 5 * kStep + 28, 28}));
  EXPECT_EQ(strip.GetDecPageSwitchRect().right, 0);
  int index = 0;
  EXPECT_EQ(strip.HitTest(5 * kStep + 1, 5, index), -1);  // only five tabs in group 0

  EXPECT_TRUE(Press(strip, 5 * kStep + 4, 4));  // the increment switch
  EXPECT_EQ(listener.Last(), "int 5");
  EXPECT_EQ(strip.GetGroup(), 1);
  EXPECT_EQ(strip.GetActiveIndex(), 5);
  EXPECT_FALSE(strip.ExistNextPage());
  EXPECT_EQ(strip.GetIncPageSwitchRect().right, 0);
  tagHfcRect dec = strip.GetDecPageSwitchRect();
  EXPECT_EQ((std::vector<int>{dec.left, dec.top, dec.right, dec.bottom}), (std::vector<int>{4, 4, 28, 28}));
  // Group 1 lies 32 pixels further right: tab 6 is the second slot after the shift.
  listener.lines.clear();
  EXPECT_TRUE(Press(strip, 32 + 2 * kStep + 1));  // right of tab 6
  EXPECT_TRUE(listener.Values().empty());
  EXPECT_TRUE(Press(strip, 32 + kStep + 5));
  EXPECT_EQ(listener.Last(), "int 6");
  // The decrement switch goes back to the first page of group 0.
  EXPECT_TRUE(Press(strip, 10, 10));
  EXPECT_EQ(listener.Last(), "int 0");
  EXPECT_EQ(strip.GetGroup(), 0);
  // Choosing a page of another group moves the shown group with it.
  strip.SetActivePageByIndex(6, false);
  EXPECT_EQ(strip.GetGroup(), 1);
}

TEST_F(TabStrip, DrawsTabsInTheirRowsAndTheNameOfALonePage) {
  CTabControl strip;
  Make(strip, 1);
  strip.Update(true, false);
  EXPECT_GT(MarkedTabPixels(), 0);  // the page's name over its tab
  pages.push_back(std::make_unique<JournalPage>(journal, "P1"));
  ASSERT_TRUE(pages.back()->Create(0, 0, 50, 30, nullptr));
  strip.AddTabPageLayer(window.get(), pages.back().get());
  strip.Update(true, false);
  EXPECT_EQ(MarkedTabPixels(), 0);  // no name with two pages
  EXPECT_EQ(BackPixel(kStep + 5, 5), kUnselected);
}

TEST_F(TabStrip, HiddenStripStillCopiesItsBackground) {
  CTabControl strip;
  stTabControlCreateParam param = Param();
  param.backBmp = &back;
  ASSERT_TRUE(strip.Create(param, 1, 2));
  layer->AddControl(&strip, false);
  strip.Draw(layer->GetBackBuffer());
  EXPECT_EQ(BackPixel(5, 5), kBack);
  EXPECT_EQ(BackPixel(5, 35), kBack);
}

TEST_F(TabStrip, NestedPagesFollowTheirTopStrip) {
  CTabControl strip;
  Make(strip, 2);
  // Page 0 holds a sub-level strip with two pages of its own.
  auto* sub = new CTabControl;
  ASSERT_TRUE(sub->Create(Param(), 3, 4));
  sub->Show(false);
  pages[0]->AddControl(sub, false);
  pages[0]->SetSubTabControl(sub);
  // The page owns its sub-level pages: they are made on the heap and counted when deleted.
  class OwnedPage : public JournalPage {
  public:
    OwnedPage(Journal& journal, std::string name, int& deleted)
        : JournalPage(journal, std::move(name)), m_deleted(deleted) {}
    ~OwnedPage() override { ++m_deleted; }

  private:
    int& m_deleted;
  };
  int deleted = 0;
  auto* owned0 = new OwnedPage(journal, "S0", deleted);
  auto* owned1 = new OwnedPage(journal, "S1", deleted);
  JournalPage& inner0 = *owned0;
  JournalPage& inner1 = *owned1;
  ASSERT_TRUE(inner0.Create(0, 0, 20, 20, nullptr));
  ASSERT_TRUE(inner1.Create(0, 0, 20, 20, nullptr));
  sub->AddTabPageLayer(window.get(), &inner0);
  sub->AddTabPageLayer(window.get(), &inner1);
  EXPECT_TRUE(inner0.IsShown());
  strip.Hide(false);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
  EXPECT_FALSE(inner0.IsShown());
  strip.Show(false);
  EXPECT_TRUE(pages[0]->IsShown());
  EXPECT_TRUE(inner0.IsShown());
  EXPECT_FALSE(inner1.IsShown());
  // Moving page 0 moves its sub-pages below the sub-level strip's tabs.
  pages[0]->Move(100, 100, false);
  EXPECT_EQ(inner1.GetRect().left, 100);
  EXPECT_EQ(inner1.GetRect().top, 100 + kTabH);
  // Destroying page 0 takes its branch down (the sub-level pages destroyed and deleted) and leaves
  // the top strip.
  pages[0]->Destroy();
  EXPECT_EQ(strip.GetTabPageIndex(pages[0].get()), -1);
  EXPECT_EQ(strip.GetTabPageCount(), 1);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(pages[0]->GetSubTabControl(), nullptr);
}

TEST_F(TabStrip, PagesAddedUnbuiltAreBuiltWhenFirstShownOrAskedForBelowWhatWasOpenedSince) {
  CTabControl strip;
  Make(strip, 0, false, false);
  // Each build creates the page and one layer of its own above it (as a page's sub-pages are).
  std::vector<std::unique_ptr<CHfcWindowLayer>> extras;
  for (int i = 0; i < 4; ++i) {
    pages.push_back(std::make_unique<JournalPage>(journal, "P" + std::to_string(i)));
    strip.AddTabPageLayer(pages.back().get(), [&](CTabPageLayer* page) {
      journal.push_back(page->GetCaption() + " built");
      ASSERT_TRUE(page->Create(0, 0, 50, 30, window.get()));
      page->Show(false);
      extras.push_back(std::make_unique<CHfcWindowLayer>());
      ASSERT_TRUE(extras.back()->Create(0, 0, 5, 5, window.get()));
    });
  }
  // Opened over the strip's layer before any page was built (a browser's overlay).
  CHfcWindowLayer* overlay = AddShownLayer("overlay", 0, 0, 20, 20);
  journal.clear();
  EXPECT_EQ(strip.GetActiveIndex(), 0);
  EXPECT_TRUE(journal.empty());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(strip.IsTabPageBuilt(i)) << i;
  EXPECT_EQ(strip.PeekTabPageLayer(2), pages[2].get());
  EXPECT_FALSE(pages[2]->IsCreated());

  // Shown: the active page is built, shown, placed below the tabs and marked for a full repaint; it
  // and what its build made lie directly above the strip's layer, in their order, below the overlay.
  strip.Show(false);
  EXPECT_EQ(journal, (Journal{"P0 built"}));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(pages[0]->GetRect().left, 10);
  EXPECT_EQ(pages[0]->GetRect().top, 20 + kTabH);
  EXPECT_TRUE(pages[0]->GetRedrawFlag());
  EXPECT_EQ(pages[0]->GetIndex(), layer->GetIndex() + 1);
  EXPECT_EQ(extras[0]->GetIndex(), layer->GetIndex() + 2);
  EXPECT_GT(overlay->GetIndex(), extras[0]->GetIndex());

  // Asked for: built hidden, however its build left it, and placed; the next one lies above the strip's
  // layer again.
  EXPECT_EQ(strip.GetTabPageLayer(2), pages[2].get());
  EXPECT_EQ(journal, (Journal{"P0 built", "P2 built"}));
  EXPECT_FALSE(pages[2]->IsShown());
  EXPECT_EQ(pages[2]->GetRect().top, 20 + kTabH);
  EXPECT_EQ(pages[2]->GetIndex(), layer->GetIndex() + 1);
  EXPECT_GT(overlay->GetIndex(), extras[0]->GetIndex());
  EXPECT_EQ(overlay->GetIndex(), window->GetLayerCount() - 1);

  // Chosen: built on the switch; a page built once is not built again.
  journal.clear();
  strip.SetActivePageByIndex(1, false);
  strip.OnIdle(16);
  EXPECT_EQ(journal, (Journal{"P1 built", "P0 deactivate", "P1 activate"}));
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false}));
  strip.GetTabPageLayer(0);
  strip.GetActivePage();
  EXPECT_EQ(journal.size(), 3u);

  // A page switched away from before it was ever built is neither built nor told; one never built is
  // taken out unbuilt.
  strip.Hide(false);
  strip.SetActivePageByIndex(3, false);
  strip.SetActivePageByIndex(2, false);
  journal.clear();
  strip.OnIdle(16);
  EXPECT_EQ(journal, (Journal{"P2 activate"}));
  EXPECT_FALSE(strip.IsTabPageBuilt(3));
  strip.RemoveTabPageLayer(3);
  EXPECT_FALSE(pages[3]->IsCreated());
  EXPECT_EQ(pages[3]->GetOwnerTabControl(), nullptr);
  EXPECT_EQ(journal, (Journal{"P2 activate"}));
  strip.Destroy();
  for (auto& extra : extras) extra->Destroy();
}

// The listener hears of each page the strip builds, once, after it is placed and shown as it will be; a
// page added built is never reported.
TEST_F(TabStrip, TheBuiltListenerHearsOfEachPageBuiltOnceWhenPlaced) {
  CTabControl strip;
  Make(strip, 1, false, false);
  strip.SetPageBuiltListener([&](CTabPageLayer* page) {
    journal.push_back(page->GetCaption() + " told" + (page->IsShown() ? " shown" : "") + " at " +
                      std::to_string(page->GetRect().top));
  });
  for (int i = 1; i < 3; ++i) {
    pages.push_back(std::make_unique<JournalPage>(journal, "P" + std::to_string(i)));
    strip.AddTabPageLayer(pages.back().get(), [&](CTabPageLayer* page) {
      journal.push_back(page->GetCaption() + " built");
      ASSERT_TRUE(page->Create(0, 0, 50, 30, window.get()));
    });
  }
  strip.Show(false);
  const std::string top = std::to_string(20 + kTabH);
  EXPECT_TRUE(journal.empty()) << "page 0 was added built";
  strip.GetTabPageLayer(2);
  strip.GetTabPageLayer(2);
  EXPECT_EQ(journal, (Journal{"P2 built", "P2 told at " + top}));
  journal.clear();
  strip.SetActivePageByIndex(1, false);
  strip.OnIdle(16);
  EXPECT_EQ(journal, (Journal{"P1 built", "P1 told shown at " + top, "P0 deactivate", "P1 activate"}));
  strip.Destroy();
}

TEST_F(TabStrip, DestroyTakesEveryPageOutOfTheWindow) {
  CTabControl strip;
  Make(strip, 3);
  strip.RemoveTabPageLayer(7);  // ignored
  strip.RemoveTabPageLayer(1);
  EXPECT_EQ(pages[1]->GetParentWindow(), nullptr);
  EXPECT_EQ(pages[1]->GetOwnerTabControl(), nullptr);
  EXPECT_EQ(strip.GetTabPageLayer(1), pages[2].get());
  strip.Destroy();
  EXPECT_EQ(strip.GetTabPageCount(), 0);
  for (const auto& page : pages) {
    EXPECT_EQ(page->GetParentWindow(), nullptr);
    EXPECT_EQ(page->GetOwnerTabControl(), nullptr);
  }
}

}  // namespace
