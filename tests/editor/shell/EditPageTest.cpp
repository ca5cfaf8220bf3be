// The edit-page bases: the page menu, the sub-level strip and its selection, the immediate refresh
// on a bank-list change, and the program edit page's status updates.

#include "PageShellFixture.h"

#include <functional>
#include "editor/shell/CTabControl.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/ProgEditLayer.h"

namespace Z6200::test {
namespace {

// Counts the calls to UpdateControlStatus instead of carrying them out, so that a case can tell
// how many re-evaluations an event caused.
class StatusPage : public ProgEditLayer {
public:
  StatusPage(IRemoteSynth* synth) : ProgEditLayer(synth, eMode(3)) {}
  void UpdateControlStatus() override { ++updates; }
  int updates = 0;
};

class EditPage : public PageShellTest {
protected:
  // The page comes without a strip; a case that needs one creates it. The checks here are EXPECT
  // because an ASSERT returns without a value and cannot stand in a function that returns a
  // reference.
  EditTabPageLayerBase& Make() {
    page = std::make_unique<EditTabPageLayerBase>(&bench.Synth(), eMode(3));
    EXPECT_TRUE(page->Create(CTabPageLayerCreateParam{0, 0, Image("Background_SubTab")}, Window()));
    return *page;
  }
  // Sub pages for the page's sub-level strip; the page owns them once added.
  void AddSubPages(int count) {
    // The strip must have been created before this runs, since GetSubTabControl is used unchecked.
    for (int i = 0; i < count; ++i) {
      auto* sub = new CTabPageLayer(&bench.Synth(), "");
      ASSERT_TRUE(sub->Create(CTabPageLayerCreateParam{100, 50, nullptr}, Window()));
      page->GetSubTabControl()->AddTabPageLayer(Window(), sub);
    }
  }
  TableSection table;  // outlives the page, which leaves it when destroyed
  // Has to stay declared after table: members are destroyed in reverse order, so the page goes
  // first.
  std::unique_ptr<EditTabPageLayerBase> page;
};

TEST_F(EditPage, TheBaseOffersNoMenuEntriesAndTakesItsTargetMode) {
  EditTabPageLayerBase& base = Make();
  std::list<MenuItemInfo> entries;
  base.GetMenuItemInfoList(entries);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(base.GetTargetMode(), eMode(3));
  EXPECT_EQ(base.GetCaption(), "");
}

TEST_F(EditPage, TheSubLevelStripSitsAtFiveAndYWithItsTabsAndSelectsClampedOnTheIdle) {
  EditTabPageLayerBase& base = Make();
  EXPECT_TRUE(base.CreateSublevelTab("Tab_Low_Prog_Basic", 130, 76));
  CTabControl* strip = base.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetParentLayer(), &base);
  EXPECT_EQ(strip->m_pListener, &base);
  EXPECT_TRUE(strip->IsShown());
  EXPECT_EQ(strip->GetControlRect().left, 5);
  EXPECT_EQ(strip->GetControlRect().top, 130);

  AddSubPages(3);
  int index = -1;
  // x is 91 and the second tab begins at 2 + 79 = 81, so the point lies 10 pixels inside it.
  EXPECT_EQ(strip->HitTest(2 + 79 + 10, 10, index), 1);  // inset 2, then 76 + 3 per tab
  EXPECT_EQ(index, 1);
  struct Case {
    int asked;
    int selected;
  };
  // No idle runs between this request for 1 and the first row's, so the -5 also has to override
  // it. With three pages the valid indexes are 0 to 2: -5 becomes 0, 3 and 9 leave that 0 alone, 2
  // is taken, and the last 3 leaves the 2. Too large an index is therefore ignored, not moved to
  // the last page.
  base.SetActiveSublevelTabIndex(1, false);
  for (const Case& c : {Case{-5, 0}, {3, 0}, {9, 0}, {2, 2}, {3, 2}}) {
    base.SetActiveSublevelTabIndex(c.asked, false);
    strip->OnIdle(16);
    EXPECT_EQ(strip->GetActiveIndex(), c.selected) << c.asked;
  }
}

TEST_F(EditPage, ThePageSelectStripIsCappedAtEightHundredAndAMissingImageStillAnswersTrue) {
  EditTabPageLayerBase& base = Make();
  EXPECT_TRUE(base.CreateSublevelTabWithPageSelect("Tab_Low_Prog_PLEXA", 45, 61, 12));
  CTabControl* strip = base.GetSubTabControl();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->GetControlRect().right - strip->GetControlRect().left, 800);
  EXPECT_EQ(strip->GetControlRect().top, 45);

  EditTabPageLayerBase other(&bench.Synth(), eMode(3));
  ASSERT_TRUE(other.Create(CTabPageLayerCreateParam{0, 0, Image("Background_SubTab")}, Window()));
  // An unknown image does not make the call fail: the strip object exists afterwards but is not
  // created, so IsCreated is what tells the two apart.
  EXPECT_TRUE(other.CreateSublevelTab("No_Such_Tabs", 130, 76));
  ASSERT_NE(other.GetSubTabControl(), nullptr);
  EXPECT_FALSE(other.GetSubTabControl()->IsCreated());
  other.Destroy();

  // No strip: nothing happens.
  EditTabPageLayerBase bare(&bench.Synth(), eMode(3));
  bare.SetActiveSublevelTabIndex(2, false);
  EXPECT_EQ(bare.GetSubTabControl(), nullptr);
}

TEST_F(EditPage, ABankListChangeRefreshesEveryControlAtOnceEvenOnAHiddenPage) {
  EditTabPageLayerBase& base = Make();
  XEControlCreater factory(Image("Background_SubTab"), 0, 0);
  table.Add(1, 0, 100, 3);
  CXBCtrlHorizontalValueBar* bar = factory.CreateHorizontalValueBar(0, 0, 0, 100, 0, 1, false);
  ASSERT_NE(bar, nullptr);
  base.AddControl(bar, false);
  ASSERT_TRUE(base.LinkControlWithParam(bar, &table, 1));
  base.SynchronizeControlWithParam(bar, true);
  base.Hide(false);
  ASSERT_EQ(bar->GetIntValue(), 3);

  table.At(1).value = 42;  // changed without a word to the page
  // The bar goes from 3 to 42 inside this call, with no idle in between. The event names mode 2
  // while the page's target mode is 3, so the refresh is not limited to the page's own mode.
  base.OnRemoteSynthBankListChanged(&bench.Synth(), eMode(2), SOUNDINDEX{0, 0});
  EXPECT_EQ(bar->GetIntValue(), 42);
}

TEST_F(EditPage, AProgramEditPageReevaluatesItsStatusAfterTheEventsThatMayChangeIt) {
  StatusPage status(&bench.Synth());
  ISection* section = status.GetParamSection(eMode(3), 0);
  ASSERT_NE(section, nullptr);
  struct Case {
    const char* event;
    std::function<void()> run;
    int updates;
  };
  // The lambdas run only in the loop below, after the page has been created. Parameter 1 is the
  // counter-example: it comes from the same section as parameter 0 but must cause no update.
  const Case cases[] = {
      {"parameter 0", [&] { status.OnIdleSectionParamChanged(section, 0); }, 1},
      {"parameter 1", [&] { status.OnIdleSectionParamChanged(section, 1); }, 0},
      {"current sound",
       [&] {
         status.OnIdleRemoteSynthCurSoundChanged(&bench.Synth(), SOUNDINDEX{0, 1});
       },
       1},
      {"bank list", [&] { status.OnIdleRemoteSynthBankListChanged(&bench.Synth(), eMode(2), SOUNDINDEX{}); }, 1},
      {"audition", [&] { status.OnIdleRemoteSynthAuditionStateChanged(&bench.Synth(), false); }, 1},
      {"reinitialised", [&] { status.OnIdleSectionReinitialized(section); }, 1},
      {"shown", [&] { status.Show(false); }, 1},
  };
  ASSERT_TRUE(status.Create(CTabPageLayerCreateParam{100, 100, nullptr}, Window()));
  for (const Case& c : cases) {
    // Reset for each row, so that updates made by Create or by an earlier row are not counted. The
    // number is exact: a second update for one event would fail too.
    status.updates = 0;
    c.run();
    EXPECT_EQ(status.updates, c.updates) << c.event;
  }
}

}  // namespace
}  // namespace Z6200::test
