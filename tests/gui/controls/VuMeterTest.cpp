// The level meters: decibel conversion, instant rise and steady fall, peak hold, the two idle
// orders and the bar layouts.

#include <cmath>
#include <limits>

#include "StockControlFixture.h"
#include "gui/controls/CHfcCtrlVuMeter.h"

namespace {

class VuMeter : public StockControlFixture {
protected:
  void SetUp() override {
    StockControlFixture::SetUp();
    MakeStrip(lit, 100, 10, 1);
  }
  // A shown meter at (20, 30) over the whole lit bitmap (100 x 10, or 10 x 60 for a vertical one).
  template <typename Meter>
  void Place(Meter& meter, tagHfcCtrlVuMeterParam param) {
    param.x = 20;
    param.y = 30;
    param.width = param.height = 0;  // the default record's 1 x 1 gives way to the bitmap's size
    param.litBmp = &lit;
    ASSERT_TRUE(meter.Create(&param, 1, 2));
    meter.m_pListener = &listener;
    layer->AddControl(&meter, false);
    meter.Show(true);
  }
  // Lit pixels along the bar: columns of the horizontal meter's row, rows of the vertical one's column.
  int LitAlong(bool vertical, int from = 0) {
    int n = 0;
    for (int i = from; i < (vertical ? 60 : 100); ++i)
      n += FrameAt(vertical ? 22 : 20 + i, vertical ? 30 + i : 32) == 0;
    return n;
  }
  bool LitAt(int column) { return FrameAt(20 + column, 32) == 0; }

  CHfcBmp lit;
  StockJournal listener;
};

TEST_F(VuMeter, AmplitudesBecomeDecibelsOnTheDefaultScale) {
  CHfcCtrlHorizontalVuMeter meter;
  EXPECT_EQ(meter.GetParam().decay, 3000.0f);
  EXPECT_EQ(meter.GetParam().width, 1);
  Place(meter, CHfcCtrlHorizontalVuMeter::sm_mInitParam);
  EXPECT_EQ(meter.GetWidth(), 100);
  struct Step {
    float reading;
    float level;
    int bar;
  };
  // Each reading on a fresh meter; 0.0 gives minus infinity, which never raises the level.
  for (const Step& s : {Step{1.0f, 0.0f, 100}, Step{0.5f, -6.0206f, 89}, Step{0.0f, -60.0f, 0}, Step{2.0f, 0.0f, 100},
                        Step{0.001f, -60.0f, 0}}) {
    meter.Destroy();
    Place(meter, CHfcCtrlHorizontalVuMeter::sm_mInitParam);
    meter.SetFloatValue(s.reading, true);
    meter.Update(false, false);
    EXPECT_NEAR(meter.GetFloatValue(), s.level, 1e-3) << s.reading;
    EXPECT_EQ(LitAlong(false), s.bar) << s.reading;
  }
}

TEST_F(VuMeter, ReadingsOnlyRaiseAndIdlesLowerAtTheDecayRate) {
  CHfcCtrlHorizontalVuMeter meter;
  tagHfcCtrlVuMeterParam param = CHfcCtrlHorizontalVuMeter::sm_mInitParam;
  param.inputInDisplayUnits = 1.0f;
  param.decay = 100.0f;
  Place(meter, param);
  meter.SetFloatValue(-12.0f, true);
  meter.SetFloatValue(-30.0f, true);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -12.0f);
  meter.Idle(100);  // 10 dB per 100 ms, drawn on the same idle
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -22.0f);
  EXPECT_EQ(LitAlong(false), 63);
  meter.Idle(1000);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -60.0f);
  EXPECT_EQ(LitAlong(false), 0);
  // The default decay empties a full meter in one 20 ms idle.
  param.decay = 3000.0f;
  meter.Destroy();
  Place(meter, param);
  meter.SetFloatValue(0.0f, true);
  meter.Idle(20);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -60.0f);
}

TEST_F(VuMeter, ReadingsOutsideTheScaleAreClampedAndNoNumberIsTheMinimum) {
  CHfcCtrlHorizontalVuMeter meter;
  tagHfcCtrlVuMeterParam param = CHfcCtrlHorizontalVuMeter::sm_mInitParam;
  param.inputInDisplayUnits = 1.0f;
  Place(meter, param);
  meter.SetFloatValue(12.0f, true);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), 0.0f);
  meter.SetFloatValue(std::numeric_limits<float>::quiet_NaN(), true);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -60.0f);
  meter.SetFloatValue(-100.0f, true);
  EXPECT_FLOAT_EQ(meter.GetFloatValue(), -60.0f);
}

TEST_F(VuMeter, PeakMarkIsHeldAndThenDropped) {
  CHfcCtrlHorizontalVuMeter meter;
  tagHfcCtrlVuMeterParam param = CHfcCtrlHorizontalVuMeter::sm_mInitParam;
  param.inputInDisplayUnits = 1.0f;
  param.decay = 100.0f;
  param.peakHold = 300;
  Place(meter, param);
  meter.SetFloatValue(-6.0f, true);  // bar and peak at 90 pixels: the mark is column 89
  meter.Idle(200);                   // level -26 dB: 56 pixels, mark still held
  EXPECT_EQ(LitAlong(false), 57);
  EXPECT_TRUE(LitAt(89));
  EXPECT_FALSE(LitAt(88));
  meter.SetFloatValue(-6.0f, true);  // an equal peak restarts the hold
  meter.Idle(200);
  EXPECT_TRUE(LitAt(89));
  meter.Idle(100);  // 300 ms since the last peak
  EXPECT_FALSE(LitAt(89));
  EXPECT_FLOAT_EQ(meter.GetPeak(), -60.0f);
  EXPECT_EQ(meter.GetPeakCountdown(), 0);
  // A peak at the minimum is never drawn.
  meter.Idle(2000);
  meter.SetFloatValue(-60.0f, true);
  EXPECT_GT(meter.GetPeakCountdown(), 0);
  meter.Update(true, false);
  EXPECT_EQ(LitAlong(false), 0);
}

TEST_F(VuMeter, VerticalMeterGrowsUpAndShowsADecayOnTheNextIdle) {
  MakeStrip(lit, 10, 60, 1);
  CHfcCtrlVerticalVuMeter meter;
  tagHfcCtrlVuMeterParam param = CHfcCtrlVerticalVuMeter::sm_mInitParam;
  param.inputInDisplayUnits = 1.0f;
  param.decay = 100.0f;
  param.peakHold = 1000;
  Place(meter, param);
  EXPECT_EQ(meter.GetHeight(), 60);
  meter.SetFloatValue(-30.0f, true);
  meter.Idle(60);  // draws -30 dB, then falls to -36 dB
  EXPECT_EQ(LitAlong(true), 30);
  EXPECT_EQ(LitAlong(true, 30), 30);  // the lower half
  meter.Idle(60);                     // draws -36 dB: 24 rows and the peak mark on row 30
  EXPECT_EQ(LitAlong(true, 36), 24);
  EXPECT_EQ(FrameAt(22, 30 + 30), 0);
  EXPECT_EQ(LitAlong(true), 25);
}

TEST_F(VuMeter, MouseBracketsAnEditAndNeverMovesTheLevel) {
  CHfcCtrlHorizontalVuMeter meter;
  Place(meter, CHfcCtrlHorizontalVuMeter::sm_mInitParam);
  meter.SetFloatValue(0.5f, true);
  const float level = meter.GetFloatValue();
  Press(30, 32);
  MoveTo(60, 32);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 10,2", "begin", "end"}));
  EXPECT_EQ(meter.GetFloatValue(), level);
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  // A listener that takes the press keeps the capture away; the release still ends an edit.
  listener.consumeMouse = true;
  Click(30, 32);
  EXPECT_EQ(Take(listener), (Lines{"down 10,2", "end"}));
  CHfcCtrlVerticalVuMeter none;
  tagHfcCtrlVuMeterParam param;
  EXPECT_FALSE(none.Create(nullptr, 1, 2));
  EXPECT_FALSE(none.Create(&param, 1, 2));
}

}  // namespace
