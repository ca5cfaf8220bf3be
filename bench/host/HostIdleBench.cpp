// J7FxHost left alone, as a user leaves it: the share of a core the whole process takes over a rest of a few
// seconds once it has started, and how often its main thread wakes, without windows (--headless) and with them on
// an X server of its own (Xvfb; skipped when it is not installed). The host runs offline on the development MIDI
// socket, which nobody serves, in a configuration of its own, so that only the host itself wakes it. The baseline
// is the process's own start: it runs before the rest is measured. The wakes are counted for the main thread
// and for the whole process: the plug-in's editor idles on a message thread of its own. J7_BENCH_HOST names
// another J7FxHost binary (with its plug-in folder beside it) to compare builds in one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr auto kRest = std::chrono::seconds(3);

// A private folder for the configuration, the lock and the output; removed at the end.
class CPrivateFolder {
public:
  CPrivateFolder() {
    std::string folder = (fs::temp_directory_path() / "j7-host-idle-XXXXXX").string();
    if (mkdtemp(folder.data())) m_path = folder;
  }
  ~CPrivateFolder() {
    std::error_code ignored;
    if (!m_path.empty()) fs::remove_all(m_path, ignored);
  }
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

// Starts a program with its output into a file; the pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Nanoseconds on a CPU of every thread of the process, and voluntary switches of its main thread and of
// every thread.
struct SUsage {
  double cpuNs = 0;
  double mainWakes = 0;
  double allWakes = 0;
};

double VoluntarySwitches(const fs::path& status) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atof(line.c_str() + 24);
  return 0;
}

SUsage UsageOf(pid_t pid) {
  SUsage usage;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (schedstat >> ns) usage.cpuNs += ns;
    usage.allWakes += VoluntarySwitches(task.path() / "status");
  }
  usage.mainWakes = VoluntarySwitches("/proc/" + std::to_string(pid) + "/status");
  return usage;
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits until the host has started: headless until it says so, with windows until its CPU use settles (its
// windows painted); a minute at most.
bool WaitStarted(pid_t pid, const std::string& log, bool headless) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  double last = -1;
  double lastSpent = -1;
  int quiet = 0;
  while (std::chrono::steady_clock::now() < end && Alive(pid)) {
    if (headless) {
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      if (text.str().find("Ctrl+C quits") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      continue;
    }
    // Settled: three seconds in a row whose CPU times are all but equal (the windows painted, what runs now is
    // what runs at rest), or below 10 ms each.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double now = UsageOf(pid).cpuNs;
    const double spent = last >= 0 ? now - last : -1;
    const bool steady =
        spent >= 0 && lastSpent >= 0 &&
        (std::max(spent, lastSpent) < 10e6 || std::abs(spent - lastSpent) < 0.3 * std::max(spent, lastSpent));
    quiet = steady ? quiet + 1 : 0;
    if (quiet >= 2) return true;
    lastSpent = spent;
    last = now;
  }
  return false;
}

// An X server of its own on a free display, for as long as it lives.
class CXvfb {
public:
  CXvfb(const std::string& folder) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int ends[2];
    if (pipe(ends) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(ends[0]);
      const int out = open((folder + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      const std::string fd = std::to_string(ends[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    char number[32] = {};
    std::size_t got = 0;
    while (m_pid > 0 && got < sizeof number - 1) {
      const ssize_t n = read(ends[0], number + got, sizeof number - 1 - got);
      if (n <= 0 || std::memchr(number, '\n', got + std::size_t(n))) {
        if (n > 0) got += std::size_t(n);
        break;
      }
      got += std::size_t(n);
    }
    close(ends[0]);
    if (got > 0) m_display = ":" + std::string(number, std::strcspn(number, "\n"));
  }
  ~CXvfb() { Stop(m_pid); }
  const std::string& Display() const { return m_display; }

private:
  pid_t m_pid = -1;
  std::string m_display;
};

void HostIdle(benchmark::State& state, bool headless) {
  for (auto _ : state) {
    CPrivateFolder folder;
    if (folder.Path().empty()) {
      state.SkipWithError("no private folder");
      return;
    }
    std::unique_ptr<CXvfb> xvfb;
    std::vector<std::string> environment = {"HOME=" + folder.Path(), "XDG_CONFIG_HOME=" + folder.Path(),
                                            "XDG_RUNTIME_DIR=" + folder.Path(),
                                            "J7_MIDI_SOCKET=" + folder.Path() + "/nobody.sock", "J7FX_COMPONENT_PATH="};
    const char* other = std::getenv("J7_BENCH_HOST");
    std::vector<std::string> argv = {other && *other ? other : J7_HOST_BINARY};
    if (headless) {
      argv.push_back("--headless");
    } else {
      xvfb = std::make_unique<CXvfb>(folder.Path());
      if (xvfb->Display().empty()) {
        state.SkipWithError("no X server (Xvfb) to open the windows on");
        return;
      }
      environment.push_back("DISPLAY=" + xvfb->Display());
    }
    const std::string log = folder.Path() + "/host.log";
    const pid_t host = Spawn(argv, environment, log);
    if (host <= 0 || !WaitStarted(host, log, headless)) {
      Stop(host);
      state.SkipWithError("the host did not start");
      return;
    }
    const SUsage before = UsageOf(host);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kRest);
    const SUsage after = UsageOf(host);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool alive = Alive(host);
    Stop(host);
    if (!alive) {
      state.SkipWithError("the host ended during the rest");
      return;
    }
    state.counters["cpu_percent_idle"] = (after.cpuNs - before.cpuNs) / 1e9 / wall * 100;
    state.counters["main_thread_wakes_per_s"] = (after.mainWakes - before.mainWakes) / wall;
    state.counters["all_threads_wakes_per_s"] = (after.allWakes - before.allWakes) / wall;
  }
}

void BM_HostIdleHeadless(benchmark::State& state) { HostIdle(state, true); }
BENCHMARK(BM_HostIdleHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HostIdleWithWindows(benchmark::State& state) { HostIdle(state, false); }
BENCHMARK(BM_HostIdleWithWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
