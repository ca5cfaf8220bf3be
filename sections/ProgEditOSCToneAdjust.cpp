// How oscillator edits reach the tone-adjust values of the program play section.
// (Kept apart from the table switch: both headers name the Tessel oscillator mode.)

#include "sections/ProgEditOSCSection.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {

namespace {
constexpr int kToneAdjustChild = 0x100;
}  // namespace

int CProgEditOSCSectionImpl::GetToneAdjustAssignSId(int assign) const {
  auto* play = dynamic_cast<ISoundSection*>(m_pPartner);
  ISection* toneAdjust = nullptr;
  if (play == nullptr || !play->FindSectionByPID(kToneAdjustChild, &toneAdjust) || toneAdjust == nullptr) return -1;
  for (int i = 0; i < CToneAdjustUtil::kControlCount; ++i) {
    const int sid = CToneAdjustUtil::GetAssignSId(i);
    if (toneAdjust->GetParamI(sid + kToneAdjustChild) == assign) return sid;
  }
  return -1;
}

void CProgEditOSCSectionImpl::OnParamChangedForToneAdjust(int id, eChgSource source) {
  const int mode = GetOSCMode();
  const int assign = CToneAdjustUtil::GetAbsoluteAssignFromProgEditSysExPId(id, mode);
  // 0 is "no assignment targets this id": matching it would copy the value into every control
  // that is switched off ("Off" is assignment 0).
  if (assign <= 0) return;
  const int sid = GetToneAdjustAssignSId(assign);
  auto* play = dynamic_cast<ISoundSection*>(m_pPartner);
  ISection* t = nullptr;
  if (sid < 0 || play == nullptr || !play->FindSectionByPID(kToneAdjustChild, &t) || t == nullptr) return;
  int v = Val(id);
  if (mode == kOscModeTessel && ((assign == 0x26 && Val(0x2600) == 4) || (assign == 0x25 && Val(0x2600) == 7))) v += 64;
  const int valueId = sid + 0x101;
  if (sid >= CToneAdjustUtil::kFirstSliderSubId) {
    t->PutParamIEx(valueId, v, kPutForce, source);
  } else if (CToneAdjustUtil::IsTwoStateAssign(assign, mode)) {
    t->PutParamIEx(valueId, v, kPutForce, source);
    t->PutParamIEx(sid + 0x102, v, kPutForce, source);
  } else if (t->GetParamI(valueId) == 1) {
    t->PutParamIEx(sid + 0x102, v, kPutForce, source);
  } else {
    CToneAdjustUtil::sm_asProgSwitchValueBuffer[CToneAdjustUtil::GetAssignIndexFromSubId(sid)] = std::int16_t(v);
  }
}

}  // namespace Z6200
