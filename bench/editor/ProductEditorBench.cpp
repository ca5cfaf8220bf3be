// The shipped J7Editor.so's editor, opened offline as a host opens it: the resident memory before the
// editor opens, with it open and after it closed (and opened again); the process's CPU time of the open
// call; and the process's CPU seconds per second at rest, with the editor closed and with it open while
// the host calls its idle about 30 times a second. CPU time is the process's, every thread's.
//
// The editor paints on its own idle timer, whose first tick comes a sixth of a second after the open.
// The first paint is measured apart, under a host whose idle calls drive the editor (the wrapper host
// named after the plug-in): the CPU time of the open and the first idle, which paints the window.
//
// The editor opens headless, and again on the X server the benchmark was started with (DISPLAY; the
// X11 runs are skipped without one). The last run opens the editors of two instances in one process,
// one after the other, and reports what each adds. Each case runs in a process of its own
// (EachCaseAlone.h): the first open is a host's first one.

#include "bench/product/EachCaseAlone.h"
#include "bench/product/ProductBenchSupport.h"
#include "bench/editor/EditorParent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace product_bench;

// Read before the private setting takes DISPLAY away.
const std::string g_display = StartDisplay();

double RssMB() { return double(StatusKb("VmRSS:")) / 1024; }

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

void OpenIdleClose(benchmark::State& state, bool onX11) {
  Setting();
  if (onX11 && g_display.empty()) {
    state.SkipWithError("no X display (DISPLAY) to open the editor on");
    return;
  }
  const std::chrono::milliseconds rest(2000);
  for (auto _ : state) {
    auto host = OpenReady();
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    const double closedIdle = CpuPerSecondAtRest(*host, false, rest);
    EditorParent parent(onX11 ? g_display : std::string());
    if (!parent.Usable()) {
      state.SkipWithError("the X display cannot be opened");
      return;
    }
    const double before = RssMB();
    const double openStart = ProcessCpuSeconds();
    if (!parent.Open(*host)) {
      state.SkipWithError("the editor did not open");
      return;
    }
    const double openCall = ProcessCpuSeconds() - openStart;
    const double open = RssMB();
    // The editor's own idle paints it a sixth of a second after the open: the rest is measured after.
    CpuPerSecondAtRest(*host, true, std::chrono::milliseconds(500));
    const double openIdle = CpuPerSecondAtRest(*host, true, rest);
    const double openLater = RssMB();
    host->Dispatch(effEditClose);
    const double closed = RssMB();
    // Opened again once the first has been and gone, and idled until painted.
    if (!parent.Open(*host)) {
      state.SkipWithError("the editor did not open again");
      return;
    }
    CpuPerSecondAtRest(*host, true, std::chrono::milliseconds(500));
    const double reopened = RssMB();
    host->Dispatch(effEditClose);
    state.counters["rss_MB_before_open"] = before;
    state.counters["rss_MB_open"] = open;
    state.counters["rss_MB_open_after_idle"] = openLater;
    state.counters["rss_MB_after_close"] = closed;
    state.counters["rss_MB_reopened"] = reopened;
    state.counters["cpu_ms_open_call"] = openCall * 1000;
    state.counters["cpu_percent_idle_closed"] = closedIdle * 100;
    state.counters["cpu_percent_idle_open"] = openIdle * 100;
  }
}

void BM_EditorOpenIdleClose(benchmark::State& state) { OpenIdleClose(state, false); }
BENCHMARK(BM_EditorOpenIdleClose)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorOpenIdleCloseOnX11(benchmark::State& state) { OpenIdleClose(state, true); }
BENCHMARK(BM_EditorOpenIdleCloseOnX11)->Unit(benchmark::kMillisecond)->Iterations(1);

// The open and the first idle under a host that drives the editor's idle, then the next idles (what the
// first paint left for later would show there), and the same again for a second open.
void FirstPaint(benchmark::State& state, bool onX11) {
  Setting();
  if (onX11 && g_display.empty()) {
    state.SkipWithError("no X display (DISPLAY) to open the editor on");
    return;
  }
  CVstTestHost::Options options;
  options.productString = "J7EditorRTAS";
  for (auto _ : state) {
    auto host = OpenReady(options);
    if (!host) {
      state.SkipWithError("the plug-in did not open");
      return;
    }
    EditorParent parent(onX11 ? g_display : std::string());
    std::vector<double> paint, next;
    for (int open = 0; open < 2; ++open) {
      const double start = ProcessCpuSeconds();
      if (!parent.Usable() || !parent.Open(*host)) {
        state.SkipWithError("the editor did not open");
        return;
      }
      paint.push_back(ProcessCpuSeconds() - start);
      const double nextStart = ProcessCpuSeconds();
      for (int i = 0; i < 9; ++i) host->Dispatch(effEditIdle);
      next.push_back(ProcessCpuSeconds() - nextStart);
      host->Dispatch(effEditClose);
    }
    state.counters["cpu_ms_to_first_paint"] = paint[0] * 1000;
    state.counters["cpu_ms_next_9_idles"] = next[0] * 1000;
    state.counters["cpu_ms_to_first_paint_reopened"] = paint[1] * 1000;
    state.counters["cpu_ms_next_9_idles_reopened"] = next[1] * 1000;
  }
}

void BM_EditorFirstPaint(benchmark::State& state) { FirstPaint(state, false); }
BENCHMARK(BM_EditorFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorFirstPaintOnX11(benchmark::State& state) { FirstPaint(state, true); }
BENCHMARK(BM_EditorFirstPaintOnX11)->Unit(benchmark::kMillisecond)->Iterations(1);

// Two instances in one process (each with a lock folder of its own), their editors opened one after
// the other on the X server when there is one, else headless, each idled a few times.
void BM_TwoInstancesEditors(benchmark::State& state) {
  Setting();
  const bool onX11 = !g_display.empty();
  for (auto _ : state) {
    std::vector<std::unique_ptr<CVstTestHost>> hosts = OpenInstances(2);
    if (hosts.empty()) {
      state.SkipWithError("an instance did not open");
      return;
    }
    std::vector<std::unique_ptr<EditorParent>> parents;
    std::vector<double> rss{RssMB()};
    for (auto& host : hosts) {
      parents.push_back(std::make_unique<EditorParent>(onX11 ? g_display : std::string()));
      if (!parents.back()->Usable() || !parents.back()->Open(*host)) {
        state.SkipWithError("an editor did not open");
        return;
      }
      for (int i = 0; i < 10; ++i) host->Dispatch(effEditIdle);
      rss.push_back(RssMB());
    }
    for (auto& host : hosts) host->Dispatch(effEditClose);
    state.counters["on_x11"] = onX11 ? 1 : 0;
    state.counters["rss_MB_instances_no_editor"] = rss[0];
    state.counters["rss_MB_first_editor_adds"] = rss[1] - rss[0];
    state.counters["rss_MB_second_editor_adds"] = rss[2] - rss[1];
    state.counters["rss_MB_both_open"] = rss[2];
  }
}
BENCHMARK(BM_TwoInstancesEditors)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return product_bench::RunEachCaseAlone(argc, argv); }
