#include "tools/simsynth/SimMessages.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "remote/link/ChunkCodec.h"
#include "remote/link/SysExWire.h"

namespace Z6200::sim {

namespace {

// Every test that connects receives the same banks again and again: a large payload is packed once per process
// and its packed form reused while the payload is byte for byte the same.
class PackedCache {
public:
  static constexpr std::size_t kSmallest = 4096;  // smaller payloads are packed each time
  static constexpr std::size_t kMostEntries = 256;

  // Appends the packed payload to out when it is cached; false when it is not.
  bool Append(Bytes* out, const std::uint8_t* payload, std::size_t length) {
    const std::size_t key = Key(payload, length);
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(key);
    if (found == m_entries.end() || found->second.payload.size() != length ||
        std::memcmp(found->second.payload.data(), payload, length) != 0)
      return false;
    out->insert(out->end(), found->second.packed.begin(), found->second.packed.end());
    return true;
  }
  void Keep(const std::uint8_t* payload, std::size_t length, const std::uint8_t* packed, std::size_t packedLength) {
    const std::size_t key = Key(payload, length);
    std::lock_guard lock(m_lock);
    if (m_entries.size() >= kMostEntries) m_entries.clear();
    m_entries[key] = {Bytes(payload, payload + length), Bytes(packed, packed + packedLength)};
  }

private:
  struct Entry {
    Bytes payload;
    Bytes packed;
  };
  static std::size_t Key(const std::uint8_t* payload, std::size_t length) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(payload), length));
  }

  std::mutex m_lock;
  std::unordered_map<std::size_t, Entry> m_entries;
};

PackedCache& Cache() {
  static PackedCache cache;
  return cache;
}

void AppendPacked(Bytes* out, const std::uint8_t* payload, std::size_t length) {
  const bool large = length >= PackedCache::kSmallest;
  if (large && Cache().Append(out, payload, length)) return;
  const auto n = static_cast<std::uint32_t>(length);
  const std::size_t at = out->size();
  out->resize(at + PackedSize(n));
  ChunkEncode encoder(payload, n);
  encoder.Read(out->data() + at, PackedSize(n));
  if (large) Cache().Keep(payload, length, out->data() + at, PackedSize(n));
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
  b.reserve(b.size() + 5 + PackedSize(static_cast<std::uint32_t>(length)) + 1);
  b.insert(b.end(), {type, bank, high, number, tail});
  AppendPacked(&b, payload, length);
  b.push_back(kSysExEnd);
  return b;
}

Bytes CurrentDump(int channel, std::uint8_t type, std::uint8_t tail, const std::uint8_t* payload, std::size_t length) {
  Bytes b = ModelHeader(channel, kFnCurDump);
  b.reserve(b.size() + 2 + PackedSize(static_cast<std::uint32_t>(length)) + 1);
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
