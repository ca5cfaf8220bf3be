/*
 * Writes whole records at fixed byte offsets of one data image, which the object points to but
 * does not own. Each setter turns its position into an address, and all but setSequence leave the
 * comparing, marking and copying to writeRecord. A position out of range or a record of another
 * size leaves both the image and the dirty set as they were. Flags are only ever set here, so
 * clearing them is up to the caller.
 */
#include "files/RemoteSynthSetter.h"

#include "files/CDirtyFlagSet.h"
#include "files/ImageSlices.h"
#include "files/PersistErrors.h"

#include <cstring>

using namespace Z6200;

namespace {
// Compares before copying so that the mark says whether the image really changed; the copy itself is
// unconditional (a reader relies on the bytes being there afterwards, marked or not).
template <typename Mark>
void writeRecord(unsigned char* destination, const RemoteSynthSetter::Record& record, std::size_t size,
                 CDirtyFlagSet* dirty, Mark mark) {
  // This test must stay first: memcmp and memcpy below read size bytes from the record whatever
  // its length.
  if (record.size() != size) return;
  // A null dirty set skips the comparison but not the copy.
  if (dirty && std::memcmp(destination, record.data(), size) != 0) mark(*dirty);
  std::memcpy(destination, record.data(), size);
}

bool inRange(int value, int count) { return value >= 0 && value < count; }
}  // namespace

RemoteSynthSetter::RemoteSynthSetter(CHUNK_REMOTESYNTH* image) : m_image(image) {
  // The setters do not test m_image again, so no object may exist without an image.
  if (!image) throw ImportPcgError("CHUNK_REMOTESYNTH is null");
}

void RemoteSynthSetter::setCurrentProgram(const Record& record, CDirtyFlagSet* dirty) {
  writeRecord(Slices::Bytes(m_image) + Slices::kCurrentProgram, record, kProgSize, dirty,
              [](CDirtyFlagSet& d) { d.m_current = true; });
}

void RemoteSynthSetter::setCurrentCombination(const Record& record, CDirtyFlagSet* dirty) {
  writeRecord(Slices::Bytes(m_image) + Slices::kCurrentCombi, record, kCombiSize, dirty,
              [](CDirtyFlagSet& d) { d.m_current = true; });
}

void RemoteSynthSetter::setCurrentSequence(const Record& record, CDirtyFlagSet* dirty) {
  // The current song's timbre set has the size of a combination, and it shares m_current with the
  // current program and combination.
  writeRecord(Slices::Bytes(m_image) + Slices::kCurrentSong, record, kCombiSize, dirty,
              [](CDirtyFlagSet& d) { d.m_current = true; });
}

void RemoteSynthSetter::setProgram(int slot, int number, const Record& record, CDirtyFlagSet* dirty) {
  if (!inRange(slot, kImageProgBankCount) || !inRange(number, kSoundsPerBank)) return;
  // Two strides: slots lie kProgSlotSize apart, programs kProgSize apart inside a slot.
  unsigned char* at = Slices::Bytes(m_image) + Slices::kPrograms + slot * Slices::kProgSlotSize + number * kProgSize;
  writeRecord(at, record, kProgSize, dirty, [slot](CDirtyFlagSet& d) { d.m_programBanks[slot] = true; });
}

void RemoteSynthSetter::setCombination(int bank, int number, const Record& record, CDirtyFlagSet* dirty) {
  if (!inRange(bank, kCombiBankCount) || !inRange(number, kSoundsPerBank)) return;
  unsigned char* at = Slices::Bytes(m_image) + Slices::kCombis + bank * Slices::kCombiBankSize + number * kCombiSize;
  writeRecord(at, record, kCombiSize, dirty, [bank](CDirtyFlagSet& d) { d.m_combinationBanks[bank] = true; });
}

void RemoteSynthSetter::setSequence(int bank, int number, const Record& record, unsigned char b1, unsigned char b2,
                                    CDirtyFlagSet* dirty) {
  // The size is tested here because this method compares and copies by itself, without
  // writeRecord.
  if (bank != 0 || !inRange(number, kSongCount) || record.size() != kCombiSize) return;
  unsigned char* at = Slices::Bytes(m_image) + Slices::kSongs + number * kSongSize;
  // A change in b1 or b2 alone is enough to mark the bank.
  if (dirty && (std::memcmp(at, record.data(), kCombiSize) != 0 || at[kCombiSize] != b1 || at[kCombiSize + 1] != b2))
    dirty->m_songBanks[bank] = true;
  std::memcpy(at, record.data(), kCombiSize);
  at[kCombiSize] = b1;
  at[kCombiSize + 1] = b2;
}

void RemoteSynthSetter::setDrumKit(int index, const Record& record, CDirtyFlagSet* dirty) {
  if (!inRange(index, kDrumKitCount)) return;
  // One flag stands for all kits, so the mark does not tell which index changed.
  writeRecord(Slices::Bytes(m_image) + Slices::kDrumKits + index * kDrumKitSize, record, kDrumKitSize, dirty,
              [](CDirtyFlagSet& d) { d.m_drumKits = true; });
}

void RemoteSynthSetter::setFormantMotion(int index, const Record& record, CDirtyFlagSet* dirty) {
  if (!inRange(index, kFormantMotionCount)) return;
  writeRecord(Slices::Bytes(m_image) + Slices::kFormantMotions + index * kFormantMotionSize, record, kFormantMotionSize,
              dirty, [](CDirtyFlagSet& d) { d.m_formantMotions = true; });
}

void RemoteSynthSetter::setGlobal(const Record& record, CDirtyFlagSet* dirty) {
  writeRecord(Slices::Bytes(m_image) + Slices::kGlobal, record, kGlobalSize, dirty,
              [](CDirtyFlagSet& d) { d.m_global = true; });
}

void RemoteSynthSetter::getGlobal(Record& record) const {
  const unsigned char* global = Slices::Bytes(m_image) + Slices::kGlobal;
  // Replaces what record held by a copy, which the caller can edit and pass back to setGlobal at
  // the same size.
  record.assign(global, global + kGlobalSize);
}
