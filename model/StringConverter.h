#pragma once

// Turns a parameter's value into its display pair and typed text back into a
// value, and states the range of values. Implementations hold no mutable state
// after construction (the sparse wrap reads its owner's mapping), so every
// operation may run on any thread.

#include <cstdint>
#include <string>
#include <utility>

namespace Z6200 {

class IStringConverter {
public:
  virtual ~IStringConverter() = default;

  // Display pair: full text, NUL, short text, NUL. Any thread.
  virtual std::string Format(std::int32_t value) const = 0;
  // Never fails; each class falls back as it documents. Null counts as "". Any thread.
  virtual std::int32_t Parse(const char* text) const = 0;
  // (lowest, highest). Any thread.
  virtual std::pair<std::int32_t, std::int32_t> Range() const = 0;
};

}  // namespace Z6200
