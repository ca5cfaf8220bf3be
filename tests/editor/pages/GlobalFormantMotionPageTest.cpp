// The formant-motion page on the page bench: the four transformations of a motion's frames as
// byte fixtures; the action switches, which act on their release and show the result on the next
// idle; the typed threshold and scale; choosing a motion by name or number; the editing controls
// following the Tessel board; the graph's record and picture; the menu.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "GlobalPageTestSupport.h"
#include "editor/base/ResourceManager.h"
#include "editor/controls/CCustomFormantGraph.h"
#include "editor/pages/global/GlobalFormantMotionLayer.h"
#include "gui/CHfcBmp.h"

namespace Z6200::test {
namespace {

using Layer = GlobalFormantMotionLayer;
// The transformations are static functions on the motion section, so most of their checks need no
// page: a fixture is loaded into the section, one function runs, and the section is read back and
// compared. The remaining tests open the page and feed its change handlers directly or click
// through the window. Two delays matter there: an action switch works on its release, not its
// press, and the graph and the chosen motion catch up on the next idle. The fixture covers the
// full 750-frame buffer, so bytes past a motion's current end can be checked too.
constexpr int kBands = 16;
// The top bit alone marks a press in the calls below; the matching release is sent as 1.
constexpr int kPress = static_cast<int>(0x80000000u);

// A motion's frames, 16 levels each, as the section holds them.
struct Fixture {
  // The length in use, separate from the buffer, which keeps its 12000 bytes whatever this says.
  // Tests use that to plant marks past the end.
  int frames = 0;
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(750 * kBands, 0);
  // Frames lie one after another, so frame 3, band 15 is byte 63. There is no range check: the
  // frame must stay below 750 and the band below 16.
  std::uint8_t& At(int frame, int band) { return bytes[static_cast<std::size_t>(frame * kBands + band)]; }
  std::uint8_t At(int frame, int band) const { return bytes[static_cast<std::size_t>(frame * kBands + band)]; }
};

class FormantMotionPage : public GlobalPageTest {
protected:
  Layer& Open() { return Bench().Open(new Layer(&Bench().Synth())); }
  IGlobalArraySection* Motions() { return Bench().Synth().GetFormantMotion(); }
  // Copies the whole buffer, not just the frames in use, so nothing from an earlier motion
  // remains. The section's current data must therefore have room for all 750 frames. The bytes go
  // in before the size, so the frames are in place when the size is put with its notification.
  void Load(const Fixture& motion) {
    std::memcpy(Motions()->GetCurrentData(), motion.bytes.data(), motion.bytes.size());
    Motions()->PutParamIEx(Layer::kSizeId, motion.frames, kPutForce | kPutNotify, eChgSourceEditor);
  }
  // Takes the full buffer again, so a comparison also covers what lies beyond the size.
  Fixture Read() {
    Fixture motion;
    motion.frames = Motions()->GetParamI(Layer::kSizeId);
    std::memcpy(motion.bytes.data(), Motions()->GetCurrentData(), motion.bytes.size());
    return motion;
  }
  // A missing control and a control without text both read as the placeholder, which differs from
  // an empty text.
  static std::string Text(CHfcControl* control) {
    const void* text = control ? control->GetPtrValue() : nullptr;
    return text ? static_cast<const char*>(text) : "<none>";
  }
  // The handler takes a writable pointer, hence the local copy, which lives only until the call
  // returns. No idle runs here; callers that wait for a choice of motion must run one themselves.
  void Type(Layer& page, int id, const char* text) {
    std::string typed = text;
    page.OnHfcCtrlPtrValueChanged(Control(page, id), typed.data());
  }
};

// Frames 0 to 2 of a 300-frame motion: band 0 a peak, band 1 a fall after a plateau, band 2 a rise
// after silence; every later frame silent but for a mark past the motion's end.
Fixture Curves() {
  Fixture m;
  // Long enough that doubling gives 600 frames and fits, while tripling would give 900 and meets
  // the limit of 750.
  m.frames = 300;
  m.At(1, 0) = 100;
  m.At(0, 1) = 255;
  m.At(1, 1) = 255;
  m.At(2, 2) = 255;
  // Frame 700 lies past the end both before scaling and after doubling to 600, so it shows whether
  // a function touches the rest of the buffer.
  m.At(700, 5) = 9;
  return m;
}

TEST_F(FormantMotionPage, TheTransformationsChangeTheFramesAsTheFixturesSay) {
  Bench();
  // One row per call: the motion to load, the function to run, the result it must return, which
  // tells whether it changed the motion, and the checks on the bytes.
  struct Case {
    const char* what;
    std::function<Fixture()> before;
    std::function<bool(IGlobalArraySection*)> run;
    bool changed;
    std::function<void(const Fixture& before, const Fixture& after)> check;
  };
  // For refused calls: the size and all 12000 bytes must be as loaded, so a function that returns
  // false after a partial edit fails.
  auto unchanged = [](const Fixture& before, const Fixture& after) {
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_EQ(after.bytes, before.bytes);
  };
  const Case cases[] = {
      {"normalize: 128 is the highest",
       [] {
         Fixture m;
         m.frames = 4;
         m.At(0, 0) = 128;
         m.At(3, 15) = 64;
         m.At(2, 7) = 1;
         m.At(4, 0) = 200;  // past the end: not a level of the motion
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::NormalizeFormantMotion(s); }, true,
       [](const Fixture& before, const Fixture& after) {
         // The factor is 255 / 128 and results are cut, not rounded: 64 gives 127.5 and becomes
         // 127, and 1 gives 1.99 and stays 1. Had the 200 past the end counted as the highest
         // level, this would be 163.
         EXPECT_EQ(after.At(0, 0), 255);
         EXPECT_EQ(after.At(3, 15), 127);
         EXPECT_EQ(after.At(2, 7), 1);
         EXPECT_EQ(after.At(4, 0), 200);
         EXPECT_EQ(after.frames, before.frames);
       }},
      {"normalize: already reaching 255",
       [] {
         Fixture m;
         m.frames = 2;
         m.At(1, 3) = 255;
         m.At(0, 0) = 10;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::NormalizeFormantMotion(s); }, false, unchanged},
      {"normalize: silent",
       [] {
         // With a highest level of 0 there is nothing to scale by, so the function must refuse.
         Fixture m;
         m.frames = 20;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::NormalizeFormantMotion(s); }, false, unchanged},
      {"auto-trim: ten quiet frames",
       [] {
         Fixture m;
         m.frames = 30;
         // The first ten frames sit one below the threshold of 40. The later levels differ by
         // frame and band, so a shift by the wrong number of frames or bytes shows up; the largest
         // is 40 + 29 + 15 = 84, which fits a byte.
         for (int f = 0; f < 30; ++f)
           for (int b = 0; b < kBands; ++b) m.At(f, b) = static_cast<std::uint8_t>(f < 10 ? 39 : 40 + f + b);
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::AutoTrimFormantMotion(s, 40); }, true,
       [](const Fixture& before, const Fixture& after) {
         // The ten quiet frames go and the rest moves down: new frame 0 is old frame 10, whose
         // band 3 holds 53.
         EXPECT_EQ(after.frames, 20);
         for (int f = 0; f < 20; ++f) EXPECT_EQ(after.At(f, 3), before.At(f + 10, 3)) << f;
         // What lay past the new end stays.
         for (int f = 20; f < 30; ++f) EXPECT_EQ(after.At(f, 3), before.At(f, 3)) << f;
       }},
      {"auto-trim: the first frame reaches the threshold",
       [] {
         Fixture m;
         m.frames = 5;
         // A level equal to the threshold is enough, and one band suffices. It is the last band,
         // so a search that stops early would trim this frame.
         m.At(0, 15) = 40;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::AutoTrimFormantMotion(s, 40); }, false, unchanged},
      {"auto-trim: every frame quiet",
       [] {
         Fixture m;
         m.frames = 5;
         // The loudest level is still one below the threshold, so trimming runs to the end and an
         // empty motion counts as a change.
         m.At(4, 2) = 39;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::AutoTrimFormantMotion(s, 40); }, true,
       [](const Fixture&, const Fixture& after) { EXPECT_EQ(after.frames, 0); }},
      {"auto-trim: threshold 0 refused",
       [] {
         Fixture m;
         m.frames = 5;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::AutoTrimFormantMotion(s, 0); }, false, unchanged},
      {"reverse: five frames",
       [] {
         Fixture m;
         m.frames = 5;
         // The sixth frame, 15, lies just past the end and must keep its place, while the middle
         // frame, 12, is its own mirror image.
         for (int f = 0; f < 6; ++f) m.At(f, 9) = static_cast<std::uint8_t>(10 + f);
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::ReverseFormantMotion(s); }, true,
       [](const Fixture&, const Fixture& after) {
         const int expected[6] = {14, 13, 12, 11, 10, 15};
         for (int f = 0; f < 6; ++f) EXPECT_EQ(after.At(f, 9), expected[f]) << f;
         EXPECT_EQ(after.frames, 5);
       }},
      {"reverse: one frame",
       [] {
         Fixture m;
         m.frames = 1;
         m.At(0, 0) = 3;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::ReverseFormantMotion(s); }, false, unchanged},
      {"scale 2.0: 300 frames become 600", Curves,
       [](IGlobalArraySection* s) { return Layer::ScaleFormantMotion(s, 2.0); }, true,
       [](const Fixture&, const Fixture& after) {
         // Output frame f reads source position f / 2. Halfway between frames, a parabola through
         // three successive frames weighs them 0.375, 0.75 and -0.125. For the peak, frame 1 gives
         // 0.75 * 100 = 75, and frame 3, starting from source frame 1, gives 37.5, cut to 37.
         EXPECT_EQ(after.frames, 600);
         // Through the three frames from the source position: the peak's shoulders rounded.
         const int peak[5] = {0, 75, 100, 37, 0};
         for (int f = 0; f < 5; ++f) EXPECT_EQ(after.At(f, 0), peak[f]) << f;
         // Band 1 overshoots: 0.375 * 255 + 0.75 * 255 is 286.9. Band 2 undershoots with -0.125 *
         // 255, about -31.9. Without the clamp, both would wrap when stored in a byte.
         EXPECT_EQ(after.At(1, 1), 255) << "286 clamped";
         EXPECT_EQ(after.At(1, 2), 0) << "-31 clamped";
         EXPECT_EQ(after.At(4, 2), 255);
         EXPECT_EQ(after.At(700, 5), 0) << "every output frame written";
       }},
      {"scale 3.0: at most 750 frames", Curves,
       [](IGlobalArraySection* s) { return Layer::ScaleFormantMotion(s, 3.0); }, true,
       [](const Fixture&, const Fixture& after) {
         // 300 * 3 is 900 and is cut to the buffer's 750 frames; the factor stays 3, so output
         // frame 3 still reads source frame 1.
         EXPECT_EQ(after.frames, 750);
         EXPECT_EQ(after.At(3, 0), 100);
       }},
      {"scale 0.5: 300 frames become 150", Curves,
       [](IGlobalArraySection* s) { return Layer::ScaleFormantMotion(s, 0.5); }, true,
       [](const Fixture&, const Fixture& after) {
         // Output frame f reads source frame 2 * f, so frame 1 holds source frame 2, and the band
         // 0 peak in source frame 1 is stepped over.
         EXPECT_EQ(after.frames, 150);
         EXPECT_EQ(after.At(0, 1), 255);
         EXPECT_EQ(after.At(1, 2), 255);
         EXPECT_EQ(after.At(0, 0), 0);
       }},
      {"scale 0.001: 500 frames become none",
       [] {
         Fixture m = Curves();
         // 500 * 0.001 is 0.5, which comes to no whole frame. Scaling refuses this instead of
         // emptying the motion, unlike auto-trim.
         m.frames = 500;
         return m;
       },
       [](IGlobalArraySection* s) { return Layer::ScaleFormantMotion(s, 0.001); }, false, unchanged},
      {"scale by a negative factor", Curves, [](IGlobalArraySection* s) { return Layer::ScaleFormantMotion(s, -2.0); },
       false, unchanged},
      {"clear", Curves, [](IGlobalArraySection* s) { return Layer::ClearFormantMotion(s); }, true,
       [](const Fixture&, const Fixture& after) {
         // Clearing zeroes the frames in use; the mark at frame 700 survives, as it does not under
         // scaling.
         for (int f = 0; f < 300; ++f)
           for (int b = 0; b < kBands; ++b) ASSERT_EQ(after.At(f, b), 0) << f << "/" << b;
         EXPECT_EQ(after.At(700, 5), 9);
       }},
  };
  // Loading replaces the whole buffer and the size, so the rows do not depend on their order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Fixture before = c.before();
    Load(before);
    EXPECT_EQ(c.run(Motions()), c.changed);
    c.check(before, Read());
  }
  // A second normalisation finds 255 already there.
  Fixture m;
  // 128 is raised to 255 by the first call, so the second has nothing left to raise and returns
  // false.
  m.frames = 1;
  m.At(0, 0) = 128;
  Load(m);
  EXPECT_TRUE(Layer::NormalizeFormantMotion(Motions()));
  EXPECT_FALSE(Layer::NormalizeFormantMotion(Motions()));
  // A null section must be refused, not dereferenced. These three share one signature and fit one
  // list; trimming and scaling take a second argument.
  for (auto* run : {&Layer::NormalizeFormantMotion, &Layer::ReverseFormantMotion, &Layer::ClearFormantMotion})
    EXPECT_FALSE(run(nullptr));
}

TEST_F(FormantMotionPage, AnActionRunsOnTheReleaseAndTheGraphShowsItOnTheNextIdle) {
  Layer& page = Open();
  Fixture m;
  m.frames = 30;
  // The first ten frames stay silent, and the rest hold 110 to 129, above the default threshold of
  // 40, so trimming must leave 20 frames.
  for (int f = 10; f < 30; ++f) m.At(f, 0) = static_cast<std::uint8_t>(100 + f);
  Load(m);
  Bench().Idle();
  CCustomFormantGraph* graph = page.GetFormantGraph();
  ASSERT_NE(graph, nullptr);
  page.OnHfcCtrlIntValueChanged(Control(page, Layer::kMotionId), 0);  // shown again on the next idle
  Bench().Idle();
  ASSERT_EQ(graph->GetDataSize(), 30);

  CHfcControl* trim = Control(page, Layer::kAutoTrimId);
  // Press and release are sent separately to show that the section changes on the release.
  page.OnHfcCtrlIntValueChanged(trim, kPress);
  EXPECT_EQ(trim->GetIntValue(), 1) << "shown pressed";
  EXPECT_EQ(Motions()->GetParamI(Layer::kSizeId), 30) << "the press changes nothing";
  page.OnHfcCtrlIntValueChanged(trim, 1);
  EXPECT_EQ(trim->GetIntValue(), 0);
  EXPECT_EQ(Motions()->GetParamI(Layer::kSizeId), 20);
  // The graph still reports the old length while the section already holds 20 frames, so the two
  // differ until the idle.
  EXPECT_EQ(graph->GetDataSize(), 30) << "shown on the idle";
  Bench().Idle();
  EXPECT_EQ(graph->GetDataSize(), 20);
  EXPECT_EQ(Control(page, Layer::kSizeId)->GetIntValue(), 20);

  // Through the window: a click on Reverse, pressed and released.
  const Fixture trimmed = Read();
  Click(Control(page, Layer::kReverseId));
  Bench().Idle();
  // The copy was taken before the click: its last frame, 19, holds 129 in band 0 and must now come
  // first.
  EXPECT_EQ(Read().At(0, 0), trimmed.At(19, 0));
  EXPECT_EQ(Control(page, Layer::kReverseId)->GetIntValue(), 0);
}

TEST_F(FormantMotionPage, TypedThresholdsAndScalesAreClampedAndShownAsTheyAreUsed) {
  Layer& page = Open();
  EXPECT_EQ(page.GetThreshold(), 40);
  EXPECT_EQ(Text(Control(page, Layer::kThresholdId)), "40");
  EXPECT_EQ(page.GetScale(), 1.0);
  EXPECT_EQ(Text(Control(page, Layer::kScaleFieldId)), "1.000");
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  // The threshold is held between 1 and 255, and text that is no number counts as 0, so "abc"
  // gives 1. The scale has a floor of 0 and is shown with three decimals. Order matters: the last
  // row of each field leaves the 77 and 2.0 checked after the loop, and the scale switch uses that
  // 2.0 further down.
  const Case cases[] = {
      {Layer::kThresholdId, "0", "1"},      {Layer::kThresholdId, "abc", "1"},
      {Layer::kThresholdId, "300", "255"},  {Layer::kThresholdId, "-7", "1"},
      {Layer::kThresholdId, "77", "77"},    {Layer::kScaleFieldId, "-3", "0.000"},
      {Layer::kScaleFieldId, "x", "0.000"}, {Layer::kScaleFieldId, "0.5", "0.500"},
      {Layer::kScaleFieldId, "2", "2.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(page, c.id, c.typed);
    EXPECT_EQ(Text(Control(page, c.id)), c.shown);
  }
  EXPECT_EQ(page.GetThreshold(), 77);
  EXPECT_EQ(page.GetScale(), 2.0);
  // Changed as a number, the threshold is clamped the same way.
  page.OnHfcCtrlIntValueChanged(Control(page, Layer::kThresholdId), 999);
  EXPECT_EQ(page.GetThreshold(), 255);
  EXPECT_EQ(Text(Control(page, Layer::kThresholdId)), "255");

  // The scale switch uses the typed scale; after 0 it changes nothing.
  Fixture m;
  m.frames = 100;
  Load(m);
  CHfcControl* scale = Control(page, Layer::kScaleId);
  page.OnHfcCtrlIntValueChanged(scale, kPress);
  page.OnHfcCtrlIntValueChanged(scale, 1);
  // 100 frames at the typed scale of 2.0.
  EXPECT_EQ(Motions()->GetParamI(Layer::kSizeId), 200);
  Type(page, Layer::kScaleFieldId, "0");
  page.OnHfcCtrlIntValueChanged(scale, kPress);
  page.OnHfcCtrlIntValueChanged(scale, 1);
  // A scale of 0 would leave no frames, so the action refuses and the 200 frames remain.
  EXPECT_EQ(Motions()->GetParamI(Layer::kSizeId), 200);
}

TEST_F(FormantMotionPage, AMotionIsChosenByNameOrNumberOnTheNextIdle) {
  Layer& page = Open();
  CHfcControl* number = Control(page, Layer::kMotionId);
  CHfcControl* names = Control(page, Layer::kNameListId);
  ASSERT_TRUE(number && names);
  // The motion's number is the low half of the 64-bit selection.
  auto selected = [&] { return static_cast<int>(Motions()->GetSelection() & 0xFFFFFFFFu); };
  page.OnHfcCtrlIntValueChanged(names, 7);
  // The list only asks for the motion; the selection moves on the idle, which then brings the
  // number field and the list to the same value.
  EXPECT_EQ(selected(), 0);
  Bench().Idle();
  EXPECT_EQ(selected(), 7);
  EXPECT_EQ(number->GetIntValue(), 7);
  // The number is shown with at least two digits, so 7 reads as "07".
  EXPECT_EQ(Text(number), "07");
  EXPECT_EQ(names->GetIntValue(), 7);
  Type(page, Layer::kMotionId, "12");
  Bench().Idle();
  EXPECT_EQ(selected(), 12);
  EXPECT_EQ(Text(number), "12");
  EXPECT_EQ(names->GetIntValue(), 12);
}

TEST_F(FormantMotionPage, TheEditingControlsFollowTheTesselBoard) {
  struct Case {
    std::uint8_t options;
    bool enabled;
  };
  for (const Case c : {Case{0x01, true}, Case{0x00, false}}) {
    SCOPED_TRACE(c.enabled);
    sim::CSimSynth::Setup setup;
    setup.options = c.options;
    // The bench is built with this pass's options before the page opens, as the page takes its
    // enabled state from that synthesizer.
    Bench(setup);
    Layer& page = Open();
    for (int id : {Layer::kNameListId, Layer::kNormalizeId, Layer::kAutoTrimId, Layer::kThresholdId, Layer::kReverseId,
                   Layer::kScaleId, Layer::kScaleFieldId})
      EXPECT_EQ(Control(page, id)->IsEnabled(), c.enabled) << id;
    // Without the board the motion has no frames: the actions change and mark nothing.
    if (!c.enabled) {
      // With no frames, 2.0 times 0 is still 0, and clearing has nothing to clear, although it
      // returns true for a motion of 300 frames.
      EXPECT_EQ(page.GetFormantGraph()->GetDataSize(), 0);
      EXPECT_FALSE(Layer::ScaleFormantMotion(Motions(), 2.0));
      EXPECT_FALSE(Layer::ClearFormantMotion(Motions()));
    }
    // A connection report must not enable the controls by itself: their state still has to match
    // the board option.
    page.OnRemoteSynthConnectionStateChanged(&Bench().Synth(), true, true);
    EXPECT_EQ(Control(page, Layer::kReverseId)->IsEnabled(), c.enabled);
    // Called by hand so the next pass can build a bench with other options. The test framework
    // calls it again after the test, so it has to tolerate a second run.
    TearDown();
  }
}

TEST_F(FormantMotionPage, TheGraphStandsOnItsPictureAndTheMenuTransmitsMotions) {
  Layer& page = Open();
  EXPECT_EQ(page.GetTargetMode(), eMode(9));
  EXPECT_FALSE(page.HasDumpSwitch());
  // The graph copies its background from (10, 3) of its picture over 500 x 310.
  CHfcBmp* picture = ResourceManager::LoadImageFromCache(Layer::kGraphImage);
  ASSERT_NE(picture, nullptr);
  // The least size that covers the copied area: 10 + 500 wide and 3 + 310 high.
  EXPECT_GE(picture->m_width, 510);
  EXPECT_GE(picture->m_height, 313);
  CCustomFormantGraph* graph = page.GetFormantGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(page.GetControlById(Layer::kGraphId, 0), graph);
  EXPECT_EQ(graph->GetControlRect().left, 280);
  EXPECT_EQ(graph->GetControlRect().top, 35);
  EXPECT_EQ(graph->GetWidth(), 500);
  EXPECT_EQ(graph->GetHeight(), 310);
  EXPECT_EQ(graph->GetLevelScale(), 100);
  // For these two fields, the control id is also the parameter id in the motion section.
  EXPECT_EQ(page.GetParameterIdByControl(Control(page, Layer::kMotionId)).paramId, Layer::kMotionId);
  EXPECT_EQ(page.GetParameterIdByControl(Control(page, Layer::kSizeId)).paramId, Layer::kSizeId);
  EXPECT_EQ(MenuIds(page), (std::vector<int>{1051, -1, 1003, 1004, -1, 1005, -1, 1007, 1008, 1037, 1038, 1039, 1040}));
}

}  // namespace
}  // namespace Z6200::test
