/*
 * Each method reads raw records from the image, has a storage class convert them, and writes the
 * results back through a setter built on the same image. Every record is read as version 1 with no
 * check, so an already upgraded one must not be passed again.
 */
#include "files/Version1Upgrade.h"

#include "files/DataStorages.h"
#include "files/ImageSlices.h"
#include "files/SoundStorages.h"

namespace Z6200 {
namespace {
// The result goes into a record of its own, so the image bytes stay whole until the setter is
// called.
template <typename Storage>
RemoteSynthSetter::Record upgraded(const unsigned char* record, std::size_t size) {
  Storage storage(record, size, kParamVersion1, kPcmSet1);
  storage.convertToZ6200Version2(kPcmSet2);
  RemoteSynthSetter::Record out;
  storage.getData(out);
  return out;
}

bool isTessel(const unsigned char* program) { return (program[kProgOscArea] & 0x07) == kOscModeTessel; }

RemoteSynthSetter::Record upgradedProgram(const unsigned char* program, bool tessel) {
  return tessel ? upgraded<Z6200TesselProgramStorage>(program, kProgSize)
                : upgraded<Z6200PcmProgramStorage>(program, kProgSize);
}
}  // namespace

CVersion1Upgrade::CVersion1Upgrade(CHUNK_REMOTESYNTH* image) : m_image(image), m_setter(image) {}

void CVersion1Upgrade::programs(int slot, int count, bool byFirstProgram) {
  const unsigned char* first = m_image->programs[slot][0].raw;
  // Settled once, before the loop overwrites program 0. Without byFirstProgram, slot 3 gives
  // false, slot 5 true, and slot 6 looks at its first program.
  bool tessel = byFirstProgram || slot > eBankIF ? isTessel(first) : slot == eBankIF;
  for (int n = 0; n < count; ++n)
    m_setter.setProgram(slot, n, upgradedProgram(m_image->programs[slot][n].raw, tessel), nullptr);
}

void CVersion1Upgrade::combinations(int bank, int count) {
  for (int n = 0; n < count; ++n)
    m_setter.setCombination(bank, n, upgraded<Z6200CombinationStorage>(m_image->combis[bank][n], kCombiSize), nullptr);
}

void CVersion1Upgrade::songs(int count) {
  for (int n = 0; n < count; ++n) {
    const CHUNK_SONG& song = m_image->songs[n];
    // The timbre set converts as a combination; any nonzero empty becomes 1, and a currentTrack of
    // 0x13 becomes 3.
    m_setter.setSequence(0, n, upgraded<Z6200CombinationStorage>(song.timbreSet, kCombiSize), song.empty != 0 ? 1 : 0,
                         song.currentTrack & 0x0F, nullptr);
  }
}

void CVersion1Upgrade::drumKits(int first, int count) {
  // The end is exclusive: first 16 with count 4 upgrades kits 16 to 19.
  for (int i = first; i < first + count; ++i)
    m_setter.setDrumKit(i, upgraded<DrumKitStorage>(m_image->drumKits[i], kDrumKitSize), nullptr);
}

void CVersion1Upgrade::currentProgram() {
  const unsigned char* program = m_image->currentProgram.raw;
  // No slot implies the kind here, so the program's own mode bits decide.
  m_setter.setCurrentProgram(upgradedProgram(program, isTessel(program)), nullptr);
}

void CVersion1Upgrade::currentCombination() {
  m_setter.setCurrentCombination(upgraded<Z6200CombinationStorage>(m_image->currentCombi, kCombiSize), nullptr);
}

void CVersion1Upgrade::currentSong() {
  m_setter.setCurrentSequence(upgraded<Z6200CombinationStorage>(m_image->currentSongTimbre, kCombiSize), nullptr);
}
}  // namespace Z6200
