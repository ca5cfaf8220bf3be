/*
 * Translates channels, bank indexes, kit numbers and parameters to and from the bytes of
 * system-exclusive messages. Data bytes there must stay below 80 hex, which is why bank bytes are
 * masked and wide numbers are split into groups of at most seven bits. The signature builders
 * start from ModelHeader, and the bank and parameter encoders have matching decoders here.
 */
#include "remote/link/SysExWire.h"

#include "model/RemoteImage.h"

namespace Z6200 {

// Ties the literal wire sizes to the image's record sizes, so a changed record size stops the
// build.
static_assert(kProgBankSize == kProgSize * kSoundsPerBank && kCombiBankSize == kCombiSize * kSoundsPerBank);
static_assert(kFirstKitBankSize == 32 * kDrumKitSize && kOtherKitBankSize == 16 * kDrumKitSize);

std::vector<std::uint8_t> ModelHeader(int channel, std::uint8_t function) {
  return {kSysExStart, kMakerId, static_cast<std::uint8_t>(0x30 | (channel & 0x0F)), kModelId, function};
}

SXSig ResultOkSig(int channel) {
  const auto h = ModelHeader(channel, kFnResult);
  return {h[0], h[1], h[2], h[3], h[4], 0x00};
}

// Stops before the result byte, so it matches success and failure alike, unlike ResultOkSig, which
// requires 00.
SXSig ResultSig(int channel) {
  const auto h = ModelHeader(channel, kFnResult);
  return SXSig(h.data(), static_cast<std::uint32_t>(h.size()));
}

SXSig ReplySig(int channel, std::uint8_t function, std::uint8_t type) {
  const auto h = ModelHeader(channel, function);
  return {h[0], h[1], h[2], h[3], h[4], type};
}

// Bank 17 gives 17 + 47 = 64, hex 40, and bank 23 gives 70, hex 46.
std::uint8_t WireProgBank(int bank) {
  return static_cast<std::uint8_t>((bank >= 17 && bank <= 23 ? bank + 47 : bank) & 0x7F);
}

std::uint8_t WireCombiBank(int bank) {
  return static_cast<std::uint8_t>((bank >= 7 && bank <= 13 ? bank + 57 : bank) & 0x7F);
}

int ProgBankFromWire(std::uint8_t wire) {
  const int bank = wire & 0x7F;
  return bank > 0x3F ? bank - 47 : bank;
}

int CombiBankFromWire(std::uint8_t wire) {
  const int bank = wire & 0x7F;
  return bank > 0x3F ? bank - 57 : bank;
}

// Kit 50 lies 18 past the first bank: 18 / 16 = 1 gives bank 41 hex, and the remainder 2 is the
// number.
void WireKit(int kit, std::uint8_t* bank, std::uint8_t* number) {
  if (kit < 32) {
    *bank = 0x00;
    *number = static_cast<std::uint8_t>(kit & 0x1F);
  } else {
    *bank = static_cast<std::uint8_t>((0x40 + (kit - 32) / 16) & 0x7F);
    *number = static_cast<std::uint8_t>((kit - 32) % 16);
  }
}

std::uint8_t WireKitBank(int kitBank) {
  return kitBank <= 0 ? 0x00 : static_cast<std::uint8_t>((0x3F + kitBank) & 0x7F);
}

int KitBankFromWire(std::uint8_t wire) {
  const int bank = wire & 0x7F;
  return bank > 0x3F ? bank - 0x3F : bank;
}

// Id 0x81F0 goes out as 01 01 01 70. Bits above the low 16 are lost, so a negative id does not
// come back negative.
void PutParamId(int id, std::uint8_t out[4]) {
  const auto u = static_cast<std::uint32_t>(id);
  out[0] = (u >> 15) & 0x01;
  out[1] = (u >> 8) & 0x7F;
  out[2] = (u >> 7) & 0x01;
  out[3] = u & 0x7F;
}

// All 32 bits travel, so the sign survives: -1 goes out as 0F 7F 7F 7F 7F and GetParamValue
// returns -1.
void PutParamValue(int value, std::uint8_t out[5]) {
  const auto u = static_cast<std::uint32_t>(value);
  out[0] = (u >> 28) & 0x0F;
  out[1] = (u >> 21) & 0x7F;
  out[2] = (u >> 14) & 0x7F;
  out[3] = (u >> 7) & 0x7F;
  out[4] = u & 0x7F;
}

int GetParamId(const std::uint8_t in[4]) {
  return static_cast<int>((in[0] & 1u) << 15 | (in[1] & 0x7Fu) << 8 | (in[2] & 1u) << 7 | (in[3] & 0x7Fu));
}

int GetParamValue(const std::uint8_t in[5]) {
  // Unsigned arithmetic: the top nibble lands in the sign bit without overflow.
  const std::uint32_t u = (static_cast<std::uint32_t>(in[0]) << 28) | (in[1] & 0x7Fu) << 21 | (in[2] & 0x7Fu) << 14 |
                          (in[3] & 0x7Fu) << 7 | (in[4] & 0x7Fu);
  return static_cast<int>(u);
}

}  // namespace Z6200
