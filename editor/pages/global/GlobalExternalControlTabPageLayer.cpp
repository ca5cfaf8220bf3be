/*
 * Shows one external-control set and follows the current-set number. A change of that number is
 * only noted by OnIdleSectionParamChanged; OnIdle then has the section select the set and
 * refreshes the controls. Selection must come before the refresh, because OnChangeExtControlSet
 * reads the section's own selection back.
 */
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"

#include <algorithm>
#include <cstdint>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "model/Section.h"
#include "remote/synth/IRemoteSynth.h"

GlobalExternalControlTabPageLayer::GlobalExternalControlTabPageLayer(Z6200::IRemoteSynth* synth,
                                                                     GlobalPageLayerBase* owner, std::string caption)
    : CTabPageLayer(synth, std::move(caption)), mOwnerPage(owner) {
  SetTargetMode(kTargetMode);
}

bool GlobalExternalControlTabPageLayer::OnCreate() {
  CTabPageLayer::OnCreate();
  CreateControls();
  return true;
}

void GlobalExternalControlTabPageLayer::CreateControls() {
  XEControlCreater factory(GetBackgroundImage(), 0, 0);
  XESoundSelector* selector =
      factory.CreateSoundSelector(kSetSelectorX, kSetSelectorY, kSetSelectorKind, kSetSelectorStyle, kCurrentSetId, 0);
  // If the page does not take the selector, it is still owned here and must be destroyed and
  // deleted.
  if (selector && AddControl(selector, false)) {
    selector->m_pListener = this;
    selector->Show(false);
    LinkControlWithParam(selector, GetTargetMode(), kCurrentSetId);
    SynchronizeControlWithParam(selector, true);
  } else if (selector) {
    selector->Destroy();
    delete selector;
  }
  // The section is brought to the set that the current-set parameter names before the controls are
  // read.
  SelectSet(GetParamValue(GetTargetMode(), kCurrentSetId));
  OnChangeExtControlSet();
}

// Numbers outside 0..127 go to the nearest end: 130 selects set 127.
void GlobalExternalControlTabPageLayer::SelectSet(int set) {
  Z6200::IGlobalArraySection* sets = m_pSynth ? m_pSynth->GetExtControls() : nullptr;
  if (sets) sets->Select(static_cast<unsigned>(std::clamp(set, 0, kSetCount - 1)), 0);
}

void GlobalExternalControlTabPageLayer::OnChangeExtControlSet() {
  if (!IsCreated()) return;
  Z6200::IGlobalArraySection* sets = m_pSynth ? m_pSynth->GetExtControls() : nullptr;
  if (!sets) return;
  // The set number is the low 32 bits of the selection; the cast drops the rest.
  const auto selected = static_cast<int>(static_cast<std::uint32_t>(sets->GetSelection()));
  if (auto* selector = dynamic_cast<XESoundSelector*>(GetControlById(kCurrentSetId, 0)))
    selector->SetIntValue(selected, true);
  SynchronizeAllControlWithParam(sets, true);
}

void GlobalExternalControlTabPageLayer::OnIdle(unsigned long elapsedMs) {
  // The replay first: a set number it brings is shown in this same idle.
  CTabPageLayer::OnIdle(elapsedMs);
  if (!mSelectPending) return;
  // Cleared first, so that a change arriving during the selection is kept for the next idle.
  mSelectPending = false;
  SelectSet(mPendingSet);
  OnChangeExtControlSet();
}

void GlobalExternalControlTabPageLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  OnChangeExtControlSet();
  CTabPageLayer::OnIdleSectionReinitialized(section);
}

void GlobalExternalControlTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CTabPageLayer::OnIdleSectionParamChanged(section, id);
  Z6200::IGlobalArraySection* sets = m_pSynth ? m_pSynth->GetExtControls() : nullptr;
  // The section is compared as well as the id, because id 0 of another section must not move the
  // set.
  if (!sets || section != sets || id != kCurrentSetId) return;
  mPendingSet = sets->GetParamI(kCurrentSetId);
  mSelectPending = true;
}

void GlobalExternalControlTabPageLayer::OnSectionReinitialized(Z6200::ISection* section) {
  XERemoteSynthEventHandler::OnSectionReinitialized(section);
}
