/*
 * Decides how the rows of the Plexa blocks depend on one another. The On functions take a row that
 * has changed and announce the rows whose range or flags may now differ; the Prepare functions
 * work out that range and those flags from the current values of other rows. Both sides reach the
 * values through SOwner and keep no state of their own. They mirror each other: when a Prepare
 * function reads a further row, the matching On function has to announce the dependent row, or
 * listeners are not told that it changed.
 */
#include "sections/PlexaRules.h"

#include "model/FactoryNames.h"
#include "sections/PlexaGE.h"
#include "sections/PlexaParams.h"
#include "sections/PlexaUtility.h"

namespace Z6200::plexa_rules {

using namespace plexa;

namespace {

// The module parameters a performance assign can control, in the order they are announced.
constexpr int kAssignableModuleParams[] = {0x02, 0x18, 0x19, 0x1A, 0x23, 0x39, 0x3A, 0x3C, 0x3B, 0x2C,
                                           0x2D, 0x2E, 0x2F, 0x30, 0x1F, 0x1C, 0x1B, 0x31, 0x35, 0x20,
                                           0x32, 0x36, 0x33, 0x37, 0x34, 0x38, 0x3D, 0x3E, 0x1D, 0x1E,
                                           0x08, 0x07, 0x43, 0x44, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52};

constexpr std::uint32_t kDisabled = kParamFlagDisabled | kParamFlagReadOnly;
constexpr std::uint32_t kHidden = kParamFlagHidden;

// A slider row holding this value has no slider assigned.
constexpr int kNoSlider = -1;

bool In(int p, int first, int count) { return InRun(p, first, count); }
// Slider numbers 8 to 23 are treated as switches, for which some value rows are greyed.
bool SliderIsSwitch(int slider) { return slider >= 8 && slider <= 23; }

void SetRange(PARAMDESC* desc, int min, int max) {
  desc->minValue = min;
  desc->maxValue = max;
}

void SetRTCAssignRow(PARAMDESC* desc, IStringConverter* rtcNames) {
  SetRange(desc, 0, int(PlexaUtility::GetNumberOfRTCAssignName()) - 1);
  desc->converter = rtcNames;
}

void AnnounceAssignedModuleParams(const SOwner& owner, const std::vector<int>& moduleBlocks) {
  // Forty parameters are announced for a block, so four module blocks make 160 notifications. An
  // assign can grey any of these rows through the UsedByPerfRT check in PrepareModule.
  for (int block : moduleBlocks) {
    for (int p : kAssignableModuleParams) owner.Announce(block | p);
  }
}

// The module switches of assign k for group g: greyed when no module has the controlled parameter,
// or when another enabled assign of the same type already drives it for that group.
bool AssignSwitchLocked(const SOwner& owner, int c, int g, int k) {
  // Type and parameter of assign k sit eight ids apart, and its switch for group g is at 0x86 + 8
  // * g + k: group 2, assign 3 is 0x99.
  const int t = owner.Param(c | (kAssignType + k));
  const int q = owner.Param(c | (kAssignParam + k));
  if (t == 1 && q == 0) return true;
  for (int i = 0; i < 8; ++i) {
    // Skips the assign itself and assigns of another type. With type 0 nothing can conflict, so
    // the result stays false.
    if (i == k || t == 0 || owner.Param(c | (kAssignType + i)) != t) continue;
    if (!PlexaUtility::IsSameSourceParam_PerfRTAssign(t, q, owner.Param(c | (kAssignParam + i)))) continue;
    if (owner.Param(c | (kAssignSwitch + 8 * g + i)) == 1) return true;
  }
  return false;
}

}  // namespace

void SOwner::Announce(int id) const {
  // Without a dispatcher the announcement is dropped, so the rules can also run for an owner that
  // has no listeners.
  if (dispatch != nullptr) dispatch->NotifyEvent(handler, kSectionEventPropsChanged, id, false);
}

void OnCommon(const SOwner& owner, int id, const std::vector<int>& moduleBlocks) {
  const int b = BlockOf(id);
  const int p = id & 0xFF;
  const auto announce = [&](int x) { owner.Announce(b | x); };
  // The pairs here match PrepareCommon: the polarity range follows the source, and the mode range
  // follows the action.
  if (In(p, 0x26, 8)) {
    announce(p + 8);
    announce(p - 8);
  } else if (In(p, 0x2E, 8)) {
    announce(p + 0x30);
  } else if (In(p, 0x66, 8)) {
    announce(p + 8);
  } else if (In(p, 0x6E, 8)) {
    announce(p - 8);
  } else if (In(p, kAssignType, 8) || In(p, kAssignParam, 8)) {
    const bool type = In(p, kAssignType, 8);
    // One formula serves both groups because the parameter row is exactly eight above the type
    // row: 0x80 - 0x76 = 10, and 10 % 8 = 2.
    const int k = (p - kAssignType) % 8;
    if (type) announce(p + 8);
    // Values 1 to 3 of the assign.
    for (int v = 0xAE; v <= 0xBE; v += 8) announce(v + k);
    // AssignSwitchLocked compares an assign with the other seven, so a new type or parameter can
    // lock or free switches of any assign in all four groups.
    for (int i = 0; i < 8; ++i) {
      for (int g = 0; g < 4; ++g) announce(kAssignSwitch + 8 * g + i);
      if (type && i != k) announce(kAssignType + i);
    }
    announce(kTimeSignature);
    AnnounceAssignedModuleParams(owner, moduleBlocks);
  } else if (In(p, kAssignSwitch, 32)) {
    // Rounds down to the start of the switch's group: 0x99 is 19 above 0x86, 19 / 8 * 8 = 16, so
    // the group starts at 0x96. The other seven are announced because turning this one on can lock
    // them.
    const int first = kAssignSwitch + (p - kAssignSwitch) / 8 * 8;
    for (int x = first; x < first + 8; ++x) {
      if (x != p) announce(x);
    }
    AnnounceAssignedModuleParams(owner, moduleBlocks);
  } else if (In(p, kAssignSlider, 8)) {
    // 0x18 above the slider is value 3, which PrepareCommon greys when the slider is a switch.
    announce(p + 0x18);
  }
}

// The cases list, for a changed parameter, the rows whose conditions in PrepareModule read it.
void OnModule(const SOwner& owner, int id, const std::vector<int>& geBlocks) {
  const int b = BlockOf(id);
  const auto announce = [&](std::initializer_list<int> xs) {
    for (int x : xs) owner.Announce(b | x);
  };
  switch (id & 0xFF) {
    case 0x00:
      // Another GE brings other parameters with other ranges, so all 160 rows of the GE blocks are
      // announced.
      for (int block : geBlocks) {
        for (int x = 0; x < kGERows; ++x) owner.Announce(block | x);
      }
      break;
    case 0x04: announce({0x05}); break;
    // 0x07 and 0x08 limit each other, so a change of one moves the bound of the other.
    case 0x07: announce({0x08}); break;
    case 0x08: announce({0x07}); break;
    case 0x19: announce({0x1A}); break;
    case 0x1C: announce({0x1B}); break;
    case 0x2C: announce({0x2D, 0x2E, 0x2F, 0x30}); break;
    case 0x2F: announce({0x2E, 0x30}); break;
    case 0x39: announce({0x3A, 0x3B, 0x3C}); break;
    case 0x3D: announce({0x3E}); break;
    case 0x51: announce({0x52}); break;
    default: break;
  }
}

void OnModuleGE(const SOwner& owner, int id) {
  const int b = BlockOf(id);
  const int p = id & 0xFF;
  // The low five bits are the parameter and the rest is the row group: 0x63 is the slider of
  // parameter 3, and it announces 0x03, 0x23, 0x43 and 0x83.
  const int j = p % 32;
  // Covers value 1 and value 2, 0x20 to 0x5F; both refresh the value row of the same parameter.
  if (In(p, 0x20, 64)) {
    owner.Announce(b | j);
  } else if (In(p, 0x60, 32)) {
    for (int row : {0x00, 0x20, 0x40, 0x80}) owner.Announce(b | (row + j));
  }
}

void OnMasterGE(const SOwner& owner, int id, int moduleGEBlock) {
  OnModuleGE(owner, id);
  const int p = id & 0xFF;
  // The module GE rows depend on the master's slider of the same parameter.
  if (In(p, 0x60, 32)) {
    for (int row : {0x00, 0x20, 0x40, 0x80}) owner.Announce(moduleGEBlock | (row + p % 32));
  }
}

void PrepareCommon(const SOwner& owner, PARAMDESC* desc, int modules, IStringConverter* rtcNames) {
  const int c = BlockOf(desc->id);
  const int p = desc->id & 0xFF;
  const auto param = [&](int x) { return owner.Param(c | x); };
  int min = 0, max = 0;
  if (In(p, 0x06, 16)) {
    SetRTCAssignRow(desc, rtcNames);
    // With two or more modules, the common assigns show only while the target is 0, the master.
    if (modules >= 2 && param(kRTCAssignTarget) != 0) desc->flags |= kHidden;
  } else if (In(p, 0x1E, 8)) {
    PlexaUtility::GetDynMIDIPorarityRange(param(p + 8), min, max);
    SetRange(desc, min, max);
  } else if (In(p, 0x5E, 8)) {
    const int action = param(p - 0x30);
    PlexaUtility::GetDynMIDIActionRange(action, min, max);
    SetRange(desc, min, max);
    if (action == 0) desc->flags |= kDisabled;
  } else if (In(p, 0x66, 8)) {
    // The two rows bound each other so that their ranges do not cross: with 100 in 0x66 and 20 in
    // 0x6E, the first is offered from 20 up and the second up to 100.
    desc->minValue = param(p + 8);
  } else if (In(p, 0x6E, 8)) {
    desc->maxValue = param(p - 8);
  } else if (In(p, kAssignParam, 8)) {
    // The type decides the parameter range, and type 0 leaves nothing to choose, so the row is
    // greyed.
    const int type = param(p - 8);
    if (type == 0) desc->flags |= kDisabled;
    PlexaUtility::GetPerfRTAssignRange(modules, type, min, max);
    SetRange(desc, min, max);
  } else if (In(p, 0xAE, 24)) {
    const int k = (p - 0xAE) % 8;
    PlexaUtility::GetPerfRTValueRange(param(kAssignType + k), param(kAssignParam + k), min, max);
    SetRange(desc, min, max);
    // From 0xBE on the row is value 3; values 1 and 2 stay editable with a switch.
    if (p >= 0xBE && SliderIsSwitch(param(kAssignSlider + k))) desc->flags |= kDisabled;
  } else if (In(p, kAssignSwitch, 32)) {
    if (AssignSwitchLocked(owner, c, (p - kAssignSwitch) / 8, (p - kAssignSwitch) % 8)) desc->flags |= kDisabled;
  }
  // Runs after the branches for any common row and only adds flags, so a range set above is kept.
  // The argument 0 stands for the common block, while modules pass their index plus one.
  if (PlexaUtility::IsAssignableToPerfRTInCommon(p) && PlexaUtility::UsedByPerfRT(owner.section, modules, c, 0, p)) {
    desc->flags |= kDisabled;
  }
}

void PrepareModule(const SOwner& owner, PARAMDESC* desc, int commonBlock, int module, int modules,
                   IStringConverter* rtcNames) {
  const int b = BlockOf(desc->id);
  const int p = desc->id & 0xFF;
  const auto param = [&](int x) { return owner.Param(b | x); };
  const auto disableUnless = [&](bool master) {
    if (!master) desc->flags |= kDisabled;
  };
  switch (p) {
    case 0x00: SetRange(desc, 0, PlexaGE::GetNumberOfGE() - 1); break;
    // Value 16 in 0x04 is the one that greys 0x05.
    case 0x05: disableUnless(param(0x04) != 16); break;
    case 0x07: desc->minValue = param(0x08); break;
    case 0x08: desc->maxValue = param(0x07); break;
    case 0x1A: disableUnless(param(0x19) == 3); break;
    case 0x1B: disableUnless(param(0x1C) == 1); break;
    case 0x2D:
    case 0x2F: disableUnless(param(0x2C) != 0); break;
    // 0x2F chooses between 0x2E and 0x30 while 0x2C is nonzero: 0 leaves 0x2E editable, 1 leaves
    // 0x30, and any other value leaves both.
    case 0x2E: disableUnless(param(0x2C) != 0 && param(0x2F) != 1); break;
    case 0x30: disableUnless(param(0x2C) != 0 && param(0x2F) != 0); break;
    case 0x3A:
    case 0x3B:
    case 0x3C: disableUnless(param(0x39) != 0); break;
    case 0x3E: disableUnless(param(0x3D) != 0); break;
    case 0x52: disableUnless(param(0x51) != 0); break;
    default:
      if (In(p, 0x53, 16)) {
        SetRTCAssignRow(desc, rtcNames);
        // Only the module chosen as the assigns' target shows its assigns.
        if (modules >= 2 && owner.Param(commonBlock | kRTCAssignTarget) != module + 1) desc->flags |= kHidden;
      }
      break;
  }
  if (PlexaUtility::IsAssignableToPerfRTInModule(p) &&
      PlexaUtility::UsedByPerfRT(owner.section, modules, commonBlock, module + 1, p)) {
    desc->flags |= kDisabled;
  }
}

void PrepareGE(ePCMSET set, const SOwner& owner, PARAMDESC* desc, int ge, EGEBlock kind, int masterGEBlock) {
  const int b = BlockOf(desc->id);
  const int p = desc->id & 0xFF;
  // Ids from 0xA0 up are outside the five rows of 32 and keep their description as it is.
  if (p >= kGERows) return;
  const int j = p % 32;
  const int row = p - j;
  int min = 0, max = 0;
  // The GE has no parameter j, so its five rows are hidden and the slider need not be looked at.
  if (!PlexaGE::GetGEParamValueRange(set, ge, j, min, max)) {
    desc->flags |= kHidden;
    return;
  }
  // The GE's range applies to value, value 1 and value 2; slider and polarity rows keep the range
  // they came with.
  if (row <= 0x40) SetRange(desc, min, max);
  const int slider = owner.Param(b | (0x60 + j));
  bool valueOff = false;  // the value row
  bool otherOff = false;  // value 1, value 2 and polarity rows
  switch (kind) {
    case EGEBlock::Master:
      valueOff = slider == kNoSlider || SliderIsSwitch(slider);
      otherOff = slider == kNoSlider;
      break;
    case EGEBlock::Module: {
      // A module row without a slider of its own is greyed only while the master drives it.
      const bool masterDrives = slider == kNoSlider && owner.Param(masterGEBlock | (0x60 + j)) != kNoSlider;
      // With no own slider and slider 4 on the master, value, value 1, value 2 and polarity are
      // all greyed. With an own slider 10, a switch, the value row alone is.
      valueOff = masterDrives || SliderIsSwitch(slider);
      otherOff = masterDrives;
      break;
    }
    case EGEBlock::Program: valueOff = SliderIsSwitch(slider); break;
  }
  // The slider row, 0x60, is not greyed here, because choosing a slider is how the user changes
  // the state of the other four.
  if (row == 0x00 ? valueOff : row != 0x60 && otherOff) desc->flags |= kDisabled;
}

}  // namespace Z6200::plexa_rules
