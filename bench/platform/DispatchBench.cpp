// Cost of handing events through the dispatcher, against the bare run-loop post it rides on.

#include "platform/AsyncDispatch.h"
#include "platform/RunLoop.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kBatch = 64;

struct CountingHandler : IAsyncDispatchHandler {
  long events = 0;
  void OnAsyncTimer(long) override {}
  void OnAsyncEvent(long, long param) override { events += param; }
};

// Baseline: the run loop's own posted calls.
void BM_RunLoopPostAndRun(benchmark::State& state) {
  RunLoop loop;
  long calls = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) loop.Post([&calls] { ++calls; });
    loop.RunUntilIdle();
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RunLoopPostAndRun);

// Queued events: a record and a wake-up per event, drained by the first wake-up.
void BM_DispatchPostAndRun(benchmark::State& state) {
  RunLoop loop;
  std::unique_ptr<IAsyncDispatch> dispatch(AsyncDispatchCreate());
  CountingHandler handler;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) dispatch->NotifyEvent(&handler, 3, 1, true);
    loop.RunUntilIdle();
  }
  benchmark::DoNotOptimize(handler.events);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DispatchPostAndRun);

// Prints each benchmark's time relative to the baseline after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = m_times.find("BM_RunLoopPostAndRun");
    if (base == m_times.end() || base->second <= 0) return;
    for (auto& [name, time] : m_times)
      std::printf("%-28s %.2fx the run-loop post\n", name.c_str(), time / base->second);
  }

private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
