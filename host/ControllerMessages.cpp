/*
 * Builds each System Exclusive message as a fresh byte vector, from 0xF0 to the closing 0xF7, and
 * translates plug-in numbers to controller numbers. Most messages for a channel and variant start
 * from one shared header, to which the builder appends a command, a packed payload and the end
 * byte. Arguments out of range are masked or replaced, not rejected, so no byte between the two
 * framing bytes has its top bit set. Nothing here keeps state, so the functions can be called in
 * any order.
 */
#include "host/ControllerMessages.h"

namespace ControllerMessages {

namespace {

// A set top bit would read as a status byte and break off the message, so larger values wrap: 130
// becomes 2.
std::uint8_t Data(int value) { return std::uint8_t(value & 0x7F); }

// The state takes bits 5 and 6 and the value the low five: state 2 with value 5 gives 0x45.
std::uint8_t StateByte(int state, int value) { return std::uint8_t(((state * 32) & 0x60) | (value & 0x1F)); }

// Flag i becomes bit i, so {true, false, true} gives 0x05. Callers pass at most seven flags to
// keep the top bit clear.
std::uint8_t Bits(const bool* flags, int count) {
  std::uint8_t byte = 0;
  for (int i = 0; i < count; ++i) byte |= std::uint8_t(flags[i] ? 1u << i : 0u);
  return byte;
}

Bytes Header(int channel, int variant) {
  return {0xF0, kManufacturer, std::uint8_t(0x40 + WireChannel(channel)), kFamily, Data(variant)};
}

}  // namespace

int WireChannel(int channel) { return channel >= 0 && channel < 16 ? channel : 0; }

Bytes IdentityRequest() { return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}; }

Bytes ControllerQuery() { return {0xF0, 0x42, 0x40, 0x6E, 0x7F, 0x1E, 0x00, 0x01, 0xF7}; }

Bytes ExclusiveMode(int channel, int variant, bool on) {
  Bytes bytes = Header(channel, variant);
  bytes.insert(bytes.end(), {0x00, 0x00, std::uint8_t(on ? 0x01 : 0x00), 0xF7});
  return bytes;
}

Bytes Led(int channel, int variant, int led, int state, int value) {
  Bytes bytes = Header(channel, variant);
  bytes.insert(bytes.end(), {0x01, Data(led), StateByte(state, value), 0xF7});
  return bytes;
}

Bytes Pt55Led(int led, int state, int value) {
  return {0xF0, 0x42, 0x40, 0x6E, 0x01, 0x01, Data(led), StateByte(state, value), 0xF7};
}

Bytes Lcd(int channel, int variant, int lcd, int colour, const Text8& text) {
  Bytes bytes = Header(channel, variant);
  // 0x09 equals the number of bytes between it and 0xF7: one packed byte and eight of text. The
  // 0x27, 0x12 and 0x21 of the initial messages match their payloads in the same way, so a changed
  // payload needs a changed number.
  bytes.insert(bytes.end(), {0x22, 0x09, std::uint8_t(((colour * 16) & 0x70) | (lcd & 0x0F))});
  for (std::uint8_t c : text) bytes.push_back(Data(c));
  bytes.push_back(0xF7);
  return bytes;
}

Bytes Initial1(int variant, int header, int channelA, int x, int channelB, const std::array<bool, 16>& padEnable,
               const std::array<std::uint8_t, 16>& padChannel, const std::array<std::uint8_t, 16>& padNote) {
  Bytes bytes = Header(header, variant);
  bytes.insert(bytes.end(), {0x3F, 0x27, 0x00});
  const int magnitude = x < 0 ? -x : x;
  // Sign and magnitude, not two's complement: -3 is sent as 0x23 and 3 as 0x03.
  bytes.push_back(std::uint8_t((x < 0 ? 0x20 : 0) | (magnitude & 0x1F)));
  bytes.push_back(std::uint8_t(channelA & 0x0F));
  bytes.push_back(std::uint8_t(channelB & 0x0F));
  bytes.push_back(Bits(&padEnable[0], 7));
  bytes.push_back(Bits(&padEnable[7], 7));
  bytes.push_back(Bits(&padEnable[14], 2));
  for (std::uint8_t c : padChannel) bytes.push_back(std::uint8_t(c & 0x0F));
  for (std::uint8_t n : padNote) bytes.push_back(Data(n));
  bytes.push_back(0xF7);
  return bytes;
}

Bytes Initial2(int variant, int header, const std::array<bool, 16>& padLed, const std::array<bool, 11>& f,
               const std::array<std::int32_t, 8>& backlight, int w, const Text8& text) {
  Bytes bytes = Header(header, variant);
  bytes.insert(bytes.end(), {0x3F, 0x12, 0x01});
  bytes.push_back(Bits(&padLed[0], 7));
  bytes.push_back(Bits(&padLed[7], 7));
  const bool byte10[7] = {padLed[14], padLed[15], f[0], f[1], f[2], f[3], f[4]};
  bytes.push_back(Bits(byte10, 7));
  // Bit 2 stays clear, which puts f[7] in bit 3.
  const bool byte11[7] = {f[5], f[6], false, f[7], f[8], f[9], f[10]};
  bytes.push_back(Bits(byte11, 7));
  // Two entries share a byte, the even one in bits 0 and 1, the odd one in bits 4 and 5: 1 and 2
  // give 0x21.
  for (int k = 0; k < 4; ++k) bytes.push_back(std::uint8_t((backlight[2 * k] & 3) | ((backlight[2 * k + 1] & 3) * 16)));
  bytes.push_back(std::uint8_t(w & 3));
  for (std::uint8_t c : text) bytes.push_back(Data(c));
  bytes.push_back(0xF7);
  return bytes;
}

Bytes Initial34(int variant, int header, int step, const std::array<Text8, 4>& texts) {
  Bytes bytes = Header(header, variant);
  bytes.insert(bytes.end(), {0x3F, 0x21, std::uint8_t(step == 2 ? 0x02 : 0x03)});
  for (const Text8& text : texts) {
    for (std::uint8_t c : text) bytes.push_back(Data(c));
  }
  bytes.push_back(0xF7);
  return bytes;
}

// Id 23 gives 25 and id 29 gives 32. Id 44 also gives 47, so that result alone does not show that
// an id was out of range.
int MapLed(int id) {
  static constexpr int kMiddle[] = {21, 20, 22, 25, 24, 29, 28, 26, 27};  // ids 20 to 28
  if (id >= 0 && id <= 19) return id;
  if (id >= 20 && id <= 28) return kMiddle[id - 20];
  if (id >= 29 && id <= 44) return id + 3;
  return 47;
}

// States 0 and 1 trade places; 2 and 3 pass through.
int MapState(int state) {
  switch (state) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
  }
}

int MapLcd(int lcd) { return lcd >= 1 && lcd <= 8 ? lcd - 1 : 8; }

}  // namespace ControllerMessages
