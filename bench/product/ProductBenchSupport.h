#pragma once
// What the benchmarks of the shipped J7Editor.so share: the plug-in offline in a private setting,
// loaded through the in-tree host, and the process's memory figures.

#include "platform/services/HfcPreferences.h"
#include "tests/plugin/host/VstTestHost.h"
#include "tests/product/HeldHostCalls.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace product_bench {

namespace fs = std::filesystem;

// Makes a private configuration and lock folder (returned; empty when it could not be made) with the
// development MIDI backend on the named socket in it, no display, and a setup whose bank chunk holds every
// bank (the whole image), which is also the setup that receives every bank when connecting.
inline std::string MakePrivateSetting(const char* prefix, const char* socket) {
  std::string folder = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(folder.data()) == nullptr) return {};
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  setenv("J7_MIDI_SOCKET", (folder + "/" + socket).c_str(), 1);
  unsetenv("DISPLAY");
  CHfcPreferences preferences;
  if (preferences.Open("J7 Editor")) {
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.Synchronize();
    preferences.Close();
  }
  return folder;
}

// A private setting with a socket nobody serves.
class OfflineSetting {
public:
  OfflineSetting() : m_folder(MakePrivateSetting("j7-bench", "nobody.sock")) {}
  ~OfflineSetting() {
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }

private:
  std::string m_folder;
};

inline OfflineSetting& Setting() {
  static OfflineSetting setting;
  return setting;
}

// A kB figure of /proc/self/status ("VmHWM:", "VmRSS:").
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = field;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

// CPU seconds the whole process has taken so far, every thread's.
inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Resets the peak resident size to the current one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Bytes made by make() in a child process (before this one starts threads), so that what making them takes (a
// whole image, say) leaves nothing in this process's heap; empty when the child failed.
inline std::vector<uint8_t> MadeInAChildProcess(const std::function<std::vector<uint8_t>()>& make) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::vector<uint8_t> bytes = make();
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = write(ends[1], bytes.data() + written, bytes.size() - written);
      if (n <= 0) _exit(1);
      written += std::size_t(n);
    }
    _exit(0);
  }
  close(ends[1]);
  std::vector<uint8_t> bytes;
  uint8_t block[65536];
  for (ssize_t n; child > 0 && (n = read(ends[0], block, sizeof block)) > 0;)
    bytes.insert(bytes.end(), block, block + n);
  close(ends[0]);
  int status = 1;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return bytes;
}

// Open: loaded and opened until the first answer, which waits for the connection attempt.
inline std::unique_ptr<CVstTestHost> OpenReady(CVstTestHost::Options options = {}) {
  auto host = std::make_unique<CVstTestHost>(std::move(options));
  if (!host->Load(J7_EDITOR_SO) || host->Open() == nullptr) return nullptr;
  // The host's other calls are answered beside the connection: an editor call waits for its end.
  AwaitPluginThread(*host);
  return host;
}

// Instances in one process, each with a lock folder of its own below the setting's (the single-instance
// lock is per lock folder); none when one of them did not open.
inline std::vector<std::unique_ptr<CVstTestHost>> OpenInstances(int count) {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  std::vector<std::unique_ptr<CVstTestHost>> hosts;
  for (int i = 0; i < count; ++i) {
    const std::string folder = runtime + "/instance-" + std::to_string(i);
    fs::create_directories(folder);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    hosts.push_back(OpenReady());
    if (!hosts.back()) {
      hosts.clear();
      break;
    }
  }
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  return hosts;
}

}  // namespace product_bench
