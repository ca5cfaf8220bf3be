// The combination timbre and the multi track: their owners' ids and their own enabling rules.

#include "sections/TimbreSection.h"

namespace Z6200 {

namespace {
constexpr int kSolo = 42;
// This flag bit must be set in the table row, along with field 42, before PrepareOwnRules
// redirects the row to m_solo.
constexpr std::uint32_t kSoloMark = 0x10;
}  // namespace

// The values follow the field order of STimbreOwnerIds. Timbres lie 256 ids apart, so timbre 3 of
// a combination starts at 0x2400 + 3 * 256 = 0x2700.
const STimbreOwnerIds CCombiTimbreSectionImpl::kIds = {0x2400, {0x10E, 0x10F, 0x110, 0x111}, {0x108, 0x109}, 0x2101, 3};
const STimbreOwnerIds CMultiTrackSectionImpl::kIds = {0x2300, {0x0B, 0x0C, 0x0D, 0x0E}, {0x05, 0x06}, 0x2001, 4};

void CCombiTimbreSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image,
                                   void* data, unsigned size, const void* initImage,
                                   CTimbreToneAdjustSectionImpl* toneAdjust, ISection* progEdit, CRTCSectionImpl* rtc,
                                   ISoundSection* combiPlay, int timbreIndex, IStringConverter* midiChannel,
                                   CTimbreEnableTesselUtil* tessel) {
  CTimbreStdSectionImpl::Init(host, table, mode, idBase, image, data, size, initImage, progEdit, rtc, timbreIndex,
                              tessel);
  // The shared Init does not take these two pointers, so each derived Init sets them afterwards.
  // While m_pOwner is null, the lookups that go through the owner give -1.
  m_pToneAdjust = toneAdjust;
  m_pOwner = combiPlay;
  m_solo = 0;
  m_pMIDIChannel = midiChannel;
}

// Runs as the last step of PrepareParamDesc, so what it sets here replaces what the table row
// supplied.
void CCombiTimbreSectionImpl::PrepareOwnRules(PARAMDESC* desc) const {
  const int field = desc->id - m_pidBase;
  // The method is const but hands out a writable pointer, which is why m_solo is mutable.
  if ((desc->flags & kSoloMark) != 0 && field == kSolo) {
    // Solo is an editor switch: the row's offset would otherwise land on the program number.
    desc->data = &m_solo;
    desc->offset = 0;
  } else if (field == kChannel && m_pMIDIChannel != nullptr) {
    desc->converter = m_pMIDIChannel;
  }
}

void CMultiTrackSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image,
                                  void* data, unsigned size, const void* initImage,
                                  CTimbreToneAdjustSectionImpl* toneAdjust, ISection* progEdit, CRTCSectionImpl* rtc,
                                  ISoundSection* multi, int timbreIndex, CTimbreEnableTesselUtil* tessel) {
  CTimbreStdSectionImpl::Init(host, table, mode, idBase, image, data, size, initImage, progEdit, rtc, timbreIndex,
                              tessel);
  m_pToneAdjust = toneAdjust;
  m_pOwner = multi;
}

// Locks the status, the channel and the filter fields 19 to 40 while the song runs; other fields
// keep the state the shared rules gave them. Without a host or a MIDI section nothing is locked.
void CMultiTrackSectionImpl::PrepareOwnRules(PARAMDESC* desc) const {
  const int field = desc->id - m_pidBase;
  const bool playing = field == kStatus || field == kChannel || (field >= kFirstFilter && field <= kLastFilter);
  if (!playing) return;
  // The sequencer plays through these while a song runs.
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  if (midi != nullptr && midi->GetSongRunning()) desc->flags |= kParamFlagsLocked;
}

}  // namespace Z6200
