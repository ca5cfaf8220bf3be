/*
 * Builds the two-part display texts and cuts description texts into pieces, lines and labels. The
 * splitting functions walk a string_view over the input and copy only the pieces they return, so
 * the results do not depend on the input afterwards. None of them keeps state between calls.
 */
#include "model/TextHelpers.h"

#include <cstdlib>
#include <cstring>

namespace Z6200 {

std::string makemultisz(std::string_view first, std::string_view second) {
  // A label without a short form is repeated: "Saw" alone becomes "Saw", NUL, "Saw", NUL.
  if (second.empty()) second = first;
  std::string pair;
  pair.reserve(first.size() + second.size() + 2);
  pair.append(first);
  pair.push_back('\0');
  pair.append(second);
  pair.push_back('\0');
  return pair;
}

std::string emptymultisz() { return std::string(2, '\0'); }

std::vector<std::string> breakstring(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  // After a trailing separator pos equals the size and the loop ends, so "a,b," gives two pieces,
  // while "a,,b" gives three with an empty one between.
  while (pos < text.size()) {
    const std::size_t cut = text.find(separator, pos);
    if (cut == std::string_view::npos) {
      pieces.emplace_back(text.substr(pos));
      break;
    }
    pieces.emplace_back(text.substr(pos, cut - pos));
    pos = cut + 1;
  }
  return pieces;
}

std::string extractsubstring(const char* text, unsigned index, char separator) {
  if (text == nullptr) return {};
  std::string_view rest(text);
  // Each round drops one piece with its separator. For "a,b" and index 2 the second round finds no
  // separator, so the result is empty.
  for (unsigned i = 0; i < index; ++i) {
    const std::size_t cut = rest.find(separator);
    if (cut == std::string_view::npos) return {};
    rest.remove_prefix(cut + 1);
  }
  return std::string(rest.substr(0, rest.find(separator)));
}

void breakenumstring(const char* text, std::vector<int>* values, std::vector<std::string>* fullTexts,
                     std::vector<std::string>* shortTexts) {
  if (values) values->clear();
  if (fullTexts) fullTexts->clear();
  if (shortTexts) shortTexts->clear();
  if (text == nullptr || *text == '\0') return;

  const bool wantTexts = fullTexts != nullptr || shortTexts != nullptr;
  // Unsigned so that a line after INT_MAX wraps instead of overflowing.
  unsigned running = 0;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t lineEnd = rest.find('\n');
    std::string_view line = rest.substr(0, lineEnd);
    // Without a line feed the rest is used up. An empty line between two others still counts as a
    // line and takes a value.
    rest.remove_prefix(lineEnd == std::string_view::npos ? rest.size() : lineEnd + 1);

    std::string_view label = line;
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
      // Only the characters before the tab: strtol on the line itself would
      // skip the tab as white space and read the label's digits.
      const std::string number(line.substr(0, tab));
      // The number also restarts the count for the lines after it: "5\tA\nB" gives 5 and 6. A
      // field without a readable number gives 0.
      running = static_cast<unsigned>(std::strtol(number.c_str(), nullptr, 0));
      label = line.substr(tab + 1);
    }
    if (values) values->push_back(static_cast<int>(running));
    if (wantTexts) {
      const std::size_t bar = label.find('|');
      const std::string_view full = label.substr(0, bar);
      std::string_view shortText;
      if (bar != std::string_view::npos) {
        shortText = label.substr(bar + 1);
        // A second bar ends the short text, so "Full|Sh|x" gives "Sh" and drops the remainder.
        shortText = shortText.substr(0, shortText.find('|'));
      }
      if (shortText.empty()) shortText = full;
      if (fullTexts) fullTexts->emplace_back(full);
      if (shortTexts) shortTexts->emplace_back(shortText);
    }
    ++running;
  }
}

bool prefixequalsnocase(std::string_view a, std::string_view b) {
  // If either text is empty, n is 0 and the result is true; callers needing equality must compare
  // the sizes too.
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + ('a' - 'A'));
    if (x != y) return false;
  }
  return true;
}

}  // namespace Z6200
