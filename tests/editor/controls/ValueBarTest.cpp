// The horizontal value bar: the lit span, the minimum image, presses and drags on the bar and the
// display, value keys, text entry and the disabled look.

#include "EditorControlFixtures.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "PngEncoder.h"
#include "editor/base/ResourceManager.h"
#include "gui/HfcImageResources.h"
#include "gui/window/HfcInputEvents.h"

namespace {

constexpr uint32_t kFrame = 0xFF101010u, kLit = 0xFFFF0000u, kRnd = 0xFF00FF00u;
// Layer geometry: the bar control at (10, 10); the bar at (2, 4) in it, 63 x 6; the display of
// 4 cells of 4 x 6 at (70, 4).
constexpr int kX = 10, kY = 10, kBarX = 2, kBarY = 4, kW = 63, kDispX = 70, kDispY = 4;

using Bar = Clocked<CXBCtrlHorizontalValueBar>;

// The minimum image, a green PNG, as the only image of the resources.
bool FindImage(const char* fileName, tagHfcImageResource* out) {
  if (std::string(fileName) != "HorizontalValueBar_RND.png") return false;
  TestPng png;
  png.width = kW;
  png.height = 6;
  for (int i = 0; i < kW * 6; ++i) png.samples.insert(png.samples.end(), {0, 255, 0, 255});
  auto bytes = std::make_shared<std::vector<unsigned char>>(EncodePng(png));
  out->data = bytes->data();
  out->size = bytes->size();
  out->owner = bytes;
  return true;
}

class ValueBarTest : public EditorControlFixture {
protected:
  void SetUp() override {
    EditorControlFixture::SetUp();
    back = SolidBmp(200, 100, 0xFF303030u);
    frame = SolidBmp(120, 20, kFrame);
    barStrip = SolidBmp(kW, 6, kLit);
    previousResolver = HfcSetImageResolver(FindImage);
    ASSERT_TRUE(ResourceManager::Initialize());
    glyphs = std::make_unique<CHfcBmp>();
    ASSERT_TRUE(glyphs->Create(4, 6 * 128));
    FillGlyphCells(*glyphs, 4, 6);
  }
  void TearDown() override {
    ResourceManager::Uninitialize();
    HfcSetImageResolver(previousResolver);
    EditorControlFixture::TearDown();
  }
  tagXBCtrlHorizontalValueBarParamEx2 Record(int minValue, int maxValue, int origin) {
    tagXBCtrlHorizontalValueBarParamEx2 param;
    param.x = kX;
    param.y = kY;
    param.backSrcX = kX;
    param.backSrcY = kY;
    param.backBmp = back.get();
    param.barX = kBarX;
    param.barY = kBarY;
    param.barBmp = barStrip.get();
    param.dispX = kDispX;
    param.dispY = kDispY;
    param.digits = 4;
    param.fontBmp = glyphs.get();
    param.minValue = minValue;
    param.maxValue = maxValue;
    param.originValue = origin;
    param.frameBmp = frame.get();
    return param;
  }
  std::unique_ptr<Bar> Make(int minValue, int maxValue, int origin, int value, bool minImage = false) {
    auto bar = std::make_unique<Bar>();
    auto param = Record(minValue, maxValue, origin);
    param.minImage = minImage;
    EXPECT_TRUE(bar->CreateEx2(&param, 1, 2));
    bar->SetIntValue(value, false);
    bar->m_pListener = &listener;
    bar->SetFocusOnClick(true);
    layer->AddControl(bar.get(), false);
    bar->Show(false);
    return bar;
  }
  // The lit pixels of the drawn bar, as "first..last" ("" when none).
  std::string LitPixels(CHfcControl& bar, uint32_t lit = kLit) {
    Redraw(bar);
    int first = -1, last = -1;
    for (int i = 0; i < kW; ++i) {
      if (BackPixel(kX + kBarX + i, kY + kBarY + 1) != lit) continue;
      if (first < 0) first = i;
      last = i;
    }
    return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last);
  }
  bool KeyHandled(int character) {
    tagHfcKeyEvent event;
    event.character = character;
    return window->GetKeyFocus()->OnHostKey(event) == kHfcEventHandled;
  }

  std::unique_ptr<CHfcBmp> back, frame, barStrip, glyphs;
  HfcImageResolver previousResolver;
  EditorJournal listener;
};

TEST_F(ValueBarTest, TheLitSpanGrowsFromTheOrigin) {
  struct Case {
    int minValue, maxValue, origin, value;
    const char* lit;
  };
  const Case cases[] = {
      {0, 127, 0, 0, ""},         {0, 127, 0, 1, "0..0"},     {0, 127, 0, 127, "0..62"},
      {-64, 63, 0, 0, "31..31"},  {-64, 63, 0, -64, "0..31"}, {-64, 63, 0, 63, "31..62"},
      {-64, 63, 0, -1, "30..31"}, {5, 5, 5, 5, ""},           {0, 127, 200, 3, "1..62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minValue) + ".." + std::to_string(c.maxValue) + " origin " +
                 std::to_string(c.origin) + " value " + std::to_string(c.value));
    auto bar = Make(c.minValue, c.maxValue, c.origin, c.value);
    EXPECT_EQ(LitPixels(*bar), c.lit);
    // The bar is drawn one row below its hit rectangle's top.
    EXPECT_EQ(BackPixel(kX + kBarX + 31, kY + kBarY), kFrame);
  }
}

TEST_F(ValueBarTest, TheMinimumImageCoversTheWholeBarAtTheMinimum) {
  auto bar = Make(0, 127, 0, 0, true);
  EXPECT_EQ(LitPixels(*bar, kRnd), "0..62");
  bar->SetIntValue(1, false);
  EXPECT_EQ(LitPixels(*bar, kRnd), "");
  EXPECT_EQ(LitPixels(*bar), "0..0");
}

TEST_F(ValueBarTest, APressAsksForTheValueUnderThePointerOnlyWhenItDiffers) {
  auto bar = Make(0, 127, 0, 5);
  struct Case {
    int x, y;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {kBarX, kBarY, {"int 0"}},                // left edge: the minimum
      {kBarX + kW - 1, kBarY, {"int 125"}},     // last pixel: 62 x 128 / 63
      {kBarX + 5, kBarY, {}},                   // 5 x 128 / 63 = 10, the current value
      {kBarX + 10, kBarY - 2, {"int 20"}},      // two rows above the bar still hit it
      {kBarX + 10, kBarY + 6 + 3, {"int 20"}},  // and four below its last row
      {kBarX + 10, kBarY - 3, {}},              // three above is no press on the bar
  };
  bar->SetIntValue(10, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(At(c.x, c.y));
    listener.lines.clear();
    Click(kX + c.x, kY + c.y);
    EXPECT_EQ(listener.Values(), c.reported);
  }
  EXPECT_EQ(bar->GetIntValue(), 10);  // only the page sets it
}

TEST_F(ValueBarTest, DragsReportThroughTheAccumulator) {
  auto bar = Make(0, 127, 0, 0);
  // On the bar with Shift: one step per 10 pixels from the middle of the pressed step.
  Press(kX + kBarX + 10, kY + kBarY);  // asks for 20
  MoveTo(kX + kBarX + 14, kY + kBarY, kHfcModShift);
  MoveTo(kX + kBarX + 16, kY + kBarY, kHfcModShift);
  Release();
  SetShift(0);
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 20", "int 21"}));

  // On the display, upward, at full speed: one step per pixel; the drag starts at the value.
  listener.lines.clear();
  bar->now = 1000;
  Press(kX + kDispX + 1, kY + kDispY + 1);
  MoveTo(kX + kDispX + 1, kY + kDispY - 2);
  Release();
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 3"}));
  EXPECT_EQ(bar->GetIntValue(), 0);
  EXPECT_EQ(bar->GetDragMode(), 0);
}

TEST_F(ValueBarTest, ArrowKeysAskForOneStepAndAreConsumedAtTheLimits) {
  auto bar = Make(0, 127, 0, 127);
  Click(kX + kDispX + 1, kY + kDispY + 1);
  ASSERT_TRUE(bar->IsFocused());
  EXPECT_EQ(bar->GetFocusIndex(), CXBCtrlHorizontalValueBar::kFocusDisplay);
  listener.lines.clear();
  EXPECT_TRUE(KeyHandled(30));
  EXPECT_TRUE(KeyHandled(29));
  EXPECT_TRUE(listener.Values().empty());
  EXPECT_TRUE(KeyHandled(31));
  EXPECT_FALSE(KeyHandled('x'));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 126"}));
}

TEST_F(ValueBarTest, DoubleClickOnTheDisplayEditsAndReturnReportsTheText) {
  auto bar = Make(0, 127, 0, 12);
  bar->SetPtrValue(const_cast<char*>("12"), false);
  // The press that gives the bar the focus is never part of a double click.
  Click(kX + kDispX + 1, kY + kDispY + 1);
  DoubleClick(kX + kDispX + 1, kY + kDispY + 1);
  ASSERT_TRUE(bar->IsEditing());
  EXPECT_EQ(bar->GetEngine()->GetSelectionEnd() - bar->GetEngine()->GetSelectionStart(), 2);
  EXPECT_TRUE(KeyHandled('9'));
  EXPECT_FALSE(KeyHandled(13));
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_FALSE(bar->IsFocused());
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"text 9"}));

  // A press on the bar closes text entry without a word.
  Click(kX + kDispX + 1, kY + kDispY + 1);
  DoubleClick(kX + kDispX + 1, kY + kDispY + 1);
  ASSERT_TRUE(bar->IsEditing());
  listener.lines.clear();
  Click(kX + kBarX + 6, kY + kBarY);
  EXPECT_FALSE(bar->IsEditing());
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{}));  // 6 x 128 / 63 = 12: no change
  EXPECT_EQ(bar->GetFocusIndex(), CXBCtrlHorizontalValueBar::kFocusBar);
}

TEST_F(ValueBarTest, FocusBracketsMarkThePartThatHasTheFocus) {
  constexpr uint32_t kMark = 0xFFBDFF00u;
  auto bar = Make(0, 127, 0, 0);
  layer->Fill(0);
  Click(kX + kBarX + 1, kY + kBarY);
  Redraw(*bar);
  // The bar's brackets: (bar x - 3, bar y - 3) to that + (bar width + 5, bar height + 5).
  const int left = kX + kBarX - 3, top = kY + kBarY - 3, right = left + kW + 5, bottom = top + 6 + 5;
  for (const auto& p :
       {std::pair{left + 1, top}, {left, top + 1}, {right - 1, top}, {right, bottom - 1}, {left + 1, bottom}})
    EXPECT_EQ(BackPixel(p.first, p.second), kMark) << At(p.first, p.second);
  EXPECT_NE(BackPixel(left + 5, top), kMark);
  // The display's: 2 px around digits x character width by the character height.
  Click(kX + kDispX + 1, kY + kDispY + 1);
  layer->Fill(0);
  Redraw(*bar);
  const int dl = kX + kDispX - 2, dt = kY + kDispY - 2, dr = dl + 4 * 4 + 2, db = dt + 6 + 2;
  EXPECT_EQ(BackPixel(dl + 1, dt), kMark);
  EXPECT_EQ(BackPixel(dr, db - 1), kMark);
  EXPECT_NE(BackPixel(left + 1, top), kMark);
}

TEST_F(ValueBarTest, ADisabledBarIsTranslucent) {
  TestFont font;
  auto param = Record(0, 127, 0);
  param.proportional = true;
  param.font = &font.info;
  param.textColor = 0xFF0000FFu;
  Bar bar;
  ASSERT_TRUE(bar.CreateEx2(&param, 1, 2));
  EXPECT_EQ(font.info.strip, glyphs.get());  // the font takes the bar's glyphs
  bar.SetIntValue(127, false);
  bar.SetPtrValue(const_cast<char*>("1"), false);
  layer->AddControl(&bar, false);
  bar.Show(false);
  bar.Disable(false);
  layer->Fill(0);
  Redraw(bar);
  // Frame and bar at 0.5 over the opaque background (alpha 255 + ...), so look at the colour.
  EXPECT_NE(BackPixel(kX + kBarX + 10, kY + kBarY + 1), kLit);
  EXPECT_NE(BackPixel(kX + 100, kY + 1), kFrame);
  bar.Enable(false);
  Redraw(bar);
  EXPECT_EQ(BackPixel(kX + kBarX + 10, kY + kBarY + 1), kLit);
  EXPECT_EQ(BackPixel(kX + 100, kY + 1), kFrame);
}

}  // namespace
