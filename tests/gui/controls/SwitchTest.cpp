// The stock switch and text switch: strip layouts, the pressed look, press and release reports
// through real mouse input, disabled looks, the space key and the label layout.

#include "StockControlFixture.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"

namespace {

// Drives a switch and its labelled variant with injected mouse and key input and checks two
// results: the lines the listener logs and the pixels in the layer's back buffer. The fixtures
// build a control, attach the listener, add it to the layer and draw it once. A later change of
// value or look reaches the buffer only on an idle, so the tests call Idle before they read a
// pixel. Take empties the log as it returns it, so a test compares just the lines since the
// previous Take. The bitmaps and listener belong to the fixture and outlive the controls, which
// the test bodies own.
class Switch : public StockControlFixture {
protected:
  // A shown three-state switch at (20, 30), 10 x 8, on a strip of `frames` frames.
  std::unique_ptr<CHfcCtrlSwitch> MakeSwitch(bool onePerState, bool disabledFrame, int frames) {
    MakeStrip(strip, 10, 8, frames);
    auto control = std::make_unique<CHfcCtrlSwitch>();
    tagHfcCtrlSwitchParamEx param;
    param.x = 20;
    param.y = 30;
    param.bmp = &strip;
    param.states = 3;
    param.onePerState = onePerState;
    param.hasDisabledFrame = disabledFrame;
    EXPECT_TRUE(control->CreateEx(&param, 1, 2));
    control->m_pListener = &listener;
    layer->AddControl(control.get(), false);
    control->Show(true);
    Idle(*control);
    return control;
  }
  // Samples one point well inside the switch, which covers 20 .. 29 by 30 .. 37, and turns its
  // colour back into a frame number. The result is -1 if no plain frame colour is there.
  int Shown() { return FrameAt(25, 34); }
  // A pixel of the frame as a disabled control draws it on a cleared area.
  uint32_t Translucent(int frame) {
    CHfcOffscreenContext scratch(1, 1);
    // Frames are stacked 8 rows apart, so frame * 8 is the first row of the wanted one. Blending
    // it here at half strength gives the expected colour with the rounding of the drawing code,
    // not a hand-computed one.
    scratch.CopyBmpAlpha(0, 0, 1, 1, &strip, 0.5f, 0, frame * 8);
    return scratch.GetBmp()->GetPixel(0, 0);
  }

  CHfcBmp strip;
  StockJournal listener;
};

// Height is the strip height divided by its frame count. Two frames per state give 120 / 6 = 20,
// and a disabled pair makes that 120 / 8 = 15. One frame per state gives 120 / 3 = 40, or 120 / 4
// = 30 with a disabled frame.
TEST_F(Switch, FrameHeightFollowsTheStripLayout) {
  struct Case {
    bool ex, onePerState, disabledFrame;
    int expectedHeight;
  };
  // A strip 120 pixels high for 3 states.
  for (const Case& c : {Case{false, false, false, 20}, Case{true, false, false, 20}, Case{true, false, true, 15},
                        Case{true, true, false, 40}, Case{true, true, true, 30}}) {
    CHfcBmp tall;
    ASSERT_TRUE(tall.Create(7, 120));
    tagHfcCtrlSwitchParamEx param;
    param.bmp = &tall;
    param.states = 3;
    param.onePerState = c.onePerState;
    param.hasDisabledFrame = c.disabledFrame;
    CHfcCtrlSwitch control;
    ASSERT_TRUE(c.ex ? control.CreateEx(&param, 1, 2) : control.Create(&param, 1, 2));
    EXPECT_EQ(control.GetHeight(), c.expectedHeight) << c.ex << c.onePerState << c.disabledFrame;
    EXPECT_EQ(control.GetWidth(), 7);
    EXPECT_EQ(control.GetMaxIntValue(), 2);
    EXPECT_TRUE(control.IsEnabled());
    EXPECT_FALSE(control.IsShown());
    EXPECT_EQ(control.GetSubId(), 2);
  }
}

TEST_F(Switch, CreateRefusesAMissingRecordBitmapOrStateCount) {
  CHfcBmp bmp;
  ASSERT_TRUE(bmp.Create(4, 4));
  CHfcCtrlSwitch control;
  tagHfcCtrlSwitchParam param;
  EXPECT_FALSE(control.Create(nullptr, 1, 2));
  EXPECT_FALSE(control.Create(&param, 1, 2));  // no bitmap
  param.bmp = &bmp;
  param.states = 0;
  EXPECT_FALSE(control.Create(&param, 1, 2));
  EXPECT_FALSE(control.IsCreated());
  // The limit must not be written before the record is accepted: three states would make it 2, and
  // a count of 0 taken the same way would make it -1.
  EXPECT_EQ(control.GetMaxIntValue(), 1);  // untouched
}

TEST_F(Switch, ValuesClampAndANegativeValueShowsThePressedFrameOfStateZero) {
  auto control = MakeSwitch(false, false, 6);
  struct Step {
    int set;
    int value, frame;
  };
  // With two frames per state the frame is 2 * state, plus 1 when pressed. So 8 clamps to state 2
  // and frame 4, while -1 and -7 both give state 0 and frame 1. The closing 0 shows that a plain
  // value clears the pressed look again.
  for (const Step& s : {Step{1, 1, 2}, Step{3 + 5, 2, 4}, Step{-1, 0, 1}, Step{-7, 0, 1}, Step{0, 0, 0}}) {
    control->SetIntValue(s.set, true);
    Idle(*control);
    EXPECT_EQ(control->GetIntValue(), s.value) << s.set;
    EXPECT_EQ(Shown(), s.frame) << s.set;
  }
}

TEST_F(Switch, PressReportsBitThirtyOneAndTheReleaseOutsideThePlainValue) {
  auto control = MakeSwitch(false, false, 6);
  control->SetIntValue(1, true);
  Idle(*control);
  Press(22, 33);
  // The control reports 0x80000001, state 1 with bit 31 set, which is negative as an int; the
  // journal masks the bit off and writes "press 1". The press is logged in control coordinates: 22
  // - 20 and 33 - 30.
  EXPECT_EQ(Take(listener), (Lines{"down 2,3", "begin", "press 1"}));
  Idle(*control);
  EXPECT_EQ(Shown(), 3);  // pressed look of state 1
  // Switched on only after the press, so that the hover move Press makes first stays out of the
  // log.
  listener.logMoves = true;
  // The captured mouse still delivers this move, in control coordinates: 150 - 20 and 90 - 30.
  MoveTo(150, 90);  // off the switch: nothing changes but the listener hears the move
  EXPECT_EQ(Take(listener), (Lines{"move 130,60"}));
  Release();
  EXPECT_EQ(Take(listener), (Lines{"int 1", "end"}));
  EXPECT_EQ(control->GetIntValue(), 1);  // only the owner sets the value
  Idle(*control);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

TEST_F(Switch, AnOwnerTogglingOnThePressClearsThePressedLook) {
  auto control = MakeSwitch(false, false, 6);
  struct Toggler : StockJournal {
    void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override {
      StockJournal::OnHfcCtrlIntValueChanged(c, v);
      // Runs inside the press report. State 0 becomes (0 + 1) % 3 = 1, and because that value is
      // not negative it ends the pressed look while the button is still down. The release then
      // reports the new state, "int 1", and the write itself adds no line to the log.
      if (v < 0) c->SetIntValue(((v & 0x7FFFFFFF) + 1) % 3, true);
    }
  } toggler;
  control->m_pListener = &toggler;
  Press(22, 33);
  Idle(*control);
  EXPECT_EQ(Shown(), 2);  // state 1, not pressed
  Release();
  EXPECT_EQ(Take(toggler), (Lines{"down 2,3", "begin", "press 0", "int 1", "end"}));
}

// The clock is not advanced between the clicks, so the second press may count as a double click.
// It must still produce the full press and release sequence.
TEST_F(Switch, DoubleClickPressesAgain) {
  auto control = MakeSwitch(false, false, 6);
  Click(22, 33);
  Click(22, 33);
  EXPECT_EQ(Take(listener),
            (Lines{"down 2,3", "begin", "press 0", "int 0", "end", "down 2,3", "begin", "press 0", "int 0", "end"}));
}

// Once the listener returns true for the press, the switch shows no pressed frame, captures
// nothing and sends no begin. The later release therefore has nothing to report either.
TEST_F(Switch, AListenerThatTakesThePressSuppressesEverything) {
  auto control = MakeSwitch(false, false, 6);
  listener.consumeMouse = true;
  Press(22, 33);
  Idle(*control);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 2,3"}));
}

TEST_F(Switch, RightPressGoesToTheListener) {
  auto control = MakeSwitch(false, false, 6);
  RightClick(23, 31);
  EXPECT_EQ(Take(listener), (Lines{"right 3,1"}));
}

TEST_F(Switch, DisabledLooks) {
  struct Case {
    bool onePerState, disabledFrame;
    int frames, value;
    int frame;
    bool translucent;
  };
  // With a value of 2, the plain layout fades that state's own frame, 2 * 2 = 4. A strip with
  // disabled frames uses the one after the three states instead, whatever the value: 3 * 2 = 6, or
  // 3 with one frame per state.
  for (const Case& c : {Case{false, false, 6, 2, 4, true}, Case{false, true, 8, 2, 6, false},
                        Case{true, false, 3, 1, 1, true}, Case{true, true, 4, 2, 3, false}}) {
    // The control of the previous round is destroyed at the end of the loop body, before the
    // shared strip is built anew here.
    auto control = MakeSwitch(c.onePerState, c.disabledFrame, c.frames);
    control->SetIntValue(c.value, true);
    control->Disable(true);
    Idle(*control);
    if (c.translucent)
      EXPECT_EQ(BackPixel(25, 34), Translucent(c.frame)) << c.onePerState;
    else
      EXPECT_EQ(Shown(), c.frame) << c.onePerState << c.disabledFrame;
    // A disabled switch takes no press.
    Press(22, 33);
    Release();
    EXPECT_EQ(Take(listener), Lines{});
  }
}

TEST_F(Switch, OneFramePerStateHasNoPressedLook) {
  auto control = MakeSwitch(true, false, 3);
  control->SetIntValue(2, true);
  Press(22, 33);
  Idle(*control);
  // The frame number is the state itself; the two-frame rule would give 2 * 2 + 1 = 5, past the
  // end of this three-frame strip.
  EXPECT_EQ(Shown(), 2);
  Release();
}

TEST_F(Switch, SpaceReportsAPressOnlyAndNothingWhileTheMouseHoldsIt) {
  auto control = MakeSwitch(false, false, 6);
  control->SetIntValue(2, true);
  Focus(*control);
  // Drops whatever taking the focus logged, so that only key input is compared.
  Take(listener);
  Key(' ');
  Key('a');
  // The space adds a press with the current state but no plain "int" line, since no release
  // follows it. The letter reaches the listener and nothing more.
  EXPECT_EQ(Take(listener), (Lines{"key 32", "char 32", "press 2", "key 97", "char 97"}));
  control->SetFocusOnClick(true);  // keeps the key focus while pressed
  Press(22, 33);
  Take(listener);
  Key(' ');
  EXPECT_EQ(Take(listener), (Lines{"key 32", "char 32"}));
  Release();
}

TEST_F(Switch, FocusOnClickTakesTheKeyFocusAndFocusMarksAreDrawn) {
  auto control = MakeSwitch(false, false, 6);
  control->SetFocusOnClick(true);
  Click(22, 33);
  while (loop.RunOnce()) {
  }
  EXPECT_TRUE(control->IsFocused());
  Idle(*control);
  // Read near the top left corner, away from the point Shown samples, because the mark covers only
  // part of the frame.
  EXPECT_EQ(BackPixel(21, 30), 0xFFBDFF00u);  // corner mark over the frame
  // A switch that does not take the focus on a click gives it away.
  control->SetFocusOnClick(false);
  Click(22, 33);
  EXPECT_FALSE(control->IsFocused());
}

TEST_F(Switch, DestroyReturnsToTheConstructedStateAndCanCreateAgain) {
  auto control = MakeSwitch(false, true, 8);
  Press(22, 33);
  // Destroyed in mid-press, so the pressed state and the mouse capture both have to be given up
  // here. The button is let go only afterwards.
  control->Destroy();
  EXPECT_FALSE(control->IsCreated());
  EXPECT_EQ(control->GetStateCount(), 0);
  EXPECT_FALSE(control->IsPressed());
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  Release();
  tagHfcCtrlSwitchParam param;
  param.bmp = &strip;
  param.states = 4;
  EXPECT_TRUE(control->Create(&param, 1, 2));
  EXPECT_EQ(control->GetHeight(), 64 / 8);
}

// --- Text switch ------------------------------------------------------------------------------------

class TextSwitch : public StockControlFixture {
protected:
  // The strip holds one 6-row cell per character code. A glyph 4 wide that advances 5 leaves a
  // one-column gap, so "AB" shows as ####.#### and measures 2 * 5 = 10.
  void SetUp() override {
    StockControlFixture::SetUp();
    // Every glyph a white 4 x 6 block advancing 5; empty frames so that only the label shows.
    ASSERT_TRUE(glyphs.Create(4, 6 * 128));
    CHfcOffscreenContext paint(&glyphs);
    paint.SetBrushColor(0xFFFFFFFFu);
    paint.FillRect(0, 0, 4, 6 * 128);
    font.strip = &glyphs;
    font.cellHeight = 6;
    font.textHeight = 6;
    for (int c = 0; c < 128; ++c) {
      font.widths[c] = 4;
      font.advances[c] = 5;
    }
    ASSERT_TRUE(frames.Create(20, 12 * 2));
  }
  // A shown text switch at (10, 10), 20 x 12.
  std::unique_ptr<CHfcCtrlTextSwitch> MakeTextSwitch(const char* text, int alignH, int offsetH, int alignV,
                                                     int offsetV) {
    auto control = std::make_unique<CHfcCtrlTextSwitch>();
    tagHfcCtrlTextSwitchParam param;
    param.x = 10;
    param.y = 10;
    param.bmp = &frames;
    param.font = &font;
    param.text = text;
    param.color = 0xFF00FF00u;
    param.alignH = alignH;
    param.offsetH = offsetH;
    param.alignV = alignV;
    param.offsetV = offsetV;
    EXPECT_TRUE(control->Create(&param, 1, 2));
    control->m_pListener = &listener;
    layer->AddControl(control.get(), false);
    control->Show(true);
    Idle(*control);
    return control;
  }
  // The label is drawn in pure green over empty frames, so a green channel above zero means label.
  bool Lit(int x, int y) { return (BackPixel(x, y) & 0x0000FF00u) != 0; }
  // The columns of the control's row y that carry the label, as a string of '#' and '.'.
  std::string Row(int y) {
    std::string row;
    // Starts two columns left of the control and ends four past its right edge, so a label that
    // spills over either side shows up. Character 2 of the string is the control's first column.
    for (int x = 8; x < 34; ++x) row += Lit(x, y) ? '#' : '.';
    return row;
  }

  CHfcBmp glyphs, frames;
  tagHfcBmpFontInfo font;
  StockJournal listener;
};

TEST_F(TextSwitch, LabelPlacement) {
  struct Case {
    const char* text;
    int alignH, offsetH, alignV, offsetV;
    const char* row;  // columns 8 .. 33 of the layer; the control spans 10 .. 29
    int top;          // first row of the label, in the layer
  };
  // Column 8 is character 0, so the centred label at 10 + 5 = 15 begins after seven dots, and its
  // top is 10 + (12 - 6) / 2 = 13. At the bottom with offset 2 the top is 10 + 12 - 2 - 6 = 14.
  // The wide label would start at (20 - 40) / 2 = -10 and is raised to 0.
  const Case cases[] = {
      {"AB", 1, 0, 1, 0, ".......####.####..........", 13},  // centred: (20 - 10) / 2 = 5
      {"AB", 0, 2, 0, 1, "....####.####.............", 11},
      {"AB", 2, 3, 2, 2, ".........####.####........", 14},        // right: 20 - 3 - 10 = 7
      {"AB", 7, 9, 7, 9, "..####.####...............", 10},        // unknown alignments: the corner
      {"ABCDEFGH", 1, 0, 1, 0, "..####.####.####.####.....", 13},  // wider: from the left edge, cut
      {"AB", 1, -9, 0, -3, "..####.####...............", 10},      // pushed out: raised to the edge
  };
  for (const Case& c : cases) {
    // The frames are empty, so the previous round's label would otherwise stay visible and be read
    // as part of this one.
    layer->Fill(0);
    auto control = MakeTextSwitch(c.text, c.alignH, c.offsetH, c.alignV, c.offsetV);
    EXPECT_EQ(Row(c.top), c.row) << c.text << " " << c.alignH << " " << c.offsetH;
    EXPECT_FALSE(Lit(14, c.top - 1)) << c.text << " " << c.alignH;
  }
}

TEST_F(TextSwitch, DisabledLabelIsTranslucentAndSetPtrValueReplacesIt) {
  auto control = MakeTextSwitch("A", 0, 0, 0, 0);
  EXPECT_EQ(BackPixel(10, 10) >> 24, 0xFFu);
  control->Disable(true);
  Idle(*control);
  const uint32_t alpha = BackPixel(10, 10) >> 24;
  // Half of 255 is 127.5; the band from 0x7D to 0x80 leaves room for rounding in the blend.
  EXPECT_GE(alpha, 0x7Du);
  EXPECT_LE(alpha, 0x80u);
  control->SetPtrValue(const_cast<char*>("ABC"), true);
  control->SetPtrValue(nullptr, true);  // keeps the label
  EXPECT_STREQ(control->GetText(), "ABC");
  Idle(*control);
  // Column 20 belongs to the third glyph, at 10 + 2 * 5. The old label "A" ended at column 13, so
  // this pixel proves that the new text was drawn.
  EXPECT_TRUE(Lit(20, 10));
}

TEST_F(TextSwitch, CreationCopiesTheTextAndKeepsItWhenTheSwitchFails) {
  CHfcCtrlTextSwitch control;
  EXPECT_FALSE(control.Create(nullptr, 1, 2));
  char text[] = "Sound";
  tagHfcCtrlTextSwitchParam param;
  param.text = text;
  // The text is taken over even though creation fails. Changing the caller's buffer next shows
  // that the control holds a copy and not the pointer.
  EXPECT_FALSE(control.Create(&param, 1, 2));  // no bitmap
  text[0] = 'X';
  EXPECT_STREQ(control.GetText(), "Sound");
  param.bmp = &frames;
  param.text = nullptr;
  EXPECT_TRUE(control.Create(&param, 1, 2));
  EXPECT_STREQ(control.GetText(), "");
}

TEST_F(TextSwitch, KeepsTheSwitchInput) {
  auto control = MakeTextSwitch("A", 1, 0, 1, 0);
  Click(12, 12);
  Focus(*control);
  // Discards the lines of the click and the focus change, leaving only what the space key causes.
  Take(listener);
  Key(' ');
  EXPECT_EQ(Take(listener), (Lines{"key 32", "char 32", "press 0"}));
}

}  // namespace
