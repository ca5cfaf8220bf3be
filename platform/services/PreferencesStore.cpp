/*
 * Converts a preference map to escaped key=value lines and back, and loads and saves that text at
 * a path built from the application id. Escaping keeps raw line breaks and separators out of keys
 * and values, so the parser can split first and unescape afterwards. A damaged line costs only
 * itself, and a missing file loads as an empty map, while one that cannot be read is reported as a
 * failure.
 */
#include "platform/services/PreferencesStore.h"

#include "platform/HomeFolder.h"
#include "platform/services/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kHeader = "# Preferences. Keys and values are escaped: \\\\ \\= \\n \\r \\t \\xHH\n";
constexpr const char* kFileName = "preferences";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// mkdir -p for the folders above a file; existing folders are fine.
bool MakeParentFolders(const std::string& path) {
  // Starting at 1 skips the root slash: for "/home/u/f" this tries "/home", then "/home/u", and
  // leaves the last part to the file writer.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string HfcEscapePreferenceText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up are not negative where char is signed: they pass
    // through unchanged, and u >> 4 stays a valid index.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '=': out += "\\="; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // '#' is escaped because a key starting with it would make the line read as a comment; it
        // becomes \x23.
        if (u < 0x20 || u == 0x7F || c == '#') {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::optional<std::string> HfcUnescapePreferenceText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape, which makes the whole text invalid.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case '=': out += '='; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        // Both digits must be present: "\x41" gives 4 * 16 + 1 = 65, while "\x4" is rejected.
        int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        // Moves to the second digit; the loop's own step then goes past it.
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

std::string HfcPreferencesPath(std::string_view applicationId) {
  // The id becomes exactly one folder name, so anything that would name another level of the tree
  // is refused.
  if (applicationId.empty() || applicationId == "." || applicationId == ".." ||
      applicationId.find('/') != std::string_view::npos)
    return {};
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative value is ignored in favour of the home folder, as the XDG convention
  // asks.
  if (config && config[0] == '/') {
    base = config;
  } else {
    std::string home = HfcGetHomeFolder();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(applicationId) + "/" + kFileName;
}

std::string HfcFormatPreferences(const HfcPreferenceMap& values) {
  std::string text = kHeader;
  for (const auto& [key, value] : values) {
    text += HfcEscapePreferenceText(key);
    text += '=';
    text += HfcEscapePreferenceText(value);
    text += '\n';
  }
  return text;
}

HfcPreferenceMap HfcParsePreferences(std::string_view text) {
  HfcPreferenceMap values;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still parsed, and text then becomes empty, which ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == '#') continue;
    // The separator is the first '=' that is not escaped; escapes are two bytes or four (\xHH).
    size_t sep = std::string_view::npos;
    // In "a\=b=c" the backslash skips the first '=', so the key is "a=b" and the value "c".
    // Further '=' signs in the value need no escape to be read.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\')
        ++i;
      else if (line[i] == '=') {
        sep = i;
        break;
      }
    }
    if (sep == std::string_view::npos) continue;
    auto key = HfcUnescapePreferenceText(line.substr(0, sep));
    auto value = HfcUnescapePreferenceText(line.substr(sep + 1));
    // When a key appears twice, the later line wins.
    if (key && value) values[*key] = *value;
  }
  return values;
}

std::optional<HfcPreferenceMap> HfcLoadPreferences(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto text = HfcReadWholeFile(path);
  // Depends on errno as the failed read left it, so no other call may come between. The empty
  // result lets callers tell an unreadable file from an absent one and avoid overwriting it.
  if (!text) return errno == ENOENT ? std::optional<HfcPreferenceMap>(HfcPreferenceMap{}) : std::nullopt;
  return HfcParsePreferences(*text);
}

bool HfcSavePreferences(const std::string& path, const HfcPreferenceMap& values) {
  // Folders are made only when saving, so loading preferences leaves no trace on disk.
  if (path.empty() || !MakeParentFolders(path)) return false;
  return HfcWriteFileAtomically(path, HfcFormatPreferences(values), 0600);
}
