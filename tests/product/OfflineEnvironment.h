#pragma once
// A process with no synthesizer anywhere: an empty configuration home and runtime folder of its own, a MIDI backend
// nobody serves (every port search finds nothing, so an instance goes offline at once) and no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class COfflineEnvironment : public ::testing::Environment {
public:
  explicit COfflineEnvironment(std::string prefix) : m_prefix(std::move(prefix)) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / (m_prefix + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("J7_MIDI_SOCKET", (folder + "/nobody.sock").c_str(), 1);
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    unsetenv("DISPLAY");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  static inline std::string folder;

private:
  std::string m_prefix;
};
