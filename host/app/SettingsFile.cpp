/*
 * Finds the path of the settings file, reads the file into a record and replaces it. Read notes an
 * undecodable file in m_keepBad, and the next Write on the same object renames that file before it
 * writes the new one.
 */
#include "host/app/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/services/WholeFile.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty() || folder == "/" || folder == ".") return true;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // mkdir makes one level only, so the parents come first; the recursion ends at the nearest path
  // that exists.
  if (!MakeFolders(HfcFolderOfPath(folder))) return false;
  // EEXIST counts as success, because the folder may have appeared since the stat call.
  return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

}  // namespace

std::string SettingsFilePath(const std::string& configHome, const std::string& home) {
  // The variable counts only as an absolute path.
  std::string folder;
  if (!configHome.empty() && configHome[0] == '/')
    folder = configHome;
  else if (!home.empty())
    folder = home + "/.config";
  else
    return "";
  return folder + "/J7FxHost/" + kSettingsFileName;
}

std::string SettingsFilePath() { return SettingsFilePath(Env("XDG_CONFIG_HOME"), Env("HOME")); }

std::optional<SSettingsReadResult> CSettingsFile::Read() {
  std::optional<std::string> text = HfcReadWholeFile(m_path);
  if (!text) return std::nullopt;
  SSettingsReadResult result = DecodeSettingsRecord(std::vector<std::uint8_t>(text->begin(), text->end()));
  if (!result.problem.empty()) m_keepBad = true;
  return result;
}

bool CSettingsFile::Write(const SSettingsRecord& record) {
  if (m_path.empty() || !MakeFolders(HfcFolderOfPath(m_path))) return false;
  if (m_keepBad) {
    // The file a link leads to is the one moved aside: the link stays, and the new file is written where it leads.
    const std::string file = HfcFollowLinks(m_path);
    const std::string bad = file + ".bad";
    // ENOENT means that the bad file is already gone. After any other error the flag stays set and
    // nothing is written.
    if (std::rename(file.c_str(), bad.c_str()) != 0 && errno != ENOENT) return false;
    // Cleared before the write, so that a retry after a failed write does not rename again over
    // the kept file.
    m_keepBad = false;
  }
  const std::vector<std::uint8_t> bytes = EncodeSettingsRecord(record);
  return HfcWriteFileAtomically(m_path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
