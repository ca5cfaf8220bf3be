/*
 * Converts parameter values to and from their stored codes. The layout constructor turns a bit
 * range into mask and shift for ReadCode and WriteCode, and the classes add their own mappings on
 * top; CAccessorBNKPGM alone handles its two bytes directly. Each PutRaw writes and then returns
 * GetRaw of the same place, so a change to one mapping needs its inverse in the other.
 */
#include "model/AccessorBitField.h"

namespace Z6200 {

CBitFieldLayout::CBitFieldLayout(unsigned first, unsigned last) : m_mask(0), m_shift(0), m_topBit(0) {
  if (first > last || first >= 32) return;
  // Bits 2 to 4 give mask 0x1C, shift 2 and top bit 4.
  for (unsigned bit = first; bit <= last && bit < 32; ++bit) m_mask |= uint32_t(1) << bit;
  m_shift = first;
  if (last - first < 32) m_topBit = uint32_t(1) << (last - first);
}

int CAccessorUBF8::GetRaw(const void* data, unsigned offset) const {
  // Covers reading only; the inherited PutRaw loads the container through the pointer.
  return data == nullptr ? 0 : TUnsigned8::GetRaw(data, offset);
}

int CAccessorUBF8SF2::GetRaw(const void* data, unsigned offset) const { return int((ReadCode(data, offset) >> 2) + 1); }

int CAccessorUBF8SF2::PutRaw(void* data, unsigned offset, int raw) const {
  // Raw 5 is stored as 16; codes 16 to 19 all read back as 5.
  WriteCode(data, offset, (uint32_t(raw) - 1) * 4);
  return GetRaw(data, offset);
}

int CAccessorCMBSTS::GetRaw(const void* data, unsigned offset) const {
  const uint32_t code = ReadCode(data, offset);
  return int(code > 2 ? code - 1 : code);
}

int CAccessorCMBSTS::PutRaw(void* data, unsigned offset, int raw) const {
  // Code 2 is skipped, so reading a stored 2 and writing it back changes it to 3.
  WriteCode(data, offset, uint32_t(raw > 1 ? raw + 1 : raw));
  return GetRaw(data, offset);
}

namespace {
uint8_t& ByteAt(void* data, unsigned offset) { return static_cast<uint8_t*>(data)[offset]; }
}  // namespace

int CAccessorUBF8TAdjPCM::GetRaw(const void* data, unsigned offset) const {
  const uint32_t code = ReadCode(data, offset);
  const uint32_t t = (code & 0x80) ? (code & 0x7F) + 20 : code;
  return int(t >= 35 ? t - 13 : t);
}

int CAccessorUBF8TAdjPCM::PutRaw(void* data, unsigned offset, int raw) const {
  WriteCode(data, offset, uint32_t(raw));
  uint8_t& byte = ByteAt(data, offset);
  // Read back so that the coding works on the value as truncated to the field. Raw 57 becomes 70;
  // raw 58 would become 71 and is stored as 0xB3 instead, which reads as 51 + 20 - 13 = 58.
  const uint8_t d = byte;
  if (d > 34) {
    const uint8_t e = uint8_t(d + 13);
    byte = e < 71 ? e : uint8_t(uint8_t(d + 121) | 0x80);
  }
  return GetRaw(data, offset);
}

int CAccessorUBF8TAdjTessel::GetRaw(const void* data, unsigned offset) const {
  const uint32_t code = ReadCode(data, offset);
  return int(code > 34 ? code - 13 : code);
}

int CAccessorUBF8TAdjTessel::PutRaw(void* data, unsigned offset, int raw) const {
  WriteCode(data, offset, uint32_t(raw));
  uint8_t& byte = ByteAt(data, offset);
  if (byte >= 35) byte = uint8_t(byte + 13);
  return GetRaw(data, offset);
}

int CAccessorUBF8WaveformTessel::GetRaw(const void* data, unsigned offset) const {
  if (data == nullptr) return 0;
  const uint32_t code = ReadCode(data, offset);
  return int(code == 8 ? 7 : code);
}

int CAccessorUBF8WaveformTessel::PutRaw(void* data, unsigned offset, int raw) const {
  WriteCode(data, offset, uint32_t(raw == 7 ? 8 : raw));
  return GetRaw(data, offset);
}

int CAccessorUBF8TesselVTRXWaveSelect::PutRaw(void* data, unsigned offset, int raw) const {
  WriteCode(data, offset, uint32_t(raw));
  // Copies the whole byte, including bits outside the field.
  ByteAt(data, offset + 1) = ByteAt(data, offset);
  return GetRaw(data, offset);
}

int CAccessorSBF8FORMANTSFT::GetRaw(const void* data, unsigned offset) const {
  const uint32_t code = ReadCode(data, offset);
  return code > 2 ? 2 - int(code) : int(code);
}

int CAccessorSBF8FORMANTSFT::PutRaw(void* data, unsigned offset, int raw) const {
  // Unsigned wrap-around gives 3 for -1 and 4 for -2.
  WriteCode(data, offset, raw < 0 ? 2 - uint32_t(raw) : uint32_t(raw));
  return GetRaw(data, offset);
}

int CAccessorUBF32SF4::GetRaw(const void* data, unsigned offset) const { return int(ReadCode(data, offset) >> 4); }

int CAccessorUBF32SF4::PutRaw(void* data, unsigned offset, int raw) const {
  // The low four bits are lost on rewriting: 0x37 reads 3 and is stored as 0x30.
  WriteCode(data, offset, uint32_t(raw) * 16);
  return GetRaw(data, offset);
}

CAccessorBNKPGM::CAccessorBNKPGM(uint8_t pmid, unsigned /*first*/, unsigned /*last*/) : m_pmid(pmid) {}

int CAccessorBNKPGM::GetRaw(const void* data, unsigned offset) const {
  const auto* p = static_cast<const uint8_t*>(data) + offset;
  return p[1] * 128 + (p[0] & 0x7F);
}

int CAccessorBNKPGM::PutRaw(void* data, unsigned offset, int raw) const {
  auto* p = static_cast<uint8_t*>(data) + offset;
  // Raw 261 is stored as number 5, bank 2. Bit 7 of the first byte is ignored on reading and
  // cleared here.
  p[0] = uint8_t(raw & 0x7F);
  p[1] = uint8_t((raw >> 7) & 0xFF);
  return GetRaw(data, offset);
}

int CAccessorBNKPGM::Get(const void* data, unsigned offset) const { return GetRaw(data, offset); }

int CAccessorBNKPGM::Put(void* data, unsigned offset, int value) const {
  PutRaw(data, offset, value);
  return Get(data, offset);
}

}  // namespace Z6200
