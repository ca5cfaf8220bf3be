#pragma once
// The argument record of the persistence functions and the types it is made of.

#include <cstdint>

#include "sections/PersistTypes.h"

class CHfcCriticalSection;

namespace Z6200 {
struct CHUNK_REMOTESYNTH;
class CBlockArchiveCache;
struct SImageRecordFlags;

// The PCM set of the synthesizer's sample ROM, 0 or 1 (-1 while unknown); defined by the parameter model.
enum ePCMSET : std::int32_t;

// The data-stream type.
enum FTYPE : std::int32_t {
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

struct PERSISTPARAMS {
  FTYPE type;                 // input of the writer, output of the reader
  std::uint32_t index;        // bank, drum kit or formant motion of the single-item types
  CHUNK_REMOTESYNTH* pChunk;  // the data image written or read
  FXBFILTERINFO filter;       // bank filter of the bank chunk
  RTCSTAT rtcStat;            // carried by types 1 and 2
  // The lock the user drum-pattern names are written under (the owner's model lock); null: none needed.
  CHfcCriticalSection* namesLock;
  // The writer's archives of the bank chunk's blocks, kept from the last save; null: every block is compressed.
  CBlockArchiveCache* archives;
  // The bank chunk's set of banks that hold data rather than the initial records (model/ImageBanks.h), with its
  // recorded mark: the writer puts it into the chunk's trailer, the reader takes it from there (0: none recorded,
  // as in chunks written before the set was kept).
  std::uint32_t heldBanks;
  // The bank chunk's record origins (files/RecordFlagsBlock.h). The writer puts those of the records it carries into
  // the block after the trailer; null: no block. The reader fills them from that block when the chunk has one, and
  // says so in originsRead; null: the block is not read.
  SImageRecordFlags* origins;
  bool originsRead;
  // Output of the reader: records of an older parameter version were brought up to date as they were read.
  bool upgraded;
};
}  // namespace Z6200
