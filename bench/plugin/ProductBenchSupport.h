#pragma once
// What the benchmarks of the shipped J7Editor.so share: the plug-in offline in a private setting,
// loaded through the in-tree host, and the process's memory figures.

#include "platform/services/HfcPreferences.h"
#include "tests/plugin/host/VstTestHost.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace product_bench {

namespace fs = std::filesystem;

// A private configuration and lock folder, a socket nobody serves, and a setup whose bank chunk
// holds every bank: the whole image.
class OfflineSetting {
public:
  OfflineSetting() {
    std::string pattern = (fs::temp_directory_path() / "j7-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    m_folder = pattern;
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    setenv("J7_MIDI_SOCKET", (m_folder + "/nobody.sock").c_str(), 1);
    unsetenv("DISPLAY");
    CHfcPreferences preferences;
    if (preferences.Open("J7 Editor")) {
      preferences.WriteInteger("Filter.AllSw", 1);
      preferences.Synchronize();
      preferences.Close();
    }
  }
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

// Resets the peak resident size to the current one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Open: loaded and opened until the first answer, which waits for the connection attempt.
inline std::unique_ptr<CVstTestHost> OpenReady() {
  auto host = std::make_unique<CVstTestHost>();
  if (!host->Load(J7_EDITOR_SO) || host->Open() == nullptr) return nullptr;
  host->Dispatch(effGetProgram);
  return host;
}

}  // namespace product_bench
