// Conversion of loaded data: the automatically loaded image once the synthesizer's PCM set is known, and the
// General MIDI programs and drum kits whenever the synthesizer reports another set.

#include "remote/synth/RemoteSynthBulkConvert.h"

#include <cstring>

#include "files/CDirtyFlagSet.h"
#include "files/DataStorages.h"
#include "files/NativeStreamReader.h"
#include "files/RemoteSynthSetter.h"
#include "files/SoundStorages.h"
#include "files/VstChunk.h"
#include "platform/RegularFile.h"
#include "remote/synth/ProgramStorage.h"
#include "remote/synth/RemoteSynthBulk.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

using Record = RemoteSynthSetter::Record;

template <typename Storage>
Record Converted(const std::uint8_t* bytes, std::size_t size, EParameterVersion version, EPcmSet from, EPcmSet to) {
  Storage storage(bytes, size, version, from);
  storage.convertToZ6200Version2(to);
  Record out;
  storage.getData(out);
  return out;
}

bool IsTessel(const CHUNK_PROG& program) { return (program.raw[kProgOscArea] & 0x07) == kOscModeTessel; }

Record ConvertedProgram(const CHUNK_PROG& program, bool tessel, EParameterVersion version, EPcmSet from, EPcmSet to) {
  return tessel ? Converted<Z6200TesselProgramStorage>(program.raw, kProgSize, version, from, to)
                : Converted<Z6200PcmProgramStorage>(program.raw, kProgSize, version, from, to);
}

}  // namespace

EParameterVersion StoredParameterVersion(const char* path) {
  CHfcRegularFileStream file(path);
  if (!file) return kParamVersion2;
  int version = 0;
  bool native = ParseStreamNativeHeader(file, nullptr, nullptr, &version, nullptr);
  if (!native) {
    file.clear();
    file.seekg(0);
    native = ParseStreamVSTHeader(file) && ParseStreamNativeHeader(file, nullptr, nullptr, &version, nullptr);
  }
  if (!native) return kParamVersion2;
  return version < 2 ? kParamVersion1 : kParamVersion2;
}

void ConvertImageRecords(CHUNK_REMOTESYNTH& image, EParameterVersion version, EPcmSet from, EPcmSet to,
                         CDirtyFlagSet& dirty) {
  RemoteSynthSetter setter(&image);
  for (int slot = 0; slot < kImageProgBankCount; ++slot) {
    // The Tessel bank, and user banks that start with a Tessel program, hold Tessel programs throughout.
    const bool tessel = slot == eBankIF || (slot > eBankIF && IsTessel(image.programs[slot][0]));
    for (int n = 0; n < kSoundsPerBank; ++n)
      setter.setProgram(slot, n, ConvertedProgram(image.programs[slot][n], tessel, version, from, to), &dirty);
  }
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    for (int n = 0; n < kSoundsPerBank; ++n)
      setter.setCombination(
          bank, n, Converted<Z6200CombinationStorage>(image.combis[bank][n], kCombiSize, version, from, to), &dirty);
  for (int n = 0; n < kSongCount; ++n) {
    const CHUNK_SONG& song = image.songs[n];
    setter.setSequence(0, n, Converted<Z6200CombinationStorage>(song.timbreSet, kCombiSize, version, from, to),
                       song.empty != 0 ? 1 : 0, song.currentTrack & 0x0F, &dirty);
  }
  for (int kit = 0; kit < kDrumKitCount; ++kit)
    setter.setDrumKit(kit, Converted<DrumKitStorage>(image.drumKits[kit], kDrumKitSize, version, from, to), &dirty);
  setter.setCurrentProgram(ConvertedProgram(image.currentProgram, IsTessel(image.currentProgram), version, from, to),
                           &dirty);
  setter.setCurrentCombination(Converted<Z6200CombinationStorage>(image.currentCombi, kCombiSize, version, from, to),
                               &dirty);
  setter.setCurrentSequence(Converted<Z6200CombinationStorage>(image.currentSongTimbre, kCombiSize, version, from, to),
                            &dirty);
}

void ConvertPrograms(CHUNK_PROG* programs, std::size_t count, EParameterVersion version, EPcmSet from, EPcmSet to) {
  for (std::size_t i = 0; i < count; ++i) {
    const Record record = Converted<Z6200PcmProgramStorage>(programs[i].raw, kProgSize, version, from, to);
    std::memcpy(programs[i].raw, record.data(), kProgSize);
  }
}

void ConvertDrumKits(std::uint8_t* kits, std::size_t count, EParameterVersion version, EPcmSet from, EPcmSet to) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* kit = kits + i * kDrumKitSize;
    const Record record = Converted<DrumKitStorage>(kit, kDrumKitSize, version, from, to);
    std::memcpy(kit, record.data(), kDrumKitSize);
  }
}

// --- The bulk half's conversions

// The automatically loaded image is converted once, when the synthesizer's set first becomes known. The records
// are in the version of the loaded file (the loader upgrades nothing while the set is unknown) and in its set.
void CRemoteSynthBulk::DoConvertAllData(CHUNK_REMOTESYNTH* image, ePCMSET set) {
  // A set the converters do not know leaves the data waiting for a known one.
  if (image == nullptr || PcmSetOf(set) == kPcmSetNone || !m_synth.TakeConvertPending()) return;
  const int loaded = m_synth.GetAutoLoadPCMSet();
  if (loaded == -1 || loaded == set) return;
  CDirtyFlagSet dirty;  // nothing is sent or notified here: the image is the synthesizer's own data again
  CCriticalSectionGuard guard(&m_synth.GetModelLock());
  ConvertImageRecords(*image, m_synth.GetAutoLoadVersion(), PcmSetOf(ePCMSET(loaded)), PcmSetOf(set), dirty);
}

// The General MIDI data is current-version data in the set it was last converted to. Its drum kits are converted in
// this object's own copy: the compiled-in kits are read-only and shared by every remote synthesizer.
void CRemoteSynthBulk::DoConvertAllGMData(ePCMSET set) {
  const int current = m_synth.GetGMPCMSet();
  if (set == current || PcmSetOf(set) == kPcmSetNone) return;
  const EPcmSet from = PcmSetOf(ePCMSET(current));
  const EPcmSet to = PcmSetOf(set);
  CCriticalSectionGuard guard(&m_synth.GetModelLock());
  auto* rom = const_cast<CHUNK_REMOTESYNTH_ROM*>(m_synth.GetProgramStorage().GetRawChunkROM());
  ConvertPrograms(rom->programs[0], static_cast<std::size_t>(kStorageProgBankCount) * kSoundsPerBank, kParamVersion2,
                  from, to);
  if (m_gmDrumKits.empty() && rom->presetDrumKits != nullptr) {
    m_builtInDrumKits = rom->presetDrumKits;
    m_gmDrumKits.assign(rom->presetDrumKits, rom->presetDrumKits + kPresetDrumKitCount * kDrumKitSize);
    rom->presetDrumKits = m_gmDrumKits.data();
  }
  if (!m_gmDrumKits.empty()) ConvertDrumKits(m_gmDrumKits.data(), kPresetDrumKitCount, kParamVersion2, from, to);
  m_synth.SetGMPCMSet(set);
}

// The storage points at this object's kits; it gets the compiled-in ones back before they go.
CRemoteSynthBulk::~CRemoteSynthBulk() {
  if (m_builtInDrumKits == nullptr) return;
  CCriticalSectionGuard guard(&m_synth.GetModelLock());
  const_cast<CHUNK_REMOTESYNTH_ROM*>(m_synth.GetProgramStorage().GetRawChunkROM())->presetDrumKits = m_builtInDrumKits;
}

}  // namespace Z6200
