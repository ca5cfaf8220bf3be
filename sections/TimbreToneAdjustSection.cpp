/*
 * Keeps the tone adjust settings of one timbre in step with the program that timbre plays.
 * Questions about the program are answered by the shared tone adjust code while a CProgramLoan
 * puts the timbre's program in front of the program edit section. A program change arrives from
 * the timbre through OnTimbreProgChanged, which may copy the new program's assignments into this
 * section. Those copies go through PutParamIEx like edits do, and OnParamChangedForToneAdjust then
 * refreshes the parameters that depend on them. The model lock is held throughout a loan.
 */
#include "sections/TimbreToneAdjustSection.h"

#include "sections/ProgramLoan.h"
#include "sections/TimbreSection.h"

namespace Z6200 {

namespace {
constexpr int kIdRange = 0x1000;  // sixteen blocks of 256 ids from timbre 0's base
constexpr int kProgSwitchAssign = 0x100;
constexpr int kProgSliderAssign = 0x118;
}  // namespace

void CTimbreToneAdjustSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data,
                                        unsigned size, const void* initImage, int timbreIndex, void* image,
                                        ISection* owner, CTimbreStdSectionImpl* timbre, ISection* progPlay,
                                        ISection* progEdit) {
  CToneAdjustSectionImpl::Init(host, table, mode, idBase, data, size, initImage);
  m_timbre = timbreIndex;
  m_pImage = static_cast<std::uint8_t*>(image);
  m_pOwner = owner;
  m_pTimbre = timbre;
  m_pProgPlay = progPlay;
  m_pProgEdit = progEdit;
}

int CTimbreToneAdjustSectionImpl::TimbreProgram() const {
  if (m_pTimbre == nullptr) return 0;
  // Builds the id of the timbre's program field: with base 0x2400, timbre 5 gives 0x2900. The raw
  // read leaves out the timbre's rules.
  const int id = m_pTimbre->GetTimbre0ParamIdBase() + 256 * m_pTimbre->GetTimbreIndex();
  return m_pTimbre->GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
}

// ---- programs ----

const std::uint8_t* CTimbreToneAdjustSectionImpl::GetChunkProg(int program) const {
  return program_lookup::Record(m_pImage, m_pHostProxy, program);
}

int CTimbreToneAdjustSectionImpl::GetProgOscMode(int program) const {
  return m_pImage != nullptr ? program_lookup::OscMode(GetChunkProg(program)) : 0;
}

bool CTimbreToneAdjustSectionImpl::IsCurBankProg(int program) const {
  // A program number splits into bank and number at bit 7, so 261 matches bank 2, number 5.
  return m_pImage != nullptr && (program >> 7) == GetCurProgBank() && (program & 0x7F) == GetCurProgNum();
}

int CTimbreToneAdjustSectionImpl::GetCurProgBank() const {
  return m_pImage != nullptr ? m_pImage[program_lookup::kSelectionOffset] : 0;
}

int CTimbreToneAdjustSectionImpl::GetCurProgNum() const {
  return m_pImage != nullptr ? m_pImage[program_lookup::kSelectionOffset + 1] : 0;
}

int CTimbreToneAdjustSectionImpl::GetOSCMode() const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  return GetProgOscMode(TimbreProgram());
}

// ---- answers for the timbre's program ----

int CTimbreToneAdjustSectionImpl::GetProgOscBank(int osc2) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // The loan must last until the base has its answer. Locals are destroyed in reverse order, so it
  // ends before the lock is released.
  CProgramLoan loan(m_pImage, TimbreProgramRecord(), m_pProgEdit);
  return CToneAdjustSectionImpl::GetProgOscBank(osc2);
}

int CTimbreToneAdjustSectionImpl::GetResetValue(int assignment) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  CProgramLoan loan(m_pImage, TimbreProgramRecord(), m_pProgEdit);
  return CToneAdjustSectionImpl::GetResetValue(assignment);
}

int CTimbreToneAdjustSectionImpl::GetTesselProgOsc1Param(int id) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  CProgramLoan loan(m_pImage, TimbreProgramRecord(), m_pProgEdit);
  return CToneAdjustSectionImpl::GetTesselProgOsc1Param(id);
}

// ---- changes ----

int CTimbreToneAdjustSectionImpl::PutParamIEx(int id, int value, unsigned flags, eChgSource source) {
  // Going back 256 ids per timbre gives timbre 0's block, so the test accepts tone adjust ids of
  // all sixteen timbres; other ids take the general path.
  const int first = m_pidBase - 256 * m_timbre;
  if (id < first || id >= first + kIdRange) return CSectionImplBaseT::PutParamIEx(id, value, flags, source);
  return PutToneAdjustParam(id, value, flags, source);
}

void CTimbreToneAdjustSectionImpl::OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source) {
  OnParamChanged(id, source);
  const int s = id & 0xFF;
  if (s >= CToneAdjustUtil::kSubIdCount) return;
  // A switch takes three ids with its assignment first, a slider two. Switch sub-id 4 leaves
  // remainder 1 and is no assignment; 6 leaves 0 and is one.
  const bool assignment =
      CToneAdjustUtil::IsSwitchSubId(s) ? s % 3 == 0 : (s - CToneAdjustUtil::kFirstSliderSubId) % 2 == 0;
  if (assignment) {
    Post(kSectionEventPropsChanged, id + 1);
    if (CToneAdjustUtil::IsSwitchSubId(s)) Post(kSectionEventPropsChanged, id + 2);
    // The parameters of the old assignment are refreshed first, as the control no longer affects
    // them; then the value is reset for the new assignment.
    UpdateRelatedParams(id, oldValue);
    ResetToneAdjsutValue(id, newValue, 0, true, false);
    return;
  }
  if (CToneAdjustUtil::IsSwitchSubId(s) && s % 3 == 2) {
    // For the third id of a switch, the assignment lies two ids back and the second id one back.
    // Related parameters are refreshed only if that second id holds 1 or the assignment has two
    // states.
    const int assigned = GetParamI_AvoidToCallISectionsPrepareParamDesc(id - 2);
    if (GetParamI_AvoidToCallISectionsPrepareParamDesc(id - 1) == 1 ||
        CToneAdjustUtil::IsTwoStateAssign(assigned, GetOSCMode())) {
      UpdateRelatedParams(id, assigned);
    }
    return;
  }
  // Reached by a slider's value and a switch's second id; both directly follow their assignment.
  UpdateRelatedParams(id, GetParamI_AvoidToCallISectionsPrepareParamDesc(id - 1));
}

void CTimbreToneAdjustSectionImpl::OnTimbreProgChanged(int newProgram, int oldProgram) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // Only a move between Tessel and other programs forces a load. Otherwise the owner's auto-load
  // setting decides, and with it off the present settings stay.
  if (m_pImage != nullptr &&
      (GetProgOscMode(newProgram) == kOscModeTessel) != (GetProgOscMode(oldProgram) == kOscModeTessel)) {
    // PCM and Tessel programs have different assignment lists: the old ones mean nothing now.
    LoadProgToneAdjust(newProgram);
    return;
  }
  if (m_pOwner != nullptr && m_pOwner->GetParamI(AutoLoadProgId()) != 0) LoadProgToneAdjust(newProgram);
}

void CTimbreToneAdjustSectionImpl::LoadProgToneAdjust(int program) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const std::uint8_t* record = GetChunkProg(program);
  // Has to be in place before the reads below, so that they concern the given program and not the
  // one selected for editing.
  CProgramLoan loan(m_pImage, record, m_pProgEdit);
  if (m_pProgPlay == nullptr) return;
  const bool pcm = program_lookup::OscMode(record) != kOscModeTessel;
  for (int k = 0; k < CToneAdjustUtil::kSwitchCount; ++k) {
    const int a = m_pProgPlay->GetParamI_AvoidToCallISectionsPrepareParamDesc(kProgSwitchAssign + 3 * k);
    const int v = m_pProgPlay->GetParamI_AvoidToCallISectionsPrepareParamDesc(kProgSwitchAssign + 3 * k + 2);
    // The assignment is written before the state because a change of assignment resets the value;
    // in the opposite order the program's stored state could be lost.
    PutParamIEx(m_pidBase + 3 * k, a, kPutNotify, eChgSourceEditor);
    PutParamIEx(m_pidBase + 3 * k + 2, v, kPutNotify, eChgSourceEditor);
    if (pcm && CToneAdjustUtil::IsMSMetaAssign(a)) PutParamIEx(m_pidBase + 3 * k + 1, 1, kPutNotify, eChgSourceEditor);
  }
  for (int k = 0; k < CToneAdjustUtil::kControlCount - CToneAdjustUtil::kSwitchCount; ++k) {
    const int a = m_pProgPlay->GetParamI_AvoidToCallISectionsPrepareParamDesc(kProgSliderAssign + 2 * k);
    // Only the assignment is copied for a slider; its value is left to the reset that follows a
    // change of assignment.
    PutParamIEx(m_pidBase + CToneAdjustUtil::kFirstSliderSubId + 2 * k, a, kPutNotify, eChgSourceEditor);
  }
}

}  // namespace Z6200
