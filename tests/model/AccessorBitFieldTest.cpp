// The bit-field accessors against an independent bit-by-bit model of the field: every write changes
// exactly the field's bits, reads give the field's value, and nothing outside the container moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "model/AccessorBitField.h"

namespace Z6200 {
namespace {

using Bytes = std::vector<uint8_t>;

// One accessor class as the model sees it. The container size and byte order place a bit in
// memory, isSigned decides whether a read extends the top bit, and make hides the concrete class
// so that one loop can drive them all.
struct PlainKind {
  const char* name;
  unsigned bytes;
  bool little;
  bool isSigned;
  std::function<std::unique_ptr<IAccessorI>(unsigned, unsigned)> make;
};

// Turns a class into a factory that takes the bit range later, because the tests try many ranges
// per class. The first constructor argument stays 0 throughout.
template <class T>
std::function<std::unique_ptr<IAccessorI>(unsigned, unsigned)> Maker() {
  return [](unsigned first, unsigned last) { return std::make_unique<T>(0, first, last); };
}

const std::vector<PlainKind>& PlainKinds() {
  static const std::vector<PlainKind> kinds = {
      {"UBF8", 1, false, false, Maker<CAccessorUBF8>()},
      {"SBF8", 1, false, true, Maker<CAccessorSBF8>()},
      {"UBF16", 2, false, false, Maker<CAccessorUBF16>()},
      {"SBF16", 2, false, true, Maker<CAccessorSBF16>()},
      {"UBF24", 3, false, false, Maker<CAccessorUBF24>()},
      {"UBF32", 4, false, false, Maker<CAccessorUBF32>()},
      {"SBF32", 4, false, true, Maker<CAccessorSBF32>()},
      {"UBF16L", 2, true, false, Maker<CAccessorUBF16L>()},
      {"SBF16L", 2, true, true, Maker<CAccessorSBF16L>()},
      {"UBF24L", 3, true, false, Maker<CAccessorUBF24L>()},
      {"SBF24L", 3, true, true, Maker<CAccessorSBF24L>()},
      {"VTRX", 1, false, false, Maker<CAccessorUBF8TesselVTRXWaveSelect>()},
  };
  return kinds;
}

// Where bit b of a container lives: byte index from the container's start and bit within the byte.
std::pair<unsigned, unsigned> BitPlace(unsigned bytes, bool little, unsigned bit) {
  // Bit 10 of a two-byte container is bit 2 of byte 1 when little-endian, and bit 2 of byte 2 - 1
  // - 1 = 0 when big-endian.
  return {little ? bit / 8 : bytes - 1 - bit / 8, bit % 8};
}

// The model: the buffer after writing raw into bits first..last at offset.
Bytes ModelWrite(Bytes image, unsigned offset, const PlainKind& kind, unsigned first, unsigned last, int raw) {
  // The image came in by value, so the caller's buffer is still untouched and can be handed to the
  // accessor for comparison.
  for (unsigned bit = first; bit <= last; ++bit) {
    auto [byte, within] = BitPlace(kind.bytes, kind.little, bit);
    uint8_t& b = image[offset + byte];
    // The cast makes the shift of a negative raw fill with zeros. Raw bits beyond the field are
    // never looked at: raw 16 in bits 2-5 offers only its four low zero bits, so the field is
    // cleared.
    const bool set = (uint32_t(raw) >> (bit - first)) & 1;
    b = uint8_t(set ? b | (1u << within) : b & ~(1u << within));
  }
  return image;
}

// The model: the field's value, sign-extended for signed kinds.
int ModelRead(const Bytes& image, unsigned offset, const PlainKind& kind, unsigned first, unsigned last) {
  // Wider than the container, so that a full 32-bit field and the 1 << 32 used for its sign
  // correction both fit.
  int64_t v = 0;
  // The test compares before it decrements, so the body runs from last down to first inclusive and
  // ends properly when first is 0, where an unsigned counter could not drop below zero.
  for (unsigned bit = last + 1; bit-- > first;) {
    auto [byte, within] = BitPlace(kind.bytes, kind.little, bit);
    v = v * 2 + ((image[offset + byte] >> within) & 1);
  }
  const unsigned width = last - first + 1;
  // The top bit counts negative: a three-bit field holding 110 is 6, and 6 - 8 gives -2.
  if (kind.isSigned && (v >> (width - 1)) & 1) v -= int64_t(1) << width;
  // Interfaces return int, so an unsigned 32-bit field above 0x7FFFFFFF comes out negative, here
  // as in the accessors.
  return int(int32_t(uint32_t(v)));
}

TEST(BitFieldAccessors, EveryFieldOfEveryWidthWritesOnlyItsOwnBits) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  // Many of these are too wide for the narrow fields, which makes truncation part of the check;
  // the negative ones and the two with the top bit set exercise sign handling.
  const std::vector<int> raws = {
      0, 1, -1, 2, 0x55, -0x56, 127, -128, 255, 0x1234, -0x8000, 0x7FFFFFFF, int(0x80000000u), int(0xDEADBEEFu)};
  for (const PlainKind& kind : PlainKinds()) {
    const unsigned bits = kind.bytes * 8;
    for (unsigned first = 0; first < bits; ++first) {
      for (unsigned last = first; last < bits; ++last) {
        auto accessor = kind.make(first, last);
        for (unsigned offset : {0u, 1u, 3u}) {
          // The bytes before the offset and the three spare ones behind the container hold random
          // data and are compared as well, so a stray write shows up. The spare room also takes
          // the extra byte that VTRX writes.
          Bytes image(offset + kind.bytes + 3);
          for (auto& b : image) b = uint8_t(random());
          // The image is not reset between raws. Each write starts from the result of the one
          // before, so bits have to be cleared as well as set.
          for (int raw : raws) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << " bits " << first << "-" << last << " offset " << offset << " raw " << raw);
            // Must be computed before PutRaw, which changes the image in place.
            Bytes expected = ModelWrite(image, offset, kind, first, last, raw);
            // The model knows only the field itself, so the copy VTRX makes of its finished byte
            // into the next one is added by hand.
            if (std::string(kind.name) == "VTRX") expected[offset + 1] = expected[offset];
            // PutRaw answers with the value as stored, not as requested: 200 written to a signed
            // byte comes back as -56.
            const int back = accessor->PutRaw(image.data(), offset, raw);
            ASSERT_EQ(image, expected);
            const int modelValue = ModelRead(image, offset, kind, first, last);
            ASSERT_EQ(back, modelValue);
            ASSERT_EQ(accessor->GetRaw(image.data(), offset), modelValue);
            // These classes have no list of positions, so Get and GetRaw must agree.
            ASSERT_EQ(accessor->Get(image.data(), offset), modelValue);
          }
        }
      }
    }
  }
}

// A container that ends exactly at the end of its allocation: the sanitizer build catches any read
// or write past it, and the bytes before it must stay as they were.
TEST(BitFieldAccessors, TouchNoByteOutsideTheirContainer) {
  for (const PlainKind& kind : PlainKinds()) {
    if (std::string(kind.name) == "VTRX") continue;  // writes the byte after by design
    SCOPED_TRACE(kind.name);
    // The range covers the whole container, so writing -1 sets each of its bits and touches its
    // first and last byte.
    auto accessor = kind.make(0, kind.bytes * 8 - 1);
    auto image = std::make_unique<uint8_t[]>(kind.bytes + 2);
    std::fill_n(image.get(), kind.bytes + 2, 0xA5);
    accessor->Put(image.get(), 2, -1);
    EXPECT_EQ(image[0], 0xA5);
    EXPECT_EQ(image[1], 0xA5);
    // All ones read as -1 when signed. Unsigned kinds give 0xFF, 0xFFFF or 0xFFFFFF for one to
    // three bytes; with four the shift is 0 and the int is -1 again.
    EXPECT_EQ(accessor->Get(image.get(), 2), kind.isSigned ? -1 : int(uint32_t(-1) >> (32 - kind.bytes * 8)));
  }
}

// A complete buffer before and after one write, neighbours included. readBack is kept apart from
// raw because a coding may not be able to hold what it is given: 16 in a four-bit field reads 0.
struct SpecialCase {
  const char* what;
  std::function<std::unique_ptr<IAccessorI>()> make;
  Bytes before;
  int raw;
  Bytes after;
  int readBack;
};

// Fixes the bit range at once, unlike Maker. The range is captured by copy because the returned
// function outlives this call.
template <class T>
std::function<std::unique_ptr<IAccessorI>()> Make(unsigned first, unsigned last) {
  return [=] { return std::make_unique<T>(0, first, last); };
}

// In the plain rows the result is the field merged into the old bytes. Writing 0x1234 to bits 0-13
// of FF FF keeps the top two bits, 0xC0, so the first byte becomes 0xC0 | 0x12 = 0xD2. A signed
// seven-bit 64 sets its own sign bit and reads 64 - 128 = -64.
TEST(BitFieldAccessors, WriteTheirCodingsAndReadBackTheRawValue) {
  // Expected bytes follow from each coding. SF2 stores (raw - 1) * 4, so 32 becomes 124 or 0x7C.
  // CMBSTS skips code 2: raw 2 is stored as code 3, and 3 as code 4. C64 and C2 add 64 and 2,
  // which makes their lowest raw code 0. SF4 stores raw * 16, so 750 becomes 12000 or 0x2EE0.
  // BNKPGM splits 300 into 2 * 128 + 44 and puts the 44 first. FORMANTSFT stores a negative n as 2
  // - n, so -1 is code 3.
  const std::vector<SpecialCase> cases = {
      {"signed byte -1", Make<CAccessorSBF8>(0, 7), {0x00}, -1, {0xFF}, -1},
      {"signed byte 200 wraps", Make<CAccessorSBF8>(0, 7), {0x00}, 200, {0xC8}, -56},
      {"14-bit field spans two bytes",
       Make<CAccessorUBF16>(0, 13),
       {0xFF, 0xFF, 0x77},
       0x1234,
       {0xD2, 0x34, 0x77},
       0x1234},
      {"little-endian signed 7 bits", Make<CAccessorSBF16L>(0, 6), {0x00, 0x00}, 64, {0x40, 0x00}, -64},
      {"too wide for bits 2-5", Make<CAccessorUBF8>(2, 5), {0xFF}, 16, {0xC3}, 0},
      {"SF2 raw 1", Make<CAccessorUBF8SF2>(0, 7), {0xFF}, 1, {0x00}, 1},
      {"SF2 raw 2", Make<CAccessorUBF8SF2>(0, 7), {0x00}, 2, {0x04}, 2},
      {"SF2 raw 32", Make<CAccessorUBF8SF2>(0, 7), {0x00}, 32, {0x7C}, 32},
      {"CMBSTS raw 0", Make<CAccessorCMBSTS>(5, 7), {0x1F}, 0, {0x1F}, 0},
      {"CMBSTS raw 1", Make<CAccessorCMBSTS>(5, 7), {0x1F}, 1, {0x3F}, 1},
      {"CMBSTS raw 2", Make<CAccessorCMBSTS>(5, 7), {0x00}, 2, {0x60}, 2},
      {"CMBSTS raw 3", Make<CAccessorCMBSTS>(5, 7), {0x00}, 3, {0x80}, 3},
      {"C64 raw -64", Make<CAccessorSBF8C64>(0, 7), {0xFF}, -64, {0x00}, -64},
      {"C64 raw 0", Make<CAccessorSBF8C64>(0, 7), {0x00}, 0, {0x40}, 0},
      {"C64 raw 191", Make<CAccessorSBF8C64>(0, 7), {0x00}, 191, {0xFF}, 191},
      {"C2 raw -2 in bits 4-6", Make<CAccessorSBF8C2>(4, 6), {0xFF}, -2, {0x8F}, -2},
      {"C2 raw 3 in bits 4-6", Make<CAccessorSBF8C2>(4, 6), {0x00}, 3, {0x50}, 3},
      {"TAdjPCM raw 0", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x55}, 0, {0x00}, 0},
      {"TAdjPCM raw 34", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x00}, 34, {34}, 34},
      {"TAdjPCM raw 35", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x00}, 35, {48}, 35},
      {"TAdjPCM raw 57", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x00}, 57, {70}, 57},
      {"TAdjPCM raw 58", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x00}, 58, {0xB3}, 58},
      {"TAdjPCM raw 77", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x00}, 77, {0xC6}, 77},
      {"TAdjTessel raw 34", Make<CAccessorUBF8TAdjTessel>(0, 7), {0x00}, 34, {34}, 34},
      {"TAdjTessel raw 35", Make<CAccessorUBF8TAdjTessel>(0, 7), {0x00}, 35, {48}, 35},
      {"TAdjTessel raw 68", Make<CAccessorUBF8TAdjTessel>(0, 7), {0x00}, 68, {81}, 68},
      {"Waveform raw 6", Make<CAccessorUBF8WaveformTessel>(0, 3), {0xF0}, 6, {0xF6}, 6},
      {"Waveform raw 7 stored as 8", Make<CAccessorUBF8WaveformTessel>(0, 3), {0xF0}, 7, {0xF8}, 7},
      {"Waveform raw 8 reads 7", Make<CAccessorUBF8WaveformTessel>(0, 3), {0x00}, 8, {0x08}, 7},
      {"VTRX copies into the next byte",
       Make<CAccessorUBF8TesselVTRXWaveSelect>(0, 7),
       {0x00, 0x99, 0x42},
       5,
       {0x05, 0x05, 0x42},
       5},
      {"VTRX copies the whole new byte",
       Make<CAccessorUBF8TesselVTRXWaveSelect>(0, 3),
       {0xA0, 0x00},
       3,
       {0xA3, 0xA3},
       3},
      {"FORMANTSFT +2", Make<CAccessorSBF8FORMANTSFT>(5, 7), {0x1F}, 2, {0x5F}, 2},
      {"FORMANTSFT -1", Make<CAccessorSBF8FORMANTSFT>(5, 7), {0x1F}, -1, {0x7F}, -1},
      {"FORMANTSFT -2", Make<CAccessorSBF8FORMANTSFT>(5, 7), {0x00}, -2, {0x80}, -2},
      {"SF4 raw 750", Make<CAccessorUBF32SF4>(0, 31), {0xFF, 0xFF, 0xFF, 0xFF}, 750, {0x00, 0x00, 0x2E, 0xE0}, 750},
      {"BNKPGM raw 300", Make<CAccessorBNKPGM>(0, 0), {0xFF, 0xFF, 0x11}, 300, {0x2C, 0x02, 0x11}, 300},
      {"BNKPGM top bank", Make<CAccessorBNKPGM>(0, 0), {0x00, 0x00}, 255 * 128 + 127, {0x7F, 0xFF}, 32767},
      {"UBF32 full width",
       Make<CAccessorUBF32>(0, 31),
       {0, 0, 0, 0},
       int(0xFEDCBA98u),
       {0xFE, 0xDC, 0xBA, 0x98},
       int(0xFEDCBA98u)},
      {"SBF24L -2", Make<CAccessorSBF24L>(0, 23), {0, 0, 0, 0x33}, -2, {0xFE, 0xFF, 0xFF, 0x33}, -2},
  };
  // Each case runs twice, once through the raw calls and once through Put and Get. With no
  // position list in between, both must leave the same bytes.
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto accessor = c.make();
    Bytes image = c.before;
    EXPECT_EQ(accessor->PutRaw(image.data(), 0, c.raw), c.readBack);
    EXPECT_EQ(image, c.after);
    EXPECT_EQ(accessor->GetRaw(image.data(), 0), c.readBack);
    // Starts again from the original bytes; otherwise Put would find the answer already in place
    // and a write that did nothing would pass.
    image = c.before;
    EXPECT_EQ(accessor->Put(image.data(), 0, c.raw), c.readBack);
    EXPECT_EQ(image, c.after);
    EXPECT_EQ(accessor->Get(image.data(), 0), c.readBack);
  }
}

// Like SpecialCase but for reading only, so that bytes can be given which writing a raw value
// would not produce.
struct ReadCase {
  const char* what;
  std::function<std::unique_ptr<IAccessorI>()> make;
  Bytes image;
  int raw;
};

TEST(BitFieldAccessors, DecodeCodesNeverWrittenByThemselves) {
  // Several codes can share one value. CMBSTS codes 2 and 3 both read 2, and 7 reads 6. TAdjPCM
  // byte 35 lies in the gap between the written bytes 34 and 48, and reads 35 - 13 = 22. With the
  // top bit set, the listed bytes add 20 to their low seven bits: 0x80 gives 20 and 0x8E gives 14
  // + 20 = 34. FORMANTSFT codes above 2 read as 2 - code, so 7 gives -5.
  const std::vector<ReadCase> cases = {
      {"signed byte 0x80", Make<CAccessorSBF8>(0, 7), {0x80}, -128},
      {"little-endian 7-bit 0x7F", Make<CAccessorSBF16L>(0, 6), {0x7F, 0x00}, -1},
      {"CMBSTS code 2 (byte 0x40)", Make<CAccessorCMBSTS>(5, 7), {0x40}, 2},
      {"CMBSTS code 3 (byte 0x60)", Make<CAccessorCMBSTS>(5, 7), {0x60}, 2},
      {"CMBSTS code 7", Make<CAccessorCMBSTS>(5, 7), {0xE0}, 6},
      {"TAdjPCM byte 0x8E", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x8E}, 34},
      {"TAdjPCM byte 0x80", Make<CAccessorUBF8TAdjPCM>(0, 7), {0x80}, 20},
      {"TAdjPCM byte 35", Make<CAccessorUBF8TAdjPCM>(0, 7), {35}, 22},
      {"TAdjPCM byte 127", Make<CAccessorUBF8TAdjPCM>(0, 7), {127}, 114},
      {"TAdjTessel byte 47", Make<CAccessorUBF8TAdjTessel>(0, 7), {47}, 34},
      {"Waveform code 7", Make<CAccessorUBF8WaveformTessel>(0, 3), {0x07}, 7},
      {"FORMANTSFT code 5", Make<CAccessorSBF8FORMANTSFT>(5, 7), {0xA0}, -3},
      {"FORMANTSFT code 7", Make<CAccessorSBF8FORMANTSFT>(5, 7), {0xE0}, -5},
      {"SF2 drops the low bits", Make<CAccessorUBF8SF2>(0, 7), {0x07}, 2},
      {"SF4 ignores the low nibble", Make<CAccessorUBF32SF4>(0, 31), {0x00, 0x00, 0x2E, 0xEF}, 750},
      {"BNKPGM ignores bit 7 of the number", Make<CAccessorBNKPGM>(0, 0), {0xAC, 0x02}, 300},
      {"SBF32 minimum", Make<CAccessorSBF32>(0, 31), {0x80, 0, 0, 0}, int(0x80000000u)},
      {"UBF24 bits 4-19", Make<CAccessorUBF24>(4, 19), {0xF1, 0x23, 0x4F}, 0x1234},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The accessor is a temporary that lives until the end of this statement, long enough for the
    // read.
    EXPECT_EQ(c.make()->GetRaw(c.image.data(), 0), c.raw);
  }
}

// Every specially coded class keeps the bits around its field and the bytes around its container,
// whatever it is asked to write.
TEST(BitFieldAccessors, SpecialCodingsKeepTheBitsAroundTheirField) {
  // bytes, first and last name the bits that may change, which need not match the range given to
  // make: BNKPGM is built with 0-0 yet owns all 16 bits.
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<IAccessorI>()> make;
    unsigned bytes, first, last;
  };
  const std::vector<Kind> kinds = {
      {"SF2", Make<CAccessorUBF8SF2>(2, 6), 1, 2, 6},
      {"CMBSTS", Make<CAccessorCMBSTS>(5, 7), 1, 5, 7},
      {"C64", Make<CAccessorSBF8C64>(1, 4), 1, 1, 4},
      {"C2", Make<CAccessorSBF8C2>(4, 6), 1, 4, 6},
      {"Waveform", Make<CAccessorUBF8WaveformTessel>(0, 3), 1, 0, 3},
      {"FORMANTSFT", Make<CAccessorSBF8FORMANTSFT>(5, 7), 1, 5, 7},
      {"SF4", Make<CAccessorUBF32SF4>(3, 27), 4, 3, 27},
      // These recode their whole byte (or both bytes) but nothing beyond.
      {"TAdjPCM", Make<CAccessorUBF8TAdjPCM>(0, 7), 1, 0, 7},
      {"TAdjTessel", Make<CAccessorUBF8TAdjTessel>(0, 7), 1, 0, 7},
      {"BNKPGM", Make<CAccessorBNKPGM>(0, 0), 2, 0, 15},
  };
  std::mt19937 random(99);
  for (const Kind& kind : kinds) {
    auto accessor = kind.make();
    // A mask over the whole buffer with a one for each bit that may change. The container starts
    // at byte 1, so even the four bytes of SF4 leave bytes 0 and 5 as guards. For CMBSTS in bits
    // 5-7 only byte 1 is set, to 0xE0.
    Bytes fieldBits(6, 0);
    for (unsigned bit = kind.first; bit <= kind.last; ++bit) {
      auto [byte, within] = BitPlace(kind.bytes, false, bit);
      fieldBits[1 + byte] |= uint8_t(1u << within);
    }
    // The span runs past both ends of what the narrow fields can hold, so overflowing and negative
    // values are tried as well as fitting ones.
    for (int raw = -70; raw <= 300; ++raw) {
      SCOPED_TRACE(testing::Message() << kind.name << " raw " << raw);
      Bytes image(6);
      for (auto& b : image) b = uint8_t(random());
      const Bytes before = image;
      accessor->PutRaw(image.data(), 1, raw);
      for (unsigned i = 0; i < image.size(); ++i) {
        // The exclusive or leaves a one where a bit changed, and the inverted mask drops the
        // changes that are allowed. Anything left lies outside the field.
        ASSERT_EQ((image[i] ^ before[i]) & ~fieldBits[i], 0) << "byte " << i;
      }
    }
  }
}

// The offset is 10 on purpose: the null test has to look at the pointer as passed, before the
// offset is added to it.
TEST(BitFieldAccessors, NullDataReadsZeroWhereTheClassAllowsIt) {
  EXPECT_EQ(CAccessorUBF8(0, 0, 7).GetRaw(nullptr, 10), 0);
  EXPECT_EQ(CAccessorUBF8TesselVTRXWaveSelect(0, 0, 7).Get(nullptr, 10), 0);
  EXPECT_EQ(CAccessorUBF8WaveformTessel(0, 0, 3).GetRaw(nullptr, 10), 0);
}

TEST(BitFieldAccessors, AReversedBitRangeHasAnEmptyField) {
  const Bytes image = {0x5A, 0x11};
  struct Case {
    const char* what;
    std::function<std::unique_ptr<IAccessorI>()> make;
    int reads;
    Bytes afterPut;
  };
  // An empty field reads as code 0, which each coding then translates: SF2 gives 0 + 1 = 1 and C64
  // gives 0 - 64. Writes change no field bits, but work done on the whole byte still happens.
  // TAdjTessel takes the 0x5A already there as a raw value and adds 13, giving 0x67; TAdjPCM adds
  // 121, giving 0xD3.
  const std::vector<Case> cases = {
      {"UBF8", Make<CAccessorUBF8>(5, 2), 0, {0x5A, 0x11}},
      {"SBF16", Make<CAccessorSBF16>(9, 3), 0, {0x5A, 0x11}},
      {"SF2", Make<CAccessorUBF8SF2>(5, 2), 1, {0x5A, 0x11}},
      {"C64", Make<CAccessorSBF8C64>(5, 2), -64, {0x5A, 0x11}},
      {"TAdjPCM recodes the byte", Make<CAccessorUBF8TAdjPCM>(5, 2), 0, {0xD3, 0x11}},
      {"TAdjTessel recodes the byte", Make<CAccessorUBF8TAdjTessel>(5, 2), 0, {0x67, 0x11}},
      {"VTRX still copies", Make<CAccessorUBF8TesselVTRXWaveSelect>(5, 2), 0, {0x5A, 0x5A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy per case, since some of the writes change the bytes.
    Bytes data = image;
    auto accessor = c.make();
    EXPECT_EQ(accessor->GetRaw(data.data(), 0), c.reads);
    accessor->PutRaw(data.data(), 0, 3);
    EXPECT_EQ(data, c.afterPut);
  }
}

}  // namespace
}  // namespace Z6200
