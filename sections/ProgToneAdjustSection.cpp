/*
 * Keeps the edited program in step with its tone-adjust controls and sends the control values to
 * the synthesizer. A changed control arrives in OnParamChangedForToneAdjust, which works out
 * whether an assignment, an on/off state or a value moved, and value and on/off changes go through
 * UpdateAbsoluteValue to the section that holds the target parameter. InitToneAdjust walks the
 * controls with m_initialising set, which holds back on/off writes meanwhile. The oscillator mode
 * comes from the program edit section and decides what an assignment means, so Init has to come
 * first.
 */
#include "sections/ProgToneAdjustSection.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Z6200 {

namespace {

constexpr int kFirstId = 0x100;
constexpr int kLastId = 0x1FF;
constexpr int kTesselOsc1Wave = 0x2600;
constexpr int kTesselControlOffset = 64;
// Multisample controls of a PCM program, sent last and in this order: bank and bounds of each
// oscillator before its Select.
constexpr int kHeldBack[] = {43, 42, 40, 63, 62, 60};
constexpr std::chrono::milliseconds kHeldBackPause{200};

}  // namespace

void CProgToneAdjustSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data,
                                      unsigned size, const void* initImage, ISection* progEdit) {
  CToneAdjustSectionImpl::Init(host, table, mode, idBase, data, size, initImage);
  m_pProgEdit = progEdit;
  m_initialising = false;
}

// The cast of a null or unsuitable section gives null, so the mode reads as 0 until Init has
// supplied a sound section.
int CProgToneAdjustSectionImpl::GetOSCMode() const {
  auto* sound = dynamic_cast<ISoundSection*>(m_pProgEdit);
  return sound != nullptr ? sound->GetOSCMode() : 0;
}

int CProgToneAdjustSectionImpl::PutParamIEx(int id, int value, unsigned flags, eChgSource source) {
  if (id < kFirstId || id > kLastId) return CSectionImplBaseT::PutParamIEx(id, value, flags, source);
  return PutToneAdjustParam(id, value, flags, source);
}

void CProgToneAdjustSectionImpl::OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source) {
  OnParamChanged(id, source);
  const int sub = id - kFirstId;
  if (sub < 0 || sub >= CToneAdjustUtil::kSubIdCount) return;
  // Switches take three ids each: assignment, on/off, value. Id 0x104 gives sub 4, so k is 1, a is
  // 0x103 and the remainder 1 selects the on/off case.
  if (CToneAdjustUtil::IsSwitchSubId(sub)) {
    const int k = sub / 3;
    const int a = kFirstId + 3 * k;
    const int assignment = GetParamI_AvoidToCallISectionsPrepareParamDesc(a);
    switch (sub % 3) {
      // The on/off and value rows are described by the assignment, so both are announced again.
      // Related parameters are updated for the old assignment, which the stored row no longer
      // holds.
      case 0:
        Post(kSectionEventPropsChanged, a + 1);
        Post(kSectionEventPropsChanged, a + 2);
        UpdateRelatedParams(a, oldValue);
        ResetToneAdjsutValue(a, newValue, 0, true, false);
        return;
      case 1:
        UpdateAbsoluteValueForSwitchOnOff(a + 1, k, newValue, assignment);
        UpdateRelatedParams(a + 1, assignment);
        return;
      default:
        // A value reaches the program while its switch is on. With the switch off, a two-state
        // assignment still refreshes the related parameters, and other assignments stop here.
        if (GetParamI_AvoidToCallISectionsPrepareParamDesc(a + 1) == 1) {
          UpdateAbsoluteValue(newValue, assignment);
        } else if (!CToneAdjustUtil::IsTwoStateAssign(assignment, GetOSCMode())) {
          return;
        }
        UpdateRelatedParams(a + 2, assignment);
        return;
    }
  }
  // Sliders take two ids each, assignment then value. An odd distance from the first slider id is
  // a value, so distance 5 steps back one to the assignment at distance 4.
  const int a = kFirstId + sub - (sub - CToneAdjustUtil::kFirstSliderSubId) % 2;
  if (id == a) {
    Post(kSectionEventPropsChanged, a + 1);
    UpdateRelatedParams(a, oldValue);
    ResetToneAdjsutValue(a, newValue, 0, true, false);
  } else {
    const int assignment = GetParamI_AvoidToCallISectionsPrepareParamDesc(a);
    UpdateAbsoluteValue(newValue, assignment);
    UpdateRelatedParams(a + 1, assignment);
  }
}

void CProgToneAdjustSectionImpl::UpdateAbsoluteValue(int value, int assignment) {
  const int mode = GetOSCMode();
  const int target = CToneAdjustUtil::GetAbsoluteAssignTargetSysExPId(assignment, mode);
  auto* progEdit = dynamic_cast<ISoundSection*>(m_pProgEdit);
  if (target == -1 || m_pProgEdit == nullptr) return;
  ISection* holder = m_pProgEdit;
  if (progEdit != nullptr) {
    // The child that claims the target id receives the write; if none does, the program edit
    // section takes it itself.
    ISection* child = nullptr;
    if (progEdit->FindSectionByPID(target, &child) && child != nullptr) holder = child;
  }
  if (mode == kOscModeTessel) {
    // The inverse of the offset the reset value carries.
    const int wave = holder->GetParamI(kTesselOsc1Wave);
    // For these two pairs of assignment and wave the control is offset by 64, so a control value
    // of 70 is written as 6.
    if ((assignment == 0x26 && wave == 4) || (assignment == 0x25 && wave == 7)) value -= kTesselControlOffset;
  }
  holder->PutParamIEx(target, value, kPutForce | (kPutAll & ~kPutSend), eChgSourceEditor);
}

void CProgToneAdjustSectionImpl::UpdateAbsoluteValueForSwitchOnOff(int onOffId, int index, int on, int assignment) {
  int value = on;
  // A two-state assignment takes the switch state itself as its value. Others take the stored
  // value row when switched on, and the value buffered for this switch when switched off.
  if (!CToneAdjustUtil::IsTwoStateAssign(assignment, GetOSCMode())) {
    value = on != 0 ? GetParamI_AvoidToCallISectionsPrepareParamDesc(onOffId + 1)
                    : CToneAdjustUtil::sm_asProgSwitchValueBuffer[index];
  }
  if (!m_initialising) UpdateAbsoluteValue(value, assignment);
}

void CProgToneAdjustSectionImpl::InitToneAdjust() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_initialising = true;
  for (int index = 0; index < CToneAdjustUtil::kControlCount; ++index) {
    const int a = kFirstId + CToneAdjustUtil::GetAssignSId(index);
    ResetToneAdjsutValue(a, GetParamI_AvoidToCallISectionsPrepareParamDesc(a), kPutNotify, false, true);
  }
  m_initialising = false;
}

void CProgToneAdjustSectionImpl::SendToneAdjustValues() {
  struct SSend {
    int id;
    int value;
  };
  // Values are gathered under the lock and sent after its release, so a change made during the
  // pauses is not picked up by this run.
  std::vector<SSend> now;
  std::vector<SSend> later;
  ISectionMIDI* midi = nullptr;
  {
    CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
    midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
    if (midi == nullptr) return;
    const bool pcm = GetOSCMode() != kOscModeTessel;
    int held[std::size(kHeldBack)];
    std::fill(std::begin(held), std::end(held), -1);
    int assignments[CToneAdjustUtil::kControlCount];
    for (int index = 0; index < CToneAdjustUtil::kControlCount; ++index) {
      assignments[index] =
          GetParamI_AvoidToCallISectionsPrepareParamDesc(kFirstId + CToneAdjustUtil::GetAssignSId(index));
      for (unsigned h = 0; pcm && h < std::size(kHeldBack); ++h) {
        // When two controls share a held-back assignment, the higher index takes the slot and the
        // other is sent in the first batch.
        if (assignments[index] == kHeldBack[h]) held[h] = index;
      }
    }
    auto valueOf = [this](int index) {
      // The id after the assignment is a switch's on/off or a slider's value.
      const int id = kFirstId + CToneAdjustUtil::GetAssignSId(index) + 1;
      return SSend{id, GetParamI(id)};
    };
    for (int index = 0; index < CToneAdjustUtil::kControlCount; ++index) {
      if (std::find(std::begin(held), std::end(held), index) == std::end(held)) now.push_back(valueOf(index));
    }
    for (int index : held) {
      if (index >= 0) later.push_back(valueOf(index));
    }
  }
  for (const SSend& s : now) midi->SendParamChange(2, s.id, s.value);
  for (const SSend& s : later) {
    // The pause comes before each held-back value, including the first, so six of them add 1.2
    // seconds to the call.
    m_pause(kHeldBackPause);
    midi->SendParamChange(2, s.id, s.value);
  }
}

}  // namespace Z6200
