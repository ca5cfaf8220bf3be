// One idle of a page replaying 1,000 parameter changes of a section, 300 of whose parameters are
// bound to value bars (each refreshed with its value, range and text).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "TableSection.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/CHfcBmp.h"

namespace {

constexpr int kParameters = 1000;
// Bar number id takes parameter id * 3, so the highest one bound is 299 * 3 = 897. Keep kBound * 3
// within kParameters, or the last bars would name parameters the table was never given.
constexpr int kBound = 300;

void BM_IdleReplaysChangesOnBoundControls(benchmark::State& state) {
  Z6200::test::ArtworkScope artwork;
  // Declared before the page, so it outlives the page whose bars are linked to it.
  Z6200::test::TableSection table;
  for (int id = 0; id < kParameters; ++id) table.Add(id, 0, 127, 0);
  CHfcBmp background;
  background.Create(600, 400);
  XEControlCreater factory(&background, 0, 0);
  CTabPageLayer page(nullptr, "");
  page.Create(0, 0, 600, 400, nullptr);
  for (int id = 0; id < kBound; ++id) {
    CXBCtrlHorizontalValueBar* bar = factory.CreateHorizontalValueBar(0, id, 0, 127, 0, id * 3, false);
    bar->m_pListener = &page;
    bar->Show(false);
    page.AddControl(bar, false);
    page.LinkControlWithParam(bar, &table, id * 3);
  }
  page.Show(false);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    // Each round shifts every value by one, so no parameter repeats its last round's value, and
    // the modulo keeps it within 0 to 127: parameter 127 gets 0 in round 1 and 1 in round 2.
    for (int id = 0; id < kParameters; ++id) table.PutParamI(id, (id + round) % 128);
    table.puts.clear();
    state.ResumeTiming();
    page.Idle(16);
  }
  state.SetItemsProcessed(state.iterations() * kParameters);
  page.Destroy();
  page.RemoveAllControls(true);
}
BENCHMARK(BM_IdleReplaysChangesOnBoundControls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
