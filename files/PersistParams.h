#pragma once
// The argument record of the persistence functions and the types it is made of.

#include <cstdint>

namespace Z6200
{
struct CHUNK_REMOTESYNTH;

// The PCM set of the synthesizer's sample ROM, 0 or 1 (-1 while unknown); defined by the parameter model.
enum ePCMSET : std::int32_t;

// The data-stream type.
enum FTYPE : std::int32_t
{
    kFTypeNone = 0,
    kFTypeAllData = 1,
    kFTypeBankChunk = 2,
    kFTypeAllPrograms = 3,
    kFTypeAllCombinations = 4,
    kFTypeAllSongs = 5,
    kFTypeProgramBank = 6,
    kFTypeCombinationBank = 7,
    kFTypeProgram = 8,
    kFTypeCombination = 9,
    kFTypeSong = 10,
    kFTypeAllDrumKits = 11,
    kFTypeAllFormantMotions = 12,
    kFTypeDrumKit = 13,
    kFTypeFormantMotion = 14,
    kFTypeWrappedBankChunk = 15,  // 2, 8, 9, 10 inside the VST-style wrapper
    kFTypeWrappedProgram = 16,
    kFTypeWrappedCombination = 17,
    kFTypeWrappedSong = 18,
    kFTypePcg = 19,
    kFTypeH47Pcg = 20,
    kFTypeH47AllData = 21,
    kFTypeTesselLibrary = 22,
    kFTypeY4Library = 23,
};

// The bank filter of the bank chunk, stored unchanged in its body.
struct FXBFILTERINFO
{
    std::uint8_t combiBanksLow;   // banks 0-6, bit b = bank b; bit 7: all 14 banks
    std::uint8_t combiBanksHigh;  // banks 7-13, bit b = bank 7 + b
    std::uint8_t combiCount;      // combinations per bank, 0-128
    std::uint8_t songBank;        // read as a signed byte, negative counts as 0
    std::uint8_t songCount;       // 0-128
    std::uint8_t progSlotsLow;    // slots 0-5, bit b = slot b; bit 7: all 13 slots
    std::uint8_t progSlotsHigh;   // slots 6-12, bit b = slot 6 + b
    std::uint8_t progCount;       // programs per slot, 0-128
    std::uint8_t drumKitCount;    // 0-144
    std::uint8_t formantMotionCount;  // 0-16
    std::uint8_t global;          // nonzero: the global data is included
    std::uint8_t unused;
};
static_assert(sizeof(FXBFILTERINFO) == 12);

// The real-time-control (knob) state: 16 rows of 8 knob bytes. Opaque to the file functions.
struct RTCSTAT
{
    std::uint8_t knobs[16][8];
};
static_assert(sizeof(RTCSTAT) == 128);

struct PERSISTPARAMS
{
    FTYPE type;                // input of the writer, output of the reader
    std::uint32_t index;       // bank, drum kit or formant motion of the single-item types
    CHUNK_REMOTESYNTH* pChunk; // the data image written or read
    FXBFILTERINFO filter;      // bank filter of the bank chunk
    RTCSTAT rtcStat;           // carried by types 1 and 2
};
} // namespace Z6200
