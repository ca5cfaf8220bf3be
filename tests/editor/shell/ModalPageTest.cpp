// A browser-sized page on the dimmed overlay: entering and leaving the modal state, presses inside
// and beside the content, an audition ended by a press on a page, and the page's teardown and idle.

#include "PageShellFixture.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "gui/window/CHfcMouse.h"

namespace Z6200::test {
namespace {

// A page that counts the presses that reach it.
class PressedPage : public CTabPageLayer {
public:
  using CTabPageLayer::CTabPageLayer;
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override {
    ++presses;
    return CTabPageLayer::PreMouseLButtonDown(mouse, x, y, modifiers);
  }
  int presses = 0;
};

class ModalPage : public PageShellTest {
protected:
  static constexpr int kStripX = 40, kStripY = 30;

  void SetUp() override {
    PageShellTest::SetUp();
    ASSERT_TRUE(overlay.Create(0, 0, 640, 480, Window()));
    overlay.Show(false);
    stTabControlCreateParam param;
    param.x = kStripX;
    param.y = kStripY;
    param.tabWidth = 76;
    param.tabHeight = 32;
    param.tabBmp = Image("Tab_Low_Prog_Basic");
    ASSERT_TRUE(strip.Create(param, -1, 0));
    strip.Enable(false);
    overlay.AddControl(&strip, false);
    page = new PressedPage(&bench.Synth(), "Browser");
    CTabPageLayerCreateParam create;
    create.width = 400;
    create.height = 300;
    create.background = Image("Background_SubTab");
    ASSERT_TRUE(page->Create(create, Window()));
    strip.AddTabPageLayer(Window(), page);
  }
  void TearDown() override {
    if (page) {
      page->Destroy();
      delete page;
    }
    strip.Destroy();
    overlay.Destroy();
    PageShellTest::TearDown();
  }
  bool Press(int x, int y) { return Window()->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0); }
  // A point of the page in window coordinates.
  int PageX() const { return page->GetRect().left + 10; }
  int PageY() const { return page->GetRect().top + 10; }

  ModalLayer overlay;
  CTabControl strip;
  PressedPage* page = nullptr;
};

TEST_F(ModalPage, DoModalShowsStripAndPageOnceAndEndModalMarksTheOverlayDone) {
  strip.Hide(false);
  page->Hide(false);
  page->DoModal();
  EXPECT_TRUE(page->IsModal());
  EXPECT_TRUE(strip.IsShown());
  EXPECT_TRUE(page->IsShown());
  // A second DoModal does nothing: the page stays as it was left.
  page->Hide(false);
  page->DoModal();
  EXPECT_FALSE(page->IsShown());
  EXPECT_FALSE(overlay.IsDone());

  page->EndModal();
  EXPECT_FALSE(page->IsModal());
  EXPECT_TRUE(overlay.IsDone());
  // Not modal: EndModal changes nothing.
  overlay.SetDone(false);
  page->EndModal();
  EXPECT_FALSE(overlay.IsDone());

  // A page no longer in a strip only clears its flag.
  page->DoModal();
  strip.RemoveTabPageLayer(page);
  page->EndModal();
  EXPECT_FALSE(page->IsModal());
  EXPECT_FALSE(overlay.IsDone());
}

TEST_F(ModalPage, APressInsideTheContentReachesItAndOneBesideEndsTheModalState) {
  page->DoModal();
  EXPECT_TRUE(Press(PageX(), PageY()));
  EXPECT_EQ(page->presses, 1);
  EXPECT_TRUE(Press(kStripX + 5, kStripY + 5));  // on the strip's tab row
  EXPECT_FALSE(overlay.IsDone());
  EXPECT_TRUE(strip.IsShown());

  EXPECT_TRUE(Press(630, 470));  // beside the content
  EXPECT_TRUE(overlay.IsDone());
  EXPECT_FALSE(strip.IsShown());
  EXPECT_FALSE(page->IsShown());
  EXPECT_EQ(page->presses, 1);
}

TEST_F(ModalPage, TheOverlayKeepsPressesInsideAnyControlAndEndsAtOnceWithoutControls) {
  // Called directly, as the layer's dispatch does when no control used the press.
  const tagHfcRect& r = strip.GetControlRect();
  EXPECT_FALSE(overlay.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, r.left, r.top, 0));
  EXPECT_FALSE(overlay.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, r.right - 1, r.bottom - 1, 0));
  EXPECT_FALSE(overlay.IsDone());
  EXPECT_TRUE(overlay.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, r.right, r.top, 0));
  EXPECT_TRUE(overlay.IsDone());

  ModalLayer empty;
  ASSERT_TRUE(empty.Create(0, 0, 100, 100, Window()));
  EXPECT_TRUE(empty.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 50, 50, 0));
  EXPECT_TRUE(empty.IsDone());
  empty.Destroy();
}

TEST_F(ModalPage, APressOnAPageEndsARunningAuditionWithRestore) {
  IRemoteSynth& synth = bench.Synth();
  const SOUNDINDEX before = synth.GetCurSound();
  ASSERT_TRUE(synth.BeginAudition(kAudCurSound));
  synth.PutCurSound({before.bank, static_cast<std::uint8_t>((before.number + 1) % 128)});
  bench.SettleOutput();
  const int changesBefore = bench.Sim().ProgramChanges();

  page->DoModal();
  EXPECT_TRUE(Press(PageX(), PageY()));
  EXPECT_FALSE(synth.GetAuditionState());
  EXPECT_EQ(synth.GetCurSound(), before);
  bench.Pump();
  bench.SettleOutput();
  EXPECT_GT(bench.Sim().ProgramChanges(), changesBefore);  // the synthesizer is put back too

  // Without an audition a press changes nothing there.
  const int settled = bench.Sim().ProgramChanges();
  EXPECT_TRUE(Press(PageX(), PageY()));
  bench.Pump();
  bench.SettleOutput();
  EXPECT_EQ(bench.Sim().ProgramChanges(), settled);
}

TEST(TabPageCreate, APlainPageTakesTheBackgroundsSizeWhereTheRecordSaysZero) {
  EditorBench bench;
  ArtworkScope artwork;
  CHfcBmp* background = ResourceManager::LoadImageFromCache("Background_SubTab");
  ASSERT_NE(background, nullptr);
  struct Case {
    int width, height;
    bool withImage;
    int expectedWidth, expectedHeight;
  };
  for (const Case& c :
       {Case{0, 0, true, 793, 244}, {400, 0, true, 400, 244}, {0, 100, true, 793, 100}, {120, 60, false, 120, 60}}) {
    CTabPageLayer page(&bench.Synth(), "");
    CTabPageLayerCreateParam param{c.width, c.height, c.withImage ? background : nullptr};
    ASSERT_TRUE(page.Create(param, &bench.Screen().Window()));
    EXPECT_EQ(page.GetBackgroundImage(), c.withImage ? background : nullptr);
    EXPECT_EQ(page.GetWidth(), c.expectedWidth);
    EXPECT_EQ(page.GetHeight(), c.expectedHeight);
    EXPECT_EQ(page.GetRect().left, 0);
  }
}

// A control that counts its idles and may take another control off the page while idling.
class IdleCounter : public CHfcControl {
public:
  IdleCounter() { Create(0, 0, 4, 4, -1); }
  void Idle(int) override {
    ++idles;
    if (victim && victim->GetParentLayer()) {
      victim->Destroy();
      delete victim;
      victim = nullptr;
    }
  }
  int idles = 0;
  CHfcControl* victim = nullptr;
};

TEST(TabPageLife, IdleRunsEveryControlOnTheListAsItIsNowAndTeardownFreesEverythingOwned) {
  EditorBench bench;
  ArtworkScope artwork;
  auto* page = new CTabPageLayer(&bench.Synth(), "");
  ASSERT_TRUE(page->Create(CTabPageLayerCreateParam{200, 100, nullptr}, &bench.Screen().Window()));
  auto* first = new IdleCounter();
  auto* second = new IdleCounter();
  auto* third = new IdleCounter();
  first->victim = second;  // gone before its turn
  for (IdleCounter* c : {first, second, third}) page->AddControl(c, false);
  page->Show(false);
  page->Idle(16);
  EXPECT_EQ(first->idles, 1);
  EXPECT_EQ(third->idles, 1);
  EXPECT_EQ(page->GetControlCount(), 2);

  // A sub-level strip with two pages, and the page in a strip of its own: the teardown frees the
  // controls, the strip and its pages, and leaves the outer strip.
  auto* sub = new CTabControl();
  stTabControlCreateParam param;
  param.tabBmp = ResourceManager::LoadImageFromCache("Tab_Low_Prog_Basic");
  param.tabWidth = 76;
  param.tabHeight = 32;
  ASSERT_TRUE(sub->Create(param, -1, 0));
  page->AddControl(sub, false);
  page->SetSubTabControl(sub);
  for (int i = 0; i < 2; ++i) {
    auto* subPage = new CTabPageLayer(&bench.Synth(), "");
    ASSERT_TRUE(subPage->Create(CTabPageLayerCreateParam{50, 50, nullptr}, &bench.Screen().Window()));
    sub->AddTabPageLayer(&bench.Screen().Window(), subPage);
  }
  ModalLayer outer;
  ASSERT_TRUE(outer.Create(0, 0, 640, 480, &bench.Screen().Window()));
  CTabControl outerStrip;
  ASSERT_TRUE(outerStrip.Create(param, -1, 0));
  outer.AddControl(&outerStrip, false);
  outerStrip.AddTabPageLayer(&bench.Screen().Window(), page);
  ASSERT_EQ(outerStrip.GetTabPageCount(), 1);

  EXPECT_TRUE(page->Destroy());
  EXPECT_EQ(outerStrip.GetTabPageCount(), 0);
  EXPECT_EQ(page->GetSubTabControl(), nullptr);
  EXPECT_EQ(page->GetControlCount(), 0);
  delete page;  // the sanitizer build checks that nothing owned was left or freed twice
  outerStrip.Destroy();
  outer.Destroy();
}

}  // namespace
}  // namespace Z6200::test
