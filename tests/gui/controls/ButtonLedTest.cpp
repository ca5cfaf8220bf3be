// The push button, the on/off button, the LED and the bitmap list: frames per value and press,
// clicks through real mouse input, the LED's double release report and its record parameters.

#include "StockControlFixture.h"
#include "gui/controls/CHfcCtrlBitmapList.h"
#include "gui/controls/CHfcCtrlButton.h"
#include "gui/controls/CHfcCtrlLed.h"
#include "gui/controls/CHfcCtrlOnOffButton.h"

namespace {

// Drives the bitmap-based controls with mouse input and compares the frame drawn and the lines a
// listener journals. Build fills in a record, creates the control on the shared strip and hands it
// to Place, which attaches the listener, adds the control to the layer and shows it. The strip
// must be filled before Build, since the frame height is derived from it. After a change of value
// or press, Idle has to run before a pixel is read, because that is when the control is redrawn.
class Buttons : public StockControlFixture {
protected:
  // The control at (20, 30), 10 x 8 frames, added, shown and drawn once.
  template <typename Control>
  void Place(Control& control) {
    control.m_pListener = &listener;
    layer->AddControl(&control, false);
    control.Show(true);
    Idle(control);
  }
  // Creates the control at (20, 30) on the strip from the record with `states` states, and places it.
  template <typename Control, typename Param>
  void Build(Control& control, Param param, int states) {
    param.x = 20;
    param.y = 30;
    param.bmp = &strip;
    // The on/off button's record has no states member, so the argument is ignored for it; the
    // check lets one template serve all the records.
    if constexpr (requires { param.states; }) param.states = states;
    // A failed ASSERT leaves Build but not the test that called it.
    ASSERT_TRUE(control.Create(&param, 1, 2));
    Place(control);
  }
  // The sampled point lies 5 right and 4 down from the control's corner, inside the 10 x 8 frame.
  int Shown() { return FrameAt(25, 34); }

  CHfcBmp strip;
  StockJournal listener;
};

TEST_F(Buttons, ButtonClicksOnlyWhenReleasedOverIt) {
  MakeStrip(strip, 10, 8, 4);
  CHfcCtrlButton button;
  Build(button, tagHfcCtrlButtonParam{}, 2);
  // Two states need a released and a pressed frame each: 32 rows shared by 4 frames give 8.
  EXPECT_EQ(button.GetParam().height, 8);  // the strip shared by 2N frames
  EXPECT_EQ(button.GetParam().width, 10);
  button.SetIntValue(5, true);  // clamped to N - 1
  EXPECT_EQ(button.GetIntValue(), 1);

  // Press, out, release outside: nothing.
  Press(22, 33);
  Idle(button);
  // Frames come in pairs per value, released then pressed: value 1 shows 2 * 1 + 1 = 3 while held,
  // and 2 once the pointer leaves.
  EXPECT_EQ(Shown(), 3);
  MoveTo(60, 33);
  Idle(button);
  EXPECT_EQ(Shown(), 2);
  Release();
  // Positions are reported relative to the control: 22 - 20 = 2 and 33 - 30 = 3.
  EXPECT_EQ(Take(listener), (Lines{"down 2,3"}));

  // Press, out, back in, release inside: one click with the unchanged value.
  Press(22, 33);
  MoveTo(60, 33);
  MoveTo(29, 37);  // the last pixel inside
  Idle(button);
  EXPECT_EQ(Shown(), 3);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 2,3", "int 1"}));
  Idle(button);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

TEST_F(Buttons, ButtonLosingTheCaptureReportsNothingAndAListenerCanTakeThePress) {
  MakeStrip(strip, 10, 8, 2);
  CHfcCtrlButton button;
  Build(button, tagHfcCtrlButtonParam{}, 1);
  Press(22, 33);
  // Losing the capture cancels the press, so the release that follows finds nothing to complete
  // and no "int" line is journalled.
  CHfcMouse::sm_pInstance->ReleaseCapture();
  EXPECT_FALSE(button.IsPressed());
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 2,3"}));
  // The listener now takes the press itself: it still sees "down", but the button does not become
  // pressed.
  listener.consumeMouse = true;
  Click(22, 33);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(Take(listener), (Lines{"down 2,3"}));
}

TEST_F(Buttons, DisabledButtonIsTranslucentFromItsCurrentFrame) {
  MakeStrip(strip, 10, 8, 4);
  CHfcCtrlButton button;
  Build(button, tagHfcCtrlButtonParam{}, 2);
  button.SetIntValue(1, true);
  // Gives the expected colour by drawing the frame's first pixel at half opacity on an empty 1 x 1
  // buffer. Frame 3 starts at source row 24.
  const auto translucent = [this](int frame) {
    CHfcOffscreenContext scratch(1, 1);
    scratch.CopyBmpAlpha(0, 0, 1, 1, &strip, 0.5f, 0, frame * 8);
    return scratch.GetBmp()->GetPixel(0, 0);
  };
  Press(22, 33);
  // Disabling keeps the press, so pressed frame 3 is drawn translucent; the release still returns
  // the disabled button to frame 2.
  button.Disable(true);
  Idle(button);
  EXPECT_EQ(BackPixel(25, 34), translucent(3));
  Release();
  Idle(button);
  EXPECT_EQ(BackPixel(25, 34), translucent(2));
}

TEST_F(Buttons, CreationFailures) {
  CHfcBmp bmp;
  ASSERT_TRUE(bmp.Create(4, 4));
  tagHfcCtrlButtonParam button;
  tagHfcCtrlOnOffButtonParam onOff;
  tagHfcCtrlLedParam led;
  tagHfcCtrlBitmapListParam list;
  CHfcCtrlButton b;
  CHfcCtrlOnOffButton o;
  CHfcCtrlLed l;
  CHfcCtrlBitmapList s;
  EXPECT_FALSE(b.Create(nullptr, 1, 2));
  EXPECT_FALSE(o.Create(nullptr, 1, 2));
  EXPECT_FALSE(l.Create(nullptr, 1, 2));
  EXPECT_FALSE(s.Create(nullptr, 1, 2));
  // These records are valid pointers but carry no bitmap.
  EXPECT_FALSE(b.Create(&button, 1, 2));
  EXPECT_FALSE(o.Create(&onOff, 1, 2));
  EXPECT_FALSE(l.Create(&led, 1, 2));
  EXPECT_FALSE(s.Create(&list, 1, 2));
  // A state count below 1 would divide the strip by zero.
  button.bmp = led.bmp = list.bmp = &bmp;
  // The on/off button is left out because its record has no state count.
  button.states = led.states = list.states = 0;
  EXPECT_FALSE(b.Create(&button, 1, 2));
  EXPECT_FALSE(l.Create(&led, 1, 2));
  EXPECT_FALSE(s.Create(&list, 1, 2));
  EXPECT_FALSE(b.IsCreated() || o.IsCreated() || l.IsCreated() || s.IsCreated());
}

TEST_F(Buttons, OnOffButtonAsksForTheOtherStateOnThePress) {
  MakeStrip(strip, 10, 8, 2);
  CHfcCtrlOnOffButton button;
  Build(button, tagHfcCtrlOnOffButtonParam{}, 1);
  EXPECT_EQ(button.GetHeight(), 8);
  EXPECT_EQ(Shown(), 0);
  button.SetIntValue(7, true);
  EXPECT_EQ(button.GetIntValue(), 1);
  Idle(button);
  EXPECT_EQ(Shown(), 1);
  Press(22, 33);
  // The whole report is made on the press, so no capture is needed for the release.
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  Release();
  button.SetIntValue(0, true);
  Click(22, 33);
  // A press at value 1 asks for 0. After the value is set to 0, the next press asks for 1.
  EXPECT_EQ(Take(listener), (Lines{"down 2,3", "begin", "int 0", "end", "down 2,3", "begin", "int 1", "end"}));
  listener.consumeMouse = true;
  Click(22, 33);
  EXPECT_EQ(Take(listener), (Lines{"down 2,3"}));
}

TEST_F(Buttons, LedClickReportsTheReleaseTwice) {
  MakeStrip(strip, 10, 8, 3);
  CHfcCtrlLed led;
  Build(led, tagHfcCtrlLedParam{}, 3);
  EXPECT_EQ(led.GetHeight(), 8);
  EXPECT_EQ(led.GetMaxIntValue(), 2);
  led.SetIntValue(9, true);
  Idle(led);
  EXPECT_EQ(Shown(), 2);
  Click(22, 33);
  // The second "int 2" and "end" come without a "begin" of their own, so a listener must not count
  // on matched pairs.
  EXPECT_EQ(Take(listener), (Lines{"down 2,3", "begin", "press 2", "int 2", "end", "int 2", "end"}));
  RightClick(23, 34);
  EXPECT_EQ(Take(listener), (Lines{"right 3,4"}));
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

TEST_F(Buttons, LedFillsWithItsBackColourBeforeTheBackground) {
  ASSERT_TRUE(strip.Create(10, 8));  // a transparent frame: what lies under it shows
  CHfcBmp back;
  MakeStrip(back, 5, 8, 1);
  CHfcCtrlLed led;
  tagHfcCtrlLedParam param;
  param.backBmp = &back;  // covers the left half only
  Build(led, param, 1);
  // x = 27 is 7 pixels into the control, beyond the 5-pixel background; x = 22 below is inside it.
  // The shift leaves just the alpha byte.
  EXPECT_LT(BackPixel(27, 34) >> 24, 2u);  // no fill: next to nothing shows
  led.SetBackColor(0xFF000000u, true);
  Idle(led);
  EXPECT_EQ(BackPixel(27, 34), 0xFF000000u);
  // The background is still visible, so the fill was drawn beneath it and not over it.
  EXPECT_EQ(FrameAt(22, 34), 0);
}

TEST_F(Buttons, LedParametersAreItsRecord) {
  MakeStrip(strip, 10, 8, 3);
  CHfcBmp other;
  CHfcCtrlLed led;
  tagHfcCtrlLedParam param;
  param.backSrcX = 6;
  Build(led, param, 3);
  EXPECT_EQ(led.GetRecordField(0), 20);
  EXPECT_EQ(led.GetRecordField(4), reinterpret_cast<intptr_t>(&strip));
  EXPECT_EQ(led.GetRecordField(6), 6);
  EXPECT_EQ(led.GetRecordField(10), 0);
  void* out = &other;
  EXPECT_TRUE(led.GetParameter(9, &out));
  EXPECT_FALSE(led.GetParameter(5, &out));  // no background
  EXPECT_FALSE(led.GetParameter(-1, &out));
  EXPECT_EQ(out, &other);  // never written
  led.SetParameter(9, 10, nullptr, true);
  // A bitmap field takes the pointer and ignores the integer 99, while field 9 above takes the
  // integer.
  led.SetParameter(5, 99, &other, true);
  led.SetParameter(12, 5, nullptr, true);
  EXPECT_EQ(led.GetRecordField(9), 10);
  EXPECT_EQ(led.GetRecordField(5), reinterpret_cast<intptr_t>(&other));
  EXPECT_EQ(led.GetMaxIntValue(), 2);  // the range stays as created
  led.Destroy();
  // Destroying the control clears the strip's pointer from the record.
  EXPECT_EQ(led.GetRecordField(4), 0);
}

TEST_F(Buttons, BitmapListShowsFrameVAndTakesNoInput) {
  MakeStrip(strip, 10, 8, 4);
  CHfcCtrlBitmapList list;
  Build(list, tagHfcCtrlBitmapListParam{}, 4);
  EXPECT_EQ(list.GetParam().height, 8);
  // One frame per value, limited to 0 to 3: 7 shows frame 3 and -4 shows frame 0.
  for (auto [set, frame] : {std::pair{2, 2}, {7, 3}, {-4, 0}}) {
    list.SetIntValue(set, true);
    Idle(list);
    EXPECT_EQ(Shown(), frame) << set;
  }
  Click(22, 33);
  // Unlike the buttons, the list does not even pass "down" to its listener.
  EXPECT_EQ(Take(listener), Lines{});
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
}

}  // namespace
