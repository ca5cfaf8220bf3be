// The Tessel filter and amp, EG and LFO, modulation-sequence and vocoder pages drawn in a real
// window on the page bench: headless (label gui) and on an X server (label x11), with a screenshot
// of each; a drag on filter graph A through the window system writes its cutoff and resonance.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PageBench.h"
#include "TesselPageFixture.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/pages/tessel/TesselProgEGLFOLayer.h"
#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"
#include "editor/pages/tessel/TesselProgMODSEQLayer.h"
#include "editor/pages/tessel/TesselProgVocorderLayer.h"
#include "gui/menus/ModalScript.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/InputDriver.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = PageBench::kWidth, kHeight = PageBench::kHeight;

class Window : public CHfcWindow {
public:
  using CHfcWindow::SetSystemWindow;
};

TEST(TesselPagesIIInAWindow, TheFourPagesReachTheScreenAndFilterGraphATakesADrag) {
  PageBench bench({}, false);
  std::string whyNot;
  std::unique_ptr<InputDriver> driver = InputDriver::Make(&bench.Loop(), &whyNot);
  if (!driver) GTEST_SKIP() << whyNot;
  HfcSetWindowSystem(driver->System());
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  {
    std::unique_ptr<IHfcSystemWindow> systemWindow(
        driver->System()->CreateTopLevel("tessel pages", 40, 40, kWidth, kHeight));
    Window window;
    window.SetSystemWindow(systemWindow.get());
    systemWindow->SetSink(&window);
    systemWindow->Show();
    ASSERT_TRUE(driver->Pump([&] { return systemWindow->IsOnScreen(); }));
    tagHfcPoint origin{0, 0};
    systemWindow->LocalToScreen(&origin);
    bench.UseWindow(&window);

    bench.EnterMode(3);
    PrepareTesselProgram(bench, {{0x2900, 2},
                                 {0x2901, 0},
                                 {0x2A00, 40},
                                 {0x2A01, 20},
                                 {0x2B00, 90},
                                 {0x2B01, 60},
                                 {0x2902, 40},
                                 {0x2903, 3},
                                 {0x3A00, 1},
                                 {0x3A01, 11},
                                 {0x3B00, 2},
                                 {0x3C00, 5},
                                 {0x3E00, 1},
                                 {0x3E05, 1}});
    // Shows the page, waits until the window shows the pixel at (x, y) of the page and saves it.
    const auto shoot = [&](CTabPageLayer& page, int x, int y, const char* name) {
      page.SetRedrawFlag(true);
      bench.Idle();
      const int sx = origin.x + PageBench::kPageX + x, sy = origin.y + PageBench::kPageY + y;
      ASSERT_TRUE(driver->Pump([&] {
        bench.Idle();
        return driver->ScreenRgbAt(sx, sy) != 0;
      }));
      SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, name);
    };

    auto& filter = bench.Open(new TesselProgFilterAmpLayer(&bench.Synth()));
    shoot(filter, TesselProgFilterAmpLayer::kRoutingX + 10, TesselProgFilterAmpLayer::kRoutingY + 10,
          "tessel_filter_amp_page");

    // Filter A's point dragged right and up: a higher cutoff and resonance, at the synthesizer too.
    CXBCtrlFilterGraph* graph = filter.GetFilterGraph(0);
    ASSERT_NE(graph, nullptr);
    const tagHfcPoint point = graph->GetPointPosition(0);
    const int x = origin.x + PageBench::kPageX + graph->GetParam().x + point.x;
    const int y = origin.y + PageBench::kPageY + graph->GetParam().y + point.y;
    bench.Mark();
    driver->Move(x, y);
    driver->Button(1, true);
    driver->Move(x + 10, y - 5);
    driver->Move(x + 20, y - 10);
    driver->Button(1, false);
    ASSERT_TRUE(driver->Pump([&] {
      bench.Idle();
      return filter.GetParamValue(eMode(3), 0x2A00) > 40 && filter.GetParamValue(eMode(3), 0x2A01) > 20;
    }));
    bool cutoffSent = false, resonanceSent = false;
    for (const auto& change : bench.ReceivedSinceMark()) {
      cutoffSent |= change.id == 0x2A00 && change.value > 40;
      resonanceSent |= change.id == 0x2A01 && change.value > 20;
    }
    EXPECT_TRUE(cutoffSent);
    EXPECT_TRUE(resonanceSent);
    filter.Hide(false);

    auto& eg = bench.Open(new TesselProgEGLFOLayer(&bench.Synth()));
    shoot(eg, 20, 60, "tessel_eg_lfo_page");
    eg.Hide(false);
    auto& sequence = bench.Open(new TesselProgMODSEQLayer(&bench.Synth()));
    shoot(sequence, 300, 100, "tessel_modseq_page");
    sequence.Hide(false);
    auto& vocoder = bench.Open(new TesselProgVocorderLayer(&bench.Synth()));
    shoot(vocoder, 100, 30, "tessel_vocoder_page");
  }
  while (CHfcMouse::Uninitialize()) {
  }
  HfcSetWindowSystem(nullptr);
}

}  // namespace
}  // namespace Z6200::test
