/*
 * Moves one set of scene controls between parameter blocks by giving them new ids. m_owner records
 * the block they are bound to now, and each remap looks them up there before it adopts the owner
 * that the module select names.
 */
#include "editor/pages/combimulti/CPlexaRTCTabPageLayer.h"

#include "gui/controls/CHfcControl.h"

bool CPlexaRTCTabPageLayer::IsSceneParam(int id) const {
  // The mask clears the low byte, so an owner without a block, whose base is -1, cannot match.
  for (int owner = 0; owner < kOwners; ++owner)
    if ((id & 0xFF00) == GetModuleSceneBasePId(owner)) return true;
  return false;
}

void CPlexaRTCTabPageLayer::RemapControls(int previousOwner) {
  const int oldBase = GetModuleSceneBasePId(previousOwner);
  const int current = GetCurModule();
  const int newBase = GetModuleSceneBasePId(current);
  // Without a readable module select there is no block to move to: the controls stay where they are.
  if (oldBase == -1 || newBase == -1) return;
  // The owner has to change together with the ids, or the next remap would search the wrong block.
  // In a combination, going from the master to module B turns 0x0F05 into 0x1705.
  m_owner = current;
  const Z6200::eMode mode = GetTargetMode();
  for (int i = 0; i < kSceneParams; ++i) {
    CHfcControl* control = GetControlById(oldBase + i, 0);
    if (!control) continue;
    // The control is unlinked and removed under its old id, and added and linked only once it
    // carries the new one.
    UnlinkControlWithParam(control);
    RemoveControl(control, false);
    control->SetControlId(newBase + i);
    control->Show(false);
    AddControl(control, false);
    LinkControlWithParam(control, mode, newBase + i);
    SynchronizeControlWithParam(control, true);
  }
}

void CPlexaRTCTabPageLayer::OnRefresh() {
  CTabPageLayer::OnRefresh();
  // Even with an unchanged owner this links and synchronises the controls afresh.
  RemapControls(m_owner);
}

void CPlexaRTCTabPageLayer::RemapOnModuleSelect(int id, int moduleSelectId) {
  if (id == moduleSelectId) RemapControls(m_owner);
}
