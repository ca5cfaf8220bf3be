#pragma once
// A byte signature matched against the start of a received system-exclusive message; FF matches any byte.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Z6200 {

class SXSig {
public:
  SXSig() = default;
  SXSig(std::initializer_list<std::uint8_t> bytes) : m_bytes(bytes) {}
  SXSig(const void* bytes, std::uint32_t count);

  // The signature of a reply that names what it answers: the last named bytes of the pattern (bank, high byte,
  // number) must be the requested ones.
  SXSig Naming(std::initializer_list<std::uint8_t> named) const;

  // False for an empty signature and for data shorter than the signature. Any thread.
  bool Match(const void* data, std::uint32_t length) const;

  bool Empty() const { return m_bytes.empty(); }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
  bool MatchFirst(const void* data, std::uint32_t length, std::size_t count) const;

  std::vector<std::uint8_t> m_bytes;
};

}  // namespace Z6200
