/*
 * Shows the tone-adjust slots of one timbre in a single set of controls that is re-pointed when
 * the selection changes. A refresh or a new selection goes through MoveToTimbre, and
 * InitAssignTypeControls then brings type texts and value controls into line with the assigns.
 * Single parameter changes arrive in OnIdleSectionParamChanged, which works out the timbre from
 * the id. These paths rely on m_shownTimbre naming the timbre whose slots are on the page.
 */
#include "editor/pages/combimulti/TimbreToneAdjustTabPageLayer.h"

#include <algorithm>
#include <iterator>

#include "editor/controls/XEStaticText.h"
#include "model/Section.h"
#include "sections/ToneAdjustUtil.h"

using Z6200::CToneAdjustUtil;

namespace {

bool IsAssignSubId(int subId) {
  const int* first = CToneAdjustUtil::sm_aiToneAdjustAssignSId;
  const int* last = first + CToneAdjustUtil::kControlCount;
  return std::find(first, last, subId) != last;
}

// Remainder 1 on division by three marks the on/off id; the id right after it holds the slot's
// value.
bool IsOnOffSubId(int subId) { return CToneAdjustUtil::IsSwitchSubId(subId) && subId % 3 == 1; }

}  // namespace

CTimbreToneAdjustTabPageLayer::CTimbreToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption,
                                                             const Constants& constants)
    : CToneAdjustTabPageLayer(synth, std::move(caption)), m_constants(constants) {}

// With a high byte of 0x34, id 0x3605 gives 2. Ids that belong to no slot can give results outside
// 0-15, so the result needs a range check before use.
int CTimbreToneAdjustTabPageLayer::GetCurTimbre(int id) const { return (id >> 8) - m_constants.high; }

int CTimbreToneAdjustTabPageLayer::GetOscMode(int timbre) {
  // The section is found through the first id of the timbre's block; mode 0 is reported when there
  // is none.
  Z6200::ISection* section = GetParamSection(GetTargetMode(), (m_constants.high + timbre) << 8);
  return section ? section->GetOSCMode() : 0;
}

void CTimbreToneAdjustTabPageLayer::OnRefresh() {
  if (m_constants.drawFirst) {
    XESynthLayer::OnRefresh();
    InitAllControls();
  } else {
    InitAllControls();
    XESynthLayer::OnRefresh();
  }
}

void CTimbreToneAdjustTabPageLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth,
                                                                          bool auditioning) {
  XESynthLayer::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  // An audition may have changed the assigns: the slots are rebuilt on the next idle.
  if (!auditioning && IsShown()) SetRedrawFlag(true);
}

void CTimbreToneAdjustTabPageLayer::MoveToTimbre(int timbre) {
  // Without a readable selection there is no timbre to move to.
  if (timbre < 0 || timbre >= kTimbres) return;
  // The call needs both the old and the new timbre, so m_shownTimbre changes only afterwards.
  CToneAdjustUtil::SetAllWidgetByTimbre(this, m_constants.high, m_shownTimbre, timbre, GetOscMode(timbre));
  m_shownTimbre = timbre;
}

void CTimbreToneAdjustTabPageLayer::InitAllControls() {
  // The move comes first because UpdateAssignTypeText skips every timbre but the shown one.
  MoveToTimbre(GetParamValue(GetTargetMode(), m_constants.selectId));
  for (int t = 0; t < kTimbres; ++t) InitAssignTypeControls(t);
}

void CTimbreToneAdjustTabPageLayer::InitAssignTypeControls(int timbre) {
  const int key = KeyOfTimbre(timbre);
  const int oscMode = GetOscMode(timbre);
  for (int slot = 0; slot < CToneAdjustUtil::kControlCount; ++slot) {
    const int s = CToneAdjustUtil::GetAssignSId(slot);
    const int assign = GetParamValue(GetTargetMode(), GetParameterId(key, s));
    UpdateAssignTypeText(assign, s, timbre);
    CToneAdjustUtil::SetValueWidgetByAssign(
        this, oscMode, GetParameterId(key, CToneAdjustUtil::GetValueSIdFromAssignSId(s)), assign, -1);
  }
}

void CTimbreToneAdjustTabPageLayer::UpdateAssignTypeText(int assign, int subId, int timbre) {
  // Type labels keep timbre 0's ids whatever timbre is shown, so an update for another timbre
  // would overwrite the shown one's text.
  if (timbre != m_shownTimbre) return;
  auto* text = dynamic_cast<XEStaticText*>(GetControlById(TypeLabelId(subId), 0));
  if (!text) return;
  const char* kind = CToneAdjustUtil::GetAssignTypeStr(CToneAdjustUtil::GetAssignType(assign, GetOscMode(timbre)));
  text->SetPtrValue(const_cast<char*>(kind), true);
}

void CTimbreToneAdjustTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CToneAdjustTabPageLayer::OnIdleSectionParamChanged(section, id);
  const int value = GetParamValue(GetTargetMode(), id);
  // The selection ids 0x11E and 0x1B both give a negative timbre below, so this case ends at the
  // range check.
  if (id == m_constants.selectId) {
    MoveToTimbre(value);
    InitAssignTypeControls(m_shownTimbre);
  }
  const int timbre = GetCurTimbre(id);
  if (id < 0 || timbre < 0 || timbre >= kTimbres) return;
  const int oscMode = GetOscMode(timbre);
  // For multi track 2 the key is 259 and the high byte 259 - 190 = 0x45, which GetCurTimbre maps
  // back to 2.
  const int key = KeyOfTimbre(timbre);
  const int s = id & 0xFF;
  if (IsAssignSubId(s)) {
    UpdateAssignTypeText(value, s, timbre);
    CToneAdjustUtil::SetValueWidgetByAssign(
        this, oscMode, GetParameterId(key, CToneAdjustUtil::GetValueSIdFromAssignSId(s)), value, -1);
  } else if (IsOnOffSubId(s) && CToneAdjustUtil::IsTwoStateAssign(GetAssign(key, s), oscMode)) {
    // The value of a two-state assign is the switch's state.
    PutForceValue(GetParameterId(key, s + 1), value);
  }
}
