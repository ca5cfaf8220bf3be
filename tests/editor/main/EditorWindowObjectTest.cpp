// The editor window object on the editor bench: opened into a host window on the headless window
// system over the real remote synthesizer, it shows the front panel and the current mode's strip,
// builds a page only when it is first shown or asked for, follows the synthesizer's mode changes,
// turns tab clicks into mode changes, delivers queued MIDI in order (also after reopening) and idles
// its layers with the elapsed time of its clock.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "EditorWindowBench.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/ModalLayer.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlWheel.h"

namespace Z6200::test {
namespace {

// A layer over the main layer that records the elapsed times its idles get.
class ProbeLayer : public XELayerBase {
public:
  void OnIdle(unsigned long elapsedMs) override { idles.push_back(elapsedMs); }
  std::vector<unsigned long> idles;
};

// A page that wants notes.
class Receiver : public XESynthLayer, public IMIDIReceiver {
public:
  Receiver() : XESynthLayer(nullptr) {}
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override {
    seen.push_back({status, data1, data2});
  }
  std::vector<std::vector<int>> seen;
};

// Counts how often the window composes its layers onto its port.
class CountingEditor : public Z62VstEditor {
public:
  using Z62VstEditor::Z62VstEditor;
  int compositions = 0;

protected:
  void OnUpdate(CHfcDrawContext* context, tagHfcRect* rect) override {
    ++compositions;
    Z62VstEditor::OnUpdate(context, rect);
  }
};

// The editor made and initialised, its window not yet opened: each case opens it.
class EditorWindowObject : public EditorWindowBench {
protected:
  EditorWindowObject() : EditorWindowBench({.open = false}) {}
  std::unique_ptr<Z62VstEditor> MakeEditor() override {
    return std::make_unique<CountingEditor>(&effect, &bench.Synth());
  }
};

TEST_F(EditorWindowObject, OpensOnTheFrontPanelOverTheCurrentModesStripAndClosesClean) {
  ERect* rect = nullptr;
  ASSERT_TRUE(editor->getRect(&rect));
  EXPECT_EQ(rect->right - rect->left, 814);
  EXPECT_EQ(rect->bottom - rect->top, 600);
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(editor->open(NativeHost())) << cycle;
    ASSERT_NE(editor->GetMainLayer(), nullptr);
    EXPECT_TRUE(Main().IsModeChangePending());
    Idle();
    EXPECT_FALSE(Main().IsModeChangePending());
    // The bench ends in program play mode: the program strip at its play page, PROG lit alone.
    EXPECT_EQ(ShownStrip(), 2);
    EXPECT_EQ(Main().GetMainTab(2)->GetActiveIndex(), 0);
    EXPECT_EQ(Main().GetGUIMode(), 2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Main().GetModeSwitch(i)->GetIntValue(), i == 2 ? 1 : 0) << i;
    EXPECT_EQ(Main().GetMainTab(2)->GetTabPageCount(), 10);
    EXPECT_EQ(Main().GetMainTab(3)->GetTabPageCount(), 8);
    const SOUNDINDEX sound = bench.Synth().GetCurSound();
    EXPECT_EQ(Main().GetControlById(BackgroundLayer::kIdProgNumber, 0)->GetIntValue(), sound.number);
    editor->close();
    EXPECT_EQ(editor->GetMainLayer(), nullptr);
    EXPECT_EQ(editor->GetLayerCount(), 0);
  }
}

// Only the layers the open editor has shown hold pixels: the other modes' strips and the hidden pages
// of the shown one hold none until they are first shown, and then draw in full. Closing frees the
// window's layers; the next open paints the same window.
TEST_F(EditorWindowObject, OnlyShownLayersHoldPixelsAndReopeningPaintsTheSameWindow) {
  const auto windowPixels = [&] {
    cairo_surface_t* port = editor->GetSystemWindow()->GetPort();
    cairo_surface_flush(port);
    const unsigned char* data = cairo_image_surface_get_data(port);
    const int stride = cairo_image_surface_get_stride(port);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < cairo_image_surface_get_height(port); y += 2)
      for (int x = 0; x < cairo_image_surface_get_width(port); x += 2) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        pixels.push_back(pixel);
      }
    return pixels;
  };
  const auto countLayers = [&](bool shown, bool withPixels) {
    int count = 0;
    for (int i = 0; i < editor->GetLayerCount(); ++i) {
      CHfcWindowLayer* layer = editor->GetLayerByIndex(i);
      if (layer->IsShown() == shown && layer->HasBackBuffer() == withPixels) ++count;
    }
    return count;
  };
  std::vector<std::uint32_t> first;
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(editor->open(NativeHost())) << cycle;
    Idle();
    Idle();
    EXPECT_EQ(countLayers(false, true), 0) << cycle;
    EXPECT_EQ(countLayers(true, false), 0) << cycle;
    // The shown page's hidden sub-pages; the other pages are not even built.
    EXPECT_GT(countLayers(false, false), 0) << cycle;
    const std::vector<std::uint32_t> painted = windowPixels();
    if (cycle == 0) {
      first = painted;
      // The combination strip's first page, never shown before, draws in full.
      bench.Synth().PutMode(eMode(0));
      Idle();
      Idle();
      CTabPageLayer* page = Main().GetMainTab(0)->GetActivePage();
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(page->IsShown());
      EXPECT_TRUE(page->HasBackBuffer());
      EXPECT_NE(windowPixels(), first);
      bench.Synth().PutMode(eMode(2));
      Idle();
    } else {
      EXPECT_EQ(painted, first);
    }
    editor->close();
    EXPECT_EQ(editor->GetLayerCount(), 0);
  }
}

// Opening builds only the page the window shows. A page built later shows the model's values of that
// moment and lies below what was opened over the pages meanwhile; closing deletes pages never built.
TEST_F(EditorWindowObject, PagesAreBuiltWhenFirstShownWithTheValuesOfThatMoment) {
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(editor->open(NativeHost())) << cycle;
    Idle();
    ASSERT_EQ(ShownStrip(), 2);
    CTabControl* programs = Main().GetProgMainTab();
    for (CTabControl* strip :
         {Main().GetMainTab(0), Main().GetMainTab(1), programs, Main().GetTesselMainTab(), Main().GetMainTab(3)})
      for (int i = 0; i < strip->GetTabPageCount(); ++i)
        EXPECT_EQ(strip->IsTabPageBuilt(i), strip == programs && i == 0) << strip->GetControlId() << " " << i;

    // A combination value changed before its page was built, the about page opened over the window.
    ISoundSection* combination = bench.Synth().GetEditBuffer(0);
    ASSERT_NE(combination, nullptr);
    constexpr int kPad8Velocity = 0xA0F;
    const int value = combination->GetParamI(kPad8Velocity) == 100 ? 90 : 100;
    combination->PutParamI(kPad8Velocity, value);
    Main().OpenAbout();
    ModalLayer* about = Main().GetAboutLayer();
    ASSERT_NE(about, nullptr);
    Main().SelectEditTabPage(eMode(1), 2, -1);
    Idle();
    Idle();
    CTabControl* combinations = Main().GetMainTab(0);
    EXPECT_EQ(ShownStrip(), 0);
    ASSERT_EQ(combinations->GetActiveIndex(), 2);
    CTabPageLayer* common = combinations->PeekTabPageLayer(2);
    EXPECT_TRUE(combinations->IsTabPageBuilt(2));
    EXPECT_FALSE(combinations->IsTabPageBuilt(1));
    EXPECT_TRUE(common->IsShown());
    CHfcControl* velocity = common->GetControlById(kPad8Velocity, 0);
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->GetIntValue(), value);
    EXPECT_EQ(editor->GetLayerIndex(about), editor->GetLayerCount() - 1) << "the about page stays on top";
    EXPECT_LT(editor->GetLayerIndex(common), editor->GetLayerIndex(about));
    EXPECT_GT(editor->GetLayerIndex(common), editor->GetLayerIndex(&Main()));
    // The next open starts where this one did, in program play mode.
    bench.Synth().PutMode(eMode(2));
    Idle();
    editor->close();
    EXPECT_EQ(editor->GetLayerCount(), 0);
  }
}

// A shown page builds only the sub-page it shows; another is built when chosen, above its page and below
// what was opened over the window meanwhile. Closing deletes the sub-pages never built.
TEST_F(EditorWindowObject, SubPagesAreBuiltWhenFirstShown) {
  for (int cycle = 0; cycle < 2; ++cycle) {
    ASSERT_TRUE(editor->open(NativeHost())) << cycle;
    bench.Synth().PutMode(eMode(0));
    Idle();
    Idle();
    CTabPageLayer* play = Main().GetMainTab(0)->GetActivePage();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->IsShown());
    CTabControl* sub = play->GetSubTabControl();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->GetTabPageCount(), 4);
    ASSERT_EQ(sub->GetActiveIndex(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sub->IsTabPageBuilt(i), i == 0) << cycle << " " << i;
    EXPECT_TRUE(sub->PeekTabPageLayer(0)->IsShown());
    EXPECT_EQ(editor->GetLayerIndex(sub->PeekTabPageLayer(0)), editor->GetLayerIndex(play) + 1);

    Main().OpenAbout();
    ModalLayer* about = Main().GetAboutLayer();
    ASSERT_NE(about, nullptr);
    sub->SetActivePageByIndex(3, false);
    Idle();
    ASSERT_TRUE(sub->IsTabPageBuilt(3));
    EXPECT_FALSE(sub->IsTabPageBuilt(1));
    CTabPageLayer* chosen = sub->PeekTabPageLayer(3);
    EXPECT_TRUE(chosen->IsShown());
    EXPECT_FALSE(sub->PeekTabPageLayer(0)->IsShown());
    EXPECT_GT(editor->GetLayerIndex(chosen), editor->GetLayerIndex(play));
    EXPECT_LT(editor->GetLayerIndex(chosen), editor->GetLayerIndex(about));
    EXPECT_EQ(editor->GetLayerIndex(about), editor->GetLayerCount() - 1) << "the about page stays on top";
    // The next open starts in program play mode, as the others do.
    bench.Synth().PutMode(eMode(2));
    Idle();
    editor->close();
    EXPECT_EQ(editor->GetLayerCount(), 0);
  }
}

TEST_F(EditorWindowObject, FollowsTheSynthesizersModeAndTurnsTabClicksIntoModeChanges) {
  ASSERT_TRUE(editor->open(NativeHost()));
  Idle();
  struct Step {
    int mode;         // put by the synthesizer's side
    int strip, page;  // what the editor shows afterwards
  } steps[] = {
      {0, 0, 0},  // combination play: its strip at the play page
      {1, 0, 1},  // combination edit from the play page: the first edit page
      {6, 3, 0},  // global keeps its page
      {4, 1, 0},  // sequencer
      {3, 2, 1},  // program edit from the play page
      {2, 2, 0},  // program play always selects the play page
  };
  for (const Step& step : steps) {
    bench.Synth().PutMode(eMode(step.mode));
    Idle();
    EXPECT_EQ(ShownStrip(), step.strip) << step.mode;
    EXPECT_EQ(Main().GetGUIMode(), step.strip) << step.mode;
    EXPECT_EQ(Main().GetMainTab(step.strip)->GetActiveIndex(), step.page) << step.mode;
  }
  // Entering combination edit while the strip shows page 5 keeps page 5.
  bench.Synth().PutMode(eMode(0));
  Idle();
  CTabControl* combi = Main().GetMainTab(0);
  combi->SetActivePageByIndex(5, false);
  bench.Synth().PutMode(eMode(1));
  Idle();
  EXPECT_EQ(combi->GetActiveIndex(), 5);

  // Tab clicks: page 0 always asks for the play mode, another page for the edit mode unless in it.
  struct Click {
    int strip, page, modeBefore, modeAfter;
  } clicks[] = {{0, 0, 1, 0}, {0, 3, 0, 1}, {0, 4, 1, 1}, {2, 2, 2, 3}, {2, 0, 3, 2}};
  for (const Click& click : clicks) {
    bench.Synth().PutMode(eMode(click.modeBefore));
    Idle();
    CTabControl* strip = Main().GetMainTab(click.strip);
    Main().OnHfcCtrlIntValueChanged(strip, click.page);
    Idle();
    EXPECT_EQ(bench.Synth().GetMode(), click.modeAfter) << click.strip << "/" << click.page;
    EXPECT_EQ(strip->GetActiveIndex(), click.page);
    EXPECT_EQ(ShownStrip(), click.strip);
  }
}

TEST_F(EditorWindowObject, SynthesizerMidiMovesKeyboardAndWheelsAndReachesReceiversOnce) {
  ASSERT_TRUE(editor->open(NativeHost()));
  Idle();
  CHfcCtrlWheel* pitch = Main().GetWheel(0);
  CHfcCtrlWheel* modulation = Main().GetWheel(1);
  EXPECT_EQ(pitch->GetIntValue(), BackgroundLayer::kPitchWheelRest);
  EXPECT_EQ(modulation->GetIntValue(), 635);
  struct Case {
    unsigned char status, data1, data2;
    int pitch, modulation;
  } cases[] = {
      {0xB0, 1, 127, 640, 1270},   {0xB3, 2, 127, 640, 0}, {0xB0, 7, 127, 640, 0},
      {0xE0, 0x7F, 0x7F, 1270, 0}, {0xE5, 0, 0, 0, 0},     {0xE0, 0, 0x40, 635, 0},
  };
  for (const Case& c : cases) {
    Main().OnMidiIn(c.status, c.data1, c.data2);
    EXPECT_EQ(pitch->GetIntValue(), c.pitch) << int(c.status) << " " << int(c.data1);
    EXPECT_EQ(modulation->GetIntValue(), c.modulation) << int(c.status) << " " << int(c.data1);
  }
  Receiver receiver;
  Main().RegistLayerAsMIDIReceiver(&receiver, false);
  Main().RegistLayerAsMIDIReceiver(&receiver, false);
  const size_t before = Main().GetMIDIReceivers().size();
  Main().OnMidiIn(0x91, 60, 100);  // note on
  Main().OnMidiIn(0x91, 60, 0);    // note on of velocity 0: a release, not forwarded
  Main().OnMidiIn(0x81, 60, 64);   // note off: not forwarded
  Main().OnMidiIn(0xC0, 5, 0);     // ignored
  EXPECT_EQ(receiver.seen, (std::vector<std::vector<int>>{{0x91, 60, 100}}));
  EXPECT_EQ(Main().GetMIDIReceivers().size(), before);
}

TEST_F(EditorWindowObject, MidiQueueDropsWhenFullAndDeliversOldestFirstAfterReopening) {
  // Filled from another thread while no window is open.
  std::thread producer([&] {
    ASSERT_TRUE(editor->PushMidi(0xE0, 0, 0));
    for (int i = 1; i < Z62VstEditor::kMidiQueueSize - 1; ++i) ASSERT_TRUE(editor->PushMidi(0xB0, 7, 1));
    ASSERT_TRUE(editor->PushMidi(0xE0, 0x7F, 0x7F));
    EXPECT_FALSE(editor->PushMidi(0xE0, 0, 0)) << "the queue holds 1024 entries";
  });
  producer.join();
  EXPECT_EQ(editor->GetQueuedMidiCount(), Z62VstEditor::kMidiQueueSize);
  ASSERT_TRUE(editor->open(NativeHost()));
  editor->OnIdle();
  EXPECT_EQ(editor->GetQueuedMidiCount(), 0);
  // The last pitch bend queued is what the wheel shows: the kept entries came oldest first.
  EXPECT_EQ(Main().GetWheel(0)->GetIntValue(), 1270);
  editor->close();
  // Without a window an idle discards what it pops.
  ASSERT_TRUE(editor->PushMidi(0xE0, 0, 0));
  editor->OnIdle();
  EXPECT_EQ(editor->GetQueuedMidiCount(), 0);
}

TEST_F(EditorWindowObject, IdlesShownLayersWithTheElapsedTimeOfTheEditorsClock) {
  clock.now += 40;  // since construction
  ASSERT_TRUE(editor->open(NativeHost()));
  auto* probe = new ProbeLayer();
  ASSERT_TRUE(probe->Create(0, 0, 10, 10, editor.get()));
  probe->Show(false);
  editor->OnIdle();
  clock.now += 250;
  editor->OnIdle();
  probe->Hide(false);
  clock.now += 10;
  editor->OnIdle();
  // The first idle counts from construction, not from the opening; hidden layers are not idled.
  EXPECT_EQ(probe->idles, (std::vector<unsigned long>{40, 250}));
  // The window deletes what the main layer left in it.
  editor->close();
  EXPECT_EQ(editor->GetLayerCount(), 0);
}

TEST_F(EditorWindowObject, AnIdleThatFindsNothingChangedComposesNothing) {
  ASSERT_TRUE(editor->open(NativeHost()));
  auto& window = static_cast<CountingEditor&>(*editor);
  for (int i = 0; i < 3; ++i) {
    clock.now += 16;
    Idle();
  }
  const int settled = window.compositions;
  EXPECT_GT(settled, 0) << "the first idles draw the window";
  for (int i = 0; i < 30; ++i) {
    clock.now += 16;
    Idle();
  }
  EXPECT_EQ(window.compositions, settled);
  // A change is drawn by the next idle.
  ASSERT_TRUE(editor->PushMidi(0xE0, 0x7F, 0x7F));
  clock.now += 16;
  Idle();
  EXPECT_GT(window.compositions, settled);
}

TEST(FrontPanelTexts, TempoMixerSwitchAndVersionRules) {
  struct Tempo {
    int tempo;
    const char* text;
  } tempos[] = {{-1, "---.--"},    {3999, "---.--"},  {4000, "040.00"},
                {12005, "120.05"}, {12050, "120.50"}, {30000, "300.00"}};
  for (const Tempo& t : tempos) EXPECT_EQ(BackgroundLayer::FormatTempo(t.tempo), t.text) << t.tempo;

  struct Mixer {
    bool value;
    int mode, group, k, shown;
  } mixers[] = {
      {false, 2, 0, 2, 1}, {false, 2, 0, 3, 0}, {true, 3, 1, 5, 0},  {false, 3, 1, 6, 0},
      {true, 2, 3, 7, 1},  {false, 0, 0, 7, 1}, {false, 4, 1, 7, 1}, {false, 0, 2, 5, 1},
      {false, 0, 2, 6, 0}, {true, 0, 2, 7, 0},  {true, 0, 3, 0, 1},
  };
  for (const Mixer& m : mixers)
    EXPECT_EQ(BackgroundLayer::GetMixerSwitchValue(m.value, m.mode, m.group, m.k), m.shown)
        << m.mode << "/" << m.group << "/" << m.k;

  struct Version {
    const char* full;
    const char* shown;
  } versions[] = {{"2.0.1", "2.0.1"}, {"2.0.1.5", "2.0.1"}, {"1.2", "1.2"}, {"", ""}, {"1.2.3.4.5", "1.2.3"}};
  for (const Version& v : versions) EXPECT_EQ(BackgroundLayer::CutVersion(v.full), v.shown) << v.full;
}

TEST_F(EditorWindowObject, KnobGroupSwitchesSkipTheSecondMixerGroupInProgramModes) {
  ASSERT_TRUE(editor->open(NativeHost()));
  Idle();
  ISection* rtc = bench.Synth().GetRealtimeControl();
  ASSERT_NE(rtc, nullptr);
  rtc->PutParamI(0x8000, 2);
  Idle();
  auto lit = [&] {
    std::vector<int> values;
    for (int i = 0; i < 7; ++i)
      values.push_back(Main().GetControlById(BackgroundLayer::kIdRTKnobSelect + i, i)->GetIntValue());
    return values;
  };
  // Program play: group 2 (real-time controls) lights the fourth switch; the second is disabled.
  EXPECT_EQ(lit(), (std::vector<int>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_FALSE(Main().GetControlById(BackgroundLayer::kIdRTKnobSelect + 1, 1)->IsEnabled());
  bench.Synth().PutMode(eMode(0));
  Idle();
  rtc->PutParamI(0x8000, 2);
  Idle();
  EXPECT_EQ(lit(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(Main().GetControlById(BackgroundLayer::kIdRTKnobSelect + 1, 1)->IsEnabled());
}

TEST_F(EditorWindowObject, AWindowWithoutItsMainLayerIsRefusedAndTornDown) {
  // Without the caches the panel image, and with it the main layer, cannot be made. (The fonts
  // hold the image cache's bitmaps: the caches go down and come up together.)
  FontManager::Uninitialize();
  UIFormManager::Uninitialize();
  ResourceManager::Uninitialize();
  EXPECT_FALSE(editor->open(NativeHost()));
  EXPECT_FALSE(editor->isOpen());
  EXPECT_EQ(editor->GetLayerCount(), 0);
  EXPECT_EQ(editor->GetMainLayer(), nullptr);
  ASSERT_TRUE(ResourceManager::Initialize());
  ASSERT_TRUE(UIFormManager::Initialize());
  ASSERT_TRUE(FontManager::Initialize());
  EXPECT_TRUE(editor->open(NativeHost()));
}

TEST_F(EditorWindowObject, HostParametersReachEachListenerEntry) {
  struct Listener : CParamListener {
    void OnSetParameter(long index, float) override { seen.push_back(static_cast<int>(index)); }
    std::vector<int> seen;
  } listener;
  EXPECT_FALSE(editor->AddParamListener(nullptr));
  EXPECT_TRUE(editor->AddParamListener(&listener));
  EXPECT_TRUE(editor->AddParamListener(&listener));
  editor->SetParameterChanged(2);
  editor->SetParameterChanged(9);  // only parameters 0-3 are reported
  editor->DoUpdate();
  EXPECT_EQ(listener.seen, (std::vector<int>{2, 2}));
  editor->RemoveParamListener(&listener);
  listener.seen.clear();
  editor->SetAllParametersChanged();
  editor->DoUpdate();
  editor->DoUpdate();  // nothing left to report
  EXPECT_EQ(listener.seen, (std::vector<int>{0, 1, 2, 3}));
  editor->RemoveParamListener(&listener);
}

// The plug-in's product string, and a host that reports its own.
const char* g_hostProduct = nullptr;
intptr_t NamedHost(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  if (opcode != audioMasterGetProductString || !g_hostProduct) return 0;
  std::strcpy(static_cast<char*>(ptr), g_hostProduct);
  return 1;
}
struct NamedPlugin : AudioEffectX {
  NamedPlugin() : AudioEffectX(NamedHost, 1, 16) {}
  bool getProductString(char* text) override {
    std::strcpy(text, "J7Editor");
    return true;
  }
};

TEST_F(EditorWindowObject, OnlyTheWrapperHostNamedAfterThePluginDrivesTheIdleItself) {
  struct Case {
    const char* host;
    bool timer;
  } cases[] = {{"J7EditorRTAS", false}, {"Some Host", true}, {nullptr, true}, {"J7Editor", true}};
  for (const Case& c : cases) {
    g_hostProduct = c.host;
    NamedPlugin plugin;
    auto* named = new Z62VstEditor(&plugin, nullptr);  // the plug-in object owns it once attached
    ASSERT_TRUE(named->Initialize());
    EXPECT_EQ(XEUtils::mProductName, "J7Editor");
    ASSERT_TRUE(named->open(NativeHost()));
    EXPECT_EQ(named->IsIdleTimerInstalled(), c.timer) << (c.host ? c.host : "no answer");
    named->Uninitialize();
    EXPECT_FALSE(named->isOpen());
  }
  g_hostProduct = nullptr;
}

}  // namespace
}  // namespace Z6200::test
