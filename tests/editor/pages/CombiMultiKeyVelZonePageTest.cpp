// The combination and multi key and velocity zone pages on the page bench: layout, ids and
// bindings in both modes, the zone rules for typed values, list choices and bar drags, the bars
// following zones the synthesizer sends, and notes filling in the field being typed into.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "CombiMultiBenchValues.h"
#include "CombiMultiZonePageSupport.h"
#include "PageBench.h"
#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/Section.h"
#include "model/StringConverter.h"

namespace Z6200::test {
namespace {

using Zones = CombiMultiKeyVelZoneLayer;

class KeyVelZonePages : public ::testing::Test {
protected:
  Zones& Open(int mode) {
    bench.EnterMode(mode);
    if (mode == 0) return bench.Open(new CombiKeyVelZoneLayer(&bench.Synth()));
    return bench.Open(new MultiKeyVelZoneLayer(&bench.Synth()));
  }
  std::string Format(Zones& page, int id, int value) {
    PARAMDESC desc{};
    if (!page.GetParamDesc(&desc, page.GetTargetMode(), id) || !desc.converter) return std::to_string(value);
    // The converter gives the short text first.
    return desc.converter->Format(value).c_str();
  }
  static std::string Text(CHfcCtrlCharEditText* entry) { return static_cast<const char*>(entry->GetPtrValue()); }
  CHfcCtrlCharEditText* Entry(Zones& page, int id) {
    return dynamic_cast<CHfcCtrlCharEditText*>(page.GetControlById(id, 0));
  }

  PageBench bench;
};

TEST_F(KeyVelZonePages, BothPagesLayOutTheirColumnsRowsAndBarsAndBindEveryField) {
  const int B = SoundPage::ImageWidth(SoundPage::kBodyImage);
  const int keyboard = SoundPage::ImageWidth(Zones::kKeyboardImage);
  ASSERT_GT(keyboard, 0);
  BindingAudit audit;
  for (int t = 0; t < 16; ++t) audit.ownIds.insert({Zones::kKeyBarId + t, Zones::kVelocityBarId + t});
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    Zones& page = Open(mode);
    EXPECT_EQ(audit.Check(page), std::vector<std::string>());
    ASSERT_EQ(page.GetContainerCount(), 27);
    ASSERT_EQ(page.GetMIDIIndicators().size(), 16u);
    const int lightWidth = mode == 0 ? 13 : 16;
    for (int t = 0; t < 16; ++t) {
      XEControlContainer* column = page.GetContainerByIndex(t);
      EXPECT_EQ(column->x, 85 + 45 * t);
      EXPECT_EQ(column->y, 5);
      EXPECT_EQ(column->framed, mode == 4);
      EXPECT_EQ(page.GetTrackShiftContainers(t / 8)[t % 8], column);
      EXPECT_EQ(page.GetMIDIIndicators()[t]->GetControlRect().left, column->x + (column->width - lightWidth) / 2);
      EXPECT_EQ(page.GetMIDIIndicators()[t]->GetControlRect().top, column->y + 4);

      Z62ZoneSlopeBar* key = page.GetKeyBar(t);
      Z62ZoneSlopeBar* velocity = page.GetVelocityBar(t);
      ASSERT_NE(key, nullptr);
      ASSERT_NE(velocity, nullptr);
      EXPECT_EQ(key->GetControlId(), 0x20000 + t);
      EXPECT_EQ(velocity->GetControlId(), 0x30000 + t);
      EXPECT_EQ((std::vector<int>{key->GetControlRect().left, key->GetControlRect().top,
                                  key->GetControlRect().right - key->GetControlRect().left}),
                (std::vector<int>{52, 102 + 5 * t, keyboard}));
      EXPECT_EQ((std::vector<int>{velocity->GetControlRect().left, velocity->GetControlRect().top,
                                  velocity->GetControlRect().right - velocity->GetControlRect().left}),
                (std::vector<int>{52, 293 + 5 * t, keyboard}));
      EXPECT_EQ(key->GetMinIntValue(), 0);
      EXPECT_EQ(velocity->GetMinIntValue(), 1);
      EXPECT_EQ(velocity->GetMaxIntValue(), 127);
      EXPECT_EQ(page.GetParameterIdByControl(key).paramId, -1);
    }
    // Timbre 3's top key and bottom velocity: fields of the page in their rows, in no container.
    const int topKey = mode == 0 ? 0x2738 : 0x2638, bottomVelocity = mode == 0 ? 0x273F : 0x263F;
    struct Field {
      int id, y;
    };
    for (const Field& f : {Field{topKey, 26}, Field{bottomVelocity, 217 + 18}, Field{topKey + 1, 26 + 36}}) {
      CHfcControl* field = page.GetControlById(f.id, 0);
      ASSERT_NE(field, nullptr) << std::hex << f.id;
      EXPECT_EQ(page.GetParameterIdByControlId(f.id, 0).paramId, f.id);
      for (int i = 0; i < page.GetContainerCount(); ++i)
        for (CHfcControl* held : page.GetContainerByIndex(i)->controls) EXPECT_NE(held, field) << i;
      // Fields sit 2 pixels into their frame.
      const int inset = dynamic_cast<CHfcCtrlCharEditText*>(field) ? 2 : 0;
      EXPECT_EQ(field->GetControlRect().left, 6 + 81 + 45 * 3 + inset) << std::hex << f.id;
      EXPECT_EQ(field->GetControlRect().top, f.y + 2 + inset) << std::hex << f.id;
    }
    EXPECT_EQ(page.GetContainerByIndex(21)->width, B);
    EXPECT_EQ(page.GetContainerByIndex(21)->y + page.GetContainerByIndex(21)->height, 213);
    EXPECT_EQ(page.GetContainerByIndex(26)->y, 289);
    const std::set<std::string> labels = LabelTexts(page);
    for (const char* text : {"K/V Zone", "Top Key", "Bottom Key", "Top Velocity", "Bottom Velocity", "Top Slope",
                             "Bottom Slope", "Key", "Velocity", "Zone"})
      EXPECT_EQ(labels.count(text), 1u) << text;
    page.Hide(false);
  }
}

// The rules, on the combination's timbre 1: a typed value, a list choice or a bar drag with the
// zone the case sets up, and what is written.
TEST_F(KeyVelZonePages, EditsKeepTheSlopesInsideTheirZone) {
  enum class Input { kTyped, kList, kBar };
  struct Case {
    const char* name;
    bool velocity;
    int top, bottom, topSlope, bottomSlope;  // slope indexes
    Input input;
    int target;  // a parameter offset for fields and lists, a bar part for bars
    int value;
    int written, expected;  // the offset written and its value
  };
  const Case cases[] = {
      {"top pushed out by both slopes", false, 100, 48, 5, 4, Input::kTyped, 0x38, 50, 0x38, 58},
      {"top with room", false, 100, 48, 0, 0, Input::kTyped, 0x38, 90, 0x38, 90},
      {"bottom pushed down", false, 72, 0, 2, 3, Input::kTyped, 0x3B, 70, 0x3B, 67},
      {"top slope from the list: widest that fits", false, 72, 60, 0, 0, Input::kList, 0x39, 15, 0x39, 8},
      {"bottom slope from the list as asked", false, 72, 60, 0, 0, Input::kList, 0x3A, 3, 0x3A, 3},
      {"top slope end dragged", false, 72, 60, 0, 0, Input::kBar, 3, 62, 0x39, 7},
      {"between two widths the lower", false, 72, 60, 0, 0, Input::kBar, 3, 65, 0x39, 5},
      {"bottom slope end dragged", false, 72, 60, 0, 0, Input::kBar, 2, 64, 0x3A, 4},
      {"top dragged", false, 72, 60, 0, 0, Input::kBar, 1, 80, 0x38, 80},
      {"bottom dragged past the top slope", false, 72, 40, 8, 0, Input::kBar, 0, 70, 0x3B, 60},
      {"negative room from the list", false, 40, 60, 0, 0, Input::kList, 0x39, 5, 0x39, 0},
      {"negative room from a bar", false, 40, 60, 0, 0, Input::kBar, 3, 30, 0x39, 0},
      {"top velocity pushed out", true, 100, 10, 2, 1, Input::kTyped, 0x3C, 20, 0x3C, 34},
      {"bottom velocity slope from the list", true, 100, 60, 0, 0, Input::kList, 0x3E, 15, 0x3E, 5},
      {"top velocity slope end dragged", true, 100, 60, 0, 0, Input::kBar, 3, 77, 0x3D, 3},
      {"bottom velocity dragged", true, 100, 60, 0, 0, Input::kBar, 0, 1, 0x3F, 1},
  };
  Zones& page = Open(0);
  const int base = 0x2400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int first = c.velocity ? 0x3C : 0x38;
    // Slopes first: the model keeps no rule of its own between the four.
    PutInEditBuffer(bench, 0, base + first + 1, c.topSlope);
    PutInEditBuffer(bench, 0, base + first + 2, c.bottomSlope);
    PutInEditBuffer(bench, 0, base + first, c.top);
    PutInEditBuffer(bench, 0, base + first + 3, c.bottom);
    bench.Mark();
    if (c.input == Input::kBar) {
      int report[2] = {c.target, c.value};
      page.OnHfcCtrlPtrValueChanged(c.velocity ? page.GetVelocityBar(0) : page.GetKeyBar(0), report);
    } else if (c.input == Input::kList) {
      page.OnHfcCtrlIntValueChanged(page.GetControlById(base + c.target, 0), c.value);
    } else {
      std::string text = std::to_string(c.value);
      page.OnHfcCtrlPtrValueChanged(page.GetControlById(base + c.target, 0), text.data());
    }
    bench.Idle();
    EXPECT_EQ(page.GetParamValue(eMode(0), base + c.written), c.expected);
    EXPECT_TRUE(ReceivedSinceMark(bench, base + c.written, c.expected));
  }

  // A bar part beyond the four ends writes nothing.
  bench.Mark();
  int beyond[2] = {4, 50};
  page.OnHfcCtrlPtrValueChanged(page.GetKeyBar(0), beyond);
  bench.Idle();
  EXPECT_TRUE(bench.ReceivedSinceMark().empty());

  // A note name goes through the parameter's converter.
  PutInEditBuffer(bench, 0, base + 0x3B, 0);
  std::string name = Format(page, base + 0x38, 72);
  ASSERT_EQ(std::atoi(name.c_str()), 0) << name;
  page.OnHfcCtrlPtrValueChanged(page.GetControlById(base + 0x38, 0), name.data());
  bench.Idle();
  EXPECT_EQ(page.GetParamValue(eMode(0), base + 0x38), 72);
}

TEST_F(KeyVelZonePages, BarsFollowTheZonesTheSynthesizerSends) {
  struct Case {
    int mode;
    std::uint8_t section;
    int base;
  };
  for (const Case& c : {Case{0, 0, 0x2500}, Case{4, 4, 0x2400}}) {
    SCOPED_TRACE(c.mode);
    Zones& page = Open(c.mode);
    const std::pair<int, int> sent[] = {{0x39, 4}, {0x38, 90},  {0x3A, 5}, {0x3B, 30},
                                        {0x3D, 1}, {0x3C, 100}, {0x3E, 2}, {0x3F, 20}};
    for (const auto& [offset, value] : sent) bench.SendFromSynth(c.section, c.base + offset, value);
    bench.Idle();
    Z62ZoneSlopeBar* key = page.GetKeyBar(1);
    Z62ZoneSlopeBar* velocity = page.GetVelocityBar(1);
    EXPECT_EQ((std::vector<int>{key->GetZoneLow(), key->GetSlopeLow(), key->GetSlopeHigh(), key->GetZoneHigh()}),
              (std::vector<int>{30, 36, 86, 90}));
    EXPECT_EQ((std::vector<int>{velocity->GetZoneLow(), velocity->GetSlopeLow(), velocity->GetSlopeHigh(),
                                velocity->GetZoneHigh()}),
              (std::vector<int>{20, 36, 92, 100}));
    // A slope alone moves its end against the stored bound.
    bench.SendFromSynth(c.section, c.base + 0x39, 8);
    bench.Idle();
    EXPECT_EQ(key->GetSlopeHigh(), 78);
    page.Hide(false);
  }
}

TEST_F(KeyVelZonePages, ANoteFillsOnlyTheFieldBeingTypedIntoAndIsNotConfirmed) {
  Zones& page = Open(0);
  const int topKey = 0x2638, bottomVelocity = 0x263F, bottomKey = 0x263B;
  CHfcCtrlCharEditText* key = Entry(page, topKey);
  CHfcCtrlCharEditText* velocity = Entry(page, bottomVelocity);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(velocity, nullptr);
  const std::string keyBefore = Text(key), velocityBefore = Text(velocity);
  bench.Mark();

  // Nothing being typed: nothing changes.
  page.OnMidiIn(0x90, 64, 100);
  EXPECT_EQ(Text(key), keyBefore);
  EXPECT_EQ(Text(velocity), velocityBefore);

  // Both being typed: the first in the page's order takes it, a note-on of velocity 0 too.
  ASSERT_TRUE(key->EnterEdit(nullptr));
  ASSERT_TRUE(velocity->EnterEdit(nullptr));
  page.OnMidiIn(0x93, 64, 0);
  EXPECT_EQ(Text(key), Format(page, topKey, 64));
  EXPECT_EQ(Text(velocity), velocityBefore);
  // A note-off is no note input.
  page.OnMidiIn(0x83, 65, 10);
  EXPECT_EQ(Text(key), Format(page, topKey, 64));
  key->LeaveEdit();
  // A velocity field takes the velocity.
  page.OnMidiIn(0x90, 10, 77);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 77));
  // Unconfirmed: nothing was written.
  bench.Idle();
  EXPECT_TRUE(bench.ReceivedSinceMark().empty());

  // From the synthesizer's MIDI: only note-ons, only with data, only while shown; a short message
  // counts its missing bytes as 0.
  const unsigned char note[3] = {0x95, 50, 60}, controller[3] = {0xB0, 1, 70}, status[1] = {0x90};
  page.OnRemoteSynthMIDIIn(&bench.Synth(), controller, 3);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 77));
  page.OnRemoteSynthMIDIIn(&bench.Synth(), note, 0);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 77));
  page.OnRemoteSynthMIDIIn(&bench.Synth(), note, 3);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 60));
  page.OnRemoteSynthMIDIIn(&bench.Synth(), status, 1);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 0));
  page.Hide(false);
  page.OnRemoteSynthMIDIIn(&bench.Synth(), note, 3);
  EXPECT_EQ(Text(velocity), Format(page, bottomVelocity, 0));
  page.Show(false);
  velocity->LeaveEdit();

  // A note the synthesizer plays reaches the page through its MIDI sink.
  CHfcCtrlCharEditText* bottom = Entry(page, bottomKey);
  ASSERT_TRUE(bottom->EnterEdit(nullptr));
  bench.Sim().SendShort(0x90, 41, 90);
  bench.Editor().Settle();
  bench.Editor().Pump();
  EXPECT_EQ(Text(bottom), Format(page, bottomKey, 41));
  bottom->LeaveEdit();

  // A slope is chosen from a list, never typed: with no field being typed into a note changes
  // nothing, and the fields left unconfirmed show the stored values again.
  const std::string bottomBefore = Text(bottom);
  page.OnMidiIn(0x90, 30, 30);
  EXPECT_EQ(Text(bottom), bottomBefore);
  EXPECT_EQ(Text(key), keyBefore);
  bench.Idle();
  EXPECT_TRUE(bench.ReceivedSinceMark().empty());
}

TEST_F(KeyVelZonePages, TheMultiPagesCurrentTrackIsFramedAndALightPicksIt) {
  Zones& page = Open(4);
  bench.Mark();
  page.OnHfcCtrlMouseLButtonDown(page.GetMIDIIndicators()[11], 1, 1, 0);
  bench.Idle();
  EXPECT_TRUE(ReceivedSinceMark(bench, 0x5900, 11));
  EXPECT_EQ(page.GetActiveContainerIndex(), 11);
  page.TrackShift(1);
  for (int t = 0; t < 16; ++t) EXPECT_EQ(page.GetContainerByIndex(t)->shown, t >= 8) << t;
}

// Without artwork the pages still build and draw.
TEST(CombiMultiZonePagesWithoutArtwork, AllSixPagesBuildAndDraw) {
  PageBench bare(PageBench::kAllImages);
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    bare.EnterMode(mode);
    std::vector<CombiMultiLayerBase*> pages;
    if (mode == 0)
      pages = {&bare.Open(new CombiEQLayer(&bare.Synth())), &bare.Open(new CombiCommonLayer(&bare.Synth())),
               &bare.Open(new CombiKeyVelZoneLayer(&bare.Synth()))};
    else
      pages = {&bare.Open(new MultiEQLayer(&bare.Synth())), &bare.Open(new MultiCommonLayer(&bare.Synth())),
               &bare.Open(new MultiKeyVelZoneLayer(&bare.Synth()))};
    for (CombiMultiLayerBase* page : pages) {
      page->SetRedrawFlag(true);
      bare.Idle();
      EXPECT_TRUE(page->IsShown());
      page->Hide(false);
    }
  }
}

}  // namespace
}  // namespace Z6200::test
