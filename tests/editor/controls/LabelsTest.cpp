// Labels, pictures, the sound selector, the up-down selector and the flash light.

#include "EditorControlFixtures.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/XEControlSupport.h"
#include "editor/controls/XEUpdownSelector.h"
#include "gui/window/HfcInputEvents.h"

namespace {

// Builds labels, pictures and selectors from parameter records, places them on the fixture's layer
// and checks what they draw, store and report. A test usually goes through one path: fill a
// record, Create, Place, change the state or send mouse input, then Redraw and read the layer's
// pixels. The journal collects focus, mouse and value lines, whose order is checked too. The
// derived fixtures own the bitmaps that their records point to. Timed behaviour runs on the
// milliseconds handed to Idle, so no test waits.
class LabelsTest : public EditorControlFixture {
protected:
  template <typename Control>
  void Place(Control& control) {
    control.m_pListener = &listener;
    layer->AddControl(&control, false);
    control.Show(false);
  }
  // The first and last column, and the first row, of the pixels in a layer area that differ
  // from the background.
  std::string Extent(int x, int y, int w, int h, uint32_t background) {
    // -1 stands for "nothing found yet". Rows are scanned from the top, so the first hit fixes
    // `top`, while `first` and `last` keep widening over later rows.
    int first = -1, last = -1, top = -1;
    for (int row = y; row < y + h; ++row)
      for (int col = x; col < x + w; ++col) {
        // The whole ARGB value is compared, so a pixel that differs only in alpha counts as drawn.
        if (BackPixel(col, row) == background) continue;
        if (first < 0 || col < first) first = col;
        last = std::max(last, col);
        if (top < 0) top = row;
      }
    // The numbers are layer coordinates, not offsets from x and y. An area showing nothing but
    // background gives an empty string.
    return first < 0 ? "" : std::to_string(first) + ".." + std::to_string(last) + " @" + std::to_string(top);
  }

  TestFont font{4, 9, 9};  // 4 px per glyph, 9 rows
  EditorJournal listener;
};

TEST_F(LabelsTest, StaticTextAlignsInItsBox) {
  struct Case {
    const char* what;
    const char* text;
    int hAlign, hOffset, vAlign, vOffset;
    const char* extent;  // in a 100 x 20 box at (0, 0)
  };
  // Right and bottom offsets count inwards from the far edge: "ab" is 8 px wide, so it starts at
  // 100 - 8 - 4 = 88 and ends at 95, and its top row is 20 - 9 - 1 = 10. With an unknown alignment
  // the offsets of 5 are ignored as well.
  const Case cases[] = {
      {"centred: (100 - 40) / 2, (20 - 9) / 2", "0123456789", 1, 0, 1, 0, "30..69 @5"},
      {"left with offset", "ab", 0, 3, 0, 2, "3..10 @2"},
      {"right with offset", "ab", 2, 4, 2, 1, "88..95 @10"},
      // 120 px of text in a right-aligned box: the offset goes negative and becomes 0; the
      // drawing width (96) cuts the text.
      {"wider than the box", "012345678901234567890123456789", 2, 4, 0, 0, "0..95 @0"},
      {"unknown alignment: top left", "ab", 7, 5, 7, 5, "0..7 @0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SXEStaticText param;
    param.width = 100;
    param.height = 20;
    param.font = &font.info;
    param.text = c.text;
    param.textColor = 0xFFFFFFFFu;
    param.hAlign = c.hAlign;
    param.hOffset = c.hOffset;
    param.vAlign = c.vAlign;
    param.vOffset = c.vOffset;
    XEStaticText label;
    ASSERT_TRUE(label.Create(&param, 1, 2));
    EXPECT_FALSE(label.IsEnabled());  // the factory enables labels
    label.Enable(false);
    Place(label);
    // The cases share one layer, so text left by the case before would widen the measured extent.
    layer->Fill(0);
    Redraw(label);
    EXPECT_EQ(Extent(0, 0, 100, 20, 0), c.extent);
  }
}

TEST_F(LabelsTest, ADisabledLabelFadesItsColourAndConsumesOnlyWhatItsPageDoes) {
  SXEStaticText param;
  param.width = 40;
  param.font = &font.info;  // height 0: the font's cell height
  param.text = "x";
  param.textColor = 0xFF666666u;
  XEStaticText label;
  ASSERT_TRUE(label.Create(&param, 1, 2));
  label.SetDisabledAlpha(0.35f);  // as the control factory sets it
  EXPECT_EQ(label.GetHeight(), 9);
  label.Enable(false);
  Place(label);
  label.Disable(false);
  Redraw(label);
  // 0xFF x 0.35 truncates to 0x59; drawn over the transparent layer the glyph keeps that alpha.
  EXPECT_EQ(XEFadeColor(0xFF666666u, 0.35f), 0x59666666u);
  // The record sets no alignment, and the glyph is looked for at the centred position: (40 - 4) /
  // 2 = 18, so it covers columns 18 to 21.
  EXPECT_EQ(BackPixel(18, 0) >> 24, 0x59u);

  label.Enable(false);
  // The label's answer is the listener's: the same press is refused here and taken once
  // `consumeMouse` is set.
  EXPECT_FALSE(label.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 1, 1, 0));
  listener.consumeMouse = true;
  EXPECT_TRUE(label.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 1, 1, 0));
  SXEStaticText noFont;
  EXPECT_FALSE(label.Create(&noFont, 1, 2));  // the height would come from a missing font
  EXPECT_FALSE(label.Create(nullptr, 1, 2));
}

TEST_F(LabelsTest, APictureIsVeiledWhileDisabledAndErasedWithoutTheVeil) {
  auto picture = SolidBmp(30, 30, 0xFF0000FFu);
  SXEStaticBmp param;
  param.x = 5;
  param.y = 5;
  param.width = 10;
  param.height = 10;
  param.bmp = picture.get();
  XEStaticBmp bmp;
  ASSERT_TRUE(bmp.Create(&param, 1, 2));
  EXPECT_TRUE(bmp.IsEnabled());
  Place(bmp);
  Redraw(bmp);
  EXPECT_EQ(BackPixel(6, 6), 0xFF0000FFu);
  bmp.Disable(false);
  Redraw(bmp);
  const uint32_t veiled = BackPixel(6, 6);
  EXPECT_EQ(veiled >> 24, 0xFFu);
  // The picture has no red at all, so red above 0x70 can come only from the veil; half-way from 0
  // to 0xFF is about 0x7F.
  EXPECT_GT(veiled & 0xFF0000u, 0x700000u);  // half-way to white
  bmp.Hide(false);
  bmp.Update(false, false);  // the pending erase
  // Checks only that the veiled colour is gone; what the erase leaves behind is not fixed here.
  EXPECT_NE(BackPixel(6, 6), veiled);
}

class SoundSelectorTest : public LabelsTest {
protected:
  // The record takes the frame as a raw pointer, so the fixture keeps the bitmap alive. A second
  // call replaces that bitmap, so finish with the earlier selector first.
  std::unique_ptr<XESoundSelector> Make(bool stripPrefix) {
    frame = SolidBmp(80, 13, 0xFF000000u);
    SXESoundSelector param;
    param.kind = 7;
    param.x = 10;
    param.y = 10;
    param.frameBmp = frame.get();
    param.font = &font.info;
    param.textMargin = 2;
    param.stripPrefix = stripPrefix;
    param.textColor = 0xFFFFFFFFu;
    auto selector = std::make_unique<XESoundSelector>();
    // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
    // returning void.
    EXPECT_TRUE(selector->Create(&param, 1, 2));
    Place(*selector);
    return selector;
  }
  std::unique_ptr<CHfcBmp> frame;
};

TEST_F(SoundSelectorTest, TheStripPrefixFlagShowsOnlyTheNameAndKeepsTheStoredText) {
  struct Case {
    bool strip;
    const char* text;
    const char* shown;
  };
  // The cut is made at the first colon, whatever stands before it, and takes the following space
  // too. Later colons stay, so "1: A: B" shows "A: B"; text without a colon is shown whole.
  const Case cases[] = {
      {true, "012: Grand Piano", "Grand Piano"},
      {true, "Grand Piano", "Grand Piano"},
      {false, "012: Grand Piano", "012: Grand Piano"},
      {true, "A-012:", ""},  // a colon at the end leaves nothing to show
      {true, "1: A: B", "A: B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto selector = Make(c.strip);
    EXPECT_EQ(selector->GetKind(), 7);
    selector->SetPtrValue(const_cast<char*>(c.text), true);
    // Two redraws prove that the cut is not applied to the stored text: if it were, "1: A: B"
    // would shrink to "A: B" and then to "B".
    for (int redraw = 0; redraw < 2; ++redraw) {
      Redraw(*selector);
      EXPECT_EQ(selector->GetShownText(), c.shown);
      EXPECT_STREQ(static_cast<char*>(selector->GetPtrValue()), c.text);
    }
    // The selector dies at the end of this pass, so it has to leave the layer first.
    layer->RemoveControl(selector.get(), false);
  }
  // The drawn text: 11 glyphs of 4 px from the margin, centred vertically ((13 - 9) / 2).
  auto selector = Make(true);
  selector->SetPtrValue(const_cast<char*>("012: Grand Piano"), false);
  layer->Fill(0);
  Redraw(*selector);
  // The background is the frame's black, not the cleared layer. The text spans 10 + 2 = 12 to 12 +
  // 11 x 4 - 1 = 55.
  EXPECT_EQ(Extent(10, 10, 80, 13, 0xFF000000u), "12..55 @12");
}

TEST_F(SoundSelectorTest, ValuesOutsideTheRangeAreStoredAsMinusOne) {
  auto selector = Make(false);
  selector->SetMinIntValue(0, false);
  selector->SetMaxIntValue(127, false);
  // Both ends of the range are valid values. The 0 after two rejected values shows that a stored
  // -1 does not block later ones.
  const int values[][2] = {{5, 5}, {127, 127}, {128, -1}, {-1, -1}, {0, 0}};
  for (const auto& v : values) {
    selector->SetIntValue(v[0], false);
    EXPECT_EQ(selector->GetIntValue(), v[1]) << v[0];
  }
}

TEST_F(SoundSelectorTest, APressGoesToThePageAndTakesNoCapture) {
  auto selector = Make(false);
  Focus(*selector);
  ASSERT_TRUE(selector->IsFocused());
  Press(15, 15);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  EXPECT_FALSE(selector->IsFocused());  // not focusable on a click: the window's focus goes
  Release();
  // The listener is offered the press before the focus goes. Positions are relative to the
  // control: 15 - 10 = 5. The release still arrives without a capture, as the pointer has not left
  // the selector.
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"focus", "down 5,5", "lost focus", "up 5,5"}));
  // A page that takes the press keeps the focus where it is.
  selector->SetFocusOnClick(true);
  listener.consumeMouse = true;
  listener.lines.clear();
  Click(15, 15);
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down 5,5", "up 5,5"}));
}

class UpdownTest : public LabelsTest {
protected:
  // The items go in before the value, because an index beyond the last item is stored as -1. The
  // arrow areas are relative to the control, so layer point (65, 15) is (55, 5), inside the up
  // arrow.
  std::unique_ptr<XEUpdownSelector> Make() {
    frame = SolidBmp(60, 20, 0xFF000000u);
    SXEUpdownSelector param;
    param.x = 10;
    param.y = 10;
    param.frameBmp = frame.get();
    param.upArea = tagHfcRect{50, 0, 60, 10};
    param.downArea = tagHfcRect{50, 10, 60, 20};
    param.font = &font.info;
    param.textColor = 0xFFFFFFFFu;
    auto selector = std::make_unique<XEUpdownSelector>();
    EXPECT_TRUE(selector->Create(&param, 1, 2));
    for (const char* item : {"A", "B", "C"}) selector->AddItem(item);
    selector->SetIntValue(2, false);
    Place(*selector);
    return selector;
  }
  std::unique_ptr<CHfcBmp> frame;
};

TEST_F(UpdownTest, AHeldArrowStepsAtOnceThenEvery300MsUntilItCannot) {
  auto selector = Make();
  EXPECT_EQ(selector->GetMaxIntValue(), 2);
  Press(65, 15);  // up at the last item
  EXPECT_EQ(selector->GetIntValue(), 2);
  Release();
  EXPECT_TRUE(listener.Values().empty());

  Press(65, 25);  // down
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 1"}));
  // 150 + 149 = 299 ms is still too early; the next 1 ms completes 300 and steps from 1 to 0. The
  // later periods find the value at its minimum and report nothing.
  const int idles[] = {150, 149, 1, 299, 1, 300, 300};
  std::vector<int> seen;
  for (int ms : idles) {
    selector->Idle(ms);
    seen.push_back(selector->GetIntValue());
  }
  Release();
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 1", "int 0"}));
}

TEST_F(UpdownTest, ItemsAndValues) {
  auto selector = Make();
  EXPECT_EQ(selector->GetItemText(1), "B");
  EXPECT_EQ(selector->GetItemText(3), "");
  selector->SetDirty(false);
  // There is no item 5: the call must leave the three texts alone and not add a fourth.
  selector->SetItemText(5, "X");
  EXPECT_TRUE(selector->IsDirty());  // redrawn though nothing changed
  EXPECT_EQ(selector->GetItemText(2), "C");
  selector->SetIntValue(3, false);
  EXPECT_EQ(selector->GetIntValue(), -1);
  selector->ClearAllItems();
  EXPECT_EQ(selector->GetItemCount(), 0);
  // An empty list reports 0 as its maximum, the same as a list with one item, so only GetItemCount
  // tells them apart.
  EXPECT_EQ(selector->GetMaxIntValue(), 0);
  EXPECT_EQ(selector->AddItem("only"), 0);
}

TEST_F(UpdownTest, ADragOutsideTheArrowsMovesTheValueAndEndsTheRepeat) {
  auto selector = Make();
  selector->SetIntValue(0, false);
  Press(20, 15);
  MoveTo(20, 13, kHfcModShift);  // one item per pixel with Shift
  Release();
  SetShift(0);
  // The pointer goes up two pixels in one move, so the value rises from 0 to 2 with a single
  // report and no "int 1" between.
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 2"}));
  selector->Idle(1000);  // released: no repeat
  EXPECT_EQ(selector->GetIntValue(), 2);
}

class FlashTest : public LabelsTest {
protected:
  // Frame time 50 ms, 5 frames plus the disabled one, 4 x 4 each.
  std::unique_ptr<CMMPCtrlFlash> Make() {
    strip = std::make_unique<CHfcBmp>();
    EXPECT_TRUE(strip->Create(4, 4 * 6));
    CHfcOffscreenContext fill(strip.get());
    for (int f = 0; f < 6; ++f) {
      // The frame's number is its blue channel, which lets Shown read the visible frame back from
      // one pixel.
      fill.SetBrushColor(0xFF000000u | static_cast<uint32_t>(f));
      fill.FillRect(0, f * 4, 4, 4);
    }
    back = SolidBmp(10, 10, 0xFF808080u);
    tagMMPCtrlFlashParam param;
    param.x = 2;
    param.y = 2;
    param.stripBmp = strip.get();
    param.backBmp = back.get();
    param.frameCount = 5;
    param.frameTime = 50;
    auto flash = std::make_unique<CMMPCtrlFlash>();
    EXPECT_TRUE(flash->Create(&param, 1, 2));
    // The strip's height is shared out over the five frames and the disabled one: 24 / 6 = 4.
    EXPECT_EQ(flash->GetHeight(), 4);
    Place(*flash);
    return flash;
  }
  // The frame on the layer.
  int Shown(CMMPCtrlFlash& flash) {
    Redraw(flash);
    return static_cast<int>(BackPixel(3, 3) & 0xFF);
  }
  std::unique_ptr<CHfcBmp> strip, back;
};

TEST_F(FlashTest, ALevelLightsAndDecaysOneFramePerFrameTime) {
  struct Case {
    int level;
    // After idles of 0, 50, 50, 50, 50, 50 ms: each idle shows the frame of the time left
    // before it counts its own time off.
    std::vector<int> frames;
  };
  // The frame is the time left divided by 50. Level 5 starts at 249 ms, frame 4; after the first
  // 50 ms idle 199 ms remain, which the next idle shows as frame 3. Level 1 starts below 50 ms and
  // so never leaves frame 0.
  const Case cases[] = {
      {5, {4, 4, 3, 2, 1, 0}},
      {1, {0, 0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0}},
      {9, {4, 4, 3, 2, 1, 0}},  // clamped to the frame count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto flash = Make();
    flash->SetIntValue(c.level, true);
    std::vector<int> frames;
    for (int ms : {0, 50, 50, 50, 50, 50}) {
      flash->Idle(ms);
      frames.push_back(Shown(*flash));
    }
    EXPECT_EQ(frames, c.frames);
    layer->RemoveControl(flash.get(), false);
  }
}

TEST_F(FlashTest, DisabledShowsItsOwnFrameWhileTheTimeRunsOn) {
  auto flash = Make();
  flash->SetIntValue(5, true);
  flash->Idle(0);
  flash->Disable(true);
  // Index 5 is the strip's sixth frame, just after the five that levels use.
  EXPECT_EQ(Shown(*flash), 5);
  flash->Idle(100);
  EXPECT_EQ(Shown(*flash), 5);
  flash->Enable(true);
  // No idle runs after Enable, so the frame must come from the time left at once: 149 / 50 = 2.
  EXPECT_EQ(Shown(*flash), 2);  // 249 - 100 ms left
  EXPECT_FALSE(flash->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 0, 0, 0));
  tagMMPCtrlFlashParam bad;
  CMMPCtrlFlash none;
  EXPECT_FALSE(none.Create(&bad, 1, 2));
}

}  // namespace
