// The shipped J7Editor.so's editor opened for the first time in a process while the plug-in is connected to the
// simulated synthesizer, headless and on the X server the benchmark was started with (DISPLAY; skipped without
// one). The plug-in is loaded, and the benchmark waits until its connection is complete: the receive-all the
// setup asks for has ended and what the connection left for the message thread has run. Then the editor opens
// under a host whose idle calls drive it, and its first idle paints it. Reported: the CPU time from the open to
// the first paint of the whole process, of the plug-in's threads and of those but the busiest (the message
// thread, which opens and paints: the rest are the link's threads), the messages the synthesizer received
// meanwhile (and while connecting), and the same CPU figure for the next nine idles. Before the open, the
// connection's own cost: the process's CPU time and the wall time from the plug-in's load to its connection
// complete (a receive-all of every bank the setup asks for).
//
// The simulated synthesizer runs in a child process, so the process's CPU time is the host's and the
// plug-in's alone. A program of its own: the plug-in keeps the MIDI backend it found first. Each case runs in a
// process of its own (EachCaseAlone.h): the open is the process's first one.

#include "bench/product/EachCaseAlone.h"
#include "bench/product/ProductBenchSupport.h"
#include "bench/editor/EditorParent.h"
#include "tools/simsynth/SimServer.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace product_bench;

// Read before the private setting takes DISPLAY away.
const std::string g_display = StartDisplay();

// CPU seconds of every thread of this process but the calling one, by thread id. A thread's CPU clock is
// named by its id (as pthread_getcpuclockid names it), which reaches the plug-in's threads too.
std::map<long, double> OtherThreadsCpuSeconds() {
  std::map<long, double> seconds;
  const long self = long(gettid());
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return seconds;
  while (dirent* entry = readdir(tasks)) {
    const long tid = std::strtol(entry->d_name, nullptr, 10);
    if (tid <= 0 || tid == self) continue;
    const clockid_t clock = clockid_t((~pid_t(tid) << 3) | 6);  // per thread, scheduler time
    timespec time{};
    if (clock_gettime(clock, &time) == 0) seconds[tid] = double(time.tv_sec) + double(time.tv_nsec) / 1e9;
  }
  closedir(tasks);
  return seconds;
}

// The simulated synthesizer in a child process on the setting's socket, its sounds filled in. Asked over a
// pipe, it answers how many messages it has received; it ends when the pipe closes (also when this process
// ends).
class ChildSynth {
public:
  explicit ChildSynth(const std::string& socket) {
    int ask[2], answer[2];
    if (pipe(ask) != 0) return;
    if (pipe(answer) != 0) {
      close(ask[0]);
      close(ask[1]);
      return;
    }
    std::fflush(nullptr);
    m_child = fork();
    if (m_child == 0) {
      close(ask[1]);
      close(answer[0]);
      Serve(socket, ask[0], answer[1]);
      _exit(0);
    }
    close(ask[0]);
    close(answer[1]);
    // A child that died must fail the question, not end this process on a write to its closed pipe.
    signal(SIGPIPE, SIG_IGN);
    m_ask = ask[1];
    m_answer = answer[0];
    // The child answers once it serves.
    if (m_child < 0 || Received() < 0) Stop();
  }
  ~ChildSynth() { Stop(); }
  ChildSynth(const ChildSynth&) = delete;
  ChildSynth& operator=(const ChildSynth&) = delete;

  bool Ready() const { return m_child > 0; }
  // The messages the synthesizer received so far; -1 when the child does not answer, which stops it: a late
  // answer left in the pipe would otherwise be taken for the next question's.
  long Received() {
    const char question = '?';
    std::int64_t count = -1;
    pollfd ready{m_answer, POLLIN, 0};
    // A guard against a hang only: the child answers at once, or after making its image when it starts.
    if (m_ask < 0 || write(m_ask, &question, 1) != 1 || poll(&ready, 1, 120000) != 1 ||
        read(m_answer, &count, sizeof count) != sizeof count) {
      Stop();
      return -1;
    }
    return long(count);
  }

private:
  static void Serve(const std::string& socket, int ask, int answer) {
    std::int64_t count = -1;
    {
      std::unique_ptr<Z6200::sim::CSimSynthServer> server;
      try {
        server = std::make_unique<Z6200::sim::CSimSynthServer>(
            socket, Z6200::sim::CSimSynth::Setup{},
            [](Z6200::sim::CSimSynth& synth) { Z6200::sim::FillSounds(synth.Image()); });
      } catch (...) {
        return;
      }
      char question = 0;
      while (read(ask, &question, 1) == 1) {
        count = std::int64_t(server->Synth().Traffic().size());
        if (write(answer, &count, sizeof count) != sizeof count) break;
      }
    }
  }
  void Stop() {
    if (m_ask >= 0) close(m_ask);
    if (m_answer >= 0) close(m_answer);
    m_ask = m_answer = -1;
    // The child ends as its pipe closes; one that has not ended within the guard is killed.
    int status = 0;
    for (int waited = 0; m_child > 0 && waitpid(m_child, &status, WNOHANG) == 0; ++waited) {
      if (waited == 3000) {
        kill(m_child, SIGKILL);
        waitpid(m_child, &status, 0);
        break;
      }
      usleep(10000);
    }
    m_child = -1;
  }

  pid_t m_child = -1;
  int m_ask = -1;
  int m_answer = -1;
};

// A private setting whose socket the child synthesizer serves, with the link's pauses off (the simulated
// synthesizer needs none of them). Made before this process starts any thread.
class ConnectedSetting {
public:
  ConnectedSetting() : m_folder(MakePrivateSetting("j7-bench-editor-link", "midi.sock")) {
    if (m_folder.empty()) return;
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    m_synth = std::make_unique<ChildSynth>(m_folder + "/midi.sock");
  }
  ~ConnectedSetting() {
    m_synth.reset();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ready() const { return m_synth && m_synth->Ready(); }
  ChildSynth& Synth() { return *m_synth; }

private:
  std::string m_folder;
  std::unique_ptr<ChildSynth> m_synth;
};

// Loaded and opened, and its connection complete: an editor call runs on the plug-in's message thread behind the
// connection (the host's reads are answered beside it), and a second once what the connection posted to that thread
// has run; the synthesizer's names are then the plug-in's.
std::unique_ptr<CVstTestHost> OpenConnected(CVstTestHost::Options options) {
  auto host = std::make_unique<CVstTestHost>(std::move(options));
  if (!host->Load(J7_EDITOR_SO) || host->Open() == nullptr) return nullptr;
  AwaitPluginThread(*host);
  if (host->Text(effGetProgramName).rfind("Combination ", 0) != 0) return nullptr;
  return host;
}

void FirstPaintConnected(benchmark::State& state, bool onX11) {
  if (onX11 && g_display.empty()) {
    state.SkipWithError("no X display (DISPLAY) to open the editor on");
    return;
  }
  // Before the first plug-in thread: the child synthesizer is forked from here.
  static ConnectedSetting setting;
  if (!setting.Ready()) {
    state.SkipWithError("no simulated synthesizer");
    return;
  }
  CVstTestHost::Options options;
  options.productString = "J7EditorRTAS";
  for (auto _ : state) {
    const double loadCpu = ProcessCpuSeconds();
    const auto loadWall = std::chrono::steady_clock::now();
    auto host = OpenConnected(options);
    const double connectCpu = ProcessCpuSeconds() - loadCpu;
    const std::chrono::duration<double> connectWall = std::chrono::steady_clock::now() - loadWall;
    if (!host) {
      state.SkipWithError("the plug-in did not connect");
      return;
    }
    EditorParent parent(onX11 ? g_display : std::string());
    if (!parent.Usable()) {
      state.SkipWithError("the X display cannot be opened");
      return;
    }
    const long receivedBefore = setting.Synth().Received();
    if (receivedBefore < 0) {
      state.SkipWithError("the simulated synthesizer stopped answering");
      return;
    }
    state.counters["messages_to_synth_while_connecting"] = double(receivedBefore);
    state.counters["cpu_ms_load_to_connected"] = connectCpu * 1000;
    state.counters["wall_ms_load_to_connected"] = connectWall.count() * 1000;
    const std::map<long, double> threadsBefore = OtherThreadsCpuSeconds();
    const double start = ProcessCpuSeconds();
    if (!parent.Open(*host)) {
      state.SkipWithError("the editor did not open");
      return;
    }
    const double paint = ProcessCpuSeconds() - start;
    const std::map<long, double> threadsAfter = OtherThreadsCpuSeconds();
    const long receivedAfter = setting.Synth().Received();
    if (receivedAfter < 0) {
      host->Dispatch(effEditClose);
      state.SkipWithError("the simulated synthesizer stopped answering");
      return;
    }
    double plugIn = 0, busiest = 0;
    for (const auto& [tid, seconds] : threadsAfter) {
      const auto before = threadsBefore.find(tid);
      const double used = seconds - (before != threadsBefore.end() ? before->second : 0);
      plugIn += used;
      busiest = std::max(busiest, used);
    }
    const double nextStart = ProcessCpuSeconds();
    for (int i = 0; i < 9; ++i) host->Dispatch(effEditIdle);
    const double next = ProcessCpuSeconds() - nextStart;
    host->Dispatch(effEditClose);
    state.counters["cpu_ms_to_first_paint"] = paint * 1000;
    state.counters["cpu_ms_plugin_threads"] = plugIn * 1000;
    state.counters["cpu_ms_plugin_threads_but_busiest"] = (plugIn - busiest) * 1000;
    state.counters["messages_to_synth"] = double(receivedAfter - receivedBefore);
    state.counters["cpu_ms_next_9_idles"] = next * 1000;
  }
}

void BM_EditorFirstPaintConnected(benchmark::State& state) { FirstPaintConnected(state, false); }
BENCHMARK(BM_EditorFirstPaintConnected)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EditorFirstPaintConnectedOnX11(benchmark::State& state) { FirstPaintConnected(state, true); }
BENCHMARK(BM_EditorFirstPaintConnectedOnX11)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return product_bench::RunEachCaseAlone(argc, argv); }
