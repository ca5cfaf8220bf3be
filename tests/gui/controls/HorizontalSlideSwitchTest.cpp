// The horizontal slide switch: positions under the pointer (leftmost cell highest), reports that
// leave the value to the owner, the strip picture drawn for the value, and its creation record.

#include "PointerScript.h"
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"

namespace {

using Switch = CHfcCtrlHorizontalSlideSwitch;

// Picture k of a strip is filled with 0xFF1000kk.
uint32_t PictureColor(int k) { return 0xFF100000u | static_cast<uint32_t>(k); }

// An owner that applies each proposed position, as a page would.
class Owner : public RecordJournal<int> {
public:
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
    ControlJournal::OnHfcCtrlIntValueChanged(control, value);
    if (apply) control->SetIntValue(value, true);
  }
  bool apply = false;
};

class HorizontalSwitch : public PointerScript {
protected:
  void SetUp() override {
    PointerScript::SetUp();
    ASSERT_TRUE(strip.Create(90, 3 * 20));
    CHfcOffscreenContext pictures(&strip);
    for (int k = 0; k < 3; ++k) {
      pictures.SetBrushColor(PictureColor(k));
      pictures.FillRect(0, k * 20, 90, 20);
    }
  }
  // A 90 x 20 switch of three positions at (20, 30) in the layer, shown, with the owner.
  std::unique_ptr<Switch> MakeSwitch() {
    auto control = std::make_unique<Switch>();
    tagHfcCtrlHorizontalSlideSwitchParam param;
    param.x = 20;
    param.y = 30;
    param.stripBmp = &strip;
    param.positions = 3;
    EXPECT_TRUE(control->Create(&param, 7, 8));
    control->m_pListener = &owner;
    layer->AddControl(control.get(), false);
    control->Show(false);
    return control;
  }

  CHfcBmp strip;
  Owner owner;
};

TEST_F(HorizontalSwitch, CreationNeedsAStripAndFillsTheSizeFromIt) {
  Switch control;
  tagHfcCtrlHorizontalSlideSwitchParam param;
  EXPECT_FALSE(control.Create(nullptr, 1, 2));
  EXPECT_FALSE(control.Create(&param, 1, 2));  // no strip
  CHfcBmp tall;
  ASSERT_TRUE(tall.Create(40, 90));
  param.stripBmp = &tall;
  param.positions = 0;  // taken as one position
  ASSERT_TRUE(control.Create(&param, 1, 2));
  EXPECT_EQ(control.GetHeight(), 90);
  EXPECT_EQ(control.GetMaxIntValue(), 0);
  EXPECT_EQ(control.GetPositionAt(-7), 0);
  param.positions = 3;
  ASSERT_TRUE(control.Create(&param, 1, 2));
  EXPECT_EQ(control.GetWidth(), 40);
  EXPECT_EQ(control.GetHeight(), 30);
  EXPECT_EQ(control.GetMinIntValue(), 0);
  EXPECT_EQ(control.GetMaxIntValue(), 2);
  EXPECT_EQ(control.GetControlId(), 1);
  EXPECT_EQ(control.GetSubId(), 2);
  EXPECT_TRUE(control.IsEnabled());
  EXPECT_FALSE(control.IsShown());
}

TEST_F(HorizontalSwitch, APressReportsThePositionUnderItLeftmostHighest) {
  auto control = MakeSwitch();  // value 0: the rightmost cell is already selected
  struct Case {
    int x;
    std::vector<std::string> lines;
  };
  // The pointer's hover over the switch before each press reaches the listener too.
  const Case cases[] = {
      {0, {"move 0,5", "down 0,5", "begin", "int 2", "end"}},
      {29, {"move 29,5", "down 29,5", "begin", "int 2", "end"}},
      {30, {"move 30,5", "down 30,5", "begin", "int 1", "end"}},
      {59, {"move 59,5", "down 59,5", "begin", "int 1", "end"}},
      {60, {"move 60,5", "down 60,5", "begin", "end"}},
      {89, {"move 89,5", "down 89,5", "begin", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    owner.lines.clear();
    Click(20 + c.x, 35);
    EXPECT_EQ(owner.lines, c.lines);
    EXPECT_EQ(control->GetIntValue(), 0);  // the switch never sets its own value
    EXPECT_FALSE(Holds(*control));
  }
}

TEST_F(HorizontalSwitch, ADragReportsEachNewPositionAndPinsBeyondTheEdges) {
  auto control = MakeSwitch();
  owner.apply = true;
  Press(20 + 75, 35);
  EXPECT_TRUE(Holds(*control));
  MoveTo(20 + 45, 35);
  MoveTo(20 + 50, 80);   // same cell, below the switch: nothing new
  MoveTo(20 + 200, 35);  // beyond the right edge
  MoveTo(20 - 15, 35);   // beyond the left edge
  Release();
  EXPECT_EQ(owner.lines, (std::vector<std::string>{"move 75,5", "down 75,5", "begin", "move 45,5", "int 1",
                                                   "move 50,50", "move 200,5", "int 0", "move -15,5", "int 2", "end"}));
  EXPECT_EQ(control->GetIntValue(), 2);
  Redraw(*control);
  EXPECT_EQ(BackPixel(20, 30), PictureColor(2));
}

TEST_F(HorizontalSwitch, TheValueIsClampedAndPicksThePicture) {
  auto control = MakeSwitch();
  control->SetDirty(false);
  control->SetIntValue(7, true);
  EXPECT_EQ(control->GetIntValue(), 2);
  EXPECT_TRUE(control->IsDirty());
  control->SetDirty(false);
  control->SetIntValue(2, true);  // unchanged: no redraw needed
  EXPECT_FALSE(control->IsDirty());
  // Values stored past the setter still draw a picture of the strip.
  struct Case {
    int value, picture;
  };
  for (const Case c : {Case{-5, 0}, Case{1, 1}, Case{7, 2}}) {
    control->CHfcControl::SetIntValue(c.value, true);
    Redraw(*control);
    EXPECT_EQ(BackPixel(20, 30), PictureColor(c.picture)) << c.value;
    EXPECT_EQ(BackPixel(109, 49), PictureColor(c.picture)) << c.value;
  }
  EXPECT_TRUE(owner.lines.empty());
  // A disabled switch looks the same.
  control->Disable(true);
  Redraw(*control);
  EXPECT_EQ(BackPixel(20, 30), PictureColor(2));
}

TEST_F(HorizontalSwitch, TheBackgroundShowsThroughTransparentPictures) {
  CHfcBmp clear, back;
  ASSERT_TRUE(clear.Create(10, 30));
  ASSERT_TRUE(back.Create(50, 50));
  CHfcOffscreenContext paint(&back);
  paint.SetBrushColor(0xFF203040u);
  paint.FillRect(30, 40, 10, 10);
  Switch control;
  tagHfcCtrlHorizontalSlideSwitchParam param;
  param.x = 5;
  param.y = 5;
  param.stripBmp = &clear;
  param.backBmp = &back;
  param.backX = 30;
  param.backY = 40;
  param.positions = 3;
  ASSERT_TRUE(control.Create(&param, 1, 2));
  layer->AddControl(&control, false);
  control.Show(false);
  layer->Fill(0xFFFFFFFFu);
  Redraw(control);
  EXPECT_EQ(BackPixel(5, 5), 0xFF203040u);
  EXPECT_EQ(BackPixel(14, 14), 0xFF203040u);
  EXPECT_EQ(BackPixel(15, 5), 0xFFFFFFFFu);  // outside the 10 x 10 switch
}

TEST_F(HorizontalSwitch, ANarrowSwitchTakesCellsOfOnePixel) {
  auto control = std::make_unique<Switch>();
  tagHfcCtrlHorizontalSlideSwitchParam param;
  param.width = 2;
  param.stripBmp = &strip;
  param.positions = 3;
  ASSERT_TRUE(control->Create(&param, 1, 2));
  EXPECT_EQ(control->GetPositionAt(0), 2);
  EXPECT_EQ(control->GetPositionAt(1), 1);
  EXPECT_EQ(control->GetPositionAt(5), 0);
  EXPECT_EQ(control->GetPositionAt(-3), 2);
}

TEST_F(HorizontalSwitch, InputThatIsNotItsOwnChangesNothing) {
  auto control = MakeSwitch();
  auto other = MakeSwitch();
  other->Move(20, 60, false);
  // A move while another control holds the capture.
  Press(20 + 5, 65);
  ASSERT_TRUE(Holds(*other));
  owner.lines.clear();
  EXPECT_TRUE(control->OnHfcMouseMove(Mouse(), 5, 5, 0));
  EXPECT_EQ(owner.lines, (std::vector<std::string>{"move 5,5"}));
  Release();
  // A listener that takes the press keeps the switch out of it.
  owner.lines.clear();
  owner.consumeMouse = true;
  Click(20 + 5, 35);
  EXPECT_EQ(owner.lines, (std::vector<std::string>{"move 5,5", "down 5,5"}));
  owner.consumeMouse = false;
  // A disabled switch refuses the press; the right button only tells the listener.
  control->Disable(false);
  EXPECT_FALSE(control->OnHfcMouseLButtonDown(Mouse(), 5, 5, 0));
  control->Enable(false);
  owner.lines.clear();
  Press(20 + 5, 35, kRightButton);
  Release(kRightButton);
  EXPECT_EQ(owner.lines, (std::vector<std::string>{"move 5,5", "right 5,5"}));
  EXPECT_FALSE(Holds(*control));
}

}  // namespace
