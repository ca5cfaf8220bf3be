// The editor's knob: classic and extended drags, presses by area, double click and text entry,
// value keys, and the drawn value band.

#include <algorithm>
#include <cmath>

#include "EditorControlFixtures.h"
#include "editor/controls/XEKnob.h"
#include "gui/window/HfcInputEvents.h"

namespace {

constexpr int kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kReturn = 13, kEscape = 27;
constexpr float kStart = 3.9880764f, kEnd = -0.8203046f;

using Knob = Clocked<XEKnob>;

class KnobTest : public EditorControlFixture {
protected:
  void SetUp() override {
    EditorControlFixture::SetUp();
    ring = SolidBmp(40, 40, 0xFFFF0000u);
    ringBack = SolidBmp(40, 40, 0xFF202020u);
    glyphs = std::make_unique<CHfcBmp>();
    ASSERT_TRUE(glyphs->Create(4, 6 * 128));
    FillGlyphCells(*glyphs, 4, 6);
  }
  // A 40 x 52 knob at (20, 10) in the layer: the ring fills the top 40 x 40 (the knob area), the
  // display of 6 cells of 4 x 6 sits at (8, 44).
  tagZ62lKnobParamEx Record(int minValue = 0, int maxValue = 127, int origin = 0) {
    tagZ62lKnobParamEx param;
    param.x = 20;
    param.y = 10;
    param.width = 40;
    param.height = 52;
    param.minValue = minValue;
    param.maxValue = maxValue;
    param.originValue = origin;
    param.centerX = 19.5f;
    param.centerY = 19.5f;
    param.radius = 20;
    param.startAngle = kStart;
    param.endAngle = kEnd;
    param.halfWidth = 0.2f;
    param.ringBmp = ring.get();
    param.ringBackBmp = ringBack.get();
    param.glyphBmp = glyphs.get();
    param.textX = 8;
    param.textY = 44;
    param.textLength = 6;
    param.dragStep = 10;
    param.fineDragStep = 1;
    param.keyStep = 10;
    return param;
  }
  std::unique_ptr<Knob> Place(std::unique_ptr<Knob> knob, int value) {
    knob->m_pListener = &listener;
    knob->SetIntValue(value, false);
    layer->AddControl(knob.get(), false);
    knob->Show(false);
    return knob;
  }
  std::unique_ptr<Knob> MakeExtended(int value, int minValue = 0, int maxValue = 127) {
    return MakeFrom(Record(minValue, maxValue), value);
  }
  std::unique_ptr<Knob> MakeFrom(tagZ62lKnobParamEx param, int value) {
    auto knob = std::make_unique<Knob>();
    EXPECT_TRUE(knob->CreateEx(&param, 1, 2));
    return Place(std::move(knob), value);
  }
  std::unique_ptr<Knob> MakeClassic(int value, int pixelsPerStep = 10, int maxValue = 127) {
    auto knob = std::make_unique<Knob>();
    tagZ62lKnobParam param = Record(0, maxValue);
    param.pixelsPerStep = pixelsPerStep;
    EXPECT_TRUE(knob->Create(&param, 1, 2));
    return Place(std::move(knob), value);
  }
  bool KeyHandled(int character) {
    tagHfcKeyEvent event;
    event.character = character;
    return window->GetKeyFocus()->OnHostKey(event) == kHfcEventHandled;
  }
  // A pixel of the ring at an angle (counter-clockwise from the right), 14 px from the centre.
  uint32_t RingPixel(float angle) {
    return BackPixel(20 + 20 + static_cast<int>(std::lround(14 * std::cos(angle))),
                     10 + 20 - static_cast<int>(std::lround(14 * std::sin(angle))));
  }

  std::unique_ptr<CHfcBmp> ring, ringBack, glyphs;
  EditorJournal listener;
};

// Layer points of the knob: the ring's centre and a point of the display.
constexpr int kKnobX = 40, kKnobY = 30, kDispX = 30, kDispY = 56;

TEST_F(KnobTest, ClassicDragStepsFromTheMiddleOfTheStep) {
  struct Case {
    const char* what;
    int dy;
    int modifiers;
    const char* reported;
  };
  const Case cases[] = {
      {"one pixel up is a whole step", -1, 0, "int 6"},
      {"with Shift a step takes pixels-per-step pixels", -5, kHfcModShift, "int 6"},
      {"one pixel down", 1, 0, "int 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto knob = MakeClassic(5);
    listener.lines.clear();

    Press(kKnobX, kKnobY);
    MoveTo(kKnobX, kKnobY + c.dy, c.modifiers);
    Release();
    SetShift(0);
    EXPECT_EQ(listener.Values(), (std::vector<std::string>{c.reported}));
    EXPECT_EQ(knob->GetIntValue(), 5);  // the page sets the value, not the knob
  }
}

TEST_F(KnobTest, ClassicOvershootStaysInTheAccumulator) {
  auto knob = MakeClassic(120, 10, 127);
  Press(kKnobX, kKnobY);
  MoveTo(kKnobX, kKnobY - 37);  // 30 steps past the maximum
  MoveTo(kKnobX, kKnobY - 20);  // 17 back: still 13 past
  MoveTo(kKnobX, kKnobY - 6);   // 14 back: inside again
  Release();
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 127", "int 126"}));
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

TEST_F(KnobTest, ExtendedDragSlowsDownWithTheTimeBetweenMoves) {
  auto knob = MakeExtended(50, 0, 1000);
  knob->now = 5000;
  Press(kKnobX, kKnobY);
  knob->now += 100;  // full step
  MoveTo(kKnobX, kKnobY - 1);
  knob->now += 101;  // 50 / 101 of the step: 4.95
  MoveTo(kKnobX, kKnobY - 2);
  knob->now += 1600;  // 1/32 of it
  MoveTo(kKnobX, kKnobY - 66);
  knob->now += 5000;
  MoveTo(kKnobX, kKnobY - 98, kHfcModShift);  // fine step 1, 1/32: one more
  Release();
  SetShift(0);
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 60", "int 64", "int 84", "int 85"}));
}

TEST_F(KnobTest, PressesAreTakenByAreaAndOfferedToTheListenerFirst) {
  auto knob = MakeExtended(10);
  EXPECT_FALSE(knob->OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, 2, 42, 0));  // neither ring nor display
  EXPECT_TRUE(listener.lines.empty());
  EXPECT_TRUE(knob->OnHfcMouseRButtonDown(CHfcMouse::sm_pInstance, 2, 42, 0));  // right press anywhere
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"right 2,42"}));

  listener.lines.clear();
  listener.consumeMouse = true;
  Press(kKnobX, kKnobY);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);  // the page took it
  Release();
  listener.consumeMouse = false;
  Press(kKnobX, kKnobY);
  EXPECT_TRUE(knob->HasMouseCapture());
  Release();
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"down 20,20", "down 20,20", "lost capture"}));
}

TEST_F(KnobTest, DoubleClickOpensTextEntryUnlessThePageTakesIt) {
  auto knob = MakeExtended(10);
  knob->SetPtrValue(const_cast<char*>("10"), false);
  listener.consumeDouble = true;
  DoubleClick(kDispX, kDispY);
  EXPECT_FALSE(knob->IsEditing());
  listener.consumeDouble = false;
  DoubleClick(kDispX, kDispY);
  ASSERT_TRUE(knob->IsEditing());
  EXPECT_EQ(knob->GetFocusIndex(), 1);
  EXPECT_EQ(knob->GetEngine()->GetSelectionStart(), 0);
  EXPECT_EQ(knob->GetEngine()->GetSelectionEnd(), 2);
  // The focus marks frame the display: from 2 px above and left of it to its far corner.
  Redraw(*knob);
  constexpr uint32_t kMark = 0xFFBDFF00u;
  const int left = 20 + 8 - 2, top = 10 + 44 - 2, right = 20 + 8 + 6 * 4, bottom = 10 + 44 + 6;
  EXPECT_EQ(BackPixel(left + 1, top), kMark);
  EXPECT_EQ(BackPixel(right, top + 1), kMark);
  EXPECT_EQ(BackPixel(right - 1, bottom), kMark);
}

TEST_F(KnobTest, ReturnReportsTheTextWithTheSignGlyphsMadeCharactersAndEscReportsNothing) {
  auto knob = MakeExtended(10);
  const char minus12[] = {4, '1', '2', 0};
  struct Case {
    const char* text;
    int key;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {minus12, kReturn, {"text -12"}},
      {"\002"
       "5",
       kReturn,
       {"text +5"}},
      {"7", kReturn, {"text 7"}},
      {minus12, kEscape, {}},
  };
  for (const Case& c : cases) {
    listener.lines.clear();
    knob->EnterEdit(c.text);
    Pump();
    ASSERT_TRUE(knob->IsEditing());
    EXPECT_FALSE(KeyHandled(c.key));  // every key of text entry reports false
    EXPECT_FALSE(knob->IsEditing());
    EXPECT_EQ(listener.Values(), c.reported);
    EXPECT_FALSE(knob->IsFocused());
  }
}

TEST_F(KnobTest, ValueKeysStepByTheKeyStepAndAreConsumedAtTheEnds) {
  auto knob = MakeExtended(127);
  Focus(*knob);
  EXPECT_TRUE(KeyHandled(kUp));
  EXPECT_TRUE(KeyHandled(kRight));
  EXPECT_TRUE(listener.Values().empty());
  EXPECT_TRUE(KeyHandled(kDown));
  EXPECT_TRUE(KeyHandled(kLeft));
  EXPECT_FALSE(KeyHandled('a'));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 117", "int 117"}));

  // While the knob holds the capture, no key is its.
  listener.lines.clear();
  Press(kKnobX, kKnobY);
  Focus(*knob);
  EXPECT_FALSE(KeyHandled(kDown));
  Release();
  EXPECT_TRUE(listener.Values().empty());

  // A classic knob steps by one.
  auto classic = MakeClassic(0);
  Focus(*classic);
  EXPECT_TRUE(KeyHandled(kUp));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"int 1"}));
}

TEST_F(KnobTest, TypedCharactersGoToTheEngineDuringTextEntry) {
  auto knob = MakeExtended(10);
  knob->SetPtrValue(const_cast<char*>("10"), false);
  DoubleClick(kDispX, kDispY);
  ASSERT_TRUE(knob->IsEditing());
  EXPECT_TRUE(KeyHandled('4'));
  EXPECT_FALSE(KeyHandled(kLeft));  // moves the cursor, no value
  EXPECT_TRUE(KeyHandled('2'));
  EXPECT_FALSE(KeyHandled(kReturn));
  EXPECT_EQ(listener.Values(), (std::vector<std::string>{"text 24"}));
}

TEST_F(KnobTest, SetPtrValueKeepsTheDisplayLength) {
  auto knob = MakeExtended(10);
  knob->SetPtrValue(const_cast<char*>("1234567890"), false);
  EXPECT_STREQ(static_cast<char*>(knob->GetPtrValue()), "123456");
  knob->SetDispInfo(8, 44, 2);
  EXPECT_STREQ(static_cast<char*>(knob->GetPtrValue()), "");
  knob->SetPtrValue(const_cast<char*>("1234"), false);
  EXPECT_STREQ(static_cast<char*>(knob->GetPtrValue()), "12");
}

TEST_F(KnobTest, TheRingShowsTheBandBetweenOriginAndValue) {
  // Angles of the probes: left, up-left, up, up-right. The band of value v runs from A(origin) to
  // A(v), A(v) = 3.988 - v x 4.808 / 127: A(10) = 3.61, A(40) = 2.47, A(50) = 2.09, A(64) = 1.57,
  // A(70) = 1.34.
  constexpr uint32_t L = 0xFFFF0000u, B = 0xFF202020u;
  const float probes[] = {3.1416f, 2.356f, 1.5708f, 0.785f};
  struct Case {
    const char* what;
    int origin, value;
    uint32_t expected[4];
  };
  const Case cases[] = {
      {"from the minimum", 0, 50, {L, L, B, B}},
      {"full range", 0, 127, {L, L, L, L}},
      {"at the origin: twice the half width around it", 64, 64, {B, B, L, B}},
      {"below the origin", 40, 10, {L, B, B, B}},
      {"above the origin", 40, 70, {B, L, L, B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto knob = MakeExtended(c.value);
    knob->SetOriginValue(c.origin);
    Redraw(*knob);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(RingPixel(probes[i]), c.expected[i]) << "probe " << i;
  }
}

TEST_F(KnobTest, ADisabledKnobFadesRingAndText) {
  TestFont font;
  auto param = Record();
  param.ringBackBmp = nullptr;
  param.textColor = 0xFF00FF00u;
  auto knob = MakeFrom(param, 127);
  knob->SetFontInfo(true, &font.info, glyphs.get());
  knob->SetPtrValue(const_cast<char*>("X"), false);
  // The single glyph is centred: x = left + (40 - 4) / 2 + 1 = 19 from the knob's left; the
  // white strip is tinted by multiplying each byte ((c x 255) >> 8).
  Redraw(*knob);
  EXPECT_EQ(RingPixel(1.5708f), 0xFFFF0000u);
  EXPECT_EQ(BackPixel(20 + 19, 10 + 44), 0xFF00FE00u);
  knob->Disable(false);
  Redraw(*knob);
  // Half the ring's alpha over the transparent layer, in the back buffer's blend arithmetic.
  EXPECT_EQ(RingPixel(1.5708f), 0x80800000u);
  EXPECT_EQ(BackPixel(20 + 19, 10 + 44), 0xFF7F7F7Fu);
}

TEST_F(KnobTest, ThePlainKnobPaintsOutsideTheBandAndTheModulationOverIt) {
  // Ring red, outside the band black, the modulation band green, its mark blue; a clear cover.
  auto cover = SolidBmp(40, 40, 0);
  tagMMPCtrlKnobParamEx2 param;
  param.x = 20;
  param.y = 10;
  param.maxValue = 127;
  param.centerX = 19.5f;
  param.centerY = 19.5f;
  param.radius = 20;
  param.startAngle = kStart;
  param.endAngle = kEnd;
  param.halfWidth = 0.02f;
  param.backColor = 0xFF000000u;
  param.modColor = 0xFF00FF00u;
  param.modMarkColor = 0xFF0000FFu;
  param.knobBmp = ring.get();
  param.coverBmp = cover.get();
  CMMPCtrlKnob knob;
  EXPECT_FALSE(knob.CreateEx2(nullptr, 1, 2));
  param.coverBmp = nullptr;
  EXPECT_FALSE(knob.CreateEx2(&param, 1, 2));  // the cover is required
  param.coverBmp = cover.get();
  ASSERT_TRUE(knob.CreateEx2(&param, 1, 2));
  knob.SetIntValue(40, false);
  knob.SetModValue(80, false);
  layer->AddControl(&knob, false);
  knob.Show(false);
  Redraw(knob);
  // The strongest channel of a probe pixel.
  const auto colour = [&](int value) {
    const float angle = knob.ValueToAngle(value);
    const uint32_t pixel = RingPixel(angle);
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (std::max({r, g, b}) < 0x40) return 'k';
    return r >= g && r >= b ? 'r' : g >= b ? 'g' : 'b';
  };
  EXPECT_EQ(colour(20), 'r');   // the value band
  EXPECT_EQ(colour(60), 'g');   // value to modulated value
  EXPECT_EQ(colour(110), 'k');  // beyond both
  EXPECT_EQ(knob.ValueToAngle(0), kStart);
  knob.SetModValue(40, false);
  Redraw(knob);
  EXPECT_EQ(colour(60), 'k');  // no modulation when it equals the value
}

TEST_F(KnobTest, SetFontInfoResetsTheGlyphSizeOnlyWhenSomethingChanged) {
  auto knob = MakeExtended(10);
  CHfcBmp wide;
  ASSERT_TRUE(wide.Create(7, 9 * 128));
  TestFont font;
  knob->SetFontInfo(false, nullptr, &wide);  // flag and font as created: nothing
  EXPECT_FALSE(knob->IsDisplayArea(8 + 4 * 6, 44));
  knob->SetFontInfo(true, &font.info, &wide);
  EXPECT_TRUE(knob->IsDisplayArea(8 + 7 * 6 - 1, 44 + 8));
  EXPECT_TRUE(knob->GetEngine()->m_bProportional);
  EXPECT_EQ(knob->GetEngine()->m_iAlignment, 1);
  knob->SetFontInfo(true, &font.info, nullptr);  // refused: the strip is required
  EXPECT_TRUE(knob->IsDisplayArea(8 + 7 * 6 - 1, 44 + 8));
}

}  // namespace
