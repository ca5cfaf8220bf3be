// The image bank by bank: which banks a host's project restores and sends, the recall at a connection, what a
// receive brings and a save records (remote/synth/ImageBankState.h).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "files/BankFilter.h"
#include "files/CDirtyFlagSet.h"
#include "files/RecordFlagsBlock.h"
#include "platform/HfcSystem.h"
#include "remote/link/RemoteStatus.h"
#include "remote/synth/RefusedDumps.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kTransmitting = "Transmitting...";

ImageBankSet DirtyBanks(const CDirtyFlagSet& dirty) {
  ImageBankSet banks = 0;
  for (int slot = 0; slot < kImageProgBankCount && slot < static_cast<int>(dirty.m_programBanks.size()); ++slot)
    if (dirty.m_programBanks[static_cast<std::size_t>(slot)]) banks |= ProgramSlotBit(slot);
  for (int bank = 0; bank < kCombiBankCount && bank < static_cast<int>(dirty.m_combinationBanks.size()); ++bank)
    if (dirty.m_combinationBanks[static_cast<std::size_t>(bank)]) banks |= CombiBankBit(bank);
  if (!dirty.m_songBanks.empty() && dirty.m_songBanks[0]) banks |= ImageBankBit(kImageBankSongs);
  if (dirty.m_drumKits) banks |= ImageBankBit(kImageBankDrumKits);
  if (dirty.m_formantMotions) banks |= ImageBankBit(kImageBankFormantMotions);
  if (dirty.m_global) banks |= ImageBankBit(kImageBankGlobal);
  return banks;
}

// The banks a file of the whole image or a bank chunk loaded as a file wrote; none for a file of banks or records.
ImageBankSet BanksOfWholeImageFile(const PERSISTPARAMS& params, const CDirtyFlagSet& dirty) {
  if (params.type == kFTypeAllData || params.type == kFTypePcg || params.type == kFTypeH47Pcg ||
      params.type == kFTypeH47AllData)
    return DirtyBanks(dirty) | (params.type == kFTypeAllData ? kAllImageBanks : 0);
  if (params.type == kFTypeBankChunk || params.type == kFTypeWrappedBankChunk)
    return DirtyBanks(dirty) | CarriedBanks(params.filter);
  return 0;
}

// The banks a file of banks or records writes, whatever their bytes: its records are the user's where they hold what
// the image held too (a record set to the initial one on purpose). A file of one sound writes the record selected in
// image (its current sound too, which every chunk carries).
ImageBankSet BanksOfRecordsFile(const PERSISTPARAMS& params, const CHUNK_REMOTESYNTH& image) {
  ImageBankSet banks = 0;
  switch (params.type) {
    case kFTypeProgram: {
      const int slot = ImageSlotOfBank(image.progSelection.bank);
      return slot >= 0 ? ProgramSlotBit(slot) : 0;
    }
    case kFTypeCombination:
      return image.combiSelection.bank < kCombiBankCount ? CombiBankBit(image.combiSelection.bank) : 0;
    case kFTypeSong: return ImageBankBit(kImageBankSongs);
    case kFTypeAllPrograms:
      for (int slot = 0; slot < kImageProgBankCount; ++slot) banks |= ProgramSlotBit(slot);
      return banks;
    case kFTypeAllCombinations:
      for (int bank = 0; bank < kCombiBankCount; ++bank) banks |= CombiBankBit(bank);
      return banks;
    case kFTypeAllSongs: return ImageBankBit(kImageBankSongs);
    case kFTypeProgramBank: {
      const int slot =
          params.index > static_cast<unsigned>(eBankUG) ? -1 : ImageSlotOfBank(static_cast<int>(params.index));
      return slot >= 0 ? ProgramSlotBit(slot) : 0;
    }
    case kFTypeCombinationBank:
      return params.index < static_cast<unsigned>(kCombiBankCount) ? CombiBankBit(static_cast<int>(params.index)) : 0;
    case kFTypeAllDrumKits:
    case kFTypeDrumKit: return ImageBankBit(kImageBankDrumKits);
    case kFTypeAllFormantMotions:
    case kFTypeFormantMotion: return ImageBankBit(kImageBankFormantMotions);
    default: return 0;
  }
}

void CopyBank(CHUNK_REMOTESYNTH& to, const CHUNK_REMOTESYNTH& from, int bank) {
  const SImageBankSpan span = ImageBankSpan(bank);
  std::memcpy(reinterpret_cast<unsigned char*>(&to) + span.offset,
              reinterpret_cast<const unsigned char*>(&from) + span.offset, span.size);
}

// Where a record of a bank lies in the image.
SImageBankSpan RecordSpan(int bank, int record) {
  const SImageBankSpan span = ImageBankSpan(bank);
  const std::size_t size = span.size / static_cast<std::size_t>(ImageBankRecordCount(bank));
  return {span.offset + static_cast<std::size_t>(record) * size, size};
}

// Limits the bulk sends to a set for as long as it lives.
class CSendLimitScope {
public:
  CSendLimitScope(CRemoteSynthImpl::SSendLimit& limit, CRemoteSynthImpl::SSendLimit value)
      : m_limit(limit), m_kept(std::exchange(limit, value)) {}
  ~CSendLimitScope() { m_limit = m_kept; }
  CSendLimitScope(const CSendLimitScope&) = delete;
  CSendLimitScope& operator=(const CSendLimitScope&) = delete;

private:
  CRemoteSynthImpl::SSendLimit& m_limit;
  CRemoteSynthImpl::SSendLimit m_kept;
};

}  // namespace

// A chunk that records its set is taken at its word for the banks it says hold data. A bank it says holds none,
// or any bank of a chunk written before sets were kept, is taken for untouched (what such a chunk saved of a
// receive-all that failed part-way) only while the chunk holds the initial records there: a word that says
// otherwise of data would drop the project's bank. Untouched, such a bank keeps what the image holds there of the
// synthesizer, but not what an earlier project left: that is not this project's, which then reads back as it came.
ImageBankSet CRemoteSynthImpl::KeepBanksWithoutData(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy) {
  m_restoreWord = params.heldBanks;
  const ImageBankSet carried = CarriedBanks(params.filter);
  ImageBankSet held = (params.heldBanks & kImageBankSetRecorded) != 0 ? params.heldBanks & carried : 0;
  const SImageInitRecords records = InitialRecords();
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((carried & ~held & ImageBankBit(bank)) != 0 &&
        !HoldsInitialRecords(copy, bank, CarriedRecords(params.filter, bank), records))
      held |= ImageBankBit(bank);
  // Read before the kept banks replace the project's: a selection of the project's loads its initial record.
  const SInitialCurrentSounds blank = CurrentSoundsWithoutData(copy);
  // The records the project holds data in, by their bytes and the origins its chunk carried.
  CRecordOrigins origins;
  if (params.originsRead) origins.TakeBanks(*params.origins, kAllImageBanks);
  const SHeldRecords projectRecords = HeldRecordsOf(copy, records, params.originsRead ? &origins : nullptr);
  CCriticalSectionGuard guard(&m_modelLock);
  m_restoreDropped = carried & ~held & m_banks.FromProject();
  // A bank with a record the chunk says came from data is the project's, though its bytes are all initial: it is
  // applied and sent, and left out of the set of banks the chunk's word records (which an older version reads).
  const ImageBankSet kept = carried & ~held & ~m_restoreDropped & ~FlaggedBanks(params);
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((kept & ImageBankBit(bank)) != 0) CopyBank(copy, *m_image, bank);
  KeepReceivedRecords(projectRecords, copy, carried & ~kept);
  const auto keptRecord = [&](int bank, int number) {
    return (kept & ImageBankBit(bank)) != 0 || m_restoreKept.Get(bank, number & 0x7F);
  };
  // A current sound selected in a record kept is the image's too when the project's holds no data (the initial one or
  // the selected record as loaded); one that differs is an edit the project saved unwritten, and stays.
  const int slot = ImageSlotOfBank(copy.progSelection.bank);
  if (blank.program && slot >= 0 && keptRecord(kImageBankProgramSlot0 + slot, copy.progSelection.number)) {
    copy.currentProgram = m_image->currentProgram;
    copy.progSelection = m_image->progSelection;
  }
  if (blank.combination && copy.combiSelection.bank < kCombiBankCount &&
      keptRecord(kImageBankCombi0 + copy.combiSelection.bank, copy.combiSelection.number)) {
    std::memcpy(copy.currentCombi, m_image->currentCombi, kCombiSize);
    copy.combiSelection = m_image->combiSelection;
  }
  if (blank.song && keptRecord(kImageBankSongs, copy.songSelection.number)) {
    std::memcpy(copy.currentSongTimbre, m_image->currentSongTimbre, kCombiSize);
    copy.songSelection = m_image->songSelection;
  }
  return held;
}

// A record the project holds no data in keeps what the synthesizer sent there, as it sent it (at the connection's
// receive, in a dump since), rather than the project's initial fill, which the restore does not send: the editor shows
// what the synthesizer holds. A bank the chunk's word says holds data while no record tells which is the project's
// whole. Model lock held.
void CRemoteSynthImpl::KeepReceivedRecords(const SHeldRecords& project, CHUNK_REMOTESYNTH& copy, ImageBankSet banks) {
  m_restoreKept = {};
  const CReceivedRecords& received = m_banks.Received();
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const ImageBankSet bit = ImageBankBit(bank);
    if ((banks & bit) == 0) continue;
    const bool none = (project.banks & bit) == 0;
    // A bank that gave an earlier project's data up for this one's initial records holds none of it.
    if ((none && (m_restoreDropped & bit) == 0) || project.Whole(bank)) continue;
    const std::vector<bool>& data = project.parts[static_cast<std::size_t>(bank)];
    for (int record = 0; record < ImageBankRecordCount(bank); ++record) {
      if ((!none && data[static_cast<std::size_t>(record)]) ||
          !received.Holds(*m_image, bank, static_cast<std::size_t>(record)))
        continue;
      const SImageBankSpan at = RecordSpan(bank, record);
      std::memcpy(reinterpret_cast<unsigned char*>(&copy) + at.offset,
                  reinterpret_cast<const unsigned char*>(m_image.get()) + at.offset, at.size);
      m_restoreKept.Put(bank, record, true);
    }
  }
}

bool CRemoteSynthImpl::FilledByEarlierProject() {
  CCriticalSectionGuard guard(&m_modelLock);
  return m_banks.FromProject() != 0;
}

// Applied as any project is, without a send: the banks of the synthesizer's data stay as they were.
bool CRemoteSynthImpl::KeepEmptyProject(PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, const CDirtyFlagSet& dirty) {
  params.heldBanks = kImageBankSetRecorded | KeepBanksWithoutData(params, copy);
  if (!ApplyStream(params, copy, false)) return false;
  OnLoadApplied(params, dirty, true, params.heldBanks & kAllImageBanks);
  return true;
}

// Records brought up from an older version are left to the probe: what their upgrade makes of them depends on what
// they were read over.
bool CRemoteSynthImpl::CarriesOtherThanInitialRecords(const PERSISTPARAMS& params, const CHUNK_REMOTESYNTH& copy) {
  if (params.upgraded) return false;
  const FXBFILTERINFO& f = params.filter;
  const SImageInitRecords records = InitialRecords();
  const ImageBankSet carried = CarriedBanks(f);
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((carried & ImageBankBit(bank)) != 0 && !HoldsInitialRecords(copy, bank, CarriedRecords(f, bank), records))
      return true;
  return false;
}

namespace {

// A current sound that still holds its initial record is the editor's blank: a restore or a recall leaves the
// synthesizer's own (an edit not written yet) in its place, as Transmit All does.
void LeaveInitialCurrentSounds(CRemoteSynthImpl::SSendLimit& limit, const CHUNK_REMOTESYNTH& image,
                               const SImageInitRecords& records) {
  const SInitialCurrentSounds initial = InitialCurrentSounds(image, records);
  limit.initialProgram = initial.program;
  limit.initialCombination = initial.combination;
  limit.initialSong = initial.song;
}

// Of the banks the limit sends, each held in part goes record by record, as Transmit All sends it. A bank held holds
// no record of data only where a project's word says it holds data and its bytes cannot say which: it goes whole.
void SendHeldRecordsOnly(CRemoteSynthImpl::SSendLimit& limit, SHeldRecords held) {
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((limit.banks & ImageBankBit(bank)) != 0)
      limit.parts[static_cast<std::size_t>(bank)] = std::move(held.parts[static_cast<std::size_t>(bank)]);
}

// Of the records the limit sends, only those the synthesizer is not known to hold (unknown's parts; a bank of unknown
// without one is unknown whole): a bank left with none is not sent.
void SendUnknownRecordsOnly(CRemoteSynthImpl::SSendLimit& limit, const SHeldRecords& unknown) {
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    const auto at = static_cast<std::size_t>(bank);
    const std::vector<bool>& lacked = unknown.parts[at];
    if ((limit.banks & ImageBankBit(bank)) == 0 || lacked.empty()) continue;
    std::vector<bool>& part = limit.parts[at];
    if (part.empty()) part.assign(lacked.size(), true);
    bool any = false;
    for (std::size_t i = 0; i < part.size() && i < lacked.size(); ++i) {
      part[i] = part[i] && lacked[i];
      any = any || part[i];
    }
    if (!any) {
      limit.banks &= ~ImageBankBit(bank);
      part.clear();
    }
  }
}

}  // namespace

// Only the records the synthesizer is not known to hold as the project does go: a bank that differs in some goes record
// by record. A bank the project holds data in only in part goes record by record too: a record of initial bytes keeps
// the synthesizer's unless the chunk says it came from data (one set to the initial record on purpose); a chunk that
// cannot say leaves them all.
std::int32_t CRemoteSynthImpl::SendRestoredBanks(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks,
                                                 const SImageRecordFlags* origins) {
  CRecordOrigins carried;
  if (origins != nullptr) carried.TakeBanks(*origins, kAllImageBanks);
  bool leans = false;
  const std::uint64_t before = m_banks.Forgettings();
  SSendLimit limit = RestoreLimit(copy, banks, carried, &leans);
  // What the limit leaves unsent on what is known stays unsent only where the synthesizer's state agrees with it, and
  // only what is still known once its answers are in: a sign of a person may have come before them. The limit, which
  // reads the whole image, is taken again only when something was forgotten meanwhile. A Cancel, the instance's close
  // or the link's loss during the check ends the restore there, as during the send: nothing more goes.
  if (leans) {
    const std::int32_t ended = CheckWhatIsKnown();
    if (ended < 0) return ended;
    if (m_banks.Forgettings() != before) limit = RestoreLimit(copy, banks, carried, &leans);
  }
  {
    CCriticalSectionGuard guard(&m_modelLock);
    m_besideRestore.Sending(limit.banks, limit.parts);
  }
  if (limit.banks == 0 && !limit.current) return 0;
  std::int32_t status = 0;
  {
    CSendLimitScope scope(m_sendLimit, limit);
    status = m_bulk->HandleSendAll_withSelected(copy, kTransmitting, false);
  }
  return status < 0 || limit.current ? status : SendCurrentChangedMeanwhile(copy);
}

// The instrument's current sounds or selections changed while a send that left them out ran (a knob, a sound chosen or
// an edit buffer dumped on its panel), which the send ignored: the project's go after it, so that the instrument ends
// holding them as the instance does.
std::int32_t CRemoteSynthImpl::SendCurrentChangedMeanwhile(const CHUNK_REMOTESYNTH& copy) {
  SSendLimit limit;
  limit.banks = 0;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if (!m_banks.CurrentUnknown(*m_image, copy)) return 0;
    LeaveInitialCurrentSounds(limit, copy, InitialRecords());
  }
  CSendLimitScope scope(m_sendLimit, limit);
  return m_bulk->HandleSendAll_withSelected(copy, kTransmitting, false);
}

CRemoteSynthImpl::SSendLimit CRemoteSynthImpl::RestoreLimit(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks,
                                                            const CRecordOrigins& carried, bool* leans) {
  SSendLimit limit;
  CCriticalSectionGuard guard(&m_modelLock);
  LeaveInitialCurrentSounds(limit, copy, InitialRecords());
  const SHeldRecords unknown = m_banks.Unknown(*m_image, copy, banks);
  limit.banks = unknown.banks;
  if (limit.banks != 0) {
    SHeldRecords held = HeldRecordsOf(copy, InitialRecords(), &carried);
    // The synthesizer's own records the restore kept go nowhere.
    held.Leave(m_restoreKept);
    SendHeldRecordsOnly(limit, std::move(held));
  }
  SendUnknownRecordsOnly(limit, unknown);
  // The bank of a selected sound, sent, may change what the synthesizer's current sound is made of.
  ImageBankSet selected = ImageBankBit(kImageBankSongs);
  const int slot = ImageSlotOfBank(copy.progSelection.bank);
  if (slot >= 0) selected |= ProgramSlotBit(slot);
  if (copy.combiSelection.bank < kCombiBankCount) selected |= CombiBankBit(copy.combiSelection.bank);
  const bool currentUnknown = m_banks.CurrentUnknown(*m_image, copy);
  limit.current = currentUnknown || (limit.banks & selected) != 0;
  // Knowing nothing, it would send every bank of banks whole, and the current sounds.
  *leans = (banks & ~unknown.banks) != 0 || !currentUnknown ||
           std::any_of(unknown.parts.begin(), unknown.parts.end(), [](const auto& part) { return !part.empty(); });
  return limit;
}

std::int32_t CRemoteSynthImpl::CheckWhatIsKnown() {
  const std::uint32_t cancels = m_midi->UIUserCancels();
  m_stateProbe.Begin();
  // Each answer is kept by the probe before its request returns; a request that failed leaves its answer missing.
  std::int32_t status = m_midi->SendModeAndStateReq();
  if (status >= 0) m_stateProbe.TakeMode(m_midi->GetMode());
  using Request = std::int32_t (IRemoteMIDI::*)();
  const std::pair<CStateProbe::EPart, Request> requests[] = {
      {CStateProbe::kGlobal, &IRemoteMIDI::SendGlobalDumpReq},
      {CStateProbe::kProgram, &IRemoteMIDI::SendCurProgDumpReq},
      {CStateProbe::kCombination, &IRemoteMIDI::SendCurCombiDumpReq},
      {CStateProbe::kSongTimbre, &IRemoteMIDI::SendCurSongTimbreDumpReq},
  };
  for (const auto& [part, request] : requests) {
    if (status < 0) break;
    m_stateProbe.Arm(part);
    status = (m_midi.get()->*request)();
    m_stateProbe.Disarm();
  }
  const SStateAnswers answers = m_stateProbe.TakeAnswers();
  // The user's Cancel counts whenever it came; a request cancelled or cut by the link's loss has no answer to judge.
  if (m_midi->UIUserCancels() != cancels || m_midi->IsClosing()) return kStatusCanceled;
  if (status < 0 && (status == kStatusCanceled || !m_midi->IsLinkUp())) return status;
  CCriticalSectionGuard guard(&m_modelLock);
  if (status >= 0 && !m_banks.Contradicts(*m_image, answers)) return kStatusOK;
  HfcDebugStr("CRemoteSynth - the synthesizer's state differs from what is known of it: the restore sends whole");
  m_banks.Forget();
  return kStatusOK;
}

std::int32_t CRemoteSynthImpl::SendRecall() {
  SSendLimit limit;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    limit.banks = m_banks.HeldIn(*m_image, InitialRecords()) | m_origins.Flags().Banks();
    if (limit.banks != 0) SendHeldRecordsOnly(limit, HeldRecordsOf(*m_image, InitialRecords(), &m_origins));
    LeaveInitialCurrentSounds(limit, *m_image, InitialRecords());
  }
  if (limit.banks == 0) return 0;
  CSendLimitScope scope(m_sendLimit, limit);
  return m_bulk->HandleSendAll_withSelected(*m_image, kTransmitting, false);
}

SHeldRecords CRemoteSynthImpl::HeldRecords() {
  CCriticalSectionGuard guard(&m_modelLock);
  return HeldRecordsOf(*m_image, InitialRecords(), &m_origins);
}

// The image's own rule, whether a project waits or not: a record or a current sound of the editor's initial fill is
// never sent over what the synthesizer holds; a bank that holds data in part goes record by record. While a project
// waits, a bank the project does not hold that keeps only what the synthesizer sent (the global data of the connection,
// a bank it received) is not sent back over what may have changed there since; nor, when its chunk carries no song,
// its current song timbre set, which the send would store into the synthesizer's selected song.
SHeldRecords CRemoteSynthImpl::RecordsTransmitAllSends(bool* currentSong) {
  const bool withCurrentSong =
      !m_recallPending || (CarriedBanks(BankChunkFilter()) & ImageBankBit(kImageBankSongs)) != 0;
  if (currentSong != nullptr) *currentSong = withCurrentSong;
  CCriticalSectionGuard guard(&m_modelLock);
  SHeldRecords held = HeldRecordsOf(*m_image, InitialRecords(), &m_origins, withCurrentSong);
  if (m_recallPending) m_banks.Received().Drop(*m_image, held);
  return held;
}

std::int32_t CRemoteSynthImpl::TransmitAll() {
  SSendLimit limit;
  bool currentSong = true;
  SHeldRecords held = RecordsTransmitAllSends(&currentSong);
  limit.banks = held.banks;
  limit.parts = std::move(held.parts);
  {
    CCriticalSectionGuard guard(&m_modelLock);
    LeaveInitialCurrentSounds(limit, *m_image, InitialRecords());
  }
  if (!currentSong) limit.initialSong = true;
  CSendLimitScope scope(m_sendLimit, limit);
  return m_bulk->HandleSendAll(*m_image, kTransmitting, true, false);
}

std::string CRemoteSynthImpl::DescribeTransmitAll(std::size_t room) {
  SHeldRecords held = RecordsTransmitAllSends();
  // Without the board its bank and the formant motions go nowhere.
  if (!HasTessel()) held.Drop(ProgramSlotBit(ImageSlotOfBank(eBankIF)) | ImageBankBit(kImageBankFormantMotions));
  return DescribeHeldRecordsWithin(held, room);
}

void CRemoteSynthImpl::OnLoadApplied(const PERSISTPARAMS& params, const CDirtyFlagSet& dirty, bool project,
                                     ImageBankSet projectBanks) {
  // What a restore sent is known only where the synthesizer acknowledged it, record by record as it went
  // (CRemoteSynthBulk::Put): the switches or the board may have left records of it unsent. The image's bytes, the
  // project's now, tell the records it changed.
  CCriticalSectionGuard guard(&m_modelLock);
  if (!project) {
    m_banks.MarkHeld(DirtyBanks(dirty));
    // A file of the whole image holds data in every bank it carries, whatever its bytes, none of it only as the
    // synthesizer sent it; a file of banks or records marked its own (ApplyStream, MarkData).
    const ImageBankSet whole = BanksOfWholeImageFile(params, dirty);
    // Carried by the next chunk also where its bytes left the image as it was: the records' origins say they are data,
    // and only a chunk that carries their bank keeps them. (The trailer's word says only what differs: an older
    // version would send a bank it names whole.) A bank newly carried may change the chunk though no byte nor mark
    // moved (a file of what the image held): the host hears of it as of a write.
    if (m_carried.Loaded(DirtyBanks(dirty) | BanksOfRecordsFile(params, *m_image) | whole)) NoteSavedWrite();
    NoteOrigins(m_origins.MarkBanks(whole));
    m_banks.Received().ForgetBanks(whole);
    return;
  }
  m_banks.Restored(CarriedBanks(params.filter), projectBanks, m_restoreDropped);
  m_carried.Restored(params.filter, m_restoreWord, FlaggedBanks(params));
  const ImageBankSet applied = CarriedBanks(params.filter) & (projectBanks | m_restoreDropped | FlaggedBanks(params));
  // The project's records, even those it holds only by their flags, are no longer as the synthesizer sent them.
  m_banks.Received().ForgetBanks(applied);
  // The banks the project brought, with the origins its chunk carried of their records.
  bool changed = false;
  if (params.originsRead) {
    changed = m_origins.TakeBanks(*params.origins, applied);
  } else {
    // A chunk that cannot say where their records came from: their bytes tell; a bank its word says holds data while
    // every record is initial holds data whole.
    changed = m_origins.ClearBanks(applied);
    for (int bank = 0; bank < kImageBankCount; ++bank)
      if ((projectBanks & applied & ImageBankBit(bank)) != 0 && HoldsInitialBank(*m_image, bank, InitialRecords()))
        changed |= m_origins.MarkBanks(ImageBankBit(bank));
  }
  // The synthesizer's records kept among the project's are still its data, as it sent it.
  const ImageBankSet kept = m_restoreKept.Banks();
  for (int bank = 0; bank < kImageBankCount; ++bank)
    for (int record = 0; (kept & ImageBankBit(bank)) != 0 && record < ImageBankRecordCount(bank); ++record)
      if (m_restoreKept.Get(bank, record)) {
        const SImageBankSpan at = RecordSpan(bank, record);
        changed |= m_origins.Mark(at.offset, at.size);
        m_banks.Received().Note(*m_image, at.offset, at.size);
      }
  m_restoreKept = {};
  NoteOrigins(changed);
}

std::uint32_t CRemoteSynthImpl::RecordedHeldBanks(const CHUNK_REMOTESYNTH& image, const FXBFILTERINFO& filter) const {
  return m_carried.RecordedSet(filter, m_banks.HeldIn(image, InitialRecords()));
}

FXBFILTERINFO CRemoteSynthImpl::BankChunkFilter() {
  const bool tessel = m_midi->HasOPBTessel() != 0;
  CCriticalSectionGuard guard(&m_modelLock);
  // Read at every stamp: the switches' filter is built again only when the setup's bytes or the board changed.
  SSetupFilter& kept = m_setupFilter;
  if (!kept.built || kept.tessel != tessel ||
      std::memcmp(kept.setup.bytes, m_setupData.bytes, sizeof kept.setup) != 0) {
    m_setup.BuildFilter(&kept.filter);
    kept.setup = m_setupData;
    kept.tessel = tessel;
    kept.built = true;
  }
  return m_carried.ChunkFilter(kept.filter);
}

void CRemoteSynthImpl::KeepOfflineEdit(const void* at, std::size_t size) {
  if (m_connected.load()) return;
  const auto from = reinterpret_cast<std::uintptr_t>(at);
  const auto image = reinterpret_cast<std::uintptr_t>(m_image.get());
  if (from < image || from >= image + sizeof(CHUNK_REMOTESYNTH)) return;
  m_carried.Loaded(ImageBanksAt(from - image, std::min(size, sizeof(CHUNK_REMOTESYNTH) - (from - image))));
}

void CRemoteSynthImpl::OnReceiveBegins() { m_banks.Forget(); }

void CRemoteSynthImpl::OnBanksReceived(ImageBankSet banks) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.MarkReceived(*m_image, banks);
}

void CRemoteSynthImpl::OnReceiveComplete(ImageBankSet banks, bool current) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.Know(*m_image, banks, current);
}

}  // namespace Z6200
