/*
 * Looks for the home folder in the environment, then in the password database, and accepts only an
 * absolute path.
 */
#include "platform/HomeFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string HfcGetHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  // Holds the strings that entry points to.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}
