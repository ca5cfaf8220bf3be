// The Tessel filter and amp, EG and LFO, modulation-sequence and vocoder pages drawn in a real
// window on the page bench: headless (label gui) and on an X server (label x11), with a screenshot
// of each; a drag on filter graph A through the window system writes its cutoff and resonance.

#include <gtest/gtest.h>

#include "PageWindowBench.h"
#include "TesselPageFixture.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/pages/tessel/TesselProgEGLFOLayer.h"
#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"
#include "editor/pages/tessel/TesselProgMODSEQLayer.h"
#include "editor/pages/tessel/TesselProgVocorderLayer.h"

namespace Z6200::test {
namespace {

class TesselPagesIIInAWindow : public PageWindowBench {
protected:
  TesselPagesIIInAWindow() : PageWindowBench("tessel pages") {}
};

TEST_F(TesselPagesIIInAWindow, TheFourPagesReachTheScreenAndFilterGraphATakesADrag) {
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

  auto& filter = bench.Open(new TesselProgFilterAmpLayer(&bench.Synth()));
  Draw(filter, TesselProgFilterAmpLayer::kRoutingX + 10, TesselProgFilterAmpLayer::kRoutingY + 10);
  Shoot("tessel_filter_amp_page");

  // Filter A's point dragged right and up: a higher cutoff and resonance, at the synthesizer too.
  CXBCtrlFilterGraph* graph = filter.GetFilterGraph(0);
  ASSERT_NE(graph, nullptr);
  const tagHfcPoint point = graph->GetPointPosition(0);
  bench.Mark();
  Drag(graph->GetParam().x + point.x, graph->GetParam().y + point.y, 20, -10);
  ASSERT_TRUE(IdleUntil(
      [&] { return filter.GetParamValue(eMode(3), 0x2A00) > 40 && filter.GetParamValue(eMode(3), 0x2A01) > 20; }));
  bool cutoffSent = false, resonanceSent = false;
  for (const auto& change : bench.ReceivedSinceMark()) {
    cutoffSent |= change.id == 0x2A00 && change.value > 40;
    resonanceSent |= change.id == 0x2A01 && change.value > 20;
  }
  EXPECT_TRUE(cutoffSent);
  EXPECT_TRUE(resonanceSent);
  filter.Hide(false);

  auto& eg = bench.Open(new TesselProgEGLFOLayer(&bench.Synth()));
  Draw(eg, 20, 60);
  Shoot("tessel_eg_lfo_page");
  eg.Hide(false);
  auto& sequence = bench.Open(new TesselProgMODSEQLayer(&bench.Synth()));
  Draw(sequence, 300, 100);
  Shoot("tessel_modseq_page");
  sequence.Hide(false);
  auto& vocoder = bench.Open(new TesselProgVocorderLayer(&bench.Synth()));
  Draw(vocoder, 100, 30);
  Shoot("tessel_vocoder_page");
}

}  // namespace
}  // namespace Z6200::test
