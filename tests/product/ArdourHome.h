#pragma once
// A fresh home for one Ardour run with the shipped instrument: Ardour's configuration, caches and session, the
// plug-in's preferences and single-instance lock, the synthesizer's socket and the plug-in's copy all live in a new
// temporary folder, which the environment names for Ardour, its scanner and the plug-in alike.

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

// The folder made, empty when none could be. plugin is the module to copy in (J7Editor.so).
inline std::string MakeArdourHome(const char* prefix, const std::string& plugin) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  const std::string folder = pattern;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
    setenv(name, folder.c_str(), 1);
  setenv("J7_MIDI_SOCKET", (folder + "/midi.sock").c_str(), 1);
  setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
  fs::create_directories(folder + "/vst");
  fs::copy_file(plugin, folder + "/vst/J7Editor.so");
  // Ardour trusts its scanner's description only when it is newer than the module by the whole second; a module
  // copied in the same second as the scan would be left out of the session as not yet scanned.
  fs::last_write_time(folder + "/vst/J7Editor.so", fs::file_time_type::clock::now() - std::chrono::hours(1));
  setenv("LXVST_PATH", (folder + "/vst").c_str(), 1);
  setenv("J7_ARDOUR_SESSION", (folder + "/session").c_str(), 1);
  return folder;
}
