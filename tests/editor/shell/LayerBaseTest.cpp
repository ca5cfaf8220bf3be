// The editor's layer base and control groups on the headless window system: controls found by
// their two ids, the redraw flag honoured only on a shown layer's idle, and what the repaint and the
// groups put on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EditorScreen.h"
#include "EditorTestControls.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XELayerBase.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/window/CHfcKeyFocus.h"
#include "platform/RunLoop.h"

namespace Z6200::test {
namespace {

// A layer base that counts its idles and repaints.
class CountingLayer : public XELayerBase {
public:
  void OnIdle(unsigned long elapsed) override { idles.push_back(elapsed); }
  void OnRefresh() override {
    ++refreshes;
    XELayerBase::OnRefresh();
  }
  std::vector<unsigned long> idles;
  int refreshes = 0;
};

class LayerBase : public ::testing::Test {
protected:
  LayerBase() { EXPECT_TRUE(layer.Create(0, 0, 200, 100, &screen.Window())); }
  ~LayerBase() override {
    layer.Destroy();
    below.Destroy();
  }
  KeyedControl& Make(int id, int secondId) {
    controls.push_back(std::make_unique<KeyedControl>(id, secondId));
    return *controls.back();
  }
  // Channels within one step of each other (cairo rounds blends either way).
  CHfcKeyFocusListener* Holder() { return screen.Window().GetKeyFocus()->GetHolder(); }
  static bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) return false;
    return true;
  }

  RunLoop loop;
  EditorScreen screen{loop, 320, 240};
  CHfcWindowLayer below;
  CountingLayer layer;
  std::vector<std::unique_ptr<KeyedControl>> controls;
};

TEST(ControlKey, HighHalfCarriesTheSignOfTheSecondIdAndKeysOrderAsSignedNumbers) {
  EXPECT_EQ(XEControlKey(5, 3), (std::int64_t{5} << 32) | 3);
  EXPECT_EQ(XEControlKey(5, -3), XEControlKey(9, -3));  // both high halves all ones
  EXPECT_EQ(XEControlKey(5, -3), std::int64_t{-3});
  EXPECT_LT(XEControlKey(5, -1), XEControlKey(0, 0));
  EXPECT_LT(XEControlKey(-2, 0), XEControlKey(1, 0));
}

// Each row adds controls (id, second id) in order, then removes some, and looks ids up.
struct KeyCase {
  const char* name;
  std::vector<std::pair<int, int>> added;
  std::vector<bool> addResults;
  std::vector<int> removed;  // indexes into added
  std::vector<std::pair<int, int>> asked;
  std::vector<int> found;   // index into added, -1 for none
  int listed;               // controls on the layer at the end
  bool sameObject = false;  // the two added entries are one control
};

TEST_F(LayerBase, ControlsAreFoundByTheirKeys) {
  const KeyCase cases[] = {
      {"distinct keys",
       {{1, 0}, {1, 1}, {2, 0}},
       {true, true, true},
       {},
       {{1, 0}, {1, 1}, {2, 0}, {3, 0}},
       {0, 1, 2, -1},
       3},
      {"negative second ids shared by two ids", {{5, -3}, {9, -3}}, {true, true}, {}, {{5, -3}, {9, -3}}, {1, 1}, 2},
      {"equal keys: the last added is kept", {{4, 2}, {4, 2}}, {true, true}, {}, {{4, 2}}, {1}, 2},
      {"equal keys: removing the first forgets both", {{4, 2}, {4, 2}}, {true, true}, {0}, {{4, 2}}, {-1}, 1},
      {"equal keys: removing the second forgets both", {{4, 2}, {4, 2}}, {true, true}, {1}, {{4, 2}}, {-1}, 1},
      {"id -1 is never found, and added twice", {{-1, 0}, {-1, 0}}, {true, true}, {}, {{-1, 0}}, {-1}, 2, true},
      {"an unregistered id -1 leaves its key's control alone",
       {{5, -3}, {-1, -3}},
       {true, true},
       {1},
       {{5, -3}},
       {0},
       1},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    controls.clear();
    std::vector<KeyedControl*> made;
    for (const auto& [id, secondId] : c.added) made.push_back(&Make(id, secondId));
    if (c.sameObject) made[1] = made[0];
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(layer.AddControl(made[i], false), c.addResults[i]);
    for (int i : c.removed) EXPECT_TRUE(layer.RemoveControl(made[static_cast<std::size_t>(i)], false));
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      CHfcControl* expected = c.found[i] < 0 ? nullptr : made[static_cast<std::size_t>(c.found[i])];
      EXPECT_EQ(layer.GetControlById(c.asked[i].first, c.asked[i].second), expected) << "asked row " << i;
    }
    EXPECT_EQ(layer.GetControlCount(), c.listed);
    layer.RemoveAllControls(false);
    EXPECT_EQ(layer.GetControlCount(), 0);
  }
}

TEST_F(LayerBase, AControlWithARealIdIsRefusedOnceItIsOnTheLayer) {
  KeyedControl& control = Make(7, 0);
  EXPECT_TRUE(layer.AddControl(&control, false));
  EXPECT_FALSE(layer.AddControl(&control, false));
  EXPECT_FALSE(layer.AddControl(static_cast<IHfcLayerControl*>(&control), false));  // by the base's entry too
  EXPECT_EQ(layer.GetControlCount(), 1);
  EXPECT_EQ(layer.GetControlById(7, 0), &control);
  // Removed through the window layer's entry, the key goes as well.
  EXPECT_TRUE(static_cast<CHfcWindowLayer&>(layer).RemoveControl(&control, false));
  EXPECT_EQ(layer.GetControlById(7, 0), nullptr);
  layer.RemoveAllControls(false);
}

TEST_F(LayerBase, RemovingAllControlsEmptiesTheRegistryAndDestroysOnRequest) {
  auto* first = new KeyedControl(1, 0);
  auto* second = new KeyedControl(2, 0);
  layer.AddControl(first, false);
  layer.AddControl(second, false);
  std::vector<CHfcControl*> listed;
  layer.GetControlVec(listed);
  EXPECT_EQ(listed, (std::vector<CHfcControl*>{first, second}));
  layer.RemoveAllControls(true);  // deletes them; the sanitizers see a leak or a double free
  EXPECT_EQ(layer.GetControlCount(), 0);
  EXPECT_EQ(layer.GetControlById(1, 0), nullptr);
  EXPECT_EQ(layer.GetControlById(2, 0), nullptr);
}

TEST_F(LayerBase, TheRedrawFlagRepaintsOnceOnTheFirstIdleOfAShownLayer) {
  layer.SetRedrawFlag(true);
  layer.Idle(16);  // hidden: the idle runs, the repaint waits
  EXPECT_EQ(layer.idles, (std::vector<unsigned long>{16}));
  EXPECT_EQ(layer.refreshes, 0);
  EXPECT_TRUE(layer.GetRedrawFlag());
  layer.Show(false);
  layer.Idle(17);
  EXPECT_EQ(layer.refreshes, 1);
  EXPECT_FALSE(layer.GetRedrawFlag());
  layer.Idle(18);
  EXPECT_EQ(layer.refreshes, 1);
  EXPECT_EQ(layer.idles, (std::vector<unsigned long>{16, 17, 18}));
}

TEST_F(LayerBase, APressOnTheLayerItselfTakesTheKeyFocusAndIsConsumed) {
  KeyedControl& other = Make(9, 0);
  layer.AddControl(&other, false);
  screen.Window().SetFocus(&other);
  EXPECT_EQ(Holder(), &other);
  EXPECT_TRUE(layer.OnHfcMouseLButtonDown(nullptr, 5, 5, 0));
  EXPECT_EQ(Holder(), nullptr);
  screen.Window().SetFocus(&other);
  EXPECT_TRUE(layer.OnHfcMouseLButtonDoubleClick(nullptr, 5, 5, 0));
  EXPECT_EQ(Holder(), nullptr);
  layer.RemoveAllControls(false);
}

// The repaint reaches the window only at the flush; the pixels are the window's port.
TEST_F(LayerBase, RepaintDrawsTheTranslucentFillOverTheLayersBelowOrTheImageThenTheControls) {
  // An opaque blue layer under the editor layer.
  ASSERT_TRUE(below.Create(0, 0, 320, 240, &screen.Window()));
  screen.Window().OrderLayer(&below, 1, false);
  below.GetBackBuffer()->SetBrushColor(0xFF0000FF);
  below.GetBackBuffer()->FillRect(0, 0, 320, 240);
  below.Show(false);
  controls.push_back(std::make_unique<KeyedControl>(3, 0, tagHfcRect{150, 60, 170, 80}, 0xFF00FF00));
  KeyedControl& control = *controls.back();
  control.Show(false);
  layer.AddControl(&control, false);
  layer.Show(false);
  screen.Flush();

  layer.OnRefresh();
  const std::uint32_t before = screen.Pixel(10, 10);
  screen.Flush();
  EXPECT_TRUE(Near(screen.Pixel(10, 10), 0xFF8080FF)) << std::hex << screen.Pixel(10, 10) << " was " << before;
  EXPECT_EQ(screen.Pixel(160, 70), 0xFF00FF00u);   // the control over the fill
  EXPECT_EQ(screen.Pixel(250, 150), 0xFF0000FFu);  // beside the editor layer

  const auto image = SolidBitmap(200, 100, 0xFFC08040);
  layer.SetBackgroundImage(image.get());
  layer.SetRedrawFlag(true);
  layer.Idle(0);
  screen.Flush();
  EXPECT_EQ(screen.Pixel(10, 10), 0xFFC08040u);
  EXPECT_EQ(screen.Pixel(160, 70), 0xFF00FF00u);
  layer.RemoveAllControls(false);
}

// A layer that was never shown holds no pixels: its controls' drawing waits, and its first show
// repaints the background and every control on the next idle. Once shown it keeps its pixels through
// a hide and a show. A plain window layer draws hidden controls at once.
TEST_F(LayerBase, ANeverShownLayerHoldsNoPixelsAndItsFirstShowRepaintsWhatItsControlsLeftUndrawn) {
  const auto image = SolidBitmap(200, 100, 0xFFC08040);
  layer.SetBackgroundImage(image.get());
  controls.push_back(std::make_unique<KeyedControl>(3, 0, tagHfcRect{150, 60, 170, 80}, 0xFF00FF00));
  KeyedControl& control = *controls.back();
  control.Show(false);
  layer.AddControl(&control, true);
  control.Update(true, true);
  layer.Idle(0);
  EXPECT_FALSE(layer.HasBackBuffer());
  EXPECT_FALSE(layer.GetRedrawFlag());
  EXPECT_EQ(layer.GetWidth(), 200);
  EXPECT_EQ(layer.GetHeight(), 100);

  layer.Show(false);
  EXPECT_TRUE(layer.GetRedrawFlag());
  EXPECT_EQ(layer.refreshes, 0);
  layer.Idle(0);
  EXPECT_EQ(layer.refreshes, 1);
  EXPECT_TRUE(layer.HasBackBuffer());
  screen.Flush();
  EXPECT_EQ(screen.Pixel(10, 10), 0xFFC08040u);
  EXPECT_EQ(screen.Pixel(160, 70), 0xFF00FF00u);

  layer.Hide(false);
  control.Update(true, false);
  EXPECT_TRUE(layer.HasBackBuffer());
  layer.Show(false);
  EXPECT_FALSE(layer.GetRedrawFlag());
  screen.Flush();
  EXPECT_EQ(screen.Pixel(10, 10), 0xFFC08040u);
  EXPECT_EQ(screen.Pixel(160, 70), 0xFF00FF00u);
  layer.RemoveAllControls(false);

  KeyedControl plain(4, 0, tagHfcRect{10, 10, 20, 20}, 0xFF0000FF);
  plain.Show(false);
  ASSERT_TRUE(below.Create(0, 0, 320, 240, &screen.Window()));
  EXPECT_FALSE(below.HasBackBuffer());
  below.AddControl(&plain, true);
  EXPECT_TRUE(below.HasBackBuffer());
  EXPECT_EQ(below.GetBackBuffer()->GetBmp()->GetPixel(15, 15), 0xFF0000FFu);
  below.RemoveAllControls();
}

TEST_F(LayerBase, GroupsPaintTheirImageOrColourAndTheRedOutlineWhileFramedAndActive) {
  const auto panel = SolidBitmap(40, 20, 0xFF204060);
  struct GroupCase {
    const char* name;
    bool withImage;
    std::uint32_t colour;
    bool shown, framed, active;
    std::uint32_t inside;  // expected at the group's middle; 0: the layer's background shows
    bool outline;
  };
  const GroupCase cases[] = {
      {"image before colour", true, 0xFF00FF00, true, false, false, 0xFF204060, false},
      {"colour", false, 0xFF00FF00, true, false, false, 0xFF00FF00, false},
      {"colour 0 paints nothing", false, 0, true, false, false, 0, false},
      {"outline without fill", false, 0, true, true, true, 0, true},
      {"framed but not active", false, 0xFF00FF00, true, true, false, 0xFF00FF00, false},
      {"hidden group", true, 0xFF00FF00, false, true, true, 0, false},
  };
  const auto background = SolidBitmap(200, 100, 0xFF101010);
  layer.SetBackgroundImage(background.get());
  layer.Show(false);
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    layer.OnDrawBackground(layer.GetBackBuffer());
    XEControlContainer group;
    group.owner = &layer;
    group.x = 20;
    group.y = 30;
    group.width = 40;
    group.height = 20;
    group.image = c.withImage ? panel.get() : nullptr;
    group.colour = c.colour;
    group.shown = c.shown;
    group.framed = c.framed;
    group.active = c.active;
    group.OnRefresh();
    layer.CopyToWindow(false);
    screen.Flush();
    EXPECT_EQ(screen.Pixel(40, 40), c.inside ? c.inside : 0xFF101010u);
    EXPECT_EQ(screen.Pixel(20, 30), c.outline ? 0xFFFF0000u : screen.Pixel(40, 40));
    EXPECT_EQ(screen.Pixel(59, 49), c.outline ? 0xFFFF0000u : screen.Pixel(40, 40));
    EXPECT_EQ(screen.Pixel(61, 51), 0xFF101010u);  // nothing outside the rectangle
  }
}

TEST(ControlGroup, ShowsAndHidesItsControlsOnceEach) {
  KeyedControl a(1, 0), b(2, 0);
  XEControlContainer group;
  group.AddControl(&a);
  group.AddControl(&b);
  group.AddControl(&a);
  EXPECT_EQ(group.controls, (std::vector<CHfcControl*>{&a, &b}));
  group.Hide(false);
  EXPECT_FALSE(group.shown);
  EXPECT_FALSE(a.IsShown());
  group.Show(false);
  EXPECT_TRUE(group.shown);
  EXPECT_TRUE(a.IsShown() && b.IsShown());
  group.OnRefresh();  // without an owner: nothing, and no crash
}

}  // namespace
}  // namespace Z6200::test
