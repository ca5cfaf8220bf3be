#include "sections/ProgEditSection.h"

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/RTCSection.h"

namespace Z6200 {

void CProgEditSectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* playSection, void* image,
                                CExBankList* banks) {
  m_pRTC = rtc;
  m_osc.Init(host, eModeProgEdit, playSection, image, banks);
  Bind(host, TABLEDESC_PROGEDIT, eModeProgEdit, 0,
       static_cast<std::uint8_t*>(image) + CProgEditOSCSectionImpl::kCurrentProgramOffset, kSize, INITCHUNK_PROG);
}

bool CProgEditSectionImpl::FindSectionByPID(int /*id*/, ISection** out) {
  if (out == nullptr) return false;
  *out = &m_osc;
  return true;
}

void CProgEditSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  Post(kSectionEventReinitialized, 0);
  m_osc.OnReinitialized(info);
  if (m_pRTC != nullptr) m_pRTC->OnReinitialized(info);
}

void CProgEditSectionImpl::OnParamChanged(int id, eChgSource /*source*/) { Post(kSectionEventParamChanged, id); }

void CProgEditSectionImpl::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  m_osc.OnRcvMIDIParam(id, raw, source);
  CSectionImplBaseT::OnRcvMIDIParam(id, raw, source);
}

}  // namespace Z6200
