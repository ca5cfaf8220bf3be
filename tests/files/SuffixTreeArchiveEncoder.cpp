// The archive coder as it was first written, over a suffix tree of the window: kept as the reference that the
// faster coder's output is compared with. Its matches are the longest and, among those, the nearest; so are
// the coder's, and the two must write the same bytes for every input.
#include "files/CMakeTree.h"
#include "files/CVeldArchiver.h"
#include "files/ArchiveTestData.h"

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace VeldLh5;

namespace {
constexpr unsigned kTextSize = 2 * kDicSize + kMaxMatch;  // two windows and one longest match
constexpr unsigned kNil = 0;
constexpr unsigned kMaxHashVal = 3 * kDicSize + (kDicSize / 512 + 1) * 255;  // last slot of the hash heads
constexpr unsigned kBufSize = 16384;                                         // the code buffer of one block
constexpr unsigned kBlockFlushAt = kBufSize - 3 * 8;                         // room for 8 more codes and a flag
constexpr uint16_t kSourceChunk = kDicSize;
constexpr uint16_t kLatest = 0xFFFF;  // a position mark: "the position inserted last", never a text position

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

  // The sliding text and its match tree. Nodes 1 to 8,191 are internal, 8,192 to 8,447 the roots of the
  // 256 first bytes, and the leaves are the text positions 8,192 to 16,383 themselves. next[] beyond
  // 16,383 holds the heads of the child hash chains.
  unsigned char text[kTextSize];
  unsigned char level[kDicSize + 256];
  uint16_t childCount[kDicSize + 256];
  uint16_t position[kDicSize + 256];
  uint16_t parent[2 * kDicSize];
  uint16_t prev[2 * kDicSize];
  uint16_t next[kMaxHashVal + 1];
  unsigned avail;
  // Every internal node must know the latest position inserted below it, and every insertion makes that
  // position the latest of all the new leaf's internal ancestors. In a run of one byte the tree is a chain up
  // to 255 nodes deep that consecutive leaves share, so the upper part of the last inserted leaf's path holds
  // kLatest instead, meaning lastPos: lastNode, its deepest marked node (a root while none is marked), and
  // the internal nodes above it. Every other node holds its position written out.
  unsigned lastPos;
  unsigned lastNode;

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

  unsigned pos;
  int remainder;
  unsigned matchLen;
  unsigned matchPos;

  // The steps taken at every position (get_next_match and what it calls) are inlined into the coding loop:
  // as calls they cost a tenth of its time.
  void reset(const unsigned char* src, std::size_t size, unsigned char* dst);
  std::size_t readSource(unsigned char* to, std::size_t count);

  static unsigned hash(unsigned node, unsigned c) { return node + (c << (kDicBit - 9)) + 2 * kDicSize; }
  unsigned child(unsigned q, unsigned c);
  void makeChild(unsigned q, unsigned c, unsigned r);
  void split(unsigned old);
  unsigned positionOf(unsigned node) const { return position[node] == kLatest ? lastPos : position[node]; }
  void writeOutMarks(unsigned above);
  void updateAncestors();
  void markSharedWithNext(unsigned start);
  void insert_leaf();
  void insert_node();
  void delete_node();
  void get_next_match();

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
  for (unsigned i = kDicSize; i < kDicSize + 256; ++i) {
    level[i] = 1;
    position[i] = kLatest;  // a root's position is never read: the mark ends every walk up to it
  }
  avail = 1;
  lastNode = kDicSize;  // a root: no path is marked yet
  for (unsigned i = 1; i < kDicSize - 1; ++i) next[i] = static_cast<uint16_t>(i + 1);
  next[kDicSize - 1] = kNil;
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

// Two children of different parents may share a chain, so a child is recognised by its parent; parent[kNil]
// is the sentinel that ends the walk.
unsigned SEncoder::child(unsigned q, unsigned c) {
  unsigned r = next[hash(q, c)];
  parent[kNil] = static_cast<uint16_t>(q);
  while (parent[r] != q) r = next[r];
  return r;
}

void SEncoder::makeChild(unsigned q, unsigned c, unsigned r) {
  const unsigned h = hash(q, c);
  const unsigned t = next[h];
  next[h] = static_cast<uint16_t>(r);
  next[r] = static_cast<uint16_t>(t);
  prev[t] = static_cast<uint16_t>(r);
  prev[r] = static_cast<uint16_t>(h);
  parent[r] = static_cast<uint16_t>(q);
  ++childCount[q];
}

// The new position diverges from the edge into old after matchLen bytes: a new internal node takes old's
// place in its chain and gets old and the new position as children.
void SEncoder::split(unsigned old) {
  const unsigned n = avail;
  avail = next[n];
  childCount[n] = 0;
  unsigned t = prev[old];
  prev[n] = static_cast<uint16_t>(t);
  next[t] = static_cast<uint16_t>(n);
  t = next[old];
  next[n] = static_cast<uint16_t>(t);
  prev[t] = static_cast<uint16_t>(n);
  parent[n] = parent[old];
  level[n] = static_cast<unsigned char>(matchLen);
  position[n] = static_cast<uint16_t>(pos);
  makeChild(n, text[matchPos + matchLen], old);
  makeChild(n, text[pos + matchLen], pos);
}

// Inserts pos and leaves the longest earlier match (up to 256 bytes) in matchLen and matchPos.
inline __attribute__((always_inline)) void SEncoder::insert_leaf() {
  unsigned q, r;
  if (matchLen >= 4) {
    // The previous position matched matchLen bytes at matchPos, so this one matches at least
    // matchLen − 1 bytes at matchPos + 1: start below the deepest node that is known to match.
    --matchLen;
    r = (matchPos + 1) | kDicSize;
    while ((q = parent[r]) == kNil) r = next[r];  // a leaf replaced by a later full match points to its successor
    while (level[q] >= matchLen) {
      r = q;
      q = parent[q];
    }
  } else {
    q = text[pos] + kDicSize;
    const unsigned c = text[pos + 1];
    if ((r = child(q, c)) == kNil) {
      makeChild(q, c, pos);
      matchLen = 1;
      return;
    }
    matchLen = 2;
  }

  for (;;) {
    unsigned j;
    if (r >= kDicSize) {
      j = kMaxMatch;
      matchPos = r;
    } else {
      j = level[r];
      matchPos = positionOf(r);
    }
    if (matchPos >= pos) matchPos -= kDicSize;  // recorded before the text last slid down
    const unsigned char* t1 = &text[pos + matchLen];
    const unsigned char* t2 = &text[matchPos + matchLen];
    while (matchLen < j) {
      if (*t1 != *t2) {
        split(r);
        return;
      }
      ++matchLen;
      ++t1;
      ++t2;
    }
    if (matchLen >= kMaxMatch) break;
    q = r;
    if ((r = child(q, *t1)) == kNil) {
      makeChild(q, *t1, pos);
      return;
    }
    ++matchLen;
  }

  // A full-length match: pos replaces the old leaf r, which keeps a link to pos for the shortcut above.
  unsigned t = prev[r];
  prev[pos] = static_cast<uint16_t>(t);
  next[t] = static_cast<uint16_t>(pos);
  t = next[r];
  next[pos] = static_cast<uint16_t>(t);
  prev[t] = static_cast<uint16_t>(pos);
  parent[pos] = static_cast<uint16_t>(q);
  parent[r] = kNil;
  next[r] = static_cast<uint16_t>(pos);
}

// Removes the leaf of the position that leaves the window (the slot pos is about to reuse); an internal
// node left with one child is merged into it.
inline __attribute__((always_inline)) void SEncoder::delete_node() {
  if (parent[pos] == kNil) return;
  unsigned r = prev[pos];
  unsigned s = next[pos];
  next[r] = static_cast<uint16_t>(s);
  prev[s] = static_cast<uint16_t>(r);
  r = parent[pos];
  parent[pos] = kNil;
  if (r >= kDicSize || --childCount[r] > 1) return;
  unsigned t = positionOf(r);
  if (t >= pos) t -= kDicSize;
  s = child(r, text[t + level[r]]);
  t = prev[s];
  unsigned u = next[s];
  next[t] = static_cast<uint16_t>(u);
  prev[u] = static_cast<uint16_t>(t);
  t = prev[r];
  next[t] = static_cast<uint16_t>(s);
  prev[s] = static_cast<uint16_t>(t);
  t = next[r];
  prev[t] = static_cast<uint16_t>(s);
  next[s] = static_cast<uint16_t>(t);
  parent[s] = parent[r];
  parent[r] = kNil;
  next[r] = static_cast<uint16_t>(avail);
  avail = r;
  // The deepest marked node keeps only the last inserted leaf: the mark moves up to the node that now holds it.
  if (r == lastNode) lastNode = parent[s];
}

// Writes lastPos into the marked nodes from lastNode up to (not including) the node above.
void SEncoder::writeOutMarks(unsigned above) {
  for (unsigned t = lastNode; t < kDicSize && t != above; t = parent[t])
    if (position[t] == kLatest) position[t] = static_cast<uint16_t>(lastPos);
}

// The new leaf's internal ancestors take pos as their latest position. Its path and the marked chain share
// their upper part, from the fork up, which only needs the meaning of the mark to move on; the path's own nodes
// below the fork take pos written out, and the old chain's marks below the fork get theirs written out.
// Consecutive leaves of a run fork a level apart, so each writes little more than its own nodes.
inline __attribute__((always_inline)) void SEncoder::updateAncestors() {
  const unsigned start = parent[pos];
  const bool runAhead = text[pos + 1] == text[pos];
  if (lastNode >= kDicSize && runAhead) {
    markSharedWithNext(start);
    return;
  }
  unsigned fork = start;
  for (; position[fork] != kLatest; fork = parent[fork]) position[fork] = static_cast<uint16_t>(pos);
  if (lastNode < kDicSize) writeOutMarks(fork);
  lastNode = fork;
  lastPos = pos;
  if (fork >= kDicSize && runAhead) markSharedWithNext(start);
}

// A run starts with no marked chain to share: the part of the path that the next position's leaf will share,
// the nodes no longer than the bytes both suffixes have in common, is marked and the rest written out. Any
// marks of another path are written out before.
void SEncoder::markSharedWithNext(unsigned start) {
  unsigned shared = 1;
  while (shared < 255 && text[pos + shared + 1] == text[pos]) ++shared;
  unsigned t = start;
  for (; t < kDicSize && level[t] > shared; t = parent[t]) position[t] = static_cast<uint16_t>(pos);
  lastNode = t;
  lastPos = pos;
  for (; t < kDicSize; t = parent[t]) position[t] = kLatest;
}

inline __attribute__((always_inline)) void SEncoder::insert_node() {
  insert_leaf();
  updateAncestors();
}

inline __attribute__((always_inline)) void SEncoder::get_next_match() {
  --remainder;
  if (++pos == 2 * kDicSize) {
    std::memmove(&text[0], &text[kDicSize], kDicSize + kMaxMatch);
    remainder += static_cast<int>(readSource(&text[kDicSize + kMaxMatch], kSourceChunk));
    pos = kDicSize;
  }
  delete_node();
  insert_node();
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

void SEncoder::encode() {
  remainder = static_cast<int>(readSource(&text[kDicSize], kDicSize + kMaxMatch));
  matchLen = 0;
  pos = kDicSize;
  insert_node();
  if (matchLen > static_cast<unsigned>(remainder)) matchLen = static_cast<unsigned>(remainder);
  while (remainder > 0 && !unpackable) {
    unsigned lastMatchLen = matchLen;
    const unsigned lastMatchPos = matchPos;
    get_next_match();
    if (matchLen > static_cast<unsigned>(remainder)) matchLen = static_cast<unsigned>(remainder);
    if (matchLen > lastMatchLen || lastMatchLen < kThreshold)
      output(text[pos - 1], 0);
    else {
      output(lastMatchLen + (256 - kThreshold), (pos - lastMatchPos - 2) & (kDicSize - 1));
      while (--lastMatchLen > 0) get_next_match();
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

namespace ArchiveTestData {
Bytes compressWithSuffixTree(const Bytes& data) {
  const unsigned char* source = data.data();
  const std::size_t size = data.size();
  if (size > std::numeric_limits<uint32_t>::max() - CVeldArchiver::kHeaderSize)
    throw std::length_error("data too large for an archive");
  std::unique_ptr<unsigned char[]> archive(new unsigned char[size + CVeldArchiver::kHeaderSize]);

  std::lock_guard<std::mutex> lock(gEncoderLock);
  SEncoder& e = gEncoder;
  e.reset(source, size, archive.get() + CVeldArchiver::kHeaderSize);
  e.encode();
  if (e.unpackable) e.store();
  CVeldArchiver::setHeaderInfo(archive.get(), e.compressedSize, e.uncompressedSize, e.crc);
  return Bytes(archive.get(), archive.get() + e.compressedSize + CVeldArchiver::kHeaderSize);
}
}  // namespace ArchiveTestData
