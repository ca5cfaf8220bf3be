/*
 * Parses the artwork manifest line by line into entries and hands out their arguments converted on
 * demand. ReadManifest stops at the first line that breaks the layout or repeats a name, but keeps
 * argument values as raw text. A number or colour that cannot be converted therefore throws only
 * when an accessor asks for it.
 */
#include "tools/artwork/Manifest.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace j7::artwork {

namespace {

std::string Unescape(std::string s) {
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
  return s;
}

[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
  throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

}  // namespace

std::string ManifestEntry::Arg(const std::string& key, const std::string& fallback) const {
  auto it = args.find(key);
  return it == args.end() ? fallback : Unescape(it->second);
}

int ManifestEntry::IntArg(const std::string& key, int fallback) const {
  auto it = args.find(key);
  // stoi stops at the first character that is not a digit, so "12px" reads as 12, while a value
  // without leading digits throws.
  return it == args.end() ? fallback : std::stoi(it->second);
}

std::vector<std::string> ManifestEntry::ListArg(const std::string& key) const {
  std::vector<std::string> items;
  auto it = args.find(key);
  if (it == args.end()) return items;
  std::stringstream in(it->second);
  // "A||B" gives three items with an empty one in the middle; a trailing '|' adds none.
  std::string item;
  while (std::getline(in, item, '|')) items.push_back(Unescape(item));
  return items;
}

unsigned ManifestEntry::ColourArg(const std::string& key, unsigned fallback) const {
  auto it = args.find(key);
  return it == args.end() ? fallback : static_cast<unsigned>(std::stoul(it->second, nullptr, 16));
}

std::vector<ManifestEntry> ReadManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open manifest " + path);
  std::vector<ManifestEntry> entries;
  std::set<std::string> names;
  std::string text;
  int lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    std::stringstream line(text);
    ManifestEntry e;
    // Extraction skips leading blanks, so an indented '#' also starts a comment.
    if (!(line >> e.name) || e.name[0] == '#') continue;
    std::string size;
    if (!(line >> size >> e.frames >> e.kind)) Fail(path, lineNo, "expected name, size, frames and kind");
    auto x = size.find('x');
    if (x == std::string::npos) Fail(path, lineNo, "size must be WIDTHxFRAMEHEIGHT");
    e.width = std::stoi(size.substr(0, x));
    e.frameHeight = std::stoi(size.substr(x + 1));
    if (e.width <= 0 || e.frameHeight <= 0 || e.frames <= 0) Fail(path, lineNo, "size and frames must be positive");
    std::string kv;
    while (line >> kv) {
      auto eq = kv.find('=');
      if (eq == std::string::npos) Fail(path, lineNo, "argument without '=': " + kv);
      // Only the first '=' splits, so "label=A=B" stores "A=B"; a repeated key keeps its last
      // value.
      e.args[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    if (!names.insert(e.name).second) Fail(path, lineNo, "duplicate name " + e.name);
    e.line = lineNo;
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace j7::artwork
