/*
 * Decides by name, then by the identify function, which files a dialog lists, and builds the name
 * a save proposes; both look up the chosen pattern by its index.
 */
#include "gui/dialogs/HfcFileTypeFilter.h"

#include <strings.h>

#include <cstring>

std::string CHfcFileTypeFilter::Extension(const std::string& pattern) {
  return !pattern.empty() && pattern[0] == '*' ? pattern.substr(1) : pattern;
}

bool CHfcFileTypeFilter::HasExtension(const char* path, const std::string& extension) {
  if (!path) return false;
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  const size_t length = std::strlen(name);
  // Strictly longer, so a file named just ".J7all" does not match; an empty extension, as the
  // pattern "*" gives, matches no file.
  return !extension.empty() && length > extension.size() &&
         strcasecmp(name + length - extension.size(), extension.c_str()) == 0;
}

bool CHfcFileTypeFilter::Shows(const char* path, bool isFolder, int typeIndex) const {
  if (isFolder) return true;
  if (typeIndex < 0 || typeIndex >= static_cast<int>(m_patterns.size())) return false;
  if (!HasExtension(path, Extension(m_patterns[static_cast<size_t>(typeIndex)]))) return false;
  // Without an identify function the name alone decides.
  return !m_identify || m_identify(path);
}

std::string CHfcFileTypeFilter::ProposedName(int typeIndex) const {
  if (typeIndex < 0 || typeIndex >= static_cast<int>(m_patterns.size())) return "Untitled";
  return "Untitled" + Extension(m_patterns[static_cast<size_t>(typeIndex)]);
}
