#pragma once

// printf of a continuous line's pattern with its expression results.

#include <cstddef>
#include <string>

namespace Z6200 {

// Longest text a pattern may print; longer output is cut.
inline constexpr std::size_t kMaxPatternOutput = 127;

// Prints `pattern` like snprintf with the double arguments in order, cut to
// kMaxPatternOutput bytes, in the C locale. Only floating conversions
// (flags, width and precision of up to three digits each, optional "l", then
// f F e E g G a A) consume an argument; "%%" prints a percent sign. Anything
// else after a "%" is copied as written, and a conversion past the last
// argument prints 0, so a faulty table text can never make printf read a
// missing or mistyped argument.
// Any thread.
std::string formatpattern(const char* pattern, const double* args, std::size_t count);

}  // namespace Z6200
