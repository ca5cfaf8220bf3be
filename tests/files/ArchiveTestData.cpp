/*
 * Makes byte inputs of different compressibility, and archives put together by hand, for the
 * compression tests. Each generator seeds its own std::mt19937, so calls share no state.
 * makeArchive sets a header before a body, and BitWriter can build such a body code by code.
 */
#include "files/ArchiveTestData.h"

#include "files/CVeldArchiver.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>

namespace ArchiveTestData {
Bytes randomBytes(std::size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<unsigned char>(rng());
  return out;
}

Bytes textLike(std::size_t size, uint32_t seed) {
  static const char* const kWords[] = {"Piano ", "Strings ", "Pad ",     "Lead ",   "Bass ",   "Organ ",     "Choir ",
                                       "Bell ",  "Brass ",   "Drums ",   "Filter ", "Cutoff ", "Resonance ", "Attack ",
                                       "Decay ", "Sustain ", "Release ", "LFO ",    "Delay ",  "Reverb "};
  std::mt19937 rng(seed);
  Bytes out;
  // Room for the last round's overshoot, at most 13 bytes: from size - 1, "Resonance " adds 10 and
  // "127\n" adds 4.
  out.reserve(size + 32);
  while (out.size() < size) {
    const std::string word = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), word.begin(), word.end());
    if (rng() % 4 == 0) {
      const std::string number = std::to_string(rng() % 128) + "\n";
      out.insert(out.end(), number.begin(), number.end());
    }
  }
  out.resize(size);
  return out;
}

Bytes runs(std::size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < size) out.insert(out.end(), 1 + rng() % 600, static_cast<unsigned char>(rng()));
  out.resize(size);
  return out;
}

Bytes sparse(std::size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size, 0);
  // Positions may repeat and a drawn value may be 0, so at most size / 64 bytes differ from zero.
  // Below 64 bytes nothing is drawn, which also keeps size 0 away from the modulo.
  for (std::size_t i = 0; i < size / 64; ++i) out[rng() % size] = static_cast<unsigned char>(rng());
  return out;
}

const std::vector<EqualLengthInput>& equalLengthInputs() {
  static const std::vector<EqualLengthInput> inputs = [] {
    std::vector<EqualLengthInput> list;
    Bytes repeat = randomBytes(4000, 1);
    repeat.resize(31);
    // Copies forward with a period of 14: byte 15 takes byte 1, and byte 29 takes byte 15, which
    // is byte 1 again.
    for (std::size_t i = 15; i < repeat.size(); ++i) repeat[i] = repeat[i - 14];
    list.push_back({"31 bytes repeating from the 15th", repeat});
    const std::pair<std::size_t, uint32_t> shortRuns[] = {{24, 5}, {28, 2}, {32, 7}, {40, 1}};
    for (const auto& [size, seed] : shortRuns) {
      std::mt19937 rng(seed);
      Bytes data;
      while (data.size() < size) {
        const unsigned length = 1 + rng() % 6;
        data.insert(data.end(), length, static_cast<unsigned char>(rng()));
      }
      data.resize(size);
      list.push_back({"short runs of " + std::to_string(size) + ", seed " + std::to_string(seed), data});
    }
    return list;
  }();
  return inputs;
}

std::string testName(const char* description) {
  std::string name;
  for (const char* p = description; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

// The size and checksum go into the header as given, without a look at the body.
Bytes makeArchive(const Bytes& body, uint32_t uncompressedSize, uint16_t crc) {
  Bytes archive(CVeldArchiver::kHeaderSize);
  CVeldArchiver::setHeaderInfo(archive.data(), static_cast<uint32_t>(body.size()), uncompressedSize, crc);
  archive.insert(archive.end(), body.begin(), body.end());
  return archive;
}

// Bits of value above the lowest `bits` are dropped. put(3, 5) leaves 101 pending, and finish()
// then pads it to 10100000, 0xA0.
void BitWriter::put(int bits, unsigned value) {
  for (int i = bits - 1; i >= 0; --i) {
    m_pending = (m_pending << 1) | ((value >> i) & 1);
    if (++m_used == 8) {
      m_bytes.push_back(static_cast<unsigned char>(m_pending));
      m_pending = 0;
      m_used = 0;
    }
  }
}

Bytes BitWriter::finish() {
  if (m_used != 0) put(8 - m_used, 0);
  return m_bytes;
}
}  // namespace ArchiveTestData
