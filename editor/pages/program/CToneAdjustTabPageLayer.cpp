/*
 * Supplies what the tone adjust variants share: composing parameter ids, finding a slot's
 * assignment and writing past read-only flags.
 */
#include "editor/pages/program/CToneAdjustTabPageLayer.h"

#include "model/Section.h"
#include "sections/ToneAdjustUtil.h"

using Z6200::CToneAdjustUtil;

CToneAdjustTabPageLayer::CToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
    : CTabPageLayer(synth, std::move(caption)) {}

// Selector 1 with sub id 0x12 gives 0x112; the mask keeps a large sub id from spilling into the
// selector.
int CToneAdjustTabPageLayer::GetParameterId(int selector, int subId) const { return (selector << 8) | (subId & 0xFF); }

int CToneAdjustTabPageLayer::GetOscMode(int) { return 0; }

void CToneAdjustTabPageLayer::OnRefresh() { XESynthLayer::OnRefresh(); }

void CToneAdjustTabPageLayer::PutForceValue(int id, int value) {
  if (Z6200::ISection* section = GetParamSection(GetTargetMode(), id))
    section->PutParamIEx(id, value, kForceFlags, Z6200::eChgSourceEditor);
}

int CToneAdjustTabPageLayer::GetAssign(int selector, int subId) {
  // Masking lets callers pass a full parameter id as well as a bare sub id.
  const int slot = CToneAdjustUtil::GetAssignIndexFromSubId(subId & 0xFF);
  if (slot < 0 || slot >= CToneAdjustUtil::kControlCount) return -1;
  return GetParamValue(GetTargetMode(), GetParameterId(selector, CToneAdjustUtil::GetAssignSId(slot)));
}
