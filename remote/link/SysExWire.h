#pragma once
// How the system-exclusive protocol puts numbers on the wire: the model header, bank bytes of programs, combinations
// and drum kits, the split of parameter ids and values, and the wire size of a packed dump. Shared by the transport's
// senders and its parser (and by the simulated synthesizer of the tests). Pure functions; any thread.

#include <cstdint>
#include <vector>

#include "remote/link/ChunkCodec.h"
#include "remote/link/SXSig.h"

namespace Z6200 {

inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::uint8_t kMakerId = 0x42;
inline constexpr std::uint8_t kModelId = 0x75;

// Function codes of model messages.
enum : std::uint8_t {
  kFnResult = 0x24,
  kFnModeAndStateReq = 0x12,
  kFnParamChange = 0x41,
  kFnModeAndState = 0x42,
  kFnModeChange = 0x4E,
  kFnDrumkitParamChange = 0x53,
  kFnDumpReq = 0x72,
  kFnDump = 0x73,
  kFnCurDumpReq = 0x74,
  kFnCurDump = 0x75,
  kFnStoreReq = 0x76,
  kFnWriteReq = 0x77,
  kFnNotify = 0x78,
};

// Type bytes of requests and dumps.
enum : std::uint8_t {
  kTypeProg = 0x00,
  kTypeCombi = 0x01,
  kTypeSongTimbre = 0x02,
  kTypeGlobal = 0x03,
  kTypeDrumkit = 0x04,
  kTypeSongControl = 0x08,
  kTypeSongEvents = 0x09,
  kTypeFormantMotion = 0x0A,
  kTypeDrumPatternDesc = 0x0B,
  kTypeTesselProg = 0x0E,
  kTypeProgBank = 0x0F,
  kTypeTesselProgBank = 0x10,
  kTypeCombiBank = 0x11,
  kTypeDrumkitBank = 0x12,
  kTypePCMTitles = 0x13,
  kTypePCMBankList = 0x14,
  kTypeSampleNameList = 0x15,
  kTypeUserGE = 0x16,
  kTypeUserGEBank = 0x17,
  kTypeUserPatternNames = 0x19,
};

inline constexpr std::uint32_t kDumpHeaderLength = 10;    // F0 42 3g 75 73 tt bb hh nn xx
inline constexpr std::uint32_t kCurDumpHeaderLength = 7;  // F0 42 3g 75 75 tt xx
inline constexpr int kKitBankCount = 8;
inline constexpr std::uint32_t kProgBankSize = 4208 * 128;
inline constexpr std::uint32_t kCombiBankSize = 7492 * 128;
// The synthesizer's result 03: no such song, bank or item.
inline constexpr std::int32_t kStatusSynthNoSuchItem = static_cast<std::int32_t>(0xC0000003u);
inline constexpr std::uint32_t kFirstKitBankSize = 32 * 12824;
inline constexpr std::uint32_t kOtherKitBankSize = 16 * 12824;

// The thirteen stored program banks and fourteen combination banks as their loops walk them (wire bytes).
inline constexpr std::uint8_t kProgBankWireOrder[13] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x40,
                                                        0x41, 0x42, 0x43, 0x44, 0x45, 0x46};
inline constexpr std::uint8_t kCombiBankWireOrder[14] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                         0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46};

// F0 42 (30 | g) 75 function.
std::vector<std::uint8_t> ModelHeader(int channel, std::uint8_t function);
// The two signatures most replies end on: a successful result, and any result.
SXSig ResultOkSig(int channel);
SXSig ResultSig(int channel);
// F0 42 3g 75 function type: the start of a reply.
SXSig ReplySig(int channel, std::uint8_t function, std::uint8_t type);

// Program banks 17-23 travel as 40-46, combination banks 7-13 as 40-46; others as they are (low seven bits).
std::uint8_t WireProgBank(int bank);
std::uint8_t WireCombiBank(int bank);
// Back from the wire: bytes above 3F less 47 (programs) or 57 (combinations).
int ProgBankFromWire(std::uint8_t wire);
int CombiBankFromWire(std::uint8_t wire);
// Kits 0-31 are bank 00 number kit; kit k from 32 is bank 40 + (k - 32) / 16, number (k - 32) mod 16.
void WireKit(int kit, std::uint8_t* bank, std::uint8_t* number);
// Kit-bank index 0-7 and its wire byte (00, 40-46).
std::uint8_t WireKitBank(int kitBank);
int KitBankFromWire(std::uint8_t wire);

// A song number 0-127 travels as two bytes: bit 7, then bits 0-6.
inline std::uint8_t SongHighByte(int song) { return static_cast<std::uint8_t>((song >> 7) & 1); }
inline std::uint8_t SongLowByte(int song) { return static_cast<std::uint8_t>(song & 0x7F); }

// Parameter ids travel as their low 16 bits split 1/7/1/7, values as 32 bits split 4/7/7/7/7.
void PutParamId(int id, std::uint8_t out[4]);
void PutParamValue(int value, std::uint8_t out[5]);
int GetParamId(const std::uint8_t in[4]);
int GetParamValue(const std::uint8_t in[5]);

// The wire size of a message: header, packed payload and F7.
constexpr std::uint32_t DumpWireSize(std::uint32_t headerLength, std::uint32_t payloadLength) {
  return headerLength + PackedSize(payloadLength) + 1;
}

}  // namespace Z6200
