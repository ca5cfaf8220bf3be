// The tone-adjust page's widgets on the received combination: a page of generic controls for timbre
// 2 rebuilt for timbre 5, and one slot's value widget swapped when its assignment changes.

#include <typeinfo>

#include "SynthPageFixture.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200::test {
namespace {

constexpr int kHigh = 52;
constexpr int kPcm = 0;

class ToneAdjustPage : public SynthPageTest {
protected:
  void SetUp() override {
    SynthPageTest::SetUp();
    page->SetTargetMode(eMode(0));
    page->Show(false);
  }
  // Generic controls for timbre t as a page form leaves them; slot 3 has no switch.
  void FillForm(int t) {
    const int base = (kHigh + t) * 256;
    for (int slot = 0; slot < CToneAdjustUtil::kControlCount; ++slot) {
      const int s = CToneAdjustUtil::GetAssignSId(slot);
      const int y = 64 + 18 * (slot % 8);
      const int x = slot < 8 ? 20 : 380;
      Place(factory.CreateHorizontalValueBar(x, y, 0, 100, 0, base + s, false), base + s);
      if (slot < 8 && slot != 3) Place(factory.CreateCheckBox(x + 150, y, base + s + 1, 0), base + s + 1);
      const int v = CToneAdjustUtil::GetValueSIdFromAssignSId(s);
      Place(factory.CreateHorizontalValueBar(x + 200, y, 0, 100, 0, base + v, false), base + v);
    }
  }
  void Place(CHfcControl* control, int id) {
    Add(control);
    page->LinkControlWithParam(control, eMode(0), id);
  }
  CHfcControl* At(int id) { return page->GetControlById(id, 0); }
  // Skins place a control's rectangle around the given point by their own frame (at most 2 pixels).
  static void ExpectAt(CHfcControl* control, int x, int y) {
    EXPECT_NEAR(control->GetControlRect().left, x, 2);
    EXPECT_NEAR(control->GetControlRect().top, y, 2);
  }
};

TEST_F(ToneAdjustPage, ATimbreSwitchRebindsEverySlotAndIdsFollowTheNewTimbre) {
  ASSERT_NE(page->GetParamSection(eMode(0), 0x3902), nullptr) << "the combination holds timbre 5's tone adjust";
  page->PutParamValue(eMode(0), 0x3900, 0);   // slot 0: a text entry
  page->PutParamValue(eMode(0), 0x3918, 25);  // slot 8: a drop-down list
  page->PutParamValue(eMode(0), 0x3903, 5);   // slot 1: a value bar, and its switch is in use
  FillForm(2);
  CToneAdjustUtil::SetAllWidgetByTimbre(page.get(), kHigh, 2, 5, kPcm);

  for (int id : {0x3600, 0x3601, 0x3602, 0x3618, 0x3619}) EXPECT_EQ(At(id), nullptr) << std::hex << id;
  CHfcControl* assign = At(0x3900);
  ASSERT_NE(assign, nullptr);
  EXPECT_EQ(typeid(*assign), typeid(XESoundSelector));
  EXPECT_EQ(static_cast<XESoundSelector*>(assign)->GetKind(), 12);
  EXPECT_EQ(assign->GetControlRect().left, 20) << "in the replaced control's place";
  EXPECT_EQ(page->GetParameterIdByControl(assign).paramId, 0x3900);
  CHfcControl* value = At(0x3902);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(typeid(*value), typeid(CHfcCtrlCharEditText));
  ExpectAt(value, 239, 64);
  EXPECT_EQ(page->GetParameterIdByControl(value).paramId, 0x3902);
  const auto* slotSwitch = At(0x3901);
  ASSERT_NE(slotSwitch, nullptr);
  EXPECT_EQ(typeid(*slotSwitch), typeid(CHfcCtrlSwitch));
  EXPECT_EQ(At(0x3900 + 9 + 1), nullptr) << "slot 3 had no switch and gets none";
  ASSERT_NE(At(0x3900 + 9), nullptr);
  ASSERT_NE(At(0x3900 + 11), nullptr) << "the rest of slot 3 is rebuilt";
  CHfcControl* list = At(0x3919);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(typeid(*list), typeid(XEDropdownList));
  ExpectAt(list, 591, 64);

  // The edit of a rebuilt widget reaches the new timbre.
  page->OnHfcCtrlIntValueChanged(At(0x3904), static_cast<int>(0x80000000u));
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x3904), 1);
  EXPECT_EQ(page->GetParamValue(eMode(0), 0x3604), 0);
}

TEST_F(ToneAdjustPage, AnAssignChangeSwapsOnlyThatSlotsValueWidget) {
  FillForm(5);
  CToneAdjustUtil::SetAllWidgetByTimbre(page.get(), kHigh, 5, 5, kPcm);
  CHfcControl* assign = At(0x3900 + 24 + 2 * 3);  // slot 11
  CHfcControl* sw = At(0x3901);
  struct Case {
    int oscMode, assignValue;
    const std::type_info& widget;
  };
  const Case cases[] = {
      {kPcm, 25, typeid(XEDropdownList)},
      {kPcm, 0, typeid(CHfcCtrlCharEditText)},
      {kPcm, 5, typeid(CXBCtrlHorizontalValueBar)},
      {kPcm, 40, typeid(XESoundSelector)},
      {3, 68, typeid(XESoundSelector)},
      {3, 31, typeid(XEDropdownList)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignValue);
    CToneAdjustUtil::SetValueWidgetByAssign(page.get(), c.oscMode, 0x3900 + 24 + 2 * 3 + 1, c.assignValue, -1);
    CHfcControl* value = At(0x3900 + 24 + 2 * 3 + 1);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(typeid(*value), c.widget);
    ExpectAt(value, 591, 64 + 18 * 3);
    EXPECT_EQ(page->GetParameterIdByControl(value).paramId, 0x3900 + 24 + 2 * 3 + 1);
  }
  EXPECT_EQ(At(0x3900 + 24 + 2 * 3), assign);
  EXPECT_EQ(At(0x3901), sw);
  CToneAdjustUtil::SetValueWidgetByAssign(page.get(), kPcm, 0x7777, 25, -1);  // no such control: nothing
}

}  // namespace
}  // namespace Z6200::test
