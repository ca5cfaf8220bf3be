// One rebuild of an effect slot editor for the effect type with the most description rows: every
// row laid out, each value control made, bound and synchronised, the page repainted.

#include <benchmark/benchmark.h>

#include "PageBench.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "model/Section.h"

namespace {

constexpr int kTypeCount = 171;

void BM_RebuildLargestEffectTable(benchmark::State& state) {
  Z6200::test::PageBench bench;
  bench.EnterMode(2);
  auto* editor = new EffectEditLayer(&bench.Synth(), Z6200::eMode(2), 0);
  editor->Create();
  bench.Window().AddLayer(editor, false);
  bench.Adopt(editor);
  Z6200::ISection* section = editor->GetFXSection(0);
  const int typeId = editor->GetFXTypeParamId(1);
  int largest = 0;
  unsigned rows = 0;
  for (int type = 0; type < kTypeCount; ++type) {
    editor->PutParamValue(Z6200::eMode(2), typeId, type);
    if (section->GetParamCount() > rows) {
      rows = section->GetParamCount();
      largest = type;
    }
  }
  editor->PutParamValue(Z6200::eMode(2), typeId, largest);
  bench.Idle();
  for (auto _ : state) {
    editor->RequestRebuild();
    editor->Idle(16);
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RebuildLargestEffectTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
