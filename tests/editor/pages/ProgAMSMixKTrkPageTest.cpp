// The program AMS mixer and key-track page on the page bench: its mixer panels, bindings and
// forms, the type pictures following the lists, the mixer sub-pages showing each type's items and
// titles, and the keyboard tracks' key order.

#include <string>

#include "BindingAudit.h"
#include "ProgEditPageFixture.h"
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/shell/UIFormUtils.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XESynthLayer.h"

namespace Z6200::test {
namespace {

// Opens the page with known parameter values, drives it through its control handlers or through
// messages from the simulated synthesizer, and reads back controls, model values and what the
// synthesizer received. Edits made through a handler can show at once, while messages from the
// synthesizer are read after the bench has idled. Sub-pages 0 and 1 are the mixer forms, and
// sub-page 2 holds the keyboard tracks. The starting values set in Open are the basis of the
// numbers expected further down.
constexpr int kLabel = XESynthLayer::kLabelIdOffset;

class AMSPage : public ProgEditPageFixture {
protected:
  // The mixer types start as 0, 3, 5 and 6, all different, so a picture wired to the wrong list
  // shows. The keys start in order, 40/60/80 and 30/50/70, which the key-order test builds on.
  ProgAMSMixKTrkLayer& Open(int oscMode = 1) {
    return OpenPage<ProgAMSMixKTrkLayer>({{0x0, oscMode},
                                          {0x1000, 0},
                                          {0x1100, 3},
                                          {0x2000, 5},
                                          {0x2100, 6},
                                          {0x1200, 40},
                                          {0x1201, 60},
                                          {0x1202, 80},
                                          {0x2200, 30},
                                          {0x2201, 50},
                                          {0x2202, 70}});
  }
  // A missing picture records a failure and gives -1, which equals no expected type, so the test
  // goes on without dereferencing null.
  int Picture(CTabPageLayer& page, int index) {
    CHfcControl* picture = page.GetControlById(ProgAMSMixKTrkLayer::kPictureId + index, 0);
    EXPECT_NE(picture, nullptr);
    return picture ? picture->GetIntValue() : -1;
  }
  // A missing control counts as hidden, so a false result alone does not prove that the control
  // exists.
  static bool Shown(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    return control && control->IsShown();
  }
  // "(none)" keeps a missing control apart from one whose text is empty.
  static std::string Text(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    return control ? static_cast<const char*>(control->GetPtrValue()) : "(none)";
  }
};

TEST_F(AMSPage, MixerPanelsSplitTheTitleImageAndEveryBindingAndFormItemResolves) {
  ProgAMSMixKTrkLayer& page = Open();
  // h = 798 / 2 = 399; s = 199 for both oscillators; OSC2's second mixer one pixel wider.
  const int bodyX[4] = {6, 205, 406, 605}, bodyWidth[4] = {198, 198, 198, 199};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectAt(page, ProgAMSMixKTrkLayer::kTypeIds[i], bodyX[i] + 75, 47);
    ExpectAt(page, ProgAMSMixKTrkLayer::kPictureId + i, bodyX[i] + 28, 75);
    EXPECT_FALSE(page.GetParameterIdByControl(page.GetControlById(ProgAMSMixKTrkLayer::kPictureId + i, 0)).Counts());
  }
  // Containers at other heights are passed over. found advances only on a match, so the bodies
  // must be stored from left to right.
  for (int i = 0, found = 0; i < page.GetContainerCount(); ++i) {
    const XEControlContainer* body = page.GetContainerByIndex(i);
    if (body->y != 25) continue;
    EXPECT_EQ(body->x, bodyX[found]);
    EXPECT_EQ(body->width, bodyWidth[found]);
    ++found;
  }
  const BindingAudit audit{{0x10840, 0x10841, 0x10842, 0x10843}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  ASSERT_EQ(page.GetSubTabControl()->GetTabPageCount(), 3);
  const int items[3] = {94, 94, 42};
  const BindingAudit formAudit{{0x1027D00, 0x1027E00, 0x1028D00, 0x1028E00, 0x12500, 0x12501}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    EXPECT_EQ(dynamic_cast<CProgAMSMixerTabPageLayer*>(sub) != nullptr, i < 2);
    const UI_FORMINFO* form = Form(ProgAMSMixKTrkLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(formAudit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(formAudit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
  // The type lists of the mixer forms lie below the visible page.
  ExpectAt(*SubPage(page, 1), 0x2100, 482, 290);
}

TEST_F(AMSPage, FormLabelsCarryTheirLabelIdsButAreBoundToNothing) {
  ProgAMSMixKTrkLayer& page = Open();
  int labels = 0;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    const UI_FORMINFO* form = Form(ProgAMSMixKTrkLayer::kSubPageForms[i]);
    ASSERT_TRUE(sub && form);
    for (int k = 0; k < form->childCount; ++k) {
      const UI_FORMINFO& item = form->children[k];
      if (UI_FORM_Utils::GetItemClassInt(item) != UI_FORM_Utils::kClassText || item.paramId == -1) continue;
      ++labels;
      ASSERT_NE(sub->GetControlById(item.paramId, 0), nullptr) << std::hex << item.paramId;
      EXPECT_FALSE(sub->GetParameterIdByControlId(item.paramId, 0).Counts()) << std::hex << item.paramId;
    }
  }
  // Without this count the test would pass even if the forms had no labelled text items at all.
  EXPECT_GT(labels, 0);
}

TEST_F(AMSPage, PicturesFollowTheListsAtOnceAndTheModel) {
  ProgAMSMixKTrkLayer& page = Open();
  const int types[4] = {0, 3, 5, 6};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Picture(page, i), types[i]) << i;
  // The handler must update both picture and model before it returns; 0x1100 is the second list,
  // hence picture 1.
  page.OnHfcCtrlIntValueChanged(page.GetControlById(0x1100, 0), 4);
  EXPECT_EQ(Picture(page, 1), 4) << "before any idle";
  EXPECT_EQ(Value(page, 0x1100), 4);
  Bench().SendFromSynth(kProgramEdit, 0x2000, 2);
  Bench().Idle();
  EXPECT_EQ(Picture(page, 2), 2);
}

TEST_F(AMSPage, OSC2sPicturesApplyOnlyToTwoOscillators) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    // Each mode starts from a new bench, so no page reference may be kept from one round to the
    // next.
    bench.reset();
    ProgAMSMixKTrkLayer& page = Open(mode);
    EXPECT_TRUE(Enabled(page, 0x10840));
    EXPECT_TRUE(Enabled(page, 0x10841));
    EXPECT_EQ(Enabled(page, 0x10842), mode == 1);
    EXPECT_EQ(Enabled(page, 0x10843), mode == 1);
  }
}

TEST_F(AMSPage, EachMixerTypeShowsItsOwnItemsWithTheirLabelsAndItsTitle) {
  ProgAMSMixKTrkLayer& page = Open();
  CTabPageLayer& sub = *SubPage(page, 0);
  const int m = 0x1000;
  // Before the first type change or reinitialisation the title is the form's empty text.
  EXPECT_EQ(Text(sub, m + kLabel), "");
  std::set<std::vector<bool>> patterns;
  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    // The first round sends 0, the value Open already set, and still expects that type's title.
    page.OnHfcCtrlIntValueChanged(page.GetControlById(m, 0), type);
    Bench().Idle();
    sub.Idle(16);
    EXPECT_EQ(Text(sub, m + kLabel), CProgAMSMixerTabPageLayer::TypeTitle(type));
    EXPECT_EQ(Shown(sub, CProgAMSMixerTabPageLayer::GateTitleId(m)), type == 6);
    std::vector<bool> shown;
    // Ids without a control are skipped. The remaining ones are visited in the same order for each
    // type, so the patterns can be compared position by position.
    for (int id = m + 1; id <= m + 0x14; ++id) {
      if (!sub.GetControlById(id, 0)) continue;
      shown.push_back(Shown(sub, id));
      EXPECT_EQ(Shown(sub, id + kLabel), shown.back()) << std::hex << id;
    }
    patterns.insert(shown);
  }
  // The loop compares titles with the page class's own TypeTitle; this literal pins the text of
  // type 6 independently.
  EXPECT_EQ(Text(sub, m + kLabel), "Gate Output");
  // This asks for at least two differing patterns, not for seven distinct ones.
  EXPECT_GT(patterns.size(), 1u) << "the types show different items";
  // The other mixer's title is its own.
  Bench().SendFromSynth(kProgramEdit, 0x1100, 1);
  Bench().Idle();
  sub.Idle(16);
  EXPECT_EQ(Text(sub, 0x1100 + kLabel), "Amt A x B");
  // The first mixer is still on type 6 here, so its gate title must not bring up the second
  // mixer's.
  EXPECT_FALSE(Shown(sub, CProgAMSMixerTabPageLayer::GateTitleId(0x1100)));
}

TEST_F(AMSPage, KeyboardTrackKeysStayInOrder) {
  ProgAMSMixKTrkLayer& page = Open();
  CTabPageLayer& keys = *SubPage(page, 2);
  struct Case {
    int id, sent, written;  // written -1: nothing goes back
  };
  // The cases share one page and build on each other. Track one goes from 40/60/80 to 60/60/80,
  // then 60/80/80; the third case is written back as 80 because the centre has moved there, and 70
  // then fits between 60 and 80. In the last case 65 would pass against the first track's centre
  // of 70, but it is held to OSC2's own 50.
  const Case cases[] = {
      {0x1200, 70, 60},  // low above the centre
      {0x1201, 90, 80},  // centre above the high key
      {0x1202, 10, 80},  // high below the centre
      {0x1201, 70, -1},  // ordered
      {0x2200, 65, 50},  // OSC2's by their own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.sent);
    // The mark keeps earlier cases out of the count: 0x1201 is edited twice, yet its second edit
    // must show a single value.
    Bench().Mark();
    // The value travels as text. The temporary string lives until the call returns, so the pointer
    // is valid only during it.
    keys.OnHfcCtrlPtrValueChanged(keys.GetControlById(c.id, 0), const_cast<char*>(std::to_string(c.sent).c_str()));
    Bench().Idle();
    const std::vector<int> sent = ReceivedValues(c.id);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), c.sent);
    if (c.written < 0) {
      EXPECT_EQ(sent.size(), 1u);
      EXPECT_EQ(Value(page, c.id), c.sent);
    } else {
      // The synthesizer gets the unordered value first and the correction second, and the model
      // must end on the correction.
      EXPECT_EQ(sent, (std::vector<int>{c.sent, c.written}));
      EXPECT_EQ(Value(page, c.id), c.written);
    }
  }
  std::list<MenuItemInfo> menu;
  page.GetMenuItemInfoList(menu);
  EXPECT_EQ(menu.size(), 16u);
}

}  // namespace
}  // namespace Z6200::test
