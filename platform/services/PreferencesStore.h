#pragma once
// The on-disk form of one application's preferences: a text file of "key=value" lines under the user's
// configuration folder. Keys and values are escaped so that any byte string (a path with a line feed, a key with
// '=') round-trips. Every function here may run on any thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>

using HfcPreferenceMap = std::map<std::string, std::string>;

// Escapes backslash, '=', '#' and control bytes as \\, \=, \x23, \n, \r, \t or \xHH; other bytes pass unchanged.
std::string HfcEscapePreferenceText(std::string_view text);
// The inverse; a malformed escape yields nullopt.
std::optional<std::string> HfcUnescapePreferenceText(std::string_view text);

// "$XDG_CONFIG_HOME/<id>/preferences", falling back to "~/.config" when the variable is unset or not absolute.
// Empty when the id cannot name a folder (empty, ".", "..", or with '/') or no home folder is known.
std::string HfcPreferencesPath(std::string_view applicationId);

// The whole file as text, and back. Lines that do not parse are skipped, so a damaged line costs only itself.
std::string HfcFormatPreferences(const HfcPreferenceMap& values);
HfcPreferenceMap HfcParsePreferences(std::string_view text);

// Reads the file; a missing file is an empty map. nullopt when the file exists but cannot be read.
std::optional<HfcPreferenceMap> HfcLoadPreferences(const std::string& path);
// Creates the folder when needed and replaces the file atomically.
bool HfcSavePreferences(const std::string& path, const HfcPreferenceMap& values);
