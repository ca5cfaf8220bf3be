// The shipped J7Editor.so's editor, opened offline on the headless window system as a host opens it:
// the resident memory before the editor opens, with it open and after it closed; the process's CPU
// time from the open to its first paint (the open and the first idles, which draw the window: the
// editor's own idle timer makes the first one a sixth of a second after the open, so the figure
// takes the open and the half second after it); and the process's CPU seconds per second at rest
// after that, with the editor closed and with it open while the host calls its idle about 30 times
// a second. CPU time is the process's, every thread's.

#include "bench/product/ProductBenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace product_bench;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds per second over a rest of the given length, the host calling the editor's idle when open
// (and otherwise not waking at all, so that only the plug-in's own wakes count).
double CpuPerSecondAtRest(CVstTestHost& host, bool editorOpen, std::chrono::milliseconds length) {
  const auto start = std::chrono::steady_clock::now();
  const double before = ProcessCpuSeconds();
  if (!editorOpen) std::this_thread::sleep_for(length);
  while (editorOpen && std::chrono::steady_clock::now() - start < length) {
    host.Dispatch(effEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(33));
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return (ProcessCpuSeconds() - before) / wall;
}

void BM_EditorOpenIdleClose(benchmark::State& state) {
  Setting();
  const std::chrono::milliseconds rest(2000);
  for (auto _ : state) {
    auto host = OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    const double closedIdle = CpuPerSecondAtRest(*host, false, rest);
    const long before = StatusKb("VmRSS:");
    const double openStart = ProcessCpuSeconds();
    if (host->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)) != 1) {
      state.SkipWithError("the editor did not open");
      return;
    }
    CpuPerSecondAtRest(*host, true, std::chrono::milliseconds(500));
    const double firstPaint = ProcessCpuSeconds() - openStart;
    const long open = StatusKb("VmRSS:");
    const double openIdle = CpuPerSecondAtRest(*host, true, rest);
    const long openLater = StatusKb("VmRSS:");
    host->Dispatch(effEditClose);
    const long closed = StatusKb("VmRSS:");
    state.counters["rss_MB_before_open"] = double(before) / 1024;
    state.counters["rss_MB_open"] = double(open) / 1024;
    state.counters["rss_MB_open_after_idle"] = double(openLater) / 1024;
    state.counters["rss_MB_after_close"] = double(closed) / 1024;
    state.counters["cpu_ms_to_first_paint"] = firstPaint * 1000;
    state.counters["cpu_percent_idle_closed"] = closedIdle * 100;
    state.counters["cpu_percent_idle_open"] = openIdle * 100;
  }
}
BENCHMARK(BM_EditorOpenIdleClose)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
