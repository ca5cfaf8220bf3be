#pragma once
// The artwork manifest: one line per image, read by the generator and by the manifest test.
//
//   name  WIDTHxFRAMEHEIGHT  frames  kind  [key=value ...]
//
// Values may not hold blanks; a '_' inside a label value stands for a blank and '|' separates list items.
// Lines starting with '#' and empty lines are ignored.

#include <map>
#include <string>
#include <vector>

namespace j7::artwork {

struct ManifestEntry {
  std::string name;
  int width = 0;
  int frameHeight = 0;
  int frames = 1;
  std::string kind;
  std::map<std::string, std::string> args;
  int line = 0;

  int Height() const { return frameHeight * frames; }
  std::string Arg(const std::string& key, const std::string& fallback = "") const;
  int IntArg(const std::string& key, int fallback) const;
  // A '|' separated list with '_' turned into blanks.
  std::vector<std::string> ListArg(const std::string& key) const;
  // A colour written as RRGGBB.
  unsigned ColourArg(const std::string& key, unsigned fallback) const;
};

// Throws std::runtime_error naming the line of the first malformed entry or a duplicate name.
std::vector<ManifestEntry> ReadManifest(const std::string& path);

}  // namespace j7::artwork
