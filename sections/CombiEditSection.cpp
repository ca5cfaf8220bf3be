/*
 * Spreads one combination record over sixteen track sections and routes ids to them. Init binds
 * each track to its own slice of the record and to the same slice of the initial image, then binds
 * this section to the whole record. Afterwards the high byte of an id selects the track, and ids
 * outside the tracks' blocks stay with this section.
 */
#include "sections/CombiEditSection.h"

#include "model/Mode.h"
#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/RTCSection.h"

namespace Z6200 {

void CCombiEditSectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, void* image) {
  m_pRTC = rtc;
  auto* combination = static_cast<std::uint8_t*>(image) + kCombinationOffset;
  for (int n = 0; n < kTimbreCount; ++n) {
    // Track 2 starts at 5700 + 224 = 5924 with ids from 0x2600; track 15 ends at 7492, exactly the
    // record's size.
    const unsigned offset = kTimbreOffset + kTimbreSize * unsigned(n);
    m_tracks[std::size_t(n)].Init(host, TABLEDESC_COMBIEDITTRK, eModeCombiEdit, kTrackIdBase + 256 * n, image,
                                  combination + offset, kTimbreSize, INITCHUNK_COMBI + offset);
  }
  Bind(host, TABLEDESC_COMBIEDIT, eModeCombiEdit, 0, combination, kCombinationSize, INITCHUNK_COMBI);
}

bool CCombiEditSectionImpl::FindSectionByPID(int id, ISection** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  // Id 0x2612 gives block 0x26 and so track 2.
  const int block = (id >> 8) & 0xFF;
  if (block >= 0x24 && block <= 0x33) {
    *out = m_tracks.GetAt(unsigned(block - 0x24));
    return *out != nullptr;
  }
  *out = this;
  return true;
}

void CCombiEditSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  // Held across the tracks, this section and the real-time controls, so no other holder of the
  // lock runs between their updates.
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  for (auto& track : m_tracks) track.OnReinitialized(info);
  Post(kSectionEventReinitialized, 0);
  if (m_pRTC != nullptr) m_pRTC->OnReinitialized(info);
}

void CCombiEditSectionImpl::OnParamChanged(int id, eChgSource /*source*/) { Post(kSectionEventParamChanged, id); }

void CCombiEditSectionImpl::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  // Clearing the low byte first makes the division exact: 0x2512 leaves 0x100, track 1. Ids below
  // the tracks come out negative and fall to the base class.
  const int block = (id & 0xFF00) - kTrackIdBase;
  if (block >= 0 && block <= 0xF00) {
    m_tracks[std::size_t(block / 256)].OnRcvMIDIParam(id, raw, source);
    return;
  }
  CSectionImplBaseT::OnRcvMIDIParam(id, raw, source);
}

}  // namespace Z6200
