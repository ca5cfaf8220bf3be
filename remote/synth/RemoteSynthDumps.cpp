// Received dumps: each lands in its slice of the image, the sections that show it are reinitialised and the sinks
// are told. The synthesizer is a peer we do not control: every bank, kit, song and index it names is checked
// against the image, and a dump whose body is not its record's length is refused (shorter, or longer by a byte a
// bad cable added, which would shift the record), so nothing outside the addressed slice is ever written. Every one
// enters the image through Store, which leaves a waiting project's data alone; a handler reinitialises and tells only
// what Store took. MIDI read thread.

#include <algorithm>
#include <cstring>

#include "model/UserPatternName.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/UserPatternList.h"
#include "sections/PlexaGE.h"

namespace Z6200 {
namespace {

constexpr int kRejected = static_cast<int>(IRemoteMIDI::kNotConnected);
constexpr std::size_t kProgBankSize = kSoundsPerBank * kProgSize;    // 538,624
constexpr std::size_t kCombiBankSize = kSoundsPerBank * kCombiSize;  // 958,976
constexpr std::size_t kTesselProgSize = 3672;
constexpr std::size_t kTempoByte = 1728;  // of a song timbre set, high byte first
constexpr int kKitBankCount = 8;
constexpr int kTesselOSCMode = 3;

constexpr long ProgramCode(int bank, int number) { return 0x20000 + bank * 256 + number; }

// Records of a fixed length arrive whole and alone. A Tessel program is read from the start of a longer body (its
// dump may travel in a program's length), and a song's control data grows with the song: those need only enough.
bool WholeRecord(const void* data, unsigned length, std::size_t size) { return data != nullptr && length == size; }

// Whether a dump is the answer to a restore's check of the synthesizer's state, kept by the probe: only the reply the
// link's open exchange waits for can be.
bool AnswersStateCheck(CStateProbe& probe, IRemoteMIDI* midi, CStateProbe::EPart part, const void* data,
                       unsigned length) {
  return probe.Take(part, midi != nullptr && midi->HandlesAwaitedReply(), data, length);
}

// The bytes of a dump of size at offset of the image that fall into an image bank: none when first is not below end.
struct SBankBytes {
  std::size_t first = 0;
  std::size_t end = 0;
};
SBankBytes BankBytes(std::size_t offset, std::size_t size, int bank) {
  const SImageBankSpan span = ImageBankSpan(bank);
  return {std::max(offset, span.offset), std::min(offset + size, span.offset + span.size)};
}

}  // namespace

bool CRemoteSynthImpl::Store(void* target, const void* data, std::size_t size, long code) {
  auto* to = static_cast<std::uint8_t*>(target);
  const auto* from = static_cast<const std::uint8_t*>(data);
  const auto offset = static_cast<std::size_t>(to - reinterpret_cast<std::uint8_t*>(m_image.get()));
  m_complete.Keep(target, size);
  SDumpRefusal refused;
  bool took = false;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    // A dump no transfer of the plug-in's asked for is the instrument's own (its dump key): a person at it, who may
    // have written its memory anywhere. The synthesizer holds what it sent, whatever the image takes of it.
    if (!DumpAsked(offset, size)) m_banks.Forget();
    m_banks.Dumped(offset, data, size);
    refused = PendingRefusal(offset, size);
    // What the project holds as sent is no conflict: taken (it changes nothing) and told nowhere, as when no project
    // waits; of a dump of several banks, each bank that holds what the project does.
    if (refused.Any() && std::memcmp(to, from, size) == 0) refused = {};
    for (int bank = 0; bank < kImageBankCount && refused.current == 0; ++bank) {
      if ((refused.banks & ImageBankBit(bank)) == 0) continue;
      const auto [first, end] = BankBytes(offset, size, bank);
      if (first < end && std::memcmp(to + (first - offset), from + (first - offset), end - first) == 0)
        refused.banks &= ~ImageBankBit(bank);
    }
    if (!refused.Any()) {
      // Data sent again as the image holds it changes nothing a save carries.
      WriteData(to, from, size);
      took = true;
      m_banks.Received().Note(*m_image, offset, size);
      m_besideRestore.Note(*m_image, offset, size);
      NoteOwnTake(offset, size, 0, code);
    } else if (!refused.current) {
      // A dump of several banks still brings those the project holds no data in.
      for (int bank = 0; bank < kImageBankCount; ++bank) {
        if ((refused.banks & ImageBankBit(bank)) != 0) continue;
        const auto [first, end] = BankBytes(offset, size, bank);
        if (first >= end) continue;
        WriteData(to + (first - offset), from + (first - offset), end - first);
        m_banks.Received().Note(*m_image, first, end - first);
        m_besideRestore.Note(*m_image, first, end - first);
        took = true;
      }
      if (took) NoteOwnTake(offset, size, refused.banks, code);
    }
  }
  if (refused.Any()) TellRefused(refused, took ? -1 : code);
  return took;
}

bool CRemoteSynthImpl::Store(void* target, std::size_t size, long code, const std::function<void()>& write,
                             const void* same) {
  const auto offset =
      static_cast<std::size_t>(static_cast<std::uint8_t*>(target) - reinterpret_cast<std::uint8_t*>(m_image.get()));
  m_complete.Keep(target, size);
  SDumpRefusal refused;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    // Part of a record, or a current sound: the synthesizer holds there what the plug-in does not keep whole. Part of
    // a record nobody asked for is the instrument's own dump (one of a current sound the link tells as it begins).
    if (CKnownRecords::Reaches(offset, size) && !DumpAsked(offset, size)) m_banks.Forget();
    m_banks.Touched(offset, size);
    refused = PendingRefusal(offset, size);
    if (refused.Any() && same != nullptr && std::memcmp(target, same, size) == 0) refused = {};
    if (!refused.Any()) {
      write();
      // Part of a record (a song's control data): a record received as it was stays so.
      m_banks.Received().Refresh(*m_image, offset, size);
      m_besideRestore.Note(*m_image, offset, size);
      NoteOwnTake(offset, size, 0, code);
      NoteSavedWrite();  // the stamp reads the current-state area whole; a stored write counts its own
    }
  }
  if (!refused.Any()) return true;
  TellRefused(refused, code);
  return false;
}

bool CRemoteSynthImpl::DumpAsked(std::size_t offset, std::size_t size) const {
  const SAskedDumps asked = UnpackAsked(m_askedDumps.load());
  return (ImageBanksAt(offset, size) & ~asked.banks) == 0 || InsideAskedRecord(asked, offset, size);
}

// Whether it ends whole or not: a current sound dumped, a bank cut on the way. One that comes during a transfer of the
// plug-in's own is judged by what it brings (Store).
void CRemoteSynthImpl::OnRcvUnaskedDumpBegins(IRemoteMIDI*) {
  if (m_ownTransfers.load() == 0) m_banks.Forget();
}

void CRemoteSynthImpl::OnSendPut(std::size_t offset, std::size_t size) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_besideRestore.Put(offset, size);
}

void CRemoteSynthImpl::OnSendAcknowledged(std::uint64_t generation, std::size_t offset, const void* bytes,
                                          std::size_t size) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.Acknowledged(generation, offset, bytes, size);
}

void CRemoteSynthImpl::KeepDumpsBesideRestore() {
  CCriticalSectionGuard guard(&m_modelLock);
  m_besideRestore.Applied();
}

// The dumps a host's restore was applied over, as if they came now: a project that waits since (the switches left
// banks of it unsent) refuses them as it refuses any. Main thread.
void CRemoteSynthImpl::ApplyDumpsBesideRestore() {
  std::vector<CDumpsBesideRestore::SPiece> pieces;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    pieces = m_besideRestore.Take();
  }
  if (pieces.empty()) return;
  auto* image = reinterpret_cast<std::uint8_t*>(m_image.get());
  for (const auto& piece : pieces) m_complete.Keep(image + piece.offset, piece.bytes.size());
  SDumpRefusal refused;
  ImageBankSet taken = 0;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    for (const auto& [offset, bytes] : pieces) {
      if (std::memcmp(image + offset, bytes.data(), bytes.size()) == 0) continue;
      const SDumpRefusal refusal = PendingRefusal(offset, bytes.size());
      if (refusal.Any()) {
        refused.banks |= refusal.banks;
        refused.current |= refusal.current;
        continue;
      }
      WriteData(image + offset, bytes.data(), bytes.size());
      m_banks.Received().Note(*m_image, offset, bytes.size());
      taken |= ImageBanksAt(offset, bytes.size());
    }
  }
  if (refused.Any()) TellRefused(refused, -1);
  if ((taken & kAllProgramSlots) != 0) Post(kEventBankList, 0x2FFFF);
  if ((taken & kAllCombiBanks) != 0) Post(kEventBankList, 0xFFFF);
  if ((taken & ImageBankBit(kImageBankSongs)) != 0) Post(kEventBankList, 0x4FFFF);
  if ((taken & ImageBankBit(kImageBankDrumKits)) != 0) m_drumKit.OnReinitialized(nullptr);
  if ((taken & ImageBankBit(kImageBankFormantMotions)) != 0) m_formantMotion.OnReinitialized(nullptr);
  if ((taken & ImageBankBit(kImageBankGlobal)) != 0) m_global.OnReinitialized(nullptr);
}

// --- Current sounds

// The synthesizer's edit buffer, not taken. Sent during a bulk send, it is the instrument's own edit (the send's own
// current sounds draw no dump): its current sound is not known to be the image's any more.
int CRemoteSynthImpl::IgnoreCurrentSound() {
  if (m_sendingAll) m_banks.ForgetCurrent();
  return 0;
}

int CRemoteSynthImpl::OnRcvCurProgDump(IRemoteMIDI* midi, const void* data, unsigned length) {
  if (AnswersStateCheck(m_stateProbe, midi, CStateProbe::kProgram, data, length)) return 0;
  if (IgnoresCurrentSounds()) return IgnoreCurrentSound();
  if (IsTesselOSCBank(eModeProgPlay, eBankID(SelectedProgramBank()))) return 0;
  if (!WholeRecord(data, length, kProgSize)) return kRejected;
  int oldMode = 0;
  bool changed = false;
  if (!Store(
          m_image->currentProgram.raw, kProgSize, -1,
          [&] {
            oldMode = m_image->currentProgram.raw[kProgOscArea] & 0x07;
            changed = WriteCounted(m_image->currentProgram.raw, data, kProgSize);
          },
          data))
    return 0;
  // The program as held: nothing to take again, and the knob state, which a reinitialisation may reset, stays.
  if (!changed) return 0;
  SModeChangeInfo info{eModeProgPlay, eModeProgPlay};
  m_progPlay.OnReinitialized(&info);
  m_progEdit.OnReinitialized(&info);
  if (oldMode == kTesselOSCMode) Post(kEventProgOSCMode, CurrentOSCMode());
  return 0;
}

int CRemoteSynthImpl::OnRcvCurProgTesselDump(IRemoteMIDI* midi, const void* data, unsigned length) {
  if (AnswersStateCheck(m_stateProbe, midi, CStateProbe::kProgram, data, length)) return 0;
  if (IgnoresCurrentSounds()) return IgnoreCurrentSound();
  if (!HasTessel() || !IsTesselOSCBank(eModeProgPlay, eBankID(SelectedProgramBank()))) return 0;
  if (data == nullptr || length < kTesselProgSize) return kRejected;
  int oldMode = 0;
  bool changed = false;
  if (!Store(
          m_image->currentProgram.raw, kTesselProgSize, -1,
          [&] {
            oldMode = m_image->currentProgram.raw[kProgOscArea] & 0x07;
            changed = WriteCounted(m_image->currentProgram.raw, data, kTesselProgSize);
          },
          data))
    return 0;
  if (!changed) return 0;
  m_progPlay.OnReinitialized(nullptr);
  m_progEdit.OnReinitialized(nullptr);
  if (oldMode != kTesselOSCMode) Post(kEventProgOSCMode, CurrentOSCMode());
  return 0;
}

int CRemoteSynthImpl::OnRcvCurCombiDump(IRemoteMIDI* midi, const void* data, unsigned length) {
  if (AnswersStateCheck(m_stateProbe, midi, CStateProbe::kCombination, data, length)) return 0;
  if (IgnoresCurrentSounds()) return IgnoreCurrentSound();
  if (!WholeRecord(data, length, kCombiSize)) return kRejected;
  bool changed = false;
  if (!Store(
          m_image->currentCombi, kCombiSize, -1,
          [&] { changed = WriteCounted(m_image->currentCombi, data, kCombiSize); }, data))
    return 0;
  if (!changed) return 0;
  m_combiPlay.InitSolo();
  m_combiPlay.OnReinitialized(nullptr);
  m_combiEdit.OnReinitialized(nullptr);
  return 0;
}

// The tempo is the multi section's own: the synthesizer's timbre set does not carry the running tempo.
int CRemoteSynthImpl::OnRcvCurSongTimbreDump(IRemoteMIDI* midi, const void* data, unsigned length) {
  if (AnswersStateCheck(m_stateProbe, midi, CStateProbe::kSongTimbre, data, length)) return 0;
  if (IgnoresCurrentSounds()) return IgnoreCurrentSound();
  if (!WholeRecord(data, length, kCombiSize)) return kRejected;
  bool changed = false;
  if (!Store(m_image->currentSongTimbre, kCombiSize, -1, [&] {
        std::uint8_t timbres[kCombiSize];
        std::memcpy(timbres, data, kCombiSize);
        const int tempo = m_multi.GetSongTempo();
        timbres[kTempoByte] = static_cast<std::uint8_t>((tempo >> 8) & 0xFF);
        timbres[kTempoByte + 1] = static_cast<std::uint8_t>(tempo & 0xFF);
        changed = WriteCounted(m_image->currentSongTimbre, timbres, kCombiSize);
      }))
    return 0;
  if (!changed) return 0;
  m_multi.OnReinitialized(nullptr);
  const SOUNDINDEX sound = GetCurSound();
  Post(kEventCurSound, (sound.bank << 8) | sound.number);
  return 0;
}

// --- Stored sounds. A dump tells what the synthesizer holds in the records it brings (Store).

int CRemoteSynthImpl::OnRcvProgDump(IRemoteMIDI*, eBankID bank, int number, const void* data, unsigned length) {
  long code = 0;
  std::uint8_t* target = nullptr;
  std::size_t size = 0;
  if (bank < 0) {
    target = m_image->programs[0][0].raw;
    size = sizeof m_image->programs;
    code = 0x2FFFF;
  } else if (number < 0) {
    CHUNK_PROG* first = CProgramStorage::GetProgramFromBuffer(m_image.get(), bank, 0);
    if (first == nullptr) return kRejected;
    target = first->raw;
    size = kProgBankSize;
    code = 0x200FF + bank * 256;
  } else {
    if (IsTesselOSCBank(eModeProgPlay, bank)) return 0;
    CHUNK_PROG* program = CProgramStorage::GetProgramFromBuffer(m_image.get(), bank, number);
    if (program == nullptr || number >= kSoundsPerBank) return kRejected;
    target = program->raw;
    size = kProgSize;
    code = ProgramCode(bank, number);
  }
  if (!WholeRecord(data, length, size)) return kRejected;
  if (!Store(target, data, size, code)) return 0;
  Post(kEventBankList, code);
  return 0;
}

int CRemoteSynthImpl::OnRcvProgTesselDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data,
                                          unsigned length) {
  if (bank < 0) return 0;
  if (number < 0) return OnRcvProgDump(midi, bank, number, data, length);
  if (!IsTesselOSCBank(eModeProgPlay, bank)) return 0;
  CHUNK_PROG* program = CProgramStorage::GetProgramFromBuffer(m_image.get(), bank, number);
  if (data == nullptr || length < kTesselProgSize || (bank <= eBankGMDrums && bank != eBankIF) || program == nullptr ||
      number >= kSoundsPerBank)
    return kRejected;
  if (!Store(program->raw, data, kTesselProgSize, ProgramCode(bank, number))) return 0;
  Post(kEventBankList, ProgramCode(bank, number));
  return 0;
}

int CRemoteSynthImpl::OnRcvCombiDump(IRemoteMIDI*, eBankID bank, int number, const void* data, unsigned length) {
  std::uint8_t* target = nullptr;
  std::size_t size = 0;
  long code = 0;
  if (bank < 0) {
    target = m_image->combis[0][0];
    size = sizeof m_image->combis;
    code = 0xFFFF;
  } else if (bank >= kCombiBankCount) {
    return kRejected;
  } else if (number < 0) {
    target = m_image->combis[bank][0];
    size = kCombiBankSize;
    code = bank * 256 + 255;
  } else if (number < kSoundsPerBank) {
    target = m_image->combis[bank][number];
    size = kCombiSize;
    code = bank * 256 + number;
  } else {
    return kRejected;
  }
  if (!WholeRecord(data, length, size)) return kRejected;
  if (!Store(target, data, size, code)) return 0;
  Post(kEventBankList, code);
  return 0;
}

int CRemoteSynthImpl::OnRcvSongTimbreDump(IRemoteMIDI*, int song, const void* data, unsigned length) {
  if (song >= kSongCount) return kRejected;
  const std::size_t size = song < 0 ? sizeof m_image->songs : kCombiSize;
  if (!WholeRecord(data, length, size)) return kRejected;
  void* target = song < 0 ? static_cast<void*>(m_image->songs) : m_image->songs[song].timbreSet;
  if (!Store(target, data, size, song < 0 ? 0x4FFFF : 0x40000 + song)) return 0;
  if (song < 0) {
    Post(kEventBankList, 0x4FFFF);
  } else {
    // The synthesizer's song, not an edit.
    SetSongUsed(song, false);
    Post(kEventBankList, 0x40000 + song);
  }
  return 0;
}

// Bytes 1 (current track), 4 and 5 (tempo) of the song's control data; the current song's multi section follows.
int CRemoteSynthImpl::OnRcvSongCtrlDump(IRemoteMIDI*, int song, const void* data, unsigned length) {
  constexpr unsigned kNeeded = 6;
  if (song < 0 || song >= kSongCount || data == nullptr || length < kNeeded) return kRejected;
  const auto* b = static_cast<const std::uint8_t*>(data);
  CHUNK_SONG& slot = m_image->songs[song];
  Store(&slot, sizeof slot, 0x40000 + song, [&] {
    const bool differs = slot.currentTrack != (b[1] & 0x0F) || slot.timbreSet[kTempoByte] != b[4] ||
                         slot.timbreSet[kTempoByte + 1] != b[5];
    slot.currentTrack = b[1] & 0x0F;
    slot.timbreSet[kTempoByte] = b[4];
    slot.timbreSet[kTempoByte + 1] = b[5];
    if (differs) CountWrite(&slot, sizeof slot);
    if (m_image->songSelection.number == song) {
      m_multi.SetCurTrack(b[1] & 0x0F);
      m_multi.SetSongTempo(b[4] * 256 + b[5]);
    }
  });
  return 0;
}

int CRemoteSynthImpl::OnRcvSongEventDump(IRemoteMIDI*, int, const void*, unsigned) { return 0; }

// --- Global data and arrays

int CRemoteSynthImpl::OnRcvGlobalDump(IRemoteMIDI* midi, const void* data, unsigned length) {
  if (AnswersStateCheck(m_stateProbe, midi, CStateProbe::kGlobal, data, length)) return 0;
  if (!WholeRecord(data, length, kGlobalSize)) return kRejected;
  if (!Store(m_image->global, data, kGlobalSize)) return 0;
  m_global.OnReinitialized(nullptr);
  return 0;
}

// Bank 0 holds kits 0-31, bank b of 1-7 the kits 16(b+1) to 16(b+1)+15; a negative bank all 144 kits.
int CRemoteSynthImpl::OnRcvDrumkitDump(IRemoteMIDI*, eBankID kitBank, int number, const void* data, unsigned length) {
  int first = 0;
  int count = kDrumKitCount;
  if (kitBank < 0) {
    if (number >= 0) return kRejected;
  } else if (kitBank >= kKitBankCount) {
    return kRejected;
  } else {
    const int kitsInBank = kitBank == 0 ? 32 : 16;
    const int bankFirst = kitBank == 0 ? 0 : 16 * (kitBank + 1);
    if (number >= kitsInBank) return kRejected;
    first = number < 0 ? bankFirst : bankFirst + number;
    count = number < 0 ? kitsInBank : 1;
  }
  const std::size_t size = static_cast<std::size_t>(count) * kDrumKitSize;
  if (!WholeRecord(data, length, size)) return kRejected;
  if (!Store(m_image->drumKits[first], data, size, count == 1 ? DrumKitDumpCode(first) : -1)) return 0;
  m_drumKit.OnReinitialized(nullptr);
  return 0;
}

int CRemoteSynthImpl::OnRcvFormantMotionDump(IRemoteMIDI*, int motion, const void* data, unsigned length) {
  if (motion < 0 || !WholeRecord(data, length, kFormantMotionSize)) return kRejected;
  const int index = std::min(motion, kFormantMotionCount - 1);
  if (!Store(m_image->formantMotions[index], data, kFormantMotionSize, FormantMotionDumpCode(index))) return 0;
  m_formantMotion.OnReinitialized(nullptr);
  return 0;
}

int CRemoteSynthImpl::OnRcvUserGEDump(IRemoteMIDI*, int index, const std::vector<std::uint8_t>& bytes) {
  PlexaGE::SetUserGE(index, bytes);
  return 0;
}

int CRemoteSynthImpl::OnRcvUserGEBankDump(IRemoteMIDI*, int bank, const std::vector<std::uint8_t>& bytes) {
  PlexaGE::SetUserGEBank(bank, bytes);
  return 0;
}

int CRemoteSynthImpl::OnRcvDrumPatternDescDump(IRemoteMIDI*, int index, const void* data, unsigned length) {
  if (static_cast<unsigned>(index) >= kUserPatternCount || data == nullptr) return kRejected;
  CCriticalSectionGuard guard(&m_modelLock);
  if (CUserPatternName* names = CUserPatternNameHolder::theInstance.load())
    SetUserPatternName(names[index], static_cast<const char*>(data), length);
  return 0;
}

int CRemoteSynthImpl::OnRcvUserPatternNameList(IRemoteMIDI*, const void* data, unsigned length) {
  CCriticalSectionGuard guard(&m_modelLock);
  if (CUserPatternName* names = CUserPatternNameHolder::theInstance.load())
    SetUserPatternListAll(names, static_cast<const char*>(data), length);
  return 0;
}

}  // namespace Z6200
