#pragma once
// Where the host keeps its settings and how the file is read and replaced: the file lies in
// "$XDG_CONFIG_HOME/J7FxHost" (else "~/.config/J7FxHost"); every save replaces it atomically, so
// a failed save leaves the former settings; a file that could not be taken is moved aside to
// "<file>.bad" by the next save, so that the user's old file is never silently lost. Main thread.

#include <optional>
#include <string>

#include "host/app/SettingsRecord.h"

inline constexpr const char* kSettingsFileName = "VELD J7 Fx Preferences";

// The path for these values of $XDG_CONFIG_HOME and $HOME (empty: unset); empty when neither
// gives a folder.
std::string SettingsFilePath(const std::string& configHome, const std::string& home);
// The path from the process's environment.
std::string SettingsFilePath();

class CSettingsFile {
public:
  explicit CSettingsFile(std::string path) : m_path(std::move(path)) {}

  const std::string& Path() const { return m_path; }
  // Nullopt without a file (or one that cannot be read). A file with a problem answers the
  // defaults and its problem, and is marked to be kept aside at the next save.
  std::optional<SSettingsReadResult> Read();
  // Makes the folder, moves a bad file aside, then replaces the file; false (errno set) when
  // something failed, with the former file left in place.
  bool Write(const SSettingsRecord& record);

private:
  std::string m_path;
  bool m_keepBad = false;
};
