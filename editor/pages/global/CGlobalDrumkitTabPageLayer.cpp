/*
 * Points a drum-kit page at another key by changing the section's selection and then re-linking
 * and refreshing each bound control.
 */
#include "editor/pages/global/CGlobalDrumkitTabPageLayer.h"

#include <vector>

#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "remote/synth/IRemoteSynth.h"

namespace DrumKitKeys {

void MoveToKey(XESynthLayer& page, int key) {
  Z6200::IRemoteSynth* synth = page.GetRemoteSynth();
  // Without a synth or a drum-kit section only the selection is skipped; the controls are still
  // re-linked.
  if (Z6200::IGlobalArraySection* kits = synth ? synth->GetDrumKits() : nullptr) {
    const auto kit = static_cast<unsigned>(kits->GetSelection() & 0xFFFFFFFFu);
    kits->Select(kit, static_cast<unsigned>(key));
  }
  const Z6200::eMode mode = page.GetTargetMode();
  std::vector<CHfcControl*> controls;
  page.GetControlVec(controls);
  for (CHfcControl* control : controls) {
    const SParamIdInfo bound = page.GetParameterIdByControl(control);
    if (!bound.Counts()) continue;
    // Only the low byte of the old id is kept, so repeated moves do not add up: 0x3C05 moved to
    // key 61 becomes 0x3D05.
    page.RelinkControlWithParam(control, mode, KeyedId(bound.paramId, key));
    page.SynchronizeControlWithParam(control, true);
  }
}

}  // namespace DrumKitKeys
