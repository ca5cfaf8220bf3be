// The user scale page on the page bench: the scale list and the octave selector rebind the twelve
// fields of their keyboards (octave 10 has eight notes and its own picture), the selector's octaves
// under the mouse, presses and drags, typed and received detunes, the menu and the sizes of the
// pictures the layout depends on.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "GlobalPageTestSupport.h"
#include "editor/base/ResourceManager.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/global/XEOctaveSelector.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtils.h"
#include "gui/CHfcBmp.h"

namespace Z6200::test {
namespace {

using Page = GlobalUserScaleLayer;

// Hears the selector's reports and passes them on to the page.
class SelectorSpy : public CHfcControlListener {
public:
  explicit SelectorSpy(Page& page) : m_page(page) {}
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override {
    reports.push_back(value);
    m_page.OnHfcCtrlIntValueChanged(control, value);
  }
  std::vector<int> reports;

private:
  Page& m_page;
};

class UserScalePage : public GlobalPageTest {
protected:
  Page& Open() { return Bench().Open(new Page(&Bench().Synth())); }
  int BoundId(Page& page, int controlId) { return page.GetParameterIdByControlId(controlId, 0).paramId; }
  std::string Text(Page& page, int id) {
    CHfcControl* control = Control(page, id);
    const char* text = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    return text ? text : "";
  }
  // A point of the selector in window coordinates, x local to the selector.
  void SelectorPoint(CHfcControl* selector, int localX, int* x, int* y) {
    *x = PageBench::kPageX + selector->GetControlRect().left + localX;
    *y = PageBench::kPageY + selector->GetControlRect().top + 10;
  }
  void ChooseOctave(Page& page, int octave) {
    page.OnHfcCtrlIntValueChanged(Control(page, Page::kOctaveSelectorId), octave);
    Bench().Idle();
  }
};

TEST_F(UserScalePage, TheScaleListRebindsTheOctaveFieldsAndTypedNumbersAreClamped) {
  Page& page = Open();
  CHfcControl* list = Control(page, Page::kScaleListId);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(page.GetParameterIdByControl(list).section, nullptr) << "the list chooses, it stores nothing";
  struct Case {
    const char* typed;  // null: chosen from the list
    int scale;
  };
  const Case cases[] = {{nullptr, 3}, {nullptr, 15}, {nullptr, 0}, {"7", 7}, {"99", 15}, {"-5", 0}, {"abc", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : std::to_string(c.scale));
    if (c.typed)
      page.OnHfcCtrlPtrValueChanged(list, const_cast<char*>(c.typed));
    else
      page.OnHfcCtrlIntValueChanged(list, c.scale);
    Bench().Idle();
    EXPECT_EQ(list->GetIntValue(), c.scale);
    for (int k = 0; k < Page::kKeys; ++k)
      EXPECT_EQ(BoundId(page, Page::kScaleFirstId + k), Id(0x81000000 + 12 * c.scale + k)) << k;
  }
  // Scale 03 is 0x81000024 to 0x8100002F: edited and refreshed both ways through the fields.
  page.OnHfcCtrlIntValueChanged(list, 3);
  Bench().Idle();
  std::vector<int> fields;
  for (int k = 0; k < Page::kKeys; ++k) fields.push_back(Page::kScaleFirstId + k);
  for (int k = 0; k < Page::kKeys; ++k) {
    CHfcControl* field = Control(page, Page::kScaleFirstId + k);
    ASSERT_NE(field, nullptr);
    page.OnHfcCtrlIntValueChanged(field, 10 + k);
  }
  for (int k = 0; k < Page::kKeys; ++k) EXPECT_EQ(Value(page, 6, Id(0x81000024) + k), 10 + k) << k;
  EXPECT_EQ(Value(page, 6, Id(0x81000000)), 0) << "scale 00 untouched";
  ReceiveGlobal({{Id(0x8100002F), -40}});
  Bench().Idle();
  EXPECT_EQ(Text(page, Page::kScaleFirstId + 11), "-40");
  EXPECT_EQ((BindingAudit{{GlobalPageLayerBase::kDumpSwitchId,
                           Page::kScaleListId,
                           Page::kOctaveSelectorId,
                           Page::kScaleLabelId,
                           Page::kScaleLabelId + 1,
                           Page::kScaleLabelId + 2,
                           Page::kScaleLabelId + 3,
                           Page::kScaleLabelId + 4,
                           Page::kScaleLabelId + 5,
                           Page::kScaleLabelId + 6,
                           Page::kScaleLabelId + 7,
                           Page::kScaleLabelId + 8,
                           Page::kScaleLabelId + 9,
                           Page::kScaleLabelId + 10,
                           Page::kScaleLabelId + 11,
                           Page::kAllNotesLabelId,
                           Page::kAllNotesLabelId + 1,
                           Page::kAllNotesLabelId + 2,
                           Page::kAllNotesLabelId + 3,
                           Page::kAllNotesLabelId + 4,
                           Page::kAllNotesLabelId + 5,
                           Page::kAllNotesLabelId + 6,
                           Page::kAllNotesLabelId + 7,
                           Page::kAllNotesLabelId + 8,
                           Page::kAllNotesLabelId + 9,
                           Page::kAllNotesLabelId + 10,
                           Page::kAllNotesLabelId + 11}}
                 .Check(page)),
            std::vector<std::string>{});
}

TEST_F(UserScalePage, TheSelectorTakesTheOctaveUnderThePressAndReportsEachChangeOfADragOnce) {
  struct Case {
    int x, octave;
  };
  const Case table[] = {{-500, 0}, {-1, 0}, {0, 0}, {48, 0}, {49, 1}, {97, 1}, {98, 2}, {489, 9}, {490, 10}, {600, 10}};
  for (const Case& c : table) EXPECT_EQ(XEOctaveSelector::OctaveAt(c.x), c.octave) << c.x;

  Page& page = Open();
  CHfcControl* selector = Control(page, Page::kOctaveSelectorId);
  ASSERT_NE(selector, nullptr);
  SelectorSpy spy(page);
  selector->m_pListener = &spy;
  int x = 0, y = 0;
  // Presses inside the control, each released at once: every one reports, the same octave too.
  // (Two presses within a few pixels of each other would make a double click.)
  for (int localX : {48, 489, 49, 528, 490, 10, 490}) {
    SelectorPoint(selector, localX, &x, &y);
    Bench().Press(x, y);
    Bench().Release(x, y);
  }
  EXPECT_EQ(spy.reports, (std::vector<int>{0, 9, 1, 10, 10, 0, 10}));
  EXPECT_EQ(selector->GetIntValue(), 10);

  // A drag: moves within an octave say nothing, a jump reports the octave reached, and the mouse
  // may leave the control on either side.
  spy.reports.clear();
  SelectorPoint(selector, 10, &x, &y);
  Bench().Press(x, y);
  for (int localX : {30, 48, 60, 90, 150, 160, 600, 680, 300, -60, -110}) {
    SelectorPoint(selector, localX, &x, &y);
    Bench().MoveTo(x, y);
  }
  Bench().Release(x, y);
  EXPECT_EQ(spy.reports, (std::vector<int>{0, 1, 3, 10, 6, 0}));
  // Released: moves no longer report.
  SelectorPoint(selector, 200, &x, &y);
  Bench().MoveTo(x, y);
  EXPECT_EQ(spy.reports.size(), 6u);
  selector->m_pListener = &page;
}

TEST_F(UserScalePage, TwoQuickClicksAcrossAnOctaveBorderChooseTheOctaveOfTheSecond) {
  Page& page = Open();
  CHfcControl* selector = Control(page, Page::kOctaveSelectorId);
  ASSERT_NE(selector, nullptr);
  SelectorSpy spy(page);
  selector->m_pListener = &spy;
  // Three pixels apart on either side of the border of octaves 4 and 5, at once: the window system
  // makes the second press a double click.
  int x = 0, y = 0;
  for (int localX : {243, 246}) {
    SelectorPoint(selector, localX, &x, &y);
    Bench().Press(x, y);
    Bench().Release(x, y);
  }
  Bench().Idle();
  EXPECT_EQ(spy.reports, (std::vector<int>{4, 5}));
  EXPECT_EQ(selector->GetIntValue(), 5);
  for (int k = 0; k < Page::kKeys; ++k) EXPECT_EQ(BoundId(page, Page::kAllNotesFirstId + k), Id(0x81000100) + 60 + k);
  selector->m_pListener = &page;
}

TEST_F(UserScalePage, EachOctaveRebindsTheAllNotesFieldsAndOctaveTenHasEightNotesOnItsOwnPicture) {
  Page& page = Open();
  CHfcBmp* twelveKeys = ResourceManager::LoadImageFromCache(Page::kOctaveImage);
  CHfcBmp* eightKeys = ResourceManager::LoadImageFromCache(Page::kOctave10Image);
  ASSERT_NE(page.GetAllNotesKeyboard(), nullptr);
  for (int octave : {0, 4, 10, 9}) {
    SCOPED_TRACE(octave);
    ChooseOctave(page, octave);
    EXPECT_EQ(Control(page, Page::kOctaveSelectorId)->GetIntValue(), octave);
    for (int k = 0; k < Page::kKeys; ++k) {
      SCOPED_TRACE(k);
      const int note = 12 * octave + k;
      const bool present = note < 128;
      EXPECT_EQ(BoundId(page, Page::kAllNotesFirstId + k), Id(0x81000100) + note);
      EXPECT_EQ(Control(page, Page::kAllNotesFirstId + k)->IsShown(), present);
      EXPECT_EQ(Control(page, Page::kAllNotesLabelId + k)->IsShown(), present);
      if (present) {
        EXPECT_EQ(Text(page, Page::kAllNotesLabelId + k), XEUtils::GetKeyNoteString(note));
      }
    }
    EXPECT_EQ(page.GetAllNotesKeyboard()->image, octave == 10 ? eightKeys : twelveKeys);
  }
  ChooseOctave(page, 10);
  EXPECT_EQ(Text(page, Page::kAllNotesLabelId), "C9");
  EXPECT_EQ(Text(page, Page::kAllNotesLabelId + 7), "G9");
  ChooseOctave(page, 9);
  EXPECT_EQ(Text(page, Page::kAllNotesLabelId), "C8");
  EXPECT_EQ(Text(page, Page::kAllNotesLabelId + 11), "B8");
}

TEST_F(UserScalePage, TheOutlineFramesTheChosenOctaveTwoPixelsWideAndNarrowerOnOctaveTen) {
  Page& page = Open();
  CHfcControl* selector = Control(page, Page::kOctaveSelectorId);
  ASSERT_NE(selector, nullptr);
  const auto red = [&](int localX, int localY) {
    const std::uint32_t p = Bench().Pixel(PageBench::kPageX + selector->GetControlRect().left + localX,
                                          PageBench::kPageY + selector->GetControlRect().top + localY);
    return (p & 0xFFFFFFu) == 0xFF0000u;
  };
  struct Case {
    int octave, width;
  };
  for (const Case& c : {Case{0, 51}, Case{3, 51}, Case{9, 51}, Case{10, 37}}) {
    SCOPED_TRACE(c.octave);
    ChooseOctave(page, c.octave);
    page.SetRedrawFlag(true);
    Bench().Idle();
    const int left = 49 * c.octave;
    // Both frames' left and right edges, on a row between the top and bottom edges.
    for (int dx : {0, 1, c.width - 1, c.width}) EXPECT_TRUE(red(left + dx, 12)) << dx;
    EXPECT_FALSE(red(left + 2, 12));
    EXPECT_FALSE(red(left + c.width + 1, 12));
    // The top edges.
    EXPECT_TRUE(red(left + 20, 0));
    EXPECT_TRUE(red(left + 20, 1));
    EXPECT_FALSE(red(left + 20, 2));
  }
}

TEST_F(UserScalePage, ATypedDetuneIsStoredAndAReceivedOneShownInTheFieldBoundToItsNote) {
  Page& page = Open();
  ChooseOctave(page, 5);
  CHfcControl* field = Control(page, Page::kAllNotesFirstId + 2);  // note 62, D4
  ASSERT_NE(field, nullptr);
  page.OnHfcCtrlPtrValueChanged(field, const_cast<char*>("-12"));
  Bench().Idle();
  EXPECT_EQ(Value(page, 6, Id(0x81000100) + 62), -12);
  EXPECT_EQ(Text(page, Page::kAllNotesFirstId + 2), "-12");
  EXPECT_EQ(Value(page, 6, Id(0x81000100) + 2), 0) << "octave 0's note is not the field's any more";

  ReceiveGlobal({{Id(0x81000100) + 63, 25}, {Id(0x81000100) + 3, -7}});
  Bench().Idle();
  EXPECT_EQ(Text(page, Page::kAllNotesFirstId + 3), "+25");
  // Back on octave 0 the field shows its own note's value.
  ChooseOctave(page, 0);
  EXPECT_EQ(Text(page, Page::kAllNotesFirstId + 3), "-07");
  EXPECT_EQ(Text(page, Page::kAllNotesFirstId + 2), "+00");
}

TEST_F(UserScalePage, TheMenuListsCopyScaleAfterWritingTheGlobalSetting) {
  Page& page = Open();
  using M = MenuItemInfo;
  const std::vector<int> expected = {M::kMenuItemInfo_WriteGlobalSetting.id,
                                     M::kMenuItemInfo_CopyScale.id,
                                     M::kMenuItemInfo_Separator.id,
                                     M::kMenuItemInfo_Load.id,
                                     M::kMenuItemInfo_Save.id,
                                     M::kMenuItemInfo_Separator.id,
                                     M::kMenuItemInfo_Import.id,
                                     M::kMenuItemInfo_Separator.id,
                                     M::kMenuItemInfo_ReceiveAll.id,
                                     M::kMenuItemInfo_TransmitAll.id,
                                     M::kMenuItemInfo_ReceiveGlobal.id,
                                     M::kMenuItemInfo_TransmitGlobal.id};
  EXPECT_EQ(MenuIds(page), expected);
  EXPECT_EQ(expected[1], 1044);
}

// The layout depends on the pictures: 49-pixel octaves of the 128 notes on a keyboard that makes
// the selector as high as its outline, and octave pictures whose keys lie under the fields.
TEST_F(UserScalePage, ThePicturesHaveTheSizesTheLayoutNeeds) {
  Page& page = Open();
  CHfcBmp* keyboard = ResourceManager::LoadImageFromCache(XEOctaveSelector::kKeyboardImage);
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->m_width, 10 * 49 + 35) << "75 white keys of 7 pixels";
  EXPECT_EQ(keyboard->m_height + 2 * XEOctaveSelector::kMargin, XEOctaveSelector::kOutlineHeight);
  CHfcControl* selector = Control(page, Page::kOctaveSelectorId);
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetWidth(), keyboard->m_width + 4);
  EXPECT_EQ(selector->GetHeight(), XEOctaveSelector::kOutlineHeight);
  for (const char* name : {Page::kOctaveImage, Page::kOctave10Image}) {
    SCOPED_TRACE(name);
    CHfcBmp* octave = ResourceManager::LoadImageFromCache(name);
    ASSERT_NE(octave, nullptr);
    // The last field (B) ends at 362 + 40; the white keys' fields end at 85 + 13.
    EXPECT_GE(octave->m_width, 402);
    EXPECT_GE(octave->m_height, 98);
  }
  // Every field lies on its keyboard picture.
  for (int first : {Page::kScaleFirstId, Page::kAllNotesFirstId}) {
    for (int k = 0; k < Page::kKeys; ++k) {
      const tagHfcRect& r = Control(page, first + k)->GetControlRect();
      bool inside = false;
      for (int i = 0; i < page.GetContainerCount(); ++i) {
        const XEControlContainer* c = page.GetContainerByIndex(i);
        if (c->image != ResourceManager::LoadImageFromCache(Page::kOctaveImage)) continue;
        inside |= r.left >= c->x && r.right <= c->x + c->width && r.top >= c->y && r.bottom <= c->y + c->height;
      }
      EXPECT_TRUE(inside) << std::hex << first + k;
    }
  }
}

}  // namespace
}  // namespace Z6200::test
