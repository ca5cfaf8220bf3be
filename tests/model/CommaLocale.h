#pragma once

// Switches the process to a locale whose decimal separator is a comma, the way
// a host calling setlocale would, and back to "C" at the end of the scope.
// Generates the locale into a temporary folder when the system has none.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace j7test {

class CommaLocale {
public:
  CommaLocale() {
    if (TrySet()) return;
    // One folder per process: test programs run in parallel.
    m_dir = std::filesystem::temp_directory_path() / ("j7-test-locales-" + std::to_string(getpid()));
    const std::string command = "mkdir -p '" + m_dir.string() + "' && localedef -i de_DE -f UTF-8 '" + m_dir.string() +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
      setenv("LOCPATH", m_dir.c_str(), 1);
      TrySet();
    }
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (!m_dir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(m_dir, ignored);
    }
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return m_active; }

private:
  bool TrySet() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
        m_active = true;
        return true;
      }
    }
    return false;
  }

  bool m_active = false;
  std::filesystem::path m_dir;
};

}  // namespace j7test
