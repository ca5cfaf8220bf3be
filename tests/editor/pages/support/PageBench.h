#pragma once
// The bench every page test stands on: the editor bench (the real remote synthesizer connected to
// the simulated synthesizer, its data image received from it) with the real image and font caches,
// the generated artwork, the page-form registry and a window as large as the editor's. A case puts
// the values it needs into the synthesizer's current program and receives it; opens a page on the
// window; drives it as the editor does (posted notifications delivered, then the page's idle);
// presses and drags with the mouse through the headless window system; and reads what reached the
// synthesizer. Images can be hidden from the cache, one by name or all, before anything is loaded.
//
//   PageBench bench;
//   bench.PrepareProgram({{0x700, 1}});          // routing Serial in the current program
//   auto& page = bench.Open(new ProgFilterLayer(&bench.Synth()));
//   bench.Drag(graph, ...); bench.Idle();
//   bench.Received()                               // {section byte, id, value} at the synthesizer
//
// The test thread is the main thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EditorBench.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/HfcImageResources.h"

class CHfcControl;

namespace Z6200::test {

class PageBench {
public:
  static constexpr int kWidth = 814, kHeight = 600;
  // Where the main window's strips place their pages.
  static constexpr int kPageX = 8, kPageY = 122;
  // Hides every image.
  static inline const std::set<std::string> kAllImages{"*"};

  // With headless false the case brings its own window system and window (UseWindow) on Loop().
  // The synthesizer's setup may differ from the default one (its Tessel board, for instance).
  explicit PageBench(std::set<std::string> hiddenImages = {}, bool headless = true,
                     sim::CSimSynth::Setup setup = {});
  ~PageBench();
  PageBench(const PageBench&) = delete;
  PageBench& operator=(const PageBench&) = delete;

  CRemoteSynthImpl& Synth() { return m_editor.Synth(); }
  sim::CSimSynth& Sim() { return m_editor.Sim(); }
  RunLoop& Loop() { return m_editor.Loop(); }
  EditorBench& Editor() { return m_editor; }
  CHfcWindow& Window() { return *m_window; }
  void UseWindow(CHfcWindow* window) { m_window = window; }

  // The synthesizer switched to the mode (2 program play, 3 program edit, 0 combination, 4 multi).
  void EnterMode(int mode);
  // The values written into the synthesizer's current program (encoded by the program edit section
  // of the editor, whose layout the synthesizer shares) and the program received from it.
  void PrepareProgram(const std::map<int, int>& values);
  // The same on a Tessel program: the synthesizer's current program gets the initial Tessel
  // oscillator part first, so that the Tessel values have their descriptions.
  void PrepareTesselProgram(const std::map<int, int>& values);
  // The current program received from the synthesizer again, as the editor's receive command does.
  void ReceiveCurrentProgram();
  // A parameter change sent by the synthesizer, as its front panel would: section byte 3 is the
  // program edit buffer.
  void SendFromSynth(std::uint8_t section, int id, int value);

  // A main page: created as the strip creates it (background "Background_MainTab_Large") on the
  // window at the strip's place, shown and idled. The bench owns and destroys it.
  template <typename Page>
  Page& Open(Page* page) {
    OpenPage(page);
    return *page;
  }
  // A page created by the case itself, shown, idled and destroyed with the bench.
  void Adopt(CTabPageLayer* page);
  CTabPageLayer& Page() { return *m_page; }

  // What the editor's idle does: posted notifications delivered, the page (and the shown pages of
  // its sub-level strip) idled, the window flushed.
  void Idle();
  // Everything the synthesizer received so far, and only what came after the last Mark.
  std::vector<sim::CSimSynth::Change> Received();
  void Mark();
  std::vector<sim::CSimSynth::Change> ReceivedSinceMark();

  // Mouse input in window coordinates, dispatched through the headless window system.
  void Press(int x, int y);
  void MoveTo(int x, int y);
  void Release(int x, int y);
  void Drag(int fromX, int fromY, int toX, int toY);
  // The centre of a control in window coordinates.
  static void CentreOf(CHfcControl* control, int* x, int* y);

  // A pixel of the headless window's port.
  std::uint32_t Pixel(int x, int y) { return m_screen->Pixel(x, y); }

private:
  void OpenPage(CTabPageLayer* page);
  void DestroyPage();

  HfcImageResolver m_previousResolver;
  EditorBench m_editor;
  std::unique_ptr<EditorScreen> m_screen;  // headless benches only
  CHfcWindow* m_window = nullptr;
  std::vector<std::unique_ptr<CTabPageLayer>> m_pages;
  CTabPageLayer* m_page = nullptr;
  std::size_t m_mark = 0;
};

}  // namespace Z6200::test
