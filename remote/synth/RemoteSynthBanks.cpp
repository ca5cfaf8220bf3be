// The image bank by bank: which banks a host's project restores and sends, the recall at a connection, what a
// receive brings and a save records (remote/synth/ImageBankState.h).

#include <cstring>
#include <utility>

#include "files/BankFilter.h"
#include "files/CDirtyFlagSet.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kTransmitting = "Transmitting...";

// The banks a bank chunk carries: those its filter selects with a count of records.
ImageBankSet CarriedBanks(const FXBFILTERINFO& f) {
  ImageBankSet banks = 0;
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (f.progCount != 0 && ProgramSlotSelected(f, slot)) banks |= ProgramSlotBit(slot);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (f.combiCount != 0 && CombiBankSelected(f, bank)) banks |= CombiBankBit(bank);
  if (f.songCount != 0) banks |= ImageBankBit(kImageBankSongs);
  if (f.drumKitCount != 0) banks |= ImageBankBit(kImageBankDrumKits);
  if (f.formantMotionCount != 0) banks |= ImageBankBit(kImageBankFormantMotions);
  if (f.global != 0) banks |= ImageBankBit(kImageBankGlobal);
  return banks;
}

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

void CopyBank(CHUNK_REMOTESYNTH& to, const CHUNK_REMOTESYNTH& from, int bank) {
  const SImageBankSpan span = ImageBankSpan(bank);
  std::memcpy(reinterpret_cast<unsigned char*>(&to) + span.offset,
              reinterpret_cast<const unsigned char*>(&from) + span.offset, span.size);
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

// A chunk that records its set is taken at its word. One written before sets were kept says nothing of where its
// banks came from: a bank of it that still holds the initial records is taken for untouched (what such a chunk
// saved of a receive-all that failed part-way), every other bank for data, as the whole image was taken before.
ImageBankSet CRemoteSynthImpl::KeepBanksWithoutData(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy) {
  const ImageBankSet carried = CarriedBanks(params.filter);
  ImageBankSet held = 0;
  if ((params.heldBanks & kImageBankSetRecorded) != 0) {
    held = params.heldBanks & carried;
  } else {
    const SImageInitRecords records = InitialRecords();
    for (int bank = 0; bank < kImageBankCount; ++bank)
      if ((carried & ImageBankBit(bank)) != 0 && !HoldsInitialBank(copy, bank, records)) held |= ImageBankBit(bank);
  }
  const ImageBankSet kept = carried & ~held;
  CCriticalSectionGuard guard(&m_modelLock);
  for (int bank = 0; bank < kImageBankCount; ++bank)
    if ((kept & ImageBankBit(bank)) != 0) CopyBank(copy, *m_image, bank);
  // A current sound selected in a bank kept is the image's too: the project's would be the initial one.
  const int slot = ImageSlotOfBank(copy.progSelection.bank);
  if (slot >= 0 && (kept & ProgramSlotBit(slot)) != 0) {
    copy.currentProgram = m_image->currentProgram;
    copy.progSelection = m_image->progSelection;
  }
  if (copy.combiSelection.bank < kCombiBankCount && (kept & CombiBankBit(copy.combiSelection.bank)) != 0) {
    std::memcpy(copy.currentCombi, m_image->currentCombi, kCombiSize);
    copy.combiSelection = m_image->combiSelection;
  }
  if ((kept & ImageBankBit(kImageBankSongs)) != 0) {
    std::memcpy(copy.currentSongTimbre, m_image->currentSongTimbre, kCombiSize);
    copy.songSelection = m_image->songSelection;
  }
  return held;
}

// Records brought up from an older version are left to the probe: what their upgrade makes of them depends on what
// they were read over.
bool CRemoteSynthImpl::CarriesOtherThanInitialRecords(const PERSISTPARAMS& params, const CHUNK_REMOTESYNTH& copy) {
  if (params.upgraded) return false;
  const FXBFILTERINFO& f = params.filter;
  const SImageInitRecords records = InitialRecords();
  const ImageBankSet carried = CarriedBanks(f);
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((carried & ImageBankBit(bank)) == 0) continue;
    int count = 1;
    if (bank < kImageBankCombi0)
      count = f.progCount;
    else if (bank < kImageBankSongs)
      count = f.combiCount;
    else if (bank == kImageBankSongs)
      count = f.songCount;
    else if (bank == kImageBankDrumKits)
      count = f.drumKitCount;
    else if (bank == kImageBankFormantMotions)
      count = f.formantMotionCount;
    if (!HoldsInitialRecords(copy, bank, count, records)) return true;
  }
  return false;
}

// What is known of the synthesizer serves this restore alone: the load that runs it spends it (LoadStream).
std::int32_t CRemoteSynthImpl::SendRestoredBanks(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks) {
  SSendLimit limit;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    limit.banks = m_banks.Unknown(*m_image, copy, banks);
    // The bank of a selected sound, sent, may change what the synthesizer's current sound is made of.
    ImageBankSet selected = ImageBankBit(kImageBankSongs);
    const int slot = ImageSlotOfBank(copy.progSelection.bank);
    if (slot >= 0) selected |= ProgramSlotBit(slot);
    if (copy.combiSelection.bank < kCombiBankCount) selected |= CombiBankBit(copy.combiSelection.bank);
    limit.current = m_banks.CurrentUnknown(*m_image, copy) || (limit.banks & selected) != 0;
  }
  if (limit.banks == 0 && !limit.current) return 0;
  CSendLimitScope scope(m_sendLimit, limit);
  return m_bulk->HandleSendAll_withSelected(copy, kTransmitting, false);
}

std::int32_t CRemoteSynthImpl::SendRecall() {
  SSendLimit limit;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    limit.banks = m_banks.HeldIn(*m_image, InitialRecords());
  }
  if (limit.banks == 0) return 0;
  CSendLimitScope scope(m_sendLimit, limit);
  return m_bulk->HandleSendAll_withSelected(*m_image, kTransmitting, false);
}

void CRemoteSynthImpl::OnLoadApplied(const PERSISTPARAMS&, const CDirtyFlagSet& dirty, bool project,
                                     ImageBankSet projectBanks) {
  // What a restore sent is not taken for known: a bank may have refused it, and the synthesizer may change without
  // a word from now on.
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.MarkHeld(project ? projectBanks : DirtyBanks(dirty));
}

std::uint32_t CRemoteSynthImpl::RecordedHeldBanks(const CHUNK_REMOTESYNTH& image) const {
  return kImageBankSetRecorded | m_banks.HeldIn(image, InitialRecords());
}

void CRemoteSynthImpl::OnReceiveBegins() { m_banks.Forget(); }

void CRemoteSynthImpl::OnBanksReceived(ImageBankSet banks) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.MarkHeld(banks);
}

void CRemoteSynthImpl::OnReceiveComplete(ImageBankSet banks, bool current) {
  CCriticalSectionGuard guard(&m_modelLock);
  m_banks.Know(*m_image, banks, current);
}

}  // namespace Z6200
