#pragma once
// Gives one test program its own lock folder ($XDG_RUNTIME_DIR), so test programs that run side
// by side do not refuse each other's plug-ins. Child processes inherit it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class CPrivateLockFolder : public ::testing::Environment {
public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "j7-plugin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  static const std::string& Folder() { return m_folder; }

private:
  static inline std::string m_folder;
};

inline ::testing::Environment* const kPrivateLockFolder = ::testing::AddGlobalTestEnvironment(new CPrivateLockFolder);
