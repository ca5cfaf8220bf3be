/*
 * Keeps the host, the RTC section and the external-control sets in step with the global data. Init
 * binds the rows and hands the sets their part of the image. A reinitialisation passes through
 * both sections and then pushes clock source, bank map and global channel, so replaced data takes
 * effect as a whole. A single edit notifies listeners and pushes only a changed clock source or
 * bank map. Row descriptions add locking, disabling and hiding to what the table gives.
 */
#include "sections/GlobalSection.h"

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/RTCSection.h"

namespace Z6200 {

namespace {

// Ids with the top bit set exceed int32; the conversion lets them compare equal to the signed
// desc->id.
constexpr std::int32_t Id(std::uint32_t id) { return std::int32_t(id); }

constexpr std::int32_t kIdClockSource = Id(0x80000403);
constexpr std::int32_t kIdBankMap = Id(0x80000200);
constexpr std::int32_t kIdLocalOnHost = Id(0x80000402);
constexpr std::int32_t kIdCategoryView = Id(0x88000000);

// Rows the synthesizer owns outright: shown, never edited from here.
constexpr std::int32_t kAlwaysDisabled[] = {
    Id(0x80000104), Id(0x80000105), Id(0x80000106), Id(0x80000107), Id(0x80000108), Id(0x80000109),
    Id(0x80000201), Id(0x80000204), Id(0x80000400), Id(0x80000405), Id(0x80000406),
};

bool IsAlwaysDisabled(std::int32_t id) {
  for (std::int32_t d : kAlwaysDisabled) {
    if (d == id) return true;
  }
  return false;
}

}  // namespace

void CGlobalSectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* /*third*/, ISection* progPlay,
                              ISection* progEdit, ISection* combiPlay, ISection* combiEdit, ISection* multi,
                              void* image) {
  m_pRemoteHost = host;
  m_pRTC = rtc;
  m_pProgPlay = progPlay;
  m_pProgEdit = progEdit;
  m_pCombiPlay = combiPlay;
  m_pCombiEdit = combiEdit;
  m_pMulti = multi;
  m_pImage = static_cast<std::uint8_t*>(image);
  Bind(host, TABLEDESC_GLOBAL, 6, 0, image, kSize, INITCHUNK_GLOBAL);
  // Needs m_pImage from above; passing this lets the sets' row 0 reach the stored set number.
  m_extControls.Init(host, m_pImage + kExtControlOffset, this);
}

void CGlobalSectionImpl::PushClockSource() {
  if (m_pRemoteHost == nullptr || m_pData == nullptr) return;
  // Bits 1-3 of the byte: 0x16 gives 3.
  m_pRemoteHost->SetExtCtlState(MIDIClock((GetGlobalData()[kClockAndBankMapOffset] >> 1) & 7));
}

void CGlobalSectionImpl::PushBankMap() {
  if (m_pRemoteHost == nullptr || m_pData == nullptr) return;
  // Bit 4 of the same byte: 0x16 gives 1.
  m_pRemoteHost->SetBankMap(BankMapSetting((GetGlobalData()[kClockAndBankMapOffset] >> 4) & 1));
}

void CGlobalSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  Post(kSectionEventReinitialized, 0);
  if (m_pRTC != nullptr) m_pRTC->OnReinitialized(info);
  // The RTC section is told even with no data bound; everything below reads the data.
  if (m_pData == nullptr) return;
  m_extControls.OnReinitialized(nullptr);
  // Selecting clamps: a stored 200 selects set 127 and leaves the stored number as it is.
  m_extControls.PutCurSel(GetGlobalData()[CExternalControlSectionImpl::kCurrentSetOffset]);
  PushClockSource();
  PushBankMap();
  // Only channels 0-15 exist; a larger stored value would end up in every message header.
  const int channel = GetGlobalData()[kGlobalChannelOffset] & 15;
  if (ISectionMIDI* midi = m_pRemoteHost != nullptr ? m_pRemoteHost->GetRemoteMidi() : nullptr) {
    midi->SetGlobalChannel(channel);
  }
  if (m_pRemoteHost != nullptr) m_pRemoteHost->SetGlobalChannel(channel);
}

void CGlobalSectionImpl::OnParamChanged(int id, eChgSource /*source*/) {
  Post(kSectionEventParamChanged, id);
  if (id == kIdClockSource) PushClockSource();
  if (id == kIdBankMap) PushBankMap();
}

bool CGlobalSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const std::int32_t id = desc->id;
  // Ids with the top bit set are negative here, so this signed range leaves them out.
  if (id >= 0x800 && id <= 0x907) {
    ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
    if (midi == nullptr || !midi->HasOPBFireWire()) desc->flags |= kParamFlagsLocked;
  }
  if (IsAlwaysDisabled(id)) desc->flags |= kParamFlagDisabled;
  if (id == kIdLocalOnHost && m_pHostProxy != nullptr && m_pHostProxy->GetStandAlone()) {
    desc->flags |= kParamFlagDisabled;
  }
  // Both bounds are negative as int32, but their order is kept.
  if (id >= Id(0x81000180) && id <= Id(0x81000183)) desc->flags |= kParamFlagHidden;
  // The row's offset would land on the first byte of the global data (master tune).
  if (id == kIdCategoryView) desc->data = desc->offset == 0 ? &m_categoryView : nullptr;
  return true;
}

}  // namespace Z6200
