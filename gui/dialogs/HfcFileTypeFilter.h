#pragma once
// The editor's browse filter for its file dialogs: folders always, a file only when its extension
// equals the chosen type's pattern without its "*" (compared without regard to case) and the
// persistence layer identifies it. Only files whose name fits are ever opened, and only by the
// identification, which reads what it needs to tell the kind; listing reads no file.
// Also the name a save dialog proposes for a type: "Untitled" and the pattern's extension.
// Main (GUI) thread only.

#include <functional>
#include <string>
#include <vector>

class CHfcFileTypeFilter {
public:
  // True when the file at the path is one the editor can load.
  using Identify = std::function<bool(const char* path)>;

  CHfcFileTypeFilter(std::vector<std::string> patterns, Identify identify)
      : m_patterns(std::move(patterns)), m_identify(std::move(identify)) {}

  // Whether the browser shows the item while the type at typeIndex is chosen; files are hidden
  // for an index outside the patterns.
  bool Shows(const char* path, bool isFolder, int typeIndex) const;
  // "Untitled" followed by the pattern without its "*" ("Untitled.J7all"); "Untitled" for an
  // index outside the patterns.
  std::string ProposedName(int typeIndex) const;

  // The pattern's extension ("*.J7all" -> ".J7all").
  static std::string Extension(const std::string& pattern);
  // The path ends in the extension, without regard to case, after at least one character.
  static bool HasExtension(const char* path, const std::string& extension);

private:
  std::vector<std::string> m_patterns;
  Identify m_identify;
};
