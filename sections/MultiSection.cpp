/*
 * Binds the shared sound-play rules to the sequencer's timbre set and adds the state that this
 * mode keeps outside it. Init hands the tables and kLayout to the base, whose hook InitTimbre sets
 * up the tracks one by one. Track puts go to the timbre section of that track, addressed by
 * timbreBase plus 256 per track. The current track and the tempo live in members guarded by the
 * model lock: a changed row reaches them or is passed on through OnOwnParamChanged, while the
 * direct setters write the member and start no rule.
 */
#include "sections/MultiSection.h"

#include "sections/PersistTypes.h"
#include "sections/SectionServices.h"
#include "sections/SoundPlayConditions.h"

namespace Z6200 {

// The header declares this instantiation extern, so the template's code is emitted here; without
// this line the program would not link.
template class CSoundPlaySectionT<CMultiSectionImpl, CMultiTrackSectionImpl, CMultiToneAdjustSectionImpl>;

namespace {
// Sixteen ids, negative when read as int, which is why PrepareOwnRows compares them unsigned.
constexpr std::uint32_t kFirstText = 0xFFFF0005u;
constexpr std::uint32_t kLastText = 0xFFFF0014u;
}  // namespace

const SPlayLayout CMultiSectionImpl::kLayout = {
    eModeMulti,
    kTimbreSetOffset,
    {0x8400, 0x8500, 0x8600, 0x8700, 0x8800, 0x8A00, 0x8B00, 0x8D00},
    0x2300,
    0x4300,
    0x0000,
    0x0007,
    0x000B,
    0x001D,
    {0x0A00, 0x0B00},
    0x0C00,
    0x0F00,
    std::int32_t(0xFFFF0017u),
    0x1F00,
    0x2000,
    0x5300,
    8,
    0x8300,
    0x8900,
    0x8C00,
};

void CMultiSectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, void* image, ISection* global, ISection* progPlay,
                             ISection* progEdit) {
  m_pGlobal = global;
  InitPlay(host, rtc, image, progPlay, progEdit, TABLEDESC_MULTI, TABLEDESC_MULTITRK, INITCHUNK_SEQTIMBRE);
}

void CMultiSectionImpl::InitTimbre(int n, IHostProxy* host, const TABLEDESC& table, void* image, void* data,
                                   const void* initImage, ISection* progEdit, CRTCSectionImpl* rtc) {
  // Track n gets the 256 ids from timbreBase + 256 * n. The track functions below compute the same
  // sum, so the stride must change in all of them together.
  m_timbres[std::size_t(n)].Init(host, table, eModeMulti, kLayout.timbreBase + 256 * n, image, data, kTimbreSize,
                                 initImage, &m_toneAdjusts[std::size_t(n)], progEdit, rtc, this, n, &m_tessel);
}

// ---- section state ----

int CMultiSectionImpl::GetCurTrack() const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  return m_curTrack;
}

void CMultiSectionImpl::SetCurTrack(int track) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // Wraps instead of rejecting: 16 becomes track 0.
  m_curTrack = std::uint8_t(track & 15);
}

int CMultiSectionImpl::GetSongTempo() const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  return m_tempo;
}

void CMultiSectionImpl::SetSongTempo(int tempo) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_tempo = std::uint16_t(tempo);
}

// ---- tracks ----

int CMultiSectionImpl::GetTrackMIDICh(int track) const {
  if (track < 0 || track >= kTimbreCount) return -1;
  return m_timbres[std::size_t(track)].GetParamI(kLayout.timbreBase + 256 * track + CTimbreStdSectionImpl::kChannel);
}

void CMultiSectionImpl::PutTrackSound(int track, int program) {
  if (track < 0 || track >= kTimbreCount) return;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  CMultiTrackSectionImpl& t = m_timbres[std::size_t(track)];
  const int id = kLayout.timbreBase + 256 * track;
  // The row packs bank * 128 + number. With bank 3, number 5 it holds 389; putting program 10
  // keeps 384 and gives 394.
  t.PutParamIEx(id, (t.GetParamI(id) & 0xFF80) | (program & 0x7F), kPutNotify, eChgSourceEditor);
}

void CMultiSectionImpl::PutTrackSoundIndex(int track, int bank, int number) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int id = kLayout.timbreBase + 256 * track;
  m_timbres[std::size_t(track)].PutParamIEx(id, number | bank << 7, kPutNotify, eChgSourceEditor);
}

// ---- puts ----

std::string CMultiSectionImpl::PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) {
  if (id != kCurrentTrack || (flags & kPutSend) == 0) return Base::PutParamSEx(id, text, flags, source);
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // Flags 0 drop the send flag, so the single parameter does not go out beside the dump below.
  const std::string result = Base::PutParamSEx(id, text, 0, source);
  // The synthesizer takes the track with the whole timbre set; the knobs keep their state.
  RTCSTAT saved{};
  // Must come before the dump, since RestoreStat puts back what is saved here.
  if (m_pRTC != nullptr) m_pRTC->SaveStat(&saved);
  if (ISectionMIDI* midi = Midi()) midi->SendCurSongTimbreDump(m_pData, m_dataSize);
  if (m_pRTC != nullptr) m_pRTC->RestoreStat(saved, 2);
  return result;
}

// ---- rules ----

void CMultiSectionImpl::PrepareOwnRows(PARAMDESC* desc) const {
  const std::uint32_t id = std::uint32_t(desc->id);
  if (desc->id == kCurrentTrack) {
    // The current track is the editor's state, not part of the record.
    desc->data = &m_curTrack;
    // The pointer already addresses the byte itself, so the row's offset must not be added to it.
    desc->offset = 0;
  } else if (id >= kFirstText && id <= kLastText) {
    desc->accessor = const_cast<CAccessorStr<16>*>(&m_textAccessor);
  }
}

void CMultiSectionImpl::OnOwnParamChanged(int id, eChgSource /*source*/) {
  if (id == kCurrentTrack) {
    // A host without this interface, or no host, gives null and the step is skipped.
    if (auto* services = dynamic_cast<IRemoteSynthServices*>(m_pHostProxy)) services->SetSeqCurTrack(m_curTrack);
  } else if (id == kTempo) {
    // Refreshes the copy that GetSongTempo returns; SetSongTempo writes that copy without touching
    // the row.
    m_tempo = std::uint16_t(GetParamI(kTempo));
  }
}

}  // namespace Z6200
