// The stamp of what a chunk carries, taken from the same inputs SaveStream writes the chunk from: a host told of a
// change only when the stamp moved does not mark its project modified for a notice that changed nothing it saves
// (the link lost, a dump kept out of a pending project or landing in a bank the chunk leaves out, data received as
// the image holds it, an edit of the global data, which a bank chunk never carries). It is taken at every save and
// restore and for every such notice, so it reads only the small inputs: of the image, the current-state area (19 KB)
// and the global data when the chunk carries it; the stored memory (the other 23 MB) enters by the fingerprints of
// its blocks, read again only where written since (StoredBlocks.h), and the records' origins by their flags (a few
// hundred bytes). Every write passes the count (CountWrite) that asks for the notice, which this stamp then judges;
// a mark of origin that moved asks for it too (NoteOrigins).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/BankFilter.h"
#include "files/RecordFlagsBlock.h"
#include "model/Mode.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr std::uint64_t kPrime1 = 11400714785074694791ull;
constexpr std::uint64_t kPrime2 = 14029467366897019727ull;

inline std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
  lane += word * kPrime2;
  return ((lane << 31) | (lane >> 33)) * kPrime1;
}

// Four independent lanes rather than a chain of multiplies.
class CStampHash {
public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32)
      for (std::size_t i = 0; i < 4; ++i) m_lanes[i] = Mix(m_lanes[i], Word(bytes + at + 8 * i));
    unsigned char tail[32] = {};
    std::memcpy(tail, bytes + at, size - at);
    for (std::size_t i = 0; i < 4; ++i) m_lanes[i] = Mix(m_lanes[i], Word(tail + 8 * i));
    m_lanes[0] = Mix(m_lanes[0], size);
  }
  std::uint64_t Value() const {
    std::uint64_t value = m_lanes[0];
    for (std::size_t i = 1; i < 4; ++i) value = Mix(value, m_lanes[i]);
    return value != 0 ? value : 1;  // 0 means "not known"
  }

private:
  static std::uint64_t Word(const unsigned char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  std::array<std::uint64_t, 4> m_lanes{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
};

}  // namespace

std::uint64_t CAreaFingerprint::Of(const unsigned char* bytes, std::size_t size) {
  const std::size_t count = (size + kSegmentSize - 1) / kSegmentSize;
  const bool fresh = m_copy.size() != size;
  if (fresh) {
    m_copy.assign(bytes, bytes + size);
    m_segments.assign(count, 0);
  }
  for (std::size_t segment = 0; segment < count; ++segment) {
    const std::size_t at = segment * kSegmentSize;
    const std::size_t length = std::min(kSegmentSize, size - at);
    if (!fresh && std::memcmp(m_copy.data() + at, bytes + at, length) == 0) continue;
    std::memcpy(m_copy.data() + at, bytes + at, length);
    CStampHash hash;
    hash.Add(bytes + at, length);
    m_segments[segment] = hash.Value();
  }
  CStampHash whole;
  whole.Add(m_segments.data(), count * sizeof(std::uint64_t));
  return whole.Value();
}

void CRemoteSynthImpl::CountWrite(const void* at, std::size_t size) {
  const auto from = reinterpret_cast<std::uintptr_t>(at);
  const auto image = reinterpret_cast<std::uintptr_t>(m_image.get());
  if (from < image || from >= image + sizeof(CHUNK_REMOTESYNTH)) {
    // The setup's switches choose what the chunk carries (its filter, which the stamp reads).
    const auto setup = reinterpret_cast<std::uintptr_t>(&m_setupData);
    if (from >= setup && from < setup + sizeof m_setupData) NoteSavedWrite();
    return;
  }
  const std::size_t offset = from - image;
  if (offset < offsetof(CHUNK_REMOTESYNTH, currentProgram) && offset + size > offsetof(CHUNK_REMOTESYNTH, drumKits)) {
    m_blocks.CountRange(offset, size);
    m_storedWrites.fetch_add(1);
  }
  NoteSavedWrite();
}

void CRemoteSynthImpl::CountStoredWrite() {
  m_blocks.CountAll();
  m_storedWrites.fetch_add(1);
  NoteSavedWrite();
}

void CRemoteSynthImpl::MarkData(const void* at, std::size_t size) {
  const auto from = reinterpret_cast<std::uintptr_t>(at);
  const auto image = reinterpret_cast<std::uintptr_t>(m_image.get());
  if (from < image || from >= image + sizeof(CHUNK_REMOTESYNTH)) return;
  NoteOrigins(m_origins.Mark(from - image, std::min(size, sizeof(CHUNK_REMOTESYNTH) - (from - image))));
  // None of them holds only what the synthesizer sent any more: a dump marks its records so once written (Store).
  m_banks.Received().Forget(from - image, size);
}

bool CRemoteSynthImpl::WriteCounted(void* at, const void* from, std::size_t size) {
  if (size == 0 || std::memcmp(at, from, size) == 0) return false;
  std::memmove(at, from, size);
  CountWrite(at, size);
  return true;
}

void CRemoteSynthImpl::BeginHostWrite() {
  m_hostWriteKept.store(false);
  m_hostWriter.store(std::this_thread::get_id());
  m_hostWriting.store(true);
}

void CRemoteSynthImpl::RestartHostWriteWatch() {
  if (m_hostWriting.load() && m_hostWriter.load() == std::this_thread::get_id()) m_otherWrote.store(false);
}

bool CRemoteSynthImpl::EndHostWrite() {
  m_hostWriting.store(false);
  m_hostWriteKept.store(false);
  // A write that saw the host's write running as it ended is told now, or at the next one's end.
  return m_otherWrote.exchange(false);
}

std::uint64_t CRemoteSynthImpl::SavedStateStamp() {
  // A chunk made meanwhile is of the image as the transfer found it, not of the live one.
  if (m_complete.Running()) return 0;
  RTCSTAT rtcStat{};
  if (!m_auditioning.load()) {
    m_rtc.SaveStat(&rtcStat);
    return StateStamp(rtcStat, m_virtualMode.load(), m_soundMode.load());
  }
  // An audition only tries sounds: the state is the one a save gives meanwhile (SaveStream), the trial traded back for
  // what it replaced, every other change since included (a dump from the synthesizer is told at once). What the trial
  // leaves is judged when the audition ends (kept, or put back as it was).
  const bool soundTried = m_audition.context == kAudCurSound || m_audition.context == kAudCurSoundQuiet;
  if (soundTried)
    rtcStat = m_audition.rtc;
  else
    m_rtc.SaveStat(&rtcStat);
  const int virtualMode = soundTried ? m_audition.virtualMode : m_virtualMode.load();
  const int soundMode = soundTried ? m_audition.soundMode : m_soundMode.load();
  CCriticalSectionGuard guard(&m_modelLock);
  const auto trade = [this] {
    SwapAuditioned();
    // A record tried in the stored memory: its block is read again, as traded and as traded back.
    const SAuditionState& a = m_audition;
    if (a.context == kAudDrumKit)
      m_blocks.CountRange(offsetof(CHUNK_REMOTESYNTH, drumKits) + (a.bank % kDrumKitCount) * kDrumKitSize,
                          kDrumKitSize);
    else if (a.context == kAudFormantMotion)
      m_blocks.CountRange(offsetof(CHUNK_REMOTESYNTH, formantMotions) + a.bank * kFormantMotionSize,
                          kFormantMotionSize);
  };
  trade();
  std::uint64_t stamp = 0;
  try {
    stamp = StateStamp(rtcStat, virtualMode, soundMode);
  } catch (...) {
    trade();
    throw;
  }
  trade();
  return stamp;
}

std::uint64_t CRemoteSynthImpl::StateStamp(const RTCSTAT& rtcStat, int virtualMode, int soundMode) {
  CStampHash hash;
  const FXBFILTERINFO filter = BankChunkFilter();
  hash.Add(&filter, sizeof filter);
  hash.Add(&rtcStat, sizeof rtcStat);
  const int modes[] = {SavedModeOf(virtualMode), soundMode, CPCMVersionHolder::m_version.load()};
  hash.Add(modes, sizeof modes);
  const ImageBankSet carried = CarriedBanks(filter);
  CCriticalSectionGuard guard(&m_modelLock);
  // The banks a chunk records as held are those marked so, the restored project's word, and those of the image that
  // differ from the initial records: of the banks the chunk carries, the stored banks' digest and the global data
  // below stand for them; of the others (with the default switches, most), whether they hold data, compared again
  // only where written since. Of the stored memory only the banks the chunk carries count, read again where written
  // since the last stamp.
  const std::uint64_t counts[] = {m_blocks.Digest(*m_image, carried), m_banks.MarkedHeld(), m_carried.RecordedWord(),
                                  m_banks.HeldAmong(*m_image, InitialRecords(), ~carried & kAllImageBanks, m_blocks)};
  hash.Add(counts, sizeof counts);
  // The origins of the records the chunk carries, which it holds after its trailer.
  const SImageRecordFlags origins = CarriedRecordFlags(SavedOrigins(), filter);
  hash.Add(&origins, sizeof origins);
  const auto* image = reinterpret_cast<const unsigned char*>(m_image.get());
  if ((carried & ImageBankBit(kImageBankGlobal)) != 0) {
    const std::uint64_t global = m_globalPrint.Of(image, offsetof(CHUNK_REMOTESYNTH, drumKits));
    hash.Add(&global, sizeof global);
  }
  // The mode byte is written from the virtual mode as the chunk is made (SaveStream), so the image's own is left out.
  const std::size_t currentAt = offsetof(CHUNK_REMOTESYNTH, currentProgram);
  const std::uint64_t current = m_currentPrint.Of(image + currentAt, offsetof(CHUNK_REMOTESYNTH, mode) - currentAt);
  hash.Add(&current, sizeof current);
  return hash.Value();
}

}  // namespace Z6200
