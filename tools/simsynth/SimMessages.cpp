#include "tools/simsynth/SimMessages.h"

#include "remote/ChunkCodec.h"
#include "remote/SysExWire.h"

namespace Z6200::sim {

namespace {

void AppendPacked(Bytes* out, const std::uint8_t* payload, std::size_t length) {
  const auto n = static_cast<std::uint32_t>(length);
  const std::size_t at = out->size();
  out->resize(at + PackedSize(n));
  ChunkEncode encoder(payload, n);
  encoder.Read(out->data() + at, PackedSize(n));
}

}  // namespace

Bytes InquiryReply(int channel, const std::uint8_t version[4]) {
  return {0xF0,       0x7E,       static_cast<std::uint8_t>(channel & 0x0F),
          0x06,       0x02,       kMakerId,
          kModelId,   0x00,       0x00,
          0x00,       version[0], version[1],
          version[2], version[3], kSysExEnd};
}

Bytes Result(int channel, std::uint8_t code) {
  Bytes b = ModelHeader(channel, kFnResult);
  b.insert(b.end(), {code, kSysExEnd});
  return b;
}

Bytes ModeAndState(int channel, std::uint8_t mode, std::uint8_t options, std::uint8_t extension) {
  Bytes b = ModelHeader(channel, kFnModeAndState);
  b.insert(b.end(), {mode, options, 0x00, 0x00, extension, kSysExEnd});
  return b;
}

Bytes ModeChange(int channel, std::uint8_t mode) {
  Bytes b = ModelHeader(channel, kFnModeChange);
  b.insert(b.end(), {mode, kSysExEnd});
  return b;
}

Bytes ParamChange(int channel, std::uint8_t section, int id, int value) {
  Bytes b = ModelHeader(channel, kFnParamChange);
  std::uint8_t i[4], v[5];
  PutParamId(id, i);
  PutParamValue(value, v);
  b.push_back(section);
  b.insert(b.end(), i, i + 4);
  b.insert(b.end(), v, v + 5);
  b.push_back(kSysExEnd);
  return b;
}

Bytes DrumkitParamChange(int channel, int kit, int index, int param, int value) {
  Bytes b = ModelHeader(channel, kFnDrumkitParamChange);
  std::uint8_t bank = 0, number = 0, v[5];
  WireKit(kit, &bank, &number);
  PutParamValue(value, v);
  b.insert(b.end(),
           {static_cast<std::uint8_t>(index & 0x7F), bank, number, 0x00, static_cast<std::uint8_t>(param & 0x7F)});
  b.insert(b.end(), v, v + 5);
  b.push_back(kSysExEnd);
  return b;
}

Bytes MasterVolume(std::uint8_t deviceId, unsigned volume) {
  return {0xF0,
          0x7F,
          deviceId,
          0x04,
          0x01,
          static_cast<std::uint8_t>((volume >> 7) & 0x7F),
          static_cast<std::uint8_t>(volume & 0x7F),
          kSysExEnd};
}

Bytes Dump(int channel, std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number, std::uint8_t tail,
           const std::uint8_t* payload, std::size_t length) {
  Bytes b = ModelHeader(channel, kFnDump);
  b.insert(b.end(), {type, bank, high, number, tail});
  AppendPacked(&b, payload, length);
  b.push_back(kSysExEnd);
  return b;
}

Bytes CurrentDump(int channel, std::uint8_t type, std::uint8_t tail, const std::uint8_t* payload, std::size_t length) {
  Bytes b = ModelHeader(channel, kFnCurDump);
  b.insert(b.end(), {type, tail});
  AppendPacked(&b, payload, length);
  b.push_back(kSysExEnd);
  return b;
}

Bytes Notify(int channel, int kind, std::uint8_t bank) {
  Bytes b = ModelHeader(channel, kFnNotify);
  b.push_back(static_cast<std::uint8_t>(kind));
  if (kind == 1) b.push_back(bank);
  b.push_back(kSysExEnd);
  return b;
}

}  // namespace Z6200::sim
