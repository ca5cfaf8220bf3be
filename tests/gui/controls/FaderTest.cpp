// The faders: handle placement, jump and relative drags through real mouse input, the unclamped
// drag value, the fine ratio, the handle band, the horizontal fader's default on command-click.

#include "StockControlFixture.h"
#include "gui/controls/CHfcCtrlFader.h"

namespace {

// The faders are driven through scripted mouse and key input, and the lines that reach the
// listener are compared with the exact sequence expected. Record supplies one geometry for both
// directions, Place creates the control, attaches the shared listener and shows it, and Take hands
// over the lines gathered since the previous call. Pointer positions are written as the control's
// corner in the layer plus a point in the control, so 20 + 5, 30 + 8 arrives as "down 5,8". The
// bitmaps and the listener are fixture members, so they outlive the controls that each test keeps
// on its stack and that hold their addresses.
class Fader : public StockControlFixture {
protected:
  void SetUp() override {
    StockControlFixture::SetUp();
    MakeStrip(handle, 20, 10, 1);   // horizontal handle
    MakeStrip(vhandle, 10, 20, 1);  // vertical handle
  }
  // Travel 100, range 0 .. 127, ratios 128 and 16, handle band 5 .. 14 across the axis.
  static tagHfcCtrlFaderParam Record(CHfcBmp* bmp, bool vertical) {
    tagHfcCtrlFaderParam param;
    param.x = 20;
    param.y = vertical ? 0 : 30;
    param.width = vertical ? 20 : 100;
    param.height = vertical ? 100 : 20;
    param.handleBmp = bmp;
    (vertical ? param.handleX : param.handleY) = 5;
    param.travel = 100;
    param.maximum = 127;
    param.dragRatio = 128;
    param.fineDragRatio = 16;
    return param;
  }
  void Place(CHfcCtrlFaderBase& fader, tagHfcCtrlFaderParam param) {
    // A failed ASSERT leaves only this helper; the calling test carries on with a fader that has
    // no listener and is in no layer.
    ASSERT_TRUE(fader.Create(&param, 1, 2));
    fader.m_pListener = &listener;
    layer->AddControl(&fader, false);
    fader.Show(true);
    Idle(fader);
  }
  // The owner writes every proposed value back.
  struct Owner : StockJournal {
    void OnHfcCtrlIntValueChanged(CHfcControl* c, int v) override {
      StockJournal::OnHfcCtrlIntValueChanged(c, v);
      // This call does not report back to the listener, so writing the value from inside the
      // report cannot recurse.
      c->SetIntValue(v, true);
    }
  };

  CHfcBmp handle, vhandle;
  StockJournal listener;
};

TEST_F(Fader, HandlePositionFollowsTheValue) {
  CHfcCtrlHorizontalFader h;
  CHfcCtrlVerticalFader v;
  Place(h, Record(&handle, false));
  Place(v, Record(&vhandle, true));
  struct Case {
    int value, horizontal, vertical;
  };
  // The 20-pixel handle has 100 - 20 = 80 pixels to run: 64 x 80 / 127 = 40.3 gives 40. The
  // vertical axis counts from the bottom, so 0 sits at 80. Values outside the range stop at the
  // ends.
  for (const Case& c : {Case{0, 0, 80}, Case{64, 40, 40}, Case{127, 80, 0}, Case{200, 80, 0}, Case{-3, 0, 80}}) {
    h.SetIntValue(c.value, true);
    v.SetIntValue(c.value, true);
    EXPECT_EQ(h.GetHandlePosition(), c.horizontal) << c.value;
    EXPECT_EQ(v.GetHandlePosition(), c.vertical) << c.value;
  }
  h.SetIntValue(64, true);
  v.SetIntValue(64, true);
  Idle(h);
  Idle(v);
  // The horizontal handle from column 40, band row 5 on; the vertical from row 40, band column 5 on.
  EXPECT_EQ((std::vector<int>{FrameAt(20 + 39, 30 + 5), FrameAt(20 + 40, 30 + 5), FrameAt(20 + 40, 30 + 4)}),
            (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ((std::vector<int>{FrameAt(20 + 5, 39), FrameAt(20 + 5, 40), FrameAt(20 + 4, 40)}),
            (std::vector<int>{-1, 0, -1}));
}

TEST_F(Fader, DragFromTheHandleMovesByTheRatioAndReportsClamped) {
  CHfcCtrlHorizontalFader fader;
  Place(fader, Record(&handle, false));
  // Column 5 is on the handle, which covers 0 .. 19 at value 0, so the press reports the present
  // value without a jump.
  Press(20 + 5, 30 + 8);
  MoveTo(20 + 15, 30 + 8);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 5,8", "begin", "int 0", "int 127", "end"}));
  // 10 pixels x 128 = 1280 is kept as it is; only the reported value is limited to 127.
  EXPECT_EQ(fader.GetDragValue(), 1280);
  EXPECT_EQ(fader.GetIntValue(), 0);  // only the owner sets it
  EXPECT_FALSE(fader.IsDragging());
}

TEST_F(Fader, DragValueAccumulatesBeyondTheRange) {
  CHfcCtrlHorizontalFader fader;
  tagHfcCtrlFaderParam param = Record(&handle, false);
  param.dragRatio = 1;
  param.fineDragRatio = 1;
  param.initialValue = 120;
  Place(fader, param);
  EXPECT_EQ(fader.GetHandlePosition(), 75);
  Press(20 + 80, 30 + 8);  // on the handle
  MoveTo(20 + 107, 30 + 8);
  EXPECT_EQ(fader.GetDragValue(), 147);
  MoveTo(20 + 97, 30 + 8);
  // 120 + 27 = 147, then 10 back is 137, still reported as 127. Had the sum been limited on the
  // way, it would now be 117.
  EXPECT_EQ(fader.GetDragValue(), 137);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 80,8", "begin", "int 120", "int 127", "int 127", "end"}));
}

TEST_F(Fader, ShiftDragsAtTheFineRatio) {
  CHfcCtrlVerticalFader fader;
  tagHfcCtrlFaderParam param = Record(&vhandle, true);
  param.dragRatio = 10;
  param.fineDragRatio = 1;
  param.initialValue = 50;
  Place(fader, param);
  // Read back instead of written out, so the moves below depend only on distances from the handle
  // and not on how its position is rounded.
  const int top = fader.GetHandlePosition();
  Press(20 + 8, top + 2);
  MoveTo(20 + 8, top - 1);  // up 3: +30
  Hold(kKeyShift, true);
  // Each move adds its own distance at the ratio in force at that moment. Pressing shift in
  // mid-drag therefore leaves the 30 already gained alone: 50 + 30 + 2 - 4 = 78.
  MoveTo(20 + 8, top - 3);  // up 2 with shift: +2
  MoveTo(20 + 8, top + 1);  // down 4 with shift: -4
  Hold(kKeyShift, false);
  Release();
  EXPECT_EQ(Take(listener),
            (Lines{"down 8," + std::to_string(top + 2), "begin", "int 50", "int 80", "int 82", "int 78", "end"}));
}

TEST_F(Fader, PressOnTheTrackJumpsToTheValueUnderThePointer) {
  struct Case {
    bool vertical;
    int minimum, maximum, value;
    int along;  // pointer coordinate along the axis, in the control
    int reported;
  };
  // The starting value keeps the handle away from the pointer, since a press on the handle does
  // not jump. In the third row 64 puts it at columns 40 .. 59; from 0 it would lie under column 2
  // and report 0 without testing the clamp.
  const Case cases[] = {
      {false, 0, 127, 0, 50, 63},     // (50 - 10) x 127 / 80
      {false, 0, 127, 0, 99, 127},    // 141 clamped
      {false, 0, 127, 64, 2, 0},      // -12 clamped
      {false, 100, 227, 0, 50, 163},  // the minimum is added for other ranges
      {true, 0, 127, 127, 50, 63},    // 127 x (100 - 20 - 50 + 10) / 80
      {true, 0, 127, 127, 90, 0},
  };
  for (const Case& c : cases) {
    CHfcCtrlHorizontalFader h;
    CHfcCtrlVerticalFader v;
    CHfcCtrlFaderBase& fader = c.vertical ? static_cast<CHfcCtrlFaderBase&>(v) : h;
    tagHfcCtrlFaderParam param = Record(c.vertical ? &vhandle : &handle, c.vertical);
    param.minimum = c.minimum;
    param.maximum = c.maximum;
    param.initialValue = c.value;
    Place(fader, param);
    if (c.vertical)
      Click(20 + 8, c.along);
    else
      Click(20 + c.along, 30 + 8);
    const Lines lines = Take(listener);
    // Down, begin, the value and end; a fatal check, because the next line indexes the third.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "int " + std::to_string(c.reported)) << c.vertical << " " << c.along;
  }
}

TEST_F(Fader, PressOutsideTheBandStartsNoDragButItsReleaseEndsAnEdit) {
  CHfcCtrlHorizontalFader fader;
  Place(fader, Record(&handle, false));
  // Row 2 is above the handle band of 5 .. 14. The fader still takes the capture, which is why the
  // release reaches it and a listener sees an end with no begin before it.
  Press(20 + 50, 30 + 2);
  MoveTo(20 + 60, 30 + 2);
  EXPECT_FALSE(fader.IsDragging());
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), &fader);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 50,2", "end"}));
}

TEST_F(Fader, CommandClickTakesTheListenersDefaultOnTheHorizontalFaderOnly) {
  CHfcCtrlHorizontalFader fader;
  Place(fader, Record(&handle, false));
  listener.supplyDefault = true;
  listener.defaultValue = 100;
  Hold(kKeyControl, true);
  Press(20 + 50, 30 + 8);
  EXPECT_EQ(fader.GetIntValue(), 100);
  // The default ends the interaction within the press: the capture is gone before the button is
  // up, and the new value is not reported as an "int" line.
  EXPECT_EQ(CHfcMouse::sm_pInstance->GetCapture(), nullptr);
  Release();
  EXPECT_EQ(Take(listener), (Lines{"down 50,8", "begin", "default?", "end"}));
  // Declined: the ordinary jump and drag.
  listener.supplyDefault = false;
  fader.SetIntValue(0, true);
  Click(20 + 50, 30 + 8);
  EXPECT_EQ(Take(listener), (Lines{"down 50,8", "begin", "default?", "int 63", "end"}));
  // The vertical fader asks nobody.
  CHfcCtrlVerticalFader vertical;
  Place(vertical, Record(&vhandle, true));
  // Control is still held here, yet the press jumps as usual. Row 50 lies just below the
  // horizontal fader (rows 30 .. 49), which shares the listener and would otherwise compete for
  // the press.
  Click(20 + 8, 50);
  Hold(kKeyControl, false);
  EXPECT_EQ(Take(listener), (Lines{"down 8,50", "begin", "int 63", "end"}));
}

TEST_F(Fader, AnOwnerWritingValuesBackMovesTheHandle) {
  Owner owner;
  CHfcCtrlHorizontalFader fader;
  tagHfcCtrlFaderParam param = Record(&handle, false);
  param.dragRatio = 2;
  Place(fader, param);
  fader.m_pListener = &owner;
  Press(20 + 5, 30 + 8);
  MoveTo(20 + 25, 30 + 8);
  Release();
  // 20 pixels x 2 = 40, and 40 x 80 / 127 = 25.2 places the handle at 25.
  EXPECT_EQ(fader.GetIntValue(), 40);
  Idle(fader);
  EXPECT_EQ(FrameAt(20 + fader.GetHandlePosition(), 30 + 8), 0);
  EXPECT_EQ(fader.GetHandlePosition(), 25);
}

TEST_F(Fader, RectangleHoldsTheWholeHandleBitmapAndDestroyRestoresTheDefaults) {
  CHfcCtrlHorizontalFader fader;
  EXPECT_EQ(fader.GetParam().travel, 78);
  EXPECT_FALSE(fader.Create(nullptr, 1, 2));
  tagHfcCtrlFaderParam param = Record(&handle, false);
  param.handleWidth = 12;  // the handle area is narrower than its 20-pixel bitmap
  param.handleHeight = 10;
  ASSERT_TRUE(fader.Create(&param, 1, 2));
  // A 12-pixel handle area can run to 100 - 12 = 88, where the 20-pixel bitmap reaches 108. Across
  // the axis 5 + 10 fits within the height of 20, so that stays.
  EXPECT_EQ(fader.GetWidth(), 108);
  EXPECT_EQ(fader.GetHeight(), 20);
  fader.Destroy();
  EXPECT_EQ(fader.GetParam().handleWidth, 23);
  CHfcCtrlVerticalFader vertical;
  EXPECT_EQ(vertical.GetParam().maximum, 16383);
  param.handleBmp = nullptr;
  // The handle bitmap is required: without it creation fails, though the horizontal fader accepted
  // the rest of this record.
  EXPECT_FALSE(vertical.Create(&param, 1, 2));
}

}  // namespace
