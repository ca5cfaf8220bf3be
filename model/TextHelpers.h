#pragma once

// Text helpers shared by the converters, the accessors and the registry.
// All are pure and may be called from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace Z6200 {

// The display pair: full text, NUL, short text (or the full text again when
// the short one is empty), NUL. The empty pair is two NULs.
std::string makemultisz(std::string_view first, std::string_view second = {});

// The empty display pair (two NULs).
std::string emptymultisz();

// Splits an enumeration text into lines: each line is an optional number and a
// tab (read like strtol base 0), then "full|short". Lines without a number take
// the previous value + 1 (0 for the first). A final line feed adds no line.
// Any output may be null; each given list is emptied first. A null text counts
// as empty.
void breakenumstring(const char* text, std::vector<int>* values, std::vector<std::string>* fullTexts,
                     std::vector<std::string>* shortTexts);

// Piece number `index` of the text split at `separator`; empty pieces count.
// Empty when the text is null or has fewer pieces.
std::string extractsubstring(const char* text, unsigned index, char separator);

// The pieces between separators. An empty text gives none; a trailing
// separator adds no empty piece; a leading one gives an empty first piece.
std::vector<std::string> breakstring(std::string_view text, char separator);

// Case-insensitive (ASCII) comparison of the first n bytes, n being the shorter
// length: the "typed text is the beginning of a label, or begins like it" rule.
bool prefixequalsnocase(std::string_view a, std::string_view b);

}  // namespace Z6200
