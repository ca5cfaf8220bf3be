// The program amp page on the page bench: its columns, bindings and forms, the OSC2 column by the
// oscillator mode, the key-track rule on changes reported by the model, and the EQ sub-page's
// program play parameters.

#include <string>

#include "BindingAudit.h"
#include "ProgEditPageFixture.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/pages/program/ProgAmpLayer.h"

namespace Z6200::test {
namespace {

class AmpPage : public ProgEditPageFixture {
protected:
  ProgAmpLayer& Open(int oscMode = 1) {
    return OpenPage<ProgAmpLayer>(
        {{0x0, oscMode}, {0xE00, 40}, {0xE01, 60}, {0xE02, 80}, {0x1E00, 30}, {0x1E01, 50}, {0x1E02, 70}, {0xD06, 55}});
  }
};

TEST_F(AmpPage, ColumnsFollowThePanelImageAndEveryBindingAndFormItemResolves) {
  ProgAmpLayer& page = Open();
  // Columns at 6 and 406 (half the 798-pixel panel image, plus one); bars 18 apart.
  for (int i = 0; i < 4; ++i) {
    ExpectAt(page, ProgAmpLayer::kBarIds[0][i], 86, 35 + 18 * i);
    ExpectAt(page, ProgAmpLayer::kBarIds[1][i], 486, 35 + 18 * i);
  }
  // The EG panels at 399 - 2 - 174 = 223 and 1 + 798 - 1 - 174 = 624; a graph reaches 2 pixels
  // beyond its picture.
  ExpectAt(page, 0x19200, 242, 38);
  ExpectAt(page, 0x19201, 643, 38);
  const BindingAudit audit{{0x19200, 0x19201}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  ASSERT_EQ(page.GetSubTabControl()->GetTabPageCount(), 7);
  const int items[7] = {28, 47, 75, 26, 47, 75, 15};
  const BindingAudit formAudit{{0x12504, 0x12505}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    CTabPageLayer* sub = SubPage(page, i);
    const UI_FORMINFO* form = Form(ProgAmpLayer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(sub->GetTargetMode(), eMode(i == 6 ? 2 : 3));
    EXPECT_EQ(formAudit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(formAudit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
  // OSC2's key-track graph follows OSC2's break keys.
  CTabPageLayer* keys = SubPage(page, 4);
  auto* keyTrack = dynamic_cast<CXBCtrlKeyTrkGraph*>(keys->GetControlById(0x12505, 0));
  ASSERT_NE(keyTrack, nullptr);
  keys->Show(false);
  Bench().SendFromSynth(kProgramEdit, 0x1E00, 20);
  keys->Idle(16);
  tagKeyTrkValue low;
  ASSERT_TRUE(keyTrack->GetKeyTrkValue(&low, 0));
  EXPECT_EQ(low.key, 20);
}

TEST_F(AmpPage, TheOSC2ColumnAppliesOnlyToTwoOscillators) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    bench.reset();
    ProgAmpLayer& page = Open(mode);
    for (int id : ProgAmpLayer::kOsc2StatusIds) EXPECT_EQ(Enabled(page, id), mode == 1) << std::hex << id;
    for (int id : {0x19200, 0xC01, 0xC05, 0xC00, 0xF00}) EXPECT_TRUE(Enabled(page, id)) << std::hex << id;
  }
  ProgAmpLayer& page = static_cast<ProgAmpLayer&>(Bench().Page());
  page.PutParamValue(eMode(3), 0x0, 1);
  Bench().Idle();
  EXPECT_TRUE(Enabled(page, 0x19201));
  EXPECT_TRUE(Enabled(page, 0x1F00));
}

TEST_F(AmpPage, ABreakKeyReceivedOutOfOrderIsWrittenBackOnceAndAnOrderedOneNot) {
  ProgAmpLayer& page = Open();
  struct Case {
    int id, sent, written;  // written -1: nothing goes back
  };
  const Case cases[] = {
      {0xE02, 50, 60},   // high below the centre: the centre
      {0xE02, 90, -1},   // ordered
      {0xE00, 70, 60},   // low above the centre
      {0x1E01, 20, 30},  // OSC2's centre below its low key
      {0x1E01, 40, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " " << c.sent);
    Bench().Mark();
    Bench().SendFromSynth(kProgramEdit, c.id, c.sent);
    Bench().Idle();
    const std::vector<int> back = ReceivedValues(c.id);
    if (c.written < 0) {
      EXPECT_TRUE(back.empty());
      EXPECT_EQ(Value(page, c.id), c.sent);
    } else {
      EXPECT_EQ(back, std::vector<int>{c.written});
      EXPECT_EQ(Value(page, c.id), c.written);
    }
  }
}

TEST_F(AmpPage, TheEGShowsItsParametersAndTheEQSubPageEditsTheProgramPlaySection) {
  ProgAmpLayer& page = Open();
  auto* eg = dynamic_cast<CXBCtrlEnvelopeGraph*>(page.GetControlById(0x19200, 0));
  ASSERT_NE(eg, nullptr);
  tagEnvelopeValue sustain;
  ASSERT_TRUE(eg->GetEnvelopeValue(&sustain, 3));
  EXPECT_EQ(sustain.level, 2 * 55);  // unsigned levels are drawn doubled

  CTabPageLayer* eq = SubPage(page, ProgAmpLayer::kEQSubPage);
  ASSERT_NE(eq, nullptr);
  for (int id = 0x1600; id <= 0x1605; ++id) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    CHfcControl* control = eq->GetControlById(id, 0);
    ASSERT_NE(control, nullptr);
    const SParamIdInfo info = eq->GetParameterIdByControl(control);
    ASSERT_TRUE(info.Counts());
    EXPECT_EQ(info.section, page.GetParamSection(eMode(2), id));
    EXPECT_NE(info.section, page.GetParamSection(eMode(3), id));
  }
  Bench().Mark();
  CHfcControl* midGain = eq->GetControlById(0x1604, 0);
  const int value = midGain->GetMinIntValue() + 3;
  eq->OnHfcCtrlIntValueChanged(midGain, value);
  EXPECT_EQ(Value(*eq, 0x1604, 2), value);
  EXPECT_EQ(ReceivedValues(0x1604), std::vector<int>{value});
}

}  // namespace
}  // namespace Z6200::test
