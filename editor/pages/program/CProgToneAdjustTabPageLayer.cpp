/*
 * Keeps the type text and value control of every tone adjust slot in step with the slot's
 * assignment. A refresh rebuilds all slots before the inherited refresh runs; after that, a change
 * of an assignment updates just its own slot. Both paths read the assignment by the program's
 * current oscillator mode, so the same assignment number can show a different kind in another
 * mode.
 */
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"

#include <algorithm>
#include <iterator>

#include "editor/controls/XEStaticText.h"
#include "sections/ToneAdjustUtil.h"

using Z6200::CToneAdjustUtil;

namespace {

constexpr Z6200::eMode kProgramEdit = Z6200::eMode(3);

bool IsAssignSubId(int subId) {
  const int* first = CToneAdjustUtil::sm_aiToneAdjustAssignSId;
  const int* last = first + CToneAdjustUtil::kControlCount;
  return std::find(first, last, subId) != last;
}

// Of the switch sub ids, those leaving remainder 1 on division by 3 carry the on/off state; the
// slot's value is the next sub id, so a switch at 4 has its value at 5.
bool IsOnOffSubId(int subId) { return CToneAdjustUtil::IsSwitchSubId(subId) && subId % 3 == 1; }

}  // namespace

CProgToneAdjustTabPageLayer::CProgToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
    : CToneAdjustTabPageLayer(synth, std::move(caption)) {}

int CProgToneAdjustTabPageLayer::GetOscMode(int) { return GetParamValue(kProgramEdit, kOscModeId); }

void CProgToneAdjustTabPageLayer::OnRefresh() {
  InitAllControls();
  XESynthLayer::OnRefresh();
}

void CProgToneAdjustTabPageLayer::InitAllControls() {
  for (int slot = 0; slot < CToneAdjustUtil::kControlCount; ++slot) {
    const int s = CToneAdjustUtil::GetAssignSId(slot);
    const int assign = GetParamValue(GetTargetMode(), GetParameterId(kSelector, s));
    UpdateAssignTypeText(assign, s);
    UpdateValueWidget(assign, s);
  }
}

void CProgToneAdjustTabPageLayer::UpdateAssignTypeText(int assign, int subId) {
  // The label's control id is the assignment's parameter id plus a fixed offset; a form without a
  // static text there is left alone.
  auto* text = dynamic_cast<XEStaticText*>(GetControlById(GetParameterId(kSelector, subId) + kLabelIdOffset, 0));
  if (!text) return;
  const char* kind = CToneAdjustUtil::GetAssignTypeStr(CToneAdjustUtil::GetAssignType(assign, GetOscMode(0)));
  text->SetPtrValue(const_cast<char*>(kind), true);
}

void CProgToneAdjustTabPageLayer::UpdateValueWidget(int assign, int subId) {
  const int valueId = GetParameterId(kSelector, CToneAdjustUtil::GetValueSIdFromAssignSId(subId));
  CToneAdjustUtil::SetValueWidgetByAssign(this, GetOscMode(0), valueId, assign, -1);
}

void CProgToneAdjustTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CToneAdjustTabPageLayer::OnIdleSectionParamChanged(section, id);
  const int first = GetParameterId(kSelector, 0);
  // With selector 1 the block runs from 0x100 to 0x1FF, so id 0x104 passes and yields sub id 4.
  if (id < first || id > first + 0xFF) return;
  const int s = id & 0xFF;
  const int value = GetParamValue(GetTargetMode(), id);
  // The forced write to s + 1 cannot come back into the on/off branch, since that sub id leaves
  // remainder 2.
  if (IsAssignSubId(s)) {
    UpdateAssignTypeText(value, s);
    UpdateValueWidget(value, s);
  } else if (IsOnOffSubId(s) && CToneAdjustUtil::IsTwoStateAssign(GetAssign(kSelector, s), GetOscMode(0))) {
    // The value of an on/off assignment is the switch's state; it is read-only for the user.
    PutForceValue(GetParameterId(kSelector, s + 1), value);
  }
}
