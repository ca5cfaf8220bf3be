/*
 * Works on Plexa parameters by composing an id from a block base, which depends on the mode and
 * module, and a parameter number in the low byte. An edit is written to the edit buffer first and
 * then passed to PostProcess_ChangeValue, which takes the id apart again and repairs the values
 * that depend on it. A received change enters at that second step, its value being stored already.
 * Repairs read their other operands back from the edit buffer, so the changed value has to be
 * there before they run.
 */
#include "sections/CurrentPlexaEditBuf.h"

#include <algorithm>

#include "model/Section.h"
#include "sections/PlexaParams.h"
#include "sections/PlexaRemote.h"
#include "sections/PlexaUtility.h"

namespace Z6200 {

using namespace plexa;

namespace {

bool InGroup(int p, int first) { return InRun(p, first, 8); }

}  // namespace

// The module count doubles as the mode test: 4 for combination and multi, 1 for program, and 0
// elsewhere, which makes the id getters return false.
CCurrentPlexaEditBuf::CCurrentPlexaEditBuf(IPlexaRemoteSynth* synth, eMode mode)
    : m_pSynth(synth),
      m_mode(mode),
      m_pEditBuf(synth != nullptr ? synth->GetEditBuffer(mode) : nullptr),
      m_modules(mode == eModeCombiPlay || mode == eModeMulti ? 4
                : mode == eModeProgPlay                      ? 1
                                                             : 0) {}

// The last value of these base functions serves multi mode, and other modes fall through to it
// too, so callers check IsSoundMode or IsModule first.
int CCurrentPlexaEditBuf::CommonBase() const {
  return m_mode == eModeCombiPlay ? 0x0D00 : m_mode == eModeProgPlay ? 0x1100 : 0x0C00;
}
int CCurrentPlexaEditBuf::CommonSceneBase() const {
  return m_mode == eModeCombiPlay ? 0x0F00 : m_mode == eModeProgPlay ? 0x1300 : 0x0E00;
}
// In combination and multi mode a module owns four consecutive blocks of 256 ids, hence the step
// of 0x400. Combination module 2 has its own parameters at 0x1800, master GE at 0x1900, module GE
// at 0x1A00 and scenes at 0x1B00. Program mode has just the first two, at 0x1400 and 0x1500.
int CCurrentPlexaEditBuf::ModuleBase(int m) const {
  return m_mode == eModeCombiPlay ? 0x1000 + 0x400 * m : m_mode == eModeProgPlay ? 0x1400 : 0x0F00 + 0x400 * m;
}
int CCurrentPlexaEditBuf::MasterGEBase(int m) const { return ModuleBase(m) + 0x100; }
int CCurrentPlexaEditBuf::ModuleGEBase(int m) const { return m_modules > 1 ? ModuleBase(m) + 0x200 : -1; }
int CCurrentPlexaEditBuf::ModuleSceneBase(int m) const { return m_modules > 1 ? ModuleBase(m) + 0x300 : -1; }

bool CCurrentPlexaEditBuf::Compose(int base, int p, int& id) {
  // A missing block (-1) leaves id untouched; adding p to it would give the id of an unrelated
  // parameter.
  if (base < 0) return false;
  id = base + p;
  return true;
}

bool CCurrentPlexaEditBuf::GetCommonPIDSID(int p, int& id) const {
  return IsSoundMode() && Compose(CommonBase(), p, id);
}
bool CCurrentPlexaEditBuf::GetCommonScenePIDSID(int p, int& id) const {
  return IsSoundMode() && Compose(CommonSceneBase(), p, id);
}
bool CCurrentPlexaEditBuf::GetModulePIDSID(int m, int p, int& id) const {
  return IsModule(m) && Compose(ModuleBase(m), p, id);
}
bool CCurrentPlexaEditBuf::GetModuleGEAllPIDSID(int m, int p, int& id) const {
  return IsModule(m) && Compose(MasterGEBase(m), p, id);
}
bool CCurrentPlexaEditBuf::GetModuleGEModPIDSID(int m, int p, int& id) const {
  return IsModule(m) && Compose(ModuleGEBase(m), p, id);
}
bool CCurrentPlexaEditBuf::GetModuleScenePIDSID(int m, int p, int& id) const {
  return IsModule(m) && Compose(ModuleSceneBase(m), p, id);
}

int CCurrentPlexaEditBuf::GetValue(int id) const {
  return m_pEditBuf != nullptr ? m_pEditBuf->GetParamI_AvoidToCallISectionsPrepareParamDesc(id) : 0;
}

void CCurrentPlexaEditBuf::SetValue(int id, int value, unsigned flags) {
  if (m_pEditBuf != nullptr) m_pEditBuf->PutParamIEx(id, value, flags, eChgSourceEditor);
}

int CCurrentPlexaEditBuf::GetCommonValue(int p) const {
  int id = 0;
  return GetCommonPIDSID(p, id) ? GetValue(id) : 0;
}

int CCurrentPlexaEditBuf::GetModuleValue(int m, int p) const {
  int id = 0;
  return GetModulePIDSID(m, p, id) ? GetValue(id) : 0;
}

void CCurrentPlexaEditBuf::SetCommonValue(int p, int value) {
  int id = 0;
  if (!GetCommonPIDSID(p, id)) return;
  // Written before the repairs, which clamp against the stored values.
  SetValue(id, value, kEditFlags);
  PostProcess_ChangeValue(m_mode, id, value);
}

void CCurrentPlexaEditBuf::SetModuleValue(int m, int p, int value) {
  int id = 0;
  if (!GetModulePIDSID(m, p, id)) return;
  SetValue(id, value, kEditFlags);
  PostProcess_ChangeValue(m_mode, id, value);
}

bool CCurrentPlexaEditBuf::ReceiveCurrentPlexa() { return m_pSynth != nullptr && m_pSynth->ReceiveCurrentPlexa(); }

void CCurrentPlexaEditBuf::RequestCurrentPlexa() {
  // The request waits for a dump that the MIDI read thread parses; on that thread it could only
  // time out, so it always runs on the main thread.
  if (m_pSynth != nullptr) m_pSynth->PostReceiveCurrentPlexa();
}

void CCurrentPlexaEditBuf::Repair(int id, int value) {
  // The comparison spares listeners a notification when the value is already right.
  if (GetValue(id) != value) SetValue(id, value, kRepairFlags);
}

void CCurrentPlexaEditBuf::PostProcess_ChangeValue(eMode mode, int id, int value) {
  if (mode != m_mode || !IsSoundMode()) return;
  // Blocks are aligned to 256 ids, so the two masks undo Compose: combination id 0x1803 is
  // parameter 3 of module 2.
  const int block = id & 0xFF00;
  const int p = id & 0xFF;
  if (block == CommonBase()) {
    PostProcessCommon(p, value);
    return;
  }
  for (int m = 0; m < m_modules; ++m) {
    if (block == ModuleBase(m)) {
      PostProcessModule(m, p, value);
      return;
    }
    // In program mode ModuleGEBase is -1, which a masked block cannot equal, so the comparison
    // needs no mode check.
    if (block == MasterGEBase(m) || block == ModuleGEBase(m)) {
      ClampGEValueRow(block, p);
      return;
    }
  }
}

void CCurrentPlexaEditBuf::PostProcessCommon(int p, int value) {
  const int c = CommonBase();
  if (InRun(p, kAssignType, kAssignSlider - kAssignType)) {
    // What else a new assign type changes is not worked out here; the whole current sound is read
    // back instead.
    RequestCurrentPlexa();
  } else if (p >= kDynSwitch && p < kDynSwitchLast) {
    // A switch in the first four groups of eight and the one in the same slot of the last group
    // exclude each other. Turning on kDynSwitch + 10 is slot 2, so kDynSwitchLast + 2 goes off.
    // Turning a switch off changes nothing else.
    if (value == 1) SetValue(c | (kDynSwitchLast + (p - kDynSwitch) % 8), 0, kRepairFlags);
  } else if (InGroup(p, kDynSwitchLast)) {
    if (value == 1) {
      // The opposite direction: a switch of the last group clears its slot in the four groups
      // before it.
      for (int group = 0; group < 4; ++group)
        SetValue(c | (kDynSwitch + 8 * group + p - kDynSwitchLast), 0, kRepairFlags);
    }
  } else if (InGroup(p, kDynSource)) {
    const int polarityId = c | (kDynPolarity + p - kDynSource);
    // The new source decides which polarities are allowed; a stored one still within that range is
    // kept.
    const int polarity = GetValue(polarityId);
    int min = 0, max = 0;
    PlexaUtility::GetDynMIDIPorarityRange(value, min, max);
    // A crossed polarity falls back to its plain direction: "+/-" to "+", "-/+" to "-".
    if (polarity < min || polarity > max) SetValue(polarityId, polarity == 2 ? 0 : 1, kRepairFlags);
  } else if (InGroup(p, kDynAction)) {
    const int modeId = c | (kDynMode + p - kDynAction);
    int min = 0, max = 0;
    PlexaUtility::GetDynMIDIActionRange(value, min, max);
    // The new action sets the limits of the mode in the same slot: with limits 0 to 2, a stored 5
    // becomes 2 and a stored 1 is not rewritten.
    Repair(modeId, std::clamp(GetValue(modeId), min, max));
  } else if (p == kScene) {
    // The scene is used as an offset into an eight-entry map, so other values must not get
    // through. A single module has no scene block to set.
    if (value < 0 || value > 7 || m_modules < 2) return;
    for (int m = 0; m < m_modules; ++m) {
      // A linked module takes the scene its own map holds for the new common scene; unlinked
      // modules keep theirs.
      if (GetModuleValue(m, kModuleSceneLink) == 1) {
        SetValue(ModuleBase(m) | kModuleScene, GetModuleValue(m, kModuleSceneMap + value), kRepairFlags);
      }
    }
  } else if (InGroup(p, kAssignValue1) || InGroup(p, kAssignValue2) || InGroup(p, kAssignValue3)) {
    // The three groups share one slot number, so a change to either limit or to the value itself
    // leads to the same check.
    const int k = (p - kAssignValue1) % 8;
    const int v1 = GetValue(c | (kAssignValue1 + k));
    const int v2 = GetValue(c | (kAssignValue2 + k));
    const int v3Id = c | (kAssignValue3 + k);
    // The limits may be stored in either order, and std::clamp requires the lower one first. With
    // 100 and 20, a value of 110 becomes 100.
    Repair(v3Id, std::clamp(GetValue(v3Id), std::min(v1, v2), std::max(v1, v2)));
  }
}

void CCurrentPlexaEditBuf::PostProcessModule(int m, int p, int value) {
  if (p == kModuleGE) {
    // A new GE brings other values with it, so they are fetched from the synthesizer.
    RequestCurrentPlexa();
  } else if (p == kModuleScene && m_modules > 1) {
    // The scene map follows the edit for the common scene in use.
    const int scene = GetCommonValue(kScene);
    // Keeps the write inside the eight map entries. With common scene 2 the edit goes to
    // kModuleSceneMap + 2, whether or not the module is linked.
    if (scene < 0 || scene > 7) return;
    SetValue(ModuleBase(m) | (kModuleSceneMap + scene), value, kRepairFlags);
  }
}

void CCurrentPlexaEditBuf::ClampGEValueRow(int block, int p) {
  // The first 0x60 parameters are three rows of 32: values, then their two limits. Parameter 0x45
  // is column 5, so value 0x05 is clamped between 0x25 and 0x45. Parameters above are not part of
  // this scheme.
  if (p > 0x5F) return;
  const int j = p % 32;
  const int v1 = GetValue(block | (0x20 + j));
  const int v2 = GetValue(block | (0x40 + j));
  const int valueId = block | j;
  Repair(valueId, std::clamp(GetValue(valueId), std::min(v1, v2), std::max(v1, v2)));
}

}  // namespace Z6200
