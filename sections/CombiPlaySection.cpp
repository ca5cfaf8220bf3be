/*
 * Supplies what is particular to combinations to the play rules shared through CSoundPlaySectionT:
 * the id layout, the timbre setup, the channel names and the storage of the solo switches. Init
 * prepares this class's own state and then hands over to InitPlay. The Prepare hooks later adjust
 * a row's descriptor by pointing it at members of this section, so those descriptors depend on the
 * section staying alive.
 */
#include "sections/CombiPlaySection.h"

#include "sections/SoundPlayConditions.h"

namespace Z6200 {

// The header declares this instantiation extern, so the template's code has to be emitted here;
// without this line its users would not link.
template class CSoundPlaySectionT<CCombiPlaySectionImpl, CCombiTimbreSectionImpl, CCombiToneAdjustSectionImpl>;

namespace {
constexpr std::uint32_t kSoloMark = 0x10;
}  // namespace

// The values are matched to the fields of SPlayLayout by position, so a field added or moved there
// must be added or moved here too.
const SPlayLayout CCombiPlaySectionImpl::kLayout = {
    eModeCombiPlay,
    kCombinationOffset,
    {0x4B00, 0x4C00, 0x4D00, 0x4E00, 0x4F00, 0x5100, 0x5200, 0x5400},
    0x2400,
    0x3400,
    0x0103,
    0x010A,
    0x010E,
    0x0120,
    {0x0B00, 0x0C00},
    0x0D00,
    0x1000,
    std::int32_t(0xFFFF0002u),
    0x2000,
    0x2100,
    0x4400,
    9,
    0x4A00,
    0x5000,
    0x5300,
};

void CCombiPlaySectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* combiEdit, void* image,
                                 ISection* progPlay, ISection* progEdit) {
  m_pCombiEdit = combiEdit;
  // Named before InitPlay, since the hooks hand these converters out to rows.
  m_channelGch.Init("Gch");
  m_channelGlobalCh.Init("Global Ch");
  m_channelGlobalChannel.Init("Global Channel");
  m_solo = 0;
  InitPlay(host, rtc, image, progPlay, progEdit, TABLEDESC_COMBIPLAY, TABLEDESC_COMBIPLAYTRK, INITCHUNK_COMBI);
}

void CCombiPlaySectionImpl::InitTimbre(int n, IHostProxy* host, const TABLEDESC& table, void* image, void* data,
                                       const void* initImage, ISection* progEdit, CRTCSectionImpl* rtc) {
  // Timbre n is paired with tone-adjust block n, while the channel converter and m_tessel are
  // shared by the sixteen.
  m_timbres[std::size_t(n)].Init(host, table, eModeCombiPlay, kLayout.timbreBase + 256 * n, image, data, kTimbreSize,
                                 initImage, &m_toneAdjusts[std::size_t(n)], progEdit, rtc, this, n, &m_channelGch,
                                 &m_tessel);
}

void CCombiPlaySectionImpl::InitSolo() {
  // The lock covers the inputs' byte and the timbres together, so a reader holding it does not see
  // half of them cleared.
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_solo = 0;
  for (CCombiTimbreSectionImpl& timbre : m_timbres) timbre.ClearSolo();
}

int CCombiPlaySectionImpl::GetGlobalParameter(int id) const {
  ISection* global = m_pRTC != nullptr ? m_pRTC->GetGlobalSection() : nullptr;
  return global != nullptr ? global->GetParamI(id) : 0;
}

void CCombiPlaySectionImpl::PrepareOwnRows(PARAMDESC* desc) const {
  const int id = desc->id;
  // Both tests are needed: the mark alone does not tell the audio inputs' rows from others, and
  // their six blocks of 256 ids hold more than solo rows.
  if ((desc->flags & kSoloMark) != 0 && id >= kLayout.audioIn && id < kLayout.audioIn + 6 * 256) {
    // Solo is an editor switch: never stored in the record, never sent.
    desc->data = &m_solo;
  } else if ((id & 0xFF) == 0x10 && id >= 0x0300 && id <= 0x0A10) {
    desc->converter = const_cast<CStringConverterEnumCombiMIDICh*>(&m_channelGlobalCh);
  } else if (id == kLayout.drumTrack + 0x0B) {
    desc->converter = const_cast<CStringConverterEnumCombiMIDICh*>(&m_channelGlobalChannel);
  }
}

void CCombiPlaySectionImpl::PrepareModuleChannel(PARAMDESC* desc) const {
  const int low = desc->id & 0xFF;
  if (low == 0x04 || low == 0x06) desc->converter = const_cast<CStringConverterEnumCombiMIDICh*>(&m_channelGch);
}

}  // namespace Z6200
