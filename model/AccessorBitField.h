#pragma once
// The bit-field accessors: a field is bits first..last of a container of 1 to 4 bytes, read as one
// unsigned number (big-endian, or little-endian for the classes ending in L), bit 0 being its least
// significant bit. Writes change only the field's bits and never touch a byte outside the container
// (the VTRX wave select alone also writes the byte after it). Values that do not fit are truncated to
// the field, never clamped. All operations may run on any thread that holds the model lock.

#include <cstdint>

#include "model/Accessor.h"

namespace Z6200 {

enum class EByteOrder { Big, Little };

// Mask and shift of bits first..last; mask 0 when first > last. Bits from 32 up lie outside every
// container and are left out of the mask, so no shift ever reaches the width of the integer.
class CBitFieldLayout {
public:
  CBitFieldLayout(unsigned first, unsigned last);

  uint32_t Code(uint32_t container) const { return m_mask == 0 ? 0 : (container & m_mask) >> m_shift; }
  uint32_t Insert(uint32_t container, uint32_t code) const {
    return m_mask == 0 ? container : (container & ~m_mask) | ((code << m_shift) & m_mask);
  }
  // 2 to the power (last - first): the weight of the field's top bit, used for sign extension.
  uint32_t TopBit() const { return m_topBit; }

private:
  uint32_t m_mask;
  uint32_t m_shift;
  uint32_t m_topBit;
};

// One container of kBytes bytes in the given byte order, addressed by data + offset.
template <unsigned kBytes, EByteOrder kOrder>
struct TContainer {
  static uint32_t Load(const void* data, unsigned offset) {
    const auto* p = static_cast<const uint8_t*>(data) + offset;
    uint32_t v = 0;
    for (unsigned i = 0; i < kBytes; ++i) {
      v |= uint32_t(p[kOrder == EByteOrder::Big ? i : kBytes - 1 - i]) << (8 * (kBytes - 1 - i));
    }
    return v;
  }
  static void Store(void* data, unsigned offset, uint32_t v) {
    auto* p = static_cast<uint8_t*>(data) + offset;
    for (unsigned i = 0; i < kBytes; ++i) {
      p[kOrder == EByteOrder::Big ? i : kBytes - 1 - i] = uint8_t(v >> (8 * (kBytes - 1 - i)));
    }
  }
};

// Shared body of the family: the plain rule (raw = code, or the code sign-extended for signed
// fields). The named classes below add their own codings on top.
template <unsigned kBytes, EByteOrder kOrder, bool kSigned>
class TAccessorBitFieldT : public IAccessorI {
public:
  TAccessorBitFieldT(uint8_t /*pmid*/, unsigned first, unsigned last)
      : m_layout(first, last), m_sign(kSigned ? m_layout.TopBit() : 0) {}

  int GetRaw(const void* data, unsigned offset) const override {
    const uint32_t code = ReadCode(data, offset);
    return kSigned ? int32_t((code ^ m_sign) - m_sign) : int32_t(code);
  }
  int PutRaw(void* data, unsigned offset, int raw) const override {
    const uint32_t r = uint32_t(raw);
    WriteCode(data, offset, kSigned ? (r + m_sign) ^ m_sign : r);
    return GetRaw(data, offset);
  }
  int Get(const void* data, unsigned offset) const override { return GetRaw(data, offset); }
  int Put(void* data, unsigned offset, int value) const override { return PutRaw(data, offset, value); }

protected:
  using Container = TContainer<kBytes, kOrder>;

  uint32_t ReadCode(const void* data, unsigned offset) const { return m_layout.Code(Container::Load(data, offset)); }
  void WriteCode(void* data, unsigned offset, uint32_t code) const {
    Container::Store(data, offset, m_layout.Insert(Container::Load(data, offset), code));
  }

  CBitFieldLayout m_layout;
  uint32_t m_sign;  // signed classes: the top bit's weight; the offset-coded classes: their centre
};

using TUnsigned8 = TAccessorBitFieldT<1, EByteOrder::Big, false>;
using TSigned8 = TAccessorBitFieldT<1, EByteOrder::Big, true>;

// Plain fields.
class CAccessorUBF8 : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  // A null data pointer reads 0 here (and in the classes built on this one).
  int GetRaw(const void* data, unsigned offset) const override;
};

using CAccessorSBF8 = TSigned8;
using CAccessorUBF16 = TAccessorBitFieldT<2, EByteOrder::Big, false>;
using CAccessorSBF16 = TAccessorBitFieldT<2, EByteOrder::Big, true>;
using CAccessorUBF24 = TAccessorBitFieldT<3, EByteOrder::Big, false>;
using CAccessorUBF32 = TAccessorBitFieldT<4, EByteOrder::Big, false>;
using CAccessorSBF32 = TAccessorBitFieldT<4, EByteOrder::Big, true>;
using CAccessorUBF16L = TAccessorBitFieldT<2, EByteOrder::Little, false>;
using CAccessorSBF16L = TAccessorBitFieldT<2, EByteOrder::Little, true>;
using CAccessorUBF24L = TAccessorBitFieldT<3, EByteOrder::Little, false>;
using CAccessorSBF24L = TAccessorBitFieldT<3, EByteOrder::Little, true>;

// Specially coded one-byte fields.

// Raw 1..32 stored as (raw - 1) x 4; reading drops the two low bits.
class CAccessorUBF8SF2 : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// Combination timbre status: raw 0, 1, 2, 3 stored as codes 0, 1, 3, 4; code 2 reads 2.
class CAccessorCMBSTS : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// Offset coding around a fixed centre: code = raw + centre.
template <unsigned kCentre>
class TAccessorCentredT : public TUnsigned8 {
public:
  TAccessorCentredT(uint8_t pmid, unsigned first, unsigned last) : TUnsigned8(pmid, first, last) { m_sign = kCentre; }
  int GetRaw(const void* data, unsigned offset) const override { return int32_t(ReadCode(data, offset) - m_sign); }
  int PutRaw(void* data, unsigned offset, int raw) const override {
    WriteCode(data, offset, uint32_t(raw) + m_sign);
    return GetRaw(data, offset);
  }
};

class CAccessorSBF8C64 : public TAccessorCentredT<64> {
public:
  using TAccessorCentredT<64>::TAccessorCentredT;
};

class CAccessorSBF8C2 : public TAccessorCentredT<2> {
public:
  using TAccessorCentredT<2>::TAccessorCentredT;
};

// Tone-adjust assignment of a PCM program: raw 0-34 as is, 35-57 as raw + 13, 58-77 as 0x80 + raw - 7.
// The coding applies to the whole byte after the field is written.
class CAccessorUBF8TAdjPCM : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// Tone-adjust assignment of an analog-modelling program: raw 35 and up stored 13 higher.
class CAccessorUBF8TAdjTessel : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// Analog-modelling oscillator waveform: waveform 7 is stored as code 8. A null pointer reads 0.
class CAccessorUBF8WaveformTessel : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// VTRX wave number: the synthesizer keeps a copy of the byte in the byte after it.
class CAccessorUBF8TesselVTRXWaveSelect : public CAccessorUBF8 {
public:
  using CAccessorUBF8::CAccessorUBF8;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// Formant shift -2..+2: codes 3 and 4 are -1 and -2.
class CAccessorSBF8FORMANTSFT : public TUnsigned8 {
public:
  using TUnsigned8::TUnsigned8;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// A 32-bit field holding raw x 16.
class CAccessorUBF32SF4 : public TAccessorBitFieldT<4, EByteOrder::Big, false> {
public:
  using TAccessorBitFieldT<4, EByteOrder::Big, false>::TAccessorBitFieldT;
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
};

// A sound's address bank x 128 + number over two bytes: the number in the low 7 bits of the first,
// the bank in the second. Uses no bit field.
class CAccessorBNKPGM : public IAccessorI {
public:
  CAccessorBNKPGM(uint8_t pmid, unsigned first, unsigned last);
  int GetRaw(const void* data, unsigned offset) const override;
  int PutRaw(void* data, unsigned offset, int raw) const override;
  int Get(const void* data, unsigned offset) const override;
  int Put(void* data, unsigned offset, int value) const override;

private:
  [[maybe_unused]] uint8_t m_pmid;  // part of the pool key only
};

}  // namespace Z6200
