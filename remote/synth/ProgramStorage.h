#pragma once
// The read-only program storage (the eleven General MIDI banks the synthesizer does not keep in writable memory) with
// the preset drum kits, and the program lookups by bank number that hide whether a bank lives in the image or here.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "model/RemoteImage.h"
#include "platform/LargeBlock.h"

namespace Z6200 {

// What GetRawChunkROM returns: the storage, slot 0 ("G") first, then the nine preset drum kits (numbers 144-152).
struct CHUNK_REMOTESYNTH_ROM {
  CHUNK_PROG programs[kStorageProgBankCount][kSoundsPerBank];
  const std::uint8_t* presetDrumKits;  // kPresetDrumKitCount records of kDrumKitSize
};

// The General MIDI tables the storage is built from (VINITCHUNK_PROG_GM_CAPITAL, _GM_VARIATION with its indices,
// _GMD with its indices, VINITCHUNK_DRUMKIT_Z6200), provided by the parameter tables.
struct SGMTables {
  const CHUNK_PROG* capital;     // 128 programs
  const CHUNK_PROG* variations;  // variationCount programs
  int variationCount;
  const std::int8_t (*variationIndices)[kSoundsPerBank];  // 9 rows for "g(1)"-"g(9)": record index or -1
  const CHUNK_PROG* drums;                                // 9 drum programs
  const std::uint8_t* drumIndices;                        // 128 entries, 0-8
  const std::uint8_t* presetDrumKits;                     // 9 kits
};

class CProgramStorage {
public:
  // The image and the tables must outlive the object. Each bank of the storage is built from the tables at its first
  // use (a lookup in it, or the whole storage asked for), so that an instance that never reads one pays nothing for
  // it. Main thread.
  CProgramStorage(CHUNK_REMOTESYNTH* image, const SGMTables& tables);

  // The whole storage, every bank built. Any thread.
  const CHUNK_REMOTESYNTH_ROM* GetRawChunkROM() const;
  // Where the storage lies, its banks built or not: for views over it that ask for GetRawChunkROM before they are
  // read. Any thread.
  const CHUNK_REMOTESYNTH_ROM* StorageAddress() const { return m_rom.get(); }

  // The lookups and writes below run on any thread; the caller holds the model lock.
  // Null for a bank above 23 (or negative); only the low 7 bits of the number count.
  CHUNK_PROG* GetProgramFromStorage(int bank, int number) const;
  // The same program inside the given image; null for the General MIDI banks.
  static CHUNK_PROG* GetProgramFromBuffer(CHUNK_REMOTESYNTH* image, int bank, int number);
  // Copies into the image; false for a null program and for banks that are not in the image.
  bool SetProgramToStorage(int bank, int number, const CHUNK_PROG* program);
  // Copies the program, then points its drum-track reference at the first drums-category program when it does not
  // name one; bank 5 is searched only with the Tessel board.
  void LoadProgramFromStorage(CHUNK_PROG* destination, const CHUNK_PROG* source, bool hasTesselBoard) const;

  // A drum kit by number: 0-143 from the image, 144-152 the preset kits; null otherwise.
  const std::uint8_t* GetDrumKit(int number) const;

private:
  // The record a program of the storage slot (0-10) is built from; marked when it is the capital sound that stands in
  // for a missing variation. Any thread.
  const CHUNK_PROG& SourceOf(int slot, int number, bool* marked) const;
  // Builds the bank of the storage slot unless it was built. Any thread.
  void BuildBank(int slot) const;
  // The category of a program by bank number, -1 when there is none; builds no bank. Model lock held.
  int CategoryOf(int bank, int number) const;

  CHUNK_REMOTESYNTH* m_image;
  SGMTables m_tables;
  TLargeBlockPtr<CHUNK_REMOTESYNTH_ROM> m_rom;
  // One bit per built slot; the lock serialises the building, the bits let a built bank be read without it.
  mutable std::mutex m_buildLock;
  mutable std::atomic<std::uint32_t> m_builtBanks{0};
};

}  // namespace Z6200
