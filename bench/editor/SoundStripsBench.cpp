// The editor window over the editor bench (headless window system, the synthesizer simulated):
// - every page of the four sound strips (program, Tessel program, combination, multi) built on the
//   opened window's main layer the way showing each page first builds it, the strips then taken
//   apart again outside the measurement;
// - one idle of the opened editor in Combination mode right after a new combination arrived from
//   the synthesizer, which every combination page hears.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "EditorBench.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/main/Z62VstEditor.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditorTime.h"
#include "editor/shell/UIFormManager.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "plugin/AudioEffectX.h"
#include "plugin/HfcEditorResources.h"

namespace {

using Z6200::test::EditorBench;

intptr_t SilentHost(AEffect*, int32_t, int32_t, intptr_t, void*, float) { return 0; }

// A clock that never sleeps: the editor's pauses cost nothing here.
class StillClock : public IEditorClock {
public:
  std::uint32_t Milliseconds() override { return now; }
  void Sleep(unsigned ms) override { now += ms; }
  std::uint32_t now = 1000;
};

// The editor window opened on a headless host window over the editor bench.
class OpenEditor {
public:
  OpenEditor() {
    SetEditorClock(&m_clock);
    HfcRegisterArtworkResources();
    ResourceManager::Initialize();
    UIFormManager::Initialize();
    FontManager::Initialize();
    m_system = std::make_unique<CHfcHeadlessWindowSystem>(&m_bench.Loop());
    HfcSetWindowSystem(m_system.get());
    m_host.reset(m_system->CreateTopLevel("host", 0, 0, 814, 600));
    m_host->Show();
    m_editor = std::make_unique<Z62VstEditor>(&m_effect, &m_bench.Synth());
    m_editor->Initialize();
    m_editor->SetIdleTimerWanted(false);
    Open();
  }
  ~OpenEditor() {
    m_editor->Uninitialize();
    m_effect.setEditor(nullptr);
    m_editor.reset();
    m_host.reset();
    HfcSetWindowSystem(nullptr);
    m_system.reset();
    FontManager::Uninitialize();
    UIFormManager::Uninitialize();
    ResourceManager::Uninitialize();
    SetEditorClock(nullptr);
  }

  void Open() {
    m_editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(m_host->GetNativeId())));
    Idle();
  }
  void Close() { m_editor->close(); }
  // The synthesizer's notifications delivered, then one editor idle.
  void Idle() {
    Deliver();
    m_editor->OnIdle();
  }
  void Deliver() {
    m_bench.Settle();
    m_bench.Pump();
  }

  EditorBench& Bench() { return m_bench; }
  Z62VstEditor& Editor() { return *m_editor; }
  BackgroundLayer& Main() { return *m_editor->GetMainLayer(); }

private:
  StillClock m_clock;
  EditorBench m_bench;
  std::unique_ptr<CHfcHeadlessWindowSystem> m_system;
  std::unique_ptr<IHfcSystemWindow> m_host;
  AudioEffectX m_effect{SilentHost, 1, 16};
  std::unique_ptr<Z62VstEditor> m_editor;
};

// A strip made beside the main layer's own, taken apart as the main layer takes apart its own.
void TakeApart(BackgroundLayer& main, CTabControl* strip) {
  if (!strip) return;
  while (strip->GetTabPageCount() > 0) {
    CTabPageLayer* page = strip->PeekTabPageLayer(0);
    strip->RemoveTabPageLayer(0);
    if (CHfcWindow* window = page->GetParentWindow()) window->RemoveLayer(page, false);
    page->Destroy();
    delete page;
  }
  main.RemoveControl(strip, false);
  strip->Destroy();
  delete strip;
}

void BM_BuildEveryPageOfTheFourSoundStrips(benchmark::State& state) {
  OpenEditor editor;
  int pages = 0;
  for (auto _ : state) {
    BackgroundLayer& main = editor.Main();
    CTabControl* strips[] = {main.CreateProgMainTab(), main.CreateTesselMainTab(), main.CreateCombiMainTab(),
                             main.CreateMultiMainTab()};
    for (CTabControl* strip : strips)
      for (int i = 0; strip && i < strip->GetTabPageCount(); ++i) strip->GetTabPageLayer(i);
    state.PauseTiming();
    pages = 0;
    for (CTabControl* strip : strips) {
      pages += strip ? strip->GetTabPageCount() : 0;
      TakeApart(main, strip);
    }
    // A fresh main layer: the one that built the strips still lists their pages as MIDI receivers.
    editor.Close();
    editor.Open();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_BuildEveryPageOfTheFourSoundStrips)->Unit(benchmark::kMillisecond);

void BM_IdleAfterANewCombinationArrives(benchmark::State& state) {
  OpenEditor editor;
  Z6200::CRemoteSynthImpl& synth = editor.Bench().Synth();
  synth.PutMode(Z6200::eMode(0));
  editor.Idle();
  editor.Idle();
  int number = 0;
  for (auto _ : state) {
    state.PauseTiming();
    number = (number + 1) % 16;
    synth.PutCurSound(Z6200::SOUNDINDEX{0, static_cast<std::uint8_t>(number)});
    editor.Deliver();
    state.ResumeTiming();
    editor.Editor().OnIdle();
  }
}
BENCHMARK(BM_IdleAfterANewCombinationArrives)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
