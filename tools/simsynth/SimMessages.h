#pragma once
// The messages the synthesizer sends, built byte by byte as it would: replies, dumps with packed payloads, changes
// made on its panel and notifications. The simulated synthesizer emits them; parser tests feed them directly.

#include <cstdint>
#include <vector>

namespace Z6200::sim {

using Bytes = std::vector<std::uint8_t>;

// F0 7E cc 06 02 42 75 00 member(2) version(4) F7.
Bytes InquiryReply(int channel, const std::uint8_t version[4]);
Bytes Result(int channel, std::uint8_t code);
Bytes ModeAndState(int channel, std::uint8_t mode, std::uint8_t options, std::uint8_t extension);
Bytes ModeChange(int channel, std::uint8_t mode);
Bytes ParamChange(int channel, std::uint8_t section, int id, int value);
Bytes DrumkitParamChange(int channel, int kit, int index, int param, int value);
Bytes MasterVolume(std::uint8_t deviceId, unsigned volume);
// 73 tt bb hh nn xx, payload packed, F7.
Bytes Dump(int channel, std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number, std::uint8_t tail,
           const std::uint8_t* payload, std::size_t length);
// 75 tt xx, payload packed, F7.
Bytes CurrentDump(int channel, std::uint8_t type, std::uint8_t tail, const std::uint8_t* payload, std::size_t length);
// 78 00 (expansion banks changed) or 78 01 bank (a user GE bank changed).
Bytes Notify(int channel, int kind, std::uint8_t bank = 0);

}  // namespace Z6200::sim
