// The archive encoder: LZSS with one step of lazy evaluation over the last 8,191 positions, and static Huffman
// codes per block of up to 16 KiB of buffered codes. A match is always the longest one (up to 256 bytes) and,
// among the longest, the nearest: the archive depends on the data alone. Its working tables (about 420 KB) are
// static so that compressing allocates only the result; a lock lets one compression run at a time.
//
// The search knows two kinds of position. A position whose first three bytes are one value starts inside a run
// of that value, and only such positions can match it by three bytes or more: runs are kept per value as
// stretches, and a stretch answers for all its positions at once from its length, so that the long runs of
// zeros that fill a data image cost next to nothing. Every other position is kept in a hash chain of its first
// three bytes, searched from the nearest position on until no longer match can exist.
#include "files/CMakeTree.h"
#include "files/CVeldArchiver.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace VeldLh5;

namespace {
constexpr unsigned kTextSize = 2 * kDicSize + kMaxMatch;  // two windows and one longest match
constexpr unsigned kBufSize = 16384;                      // the code buffer of one block
constexpr unsigned kBlockFlushAt = kBufSize - 3 * 8;      // room for 8 more codes and a flag
constexpr uint16_t kSourceChunk = kDicSize;
constexpr unsigned kWindow = kDicSize - 1;  // how far back a match may start
constexpr int kHashBits = 15;
constexpr unsigned kHashSize = 1u << kHashBits;
constexpr unsigned kRunCount = 4096;  // stretches kept: more than a window holds (each takes three positions)
static_assert(kRunCount < 0xFFFF, "a stretch's index + 1 fits the following-byte heads");
constexpr uint32_t kNone = 0xFFFFFFFF;

// A run of one byte value of three bytes or more: its positions from start to last start with three of it, and
// the run goes on to last + 3, where follow stands once the run has ended. older: the stretch of the same value
// before it; olderFollowing: the one before it that is also followed by follow (kNone: none).
struct SRun {
  uint32_t start;
  uint32_t last;
  uint32_t older;
  uint32_t olderFollowing;
  unsigned char value;
  unsigned char follow;
};

struct SEncoder {
  // Source and destination.
  const unsigned char* source;
  std::size_t sourceSize;
  std::size_t sourcePos;
  unsigned char* dest;
  uint32_t compressedSize;
  uint32_t uncompressedSize;  // source bytes read so far
  bool unpackable;
  uint16_t crc;

  // The sliding text: pos is the text index of the current position and at its source offset. Bytes past the
  // end of the source are whatever the text held there, the same for every search.
  unsigned char text[kTextSize];
  unsigned pos;
  uint32_t at;
  int remainder;

  // The positions behind the current one: hash chains of the positions that do not start a run of three
  // (heads[] and chain[], offsets + 1, 0 ends a chain), and the stretches of runs by value.
  uint32_t heads[kHashSize];
  uint32_t chain[kDicSize];
  SRun runs[kRunCount];
  uint32_t runCount;
  uint32_t runHeads[256];  // the latest stretch of each value (an index into runs), or kNone
  // The latest ended stretch of each value and following byte (value × 256 + follow), an index into runs + 1
  // (0: none).
  uint16_t followingHeads[256 * 256];
  uint32_t openRun;  // the stretch the last position went to, until a position does not; or kNone

  // The current position's match: the length (below 3 when there is none worth coding) and its source offset.
  unsigned matchLen;
  uint32_t matchAt;

  // Buffered codes of the current block.
  unsigned char buf[kBufSize];
  unsigned outputPos;
  unsigned outputMask;
  unsigned flagPos;

  uint16_t cFreq[2 * kNC - 1];
  uint16_t pFreq[2 * kNP - 1];
  uint16_t tFreq[2 * kNT - 1];
  unsigned char cLen[kNC];
  unsigned char ptLen[kNPT];
  uint16_t cCode[kNC];
  uint16_t ptCode[kNPT];

  // Bit writer.
  unsigned subbitbuf;
  int bitcount;

  void reset(const unsigned char* src, std::size_t size, unsigned char* dst);
  std::size_t readSource(unsigned char* to, std::size_t count);

  const unsigned char* textAt(uint32_t offset) const { return &text[pos - (at - offset)]; }
  static unsigned hashOf(const unsigned char* p) {
    return ((static_cast<unsigned>(p[0]) << 10) ^ (static_cast<unsigned>(p[1]) << 5) ^ p[2]) & (kHashSize - 1);
  }
  static unsigned common(const unsigned char* a, const unsigned char* b, unsigned from, unsigned limit);
  unsigned runAhead() const;
  void findMatch();
  void findInRuns();
  void findInChain();
  void endOpenRun();
  bool insert();
  void skipMatch(unsigned length);
  void advance();

  void putbits(int count, unsigned value);
  void output(unsigned c, unsigned p);
  int usedCLen() const;
  template <typename Visit>
  void walkCLen(int n, Visit visit) const;
  void count_t_freq();
  void write_pt_len(int count, int countBits, int zeroRunIndex);
  void write_c_len();
  void encode_c(unsigned c) { putbits(cLen[c], cCode[c]); }
  void encode_p(unsigned p);
  void send_block();

  void encode();
  void store();
};

SEncoder gEncoder;
std::mutex gEncoderLock;

void SEncoder::reset(const unsigned char* src, std::size_t size, unsigned char* dst) {
  std::memset(this, 0, sizeof *this);
  source = src;
  sourceSize = size;
  dest = dst;
  for (auto& head : runHeads) head = kNone;
  openRun = kNone;
  bitcount = 8;
}

std::size_t SEncoder::readSource(unsigned char* to, std::size_t count) {
  const std::size_t n = std::min(count, sourceSize - sourcePos);
  if (n == 0) return 0;
  std::memcpy(to, source + sourcePos, n);
  sourcePos += n;
  crc = VeldCrc16(crc, to, n);
  uncompressedSize += static_cast<uint32_t>(n);
  return n;
}

// How many bytes a and b have in common from from on, up to limit.
inline unsigned SEncoder::common(const unsigned char* a, const unsigned char* b, unsigned from, unsigned limit) {
  unsigned n = from;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<unsigned>(__builtin_ctzll(x ^ y)) / 8;
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

// The length of the run of one byte value at the current position, up to kMaxMatch.
inline unsigned SEncoder::runAhead() const {
  const unsigned char* p = &text[pos];
  const uint64_t all = p[0] * 0x0101010101010101ull;
  for (unsigned n = 0; n < kMaxMatch; n += 8) {
    uint64_t x;
    std::memcpy(&x, p + n, 8);
    if (x != all) return n + static_cast<unsigned>(__builtin_ctzll(x ^ all)) / 8;
  }
  return kMaxMatch;
}

// A position that starts a run of k bytes (k ≥ 3; kMaxMatch stands for k or more) matches a position q of a
// stretch that ends at e: by k when q's own run is longer, by e − q when shorter, and by k and whatever follows
// both runs when they end together. So the best of a stretch is where its run is as long as k, else its first
// position in the window; and once some stretch gives k, only the stretches followed by the byte that follows
// the current run can give more.
void SEncoder::findInRuns() {
  const unsigned char v = text[pos];
  const unsigned k = runAhead();
  const uint32_t oldest = at > kWindow ? at - kWindow : 0;
  const unsigned char* p = &text[pos];
  unsigned best = 2;
  uint32_t bestAt = matchAt;
  bool reachesK = false;
  uint32_t r = runHeads[v];
  uint32_t newer = at;
  // The current position's own stretch: the position before matches by k.
  if (r != kNone && runs[r].last + 1 == at) {
    best = k;
    bestAt = at - 1;
    reachesK = true;
  } else {
    // The nearest stretch whose run is as long as k; the ones before it can only give less.
    for (; r != kNone; r = runs[r].older) {
      const SRun& run = runs[r];
      // A slot taken over by a later stretch, or a stretch that left the window, ends the walk.
      if (run.value != v || run.start >= newer || run.last < oldest) break;
      newer = run.start;
      const uint32_t end = run.last + 3;
      const uint32_t first = run.start > oldest ? run.start : oldest;
      if (end - first >= k) {
        const unsigned length = k == kMaxMatch ? kMaxMatch : common(p, textAt(end - k), k, kMaxMatch);
        if (length > best) {
          best = length;
          bestAt = end - k;
        }
        reachesK = true;
        break;
      }
      if (end - first > best) {
        best = end - first;
        bestAt = first;
      }
    }
  }
  if (reachesK && best < kMaxMatch) {
    const unsigned char follow = p[k];
    newer = at;
    for (uint32_t r1 = followingHeads[v * 256u + follow]; r1 != 0; r1 = runs[r1 - 1].olderFollowing) {
      const SRun& run = runs[r1 - 1];
      if (run.value != v || run.follow != follow || run.start >= newer || run.last < oldest) break;
      newer = run.start;
      const uint32_t end = run.last + 3;
      const uint32_t first = run.start > oldest ? run.start : oldest;
      if (end - first < k) continue;
      const unsigned length = common(p, textAt(end - k), k, kMaxMatch);
      if (length > best) {
        best = length;
        bestAt = end - k;
        if (best == kMaxMatch) break;
      }
    }
  }
  matchLen = best;
  matchAt = bestAt;
}

void SEncoder::findInChain() {
  const uint32_t oldest = at > kWindow ? at - kWindow : 0;
  const unsigned char* p = &text[pos];
  unsigned best = 2;
  uint32_t bestAt = matchAt;
  for (uint32_t q1 = heads[hashOf(p)]; q1 > oldest; q1 = chain[(q1 - 1) & (kDicSize - 1)]) {
    const uint32_t q = q1 - 1;
    const unsigned char* t = textAt(q);
    if (t[best] != p[best]) continue;
    const unsigned length = common(p, t, 0, kMaxMatch);
    if (length > best) {
      best = length;
      bestAt = q;
      if (best == kMaxMatch) break;
    }
  }
  matchLen = best;
  matchAt = bestAt;
}

// The longest match of the current position with the positions before it in the window, the nearest of the
// longest; a length below 3 means none.
inline void SEncoder::findMatch() {
  const unsigned char* p = &text[pos];
  if (p[1] == p[0] && p[2] == p[0])
    findInRuns();
  else
    findInChain();
}

// The open stretch's run has ended (the position after its last one was added elsewhere): it joins the stretches
// of its value and following byte.
inline void SEncoder::endOpenRun() {
  if (openRun == kNone) return;
  SRun& run = runs[openRun];
  run.follow = *textAt(run.last + 3);
  uint16_t& head = followingHeads[run.value * 256u + run.follow];
  run.olderFollowing = head;
  head = static_cast<uint16_t>(openRun + 1);
  openRun = kNone;
}

// Adds the current position to what later positions search; true when it went to a stretch.
inline __attribute__((always_inline)) bool SEncoder::insert() {
  const unsigned char* p = &text[pos];
  if (p[1] == p[0] && p[2] == p[0]) {
    const uint32_t r = runHeads[p[0]];
    if (r != kNone && runs[r].last + 1 == at) {
      runs[r].last = at;
      return true;
    }
    endOpenRun();
    const uint32_t slot = runCount++ % kRunCount;
    runs[slot] = {at, at, r, 0, p[0], 0};
    runHeads[p[0]] = slot;
    openRun = slot;
    return true;
  }
  endOpenRun();
  uint32_t& head = heads[hashOf(p)];
  chain[at & (kDicSize - 1)] = head;
  head = at + 1;
  return false;
}

// Moves to the next position, sliding the text down by a window when it reaches the end.
inline void SEncoder::advance() {
  --remainder;
  ++at;
  if (++pos == 2 * kDicSize) {
    std::memmove(&text[0], &text[kDicSize], kDicSize + kMaxMatch);
    remainder += static_cast<int>(readSource(&text[kDicSize + kMaxMatch], kSourceChunk));
    pos = kDicSize;
  }
}

// Writes the low count bits of value (count ≤ 16), most significant first. A completed byte is stored only
// while the output is smaller than the input read so far; reaching it marks the data unpackable.
void SEncoder::putbits(int count, unsigned value) {
  while (count > 0) {
    const int take = count < bitcount ? count : bitcount;
    count -= take;
    bitcount -= take;
    subbitbuf |= ((value >> count) & ((1u << take) - 1)) << bitcount;
    if (bitcount == 0) {
      if (compressedSize < uncompressedSize)
        dest[compressedSize++] = static_cast<unsigned char>(subbitbuf);
      else
        unpackable = true;
      subbitbuf = 0;
      bitcount = 8;
    }
  }
}

// Buffers one code: a literal c < 256, or a match of length c − 253 with position value p. Every 8 codes
// share a flag byte whose bits, from the most significant, mark the matches.
void SEncoder::output(unsigned c, unsigned p) {
  if ((outputMask >>= 1) == 0) {
    outputMask = 0x80;
    if (outputPos >= kBlockFlushAt) {
      send_block();
      if (unpackable) return;
      outputPos = 0;
    }
    flagPos = outputPos++;
    buf[flagPos] = 0;
  }
  buf[outputPos++] = static_cast<unsigned char>(c);
  ++cFreq[c];
  if (c >= 256) {
    buf[flagPos] |= static_cast<unsigned char>(outputMask);
    buf[outputPos++] = static_cast<unsigned char>(p >> 8);
    buf[outputPos++] = static_cast<unsigned char>(p);
    unsigned bits = 0;
    while (p) {
      p >>= 1;
      ++bits;
    }
    ++pFreq[bits];
  }
}

int SEncoder::usedCLen() const {
  int n = kNC;
  while (n > 0 && cLen[n - 1] == 0) --n;
  return n;
}

// The character/length code lengths as the pt code carries them: one pt symbol per item, zero runs with
// extra bits. visit(symbol, extra bit count, extra value).
template <typename Visit>
void SEncoder::walkCLen(int n, Visit visit) const {
  for (int i = 0; i < n;) {
    const int k = cLen[i++];
    if (k != 0) {
      visit(k + 2, 0, 0u);
      continue;
    }
    int run = 1;
    while (i < n && cLen[i] == 0) {
      ++i;
      ++run;
    }
    if (run <= 2) {
      for (int z = 0; z < run; ++z) visit(0, 0, 0u);
    } else if (run <= 18)
      visit(1, 4, static_cast<unsigned>(run - 3));
    else if (run == 19) {
      // 4 bits cannot say 16 more zeros: one single zero, then a run of 18.
      visit(0, 0, 0u);
      visit(1, 4, 15u);
    } else
      visit(2, kCBit, static_cast<unsigned>(run - 20));
  }
}

void SEncoder::count_t_freq() {
  for (auto& f : tFreq) f = 0;
  walkCLen(usedCLen(), [this](int symbol, int, unsigned) { ++tFreq[symbol]; });
}

void SEncoder::write_pt_len(int count, int countBits, int zeroRunIndex) {
  while (count > 0 && ptLen[count - 1] == 0) --count;
  putbits(countBits, static_cast<unsigned>(count));
  for (int i = 0; i < count;) {
    const int k = ptLen[i++];
    if (k <= 6)
      putbits(3, static_cast<unsigned>(k));
    else
      putbits(k - 3, (1u << (k - 3)) - 2);
    if (i == zeroRunIndex) {
      while (i < 6 && ptLen[i] == 0) ++i;
      putbits(2, static_cast<unsigned>(i - 3) & 3);
    }
  }
}

void SEncoder::write_c_len() {
  const int n = usedCLen();
  putbits(kCBit, static_cast<unsigned>(n));
  walkCLen(n, [this](int symbol, int extraBits, unsigned extra) {
    putbits(ptLen[symbol], ptCode[symbol]);
    putbits(extraBits, extra);
  });
}

void SEncoder::encode_p(unsigned p) {
  unsigned bits = 0;
  for (unsigned q = p; q; q >>= 1) ++bits;
  putbits(ptLen[bits], ptCode[bits]);
  if (bits > 1) putbits(static_cast<int>(bits) - 1, p & (0xFFFFu >> (17 - bits)));
}

void SEncoder::send_block() {
  unsigned root = static_cast<unsigned>(CMakeTree(kNC, cFreq, cLen).makeTree(cCode));
  const unsigned size = cFreq[root];
  putbits(16, size);
  if (root >= static_cast<unsigned>(kNC)) {
    count_t_freq();
    root = static_cast<unsigned>(CMakeTree(kNT, tFreq, ptLen).makeTree(ptCode));
    if (root >= static_cast<unsigned>(kNT))
      write_pt_len(kNT, kTBit, kTSpecial);
    else {
      putbits(kTBit, 0);
      putbits(kTBit, root);
    }
    write_c_len();
  } else {
    putbits(kTBit, 0);
    putbits(kTBit, 0);
    putbits(kCBit, 0);
    putbits(kCBit, root);
  }

  root = static_cast<unsigned>(CMakeTree(kNP, pFreq, ptLen).makeTree(ptCode));
  if (root >= static_cast<unsigned>(kNP))
    write_pt_len(kNP, kPBit, -1);
  else {
    putbits(kPBit, 0);
    putbits(kPBit, root);
  }

  unsigned flags = 0;
  for (unsigned i = 0, at = 0; i < size; ++i) {
    if (i % 8 == 0)
      flags = buf[at++];
    else
      flags <<= 1;
    if (flags & 0x80) {
      encode_c(buf[at++] + 256u);
      unsigned p = static_cast<unsigned>(buf[at++]) << 8;
      p += buf[at++];
      encode_p(p);
    } else
      encode_c(buf[at++]);
    if (unpackable) return;
  }
  for (auto& f : cFreq) f = 0;
  for (auto& f : pFreq) f = 0;
}

// Moves past a match of length bytes that started at the position before: the positions inside it are only
// added, the one after it is searched as well. In a run, the positions up to that one all go to the run's
// stretch, and are added at once.
void SEncoder::skipMatch(unsigned length) {
  for (unsigned left = length - 1; left > 0;) {
    advance();
    if (--left == 0) {
      findMatch();
      insert();
      return;
    }
    if (!insert()) continue;
    // The next position is in the stretch too while the run goes on for three more bytes; stay before the
    // searched position and the text's slide.
    const unsigned char v = text[pos];
    const unsigned limit = std::min(left - 1, 2 * kDicSize - 1 - pos);
    unsigned n = 0;
    while (n < limit && text[pos + 3 + n] == v) ++n;
    pos += n;
    at += n;
    remainder -= static_cast<int>(n);
    left -= n;
    runs[runHeads[v]].last = at;
  }
}

void SEncoder::encode() {
  remainder = static_cast<int>(readSource(&text[kDicSize], kDicSize + kMaxMatch));
  pos = kDicSize;
  at = 0;
  findMatch();
  insert();
  if (matchLen > static_cast<unsigned>(remainder)) matchLen = static_cast<unsigned>(remainder);
  while (remainder > 0 && !unpackable) {
    unsigned lastMatchLen = matchLen;
    const uint32_t lastMatchAt = matchAt;
    advance();
    findMatch();
    insert();
    if (matchLen > static_cast<unsigned>(remainder)) matchLen = static_cast<unsigned>(remainder);
    if (matchLen > lastMatchLen || lastMatchLen < kThreshold)
      output(text[pos - 1], 0);
    else {
      output(lastMatchLen + (256 - kThreshold), (at - lastMatchAt - 2) & (kDicSize - 1));
      skipMatch(lastMatchLen);
      if (matchLen > static_cast<unsigned>(remainder)) matchLen = static_cast<unsigned>(remainder);
    }
  }
  if (!unpackable) {
    send_block();
    putbits(7, 0);
  }
}

// Coding did not pay: the body is the source itself.
void SEncoder::store() {
  uncompressedSize = 0;
  crc = 0;
  sourcePos = 0;
  while (readSource(dest + sourcePos, kSourceChunk) != 0) {
  }
  compressedSize = uncompressedSize;
}
}  // namespace

unsigned char* CVeldArchiver::compressData(const unsigned char* source, std::size_t size, std::size_t& length) {
  if (size > std::numeric_limits<uint32_t>::max() - kHeaderSize)
    throw std::length_error("CVeldArchiver::compressData() - data too large for an archive");
  std::unique_ptr<unsigned char[]> archive(new unsigned char[size + kHeaderSize]);

  std::lock_guard<std::mutex> lock(gEncoderLock);
  SEncoder& e = gEncoder;
  e.reset(source, size, archive.get() + kHeaderSize);
  e.encode();
  // Equal sizes are the only mark of a stored body: a coded body as long as its input is stored instead.
  if (e.unpackable || e.compressedSize >= size) e.store();
  setHeaderInfo(archive.get(), e.compressedSize, e.uncompressedSize, e.crc);
  length = e.compressedSize + kHeaderSize;
  return archive.release();
}
