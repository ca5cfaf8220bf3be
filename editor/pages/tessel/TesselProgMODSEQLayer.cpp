/*
 * Lays out one panel of common settings and one panel for each sequence, and binds each setting to
 * the parameter that GetParamId names for it. The page adds no refresh rules of its own: after
 * OnCreate has built and synchronised the controls, value changes are left to the base class.
 * GetParamId is the single source of ids, so a control's creation and its binding cannot drift
 * apart.
 */
#include "editor/pages/tessel/TesselProgMODSEQLayer.h"

#include <string>
#include <tuple>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/tessel/TesselPageLabels.h"

namespace {

// The order carries meaning: kOn to kResolution are added to kCommonBase as offsets 0 to 5, and
// the numbers match the kinds described at GetParamId's declaration.
enum Kind { kOn, kLastStep, kType, kRunMode, kKeySync, kResolution, kDestination, kMotion, kStep };
constexpr int kCommonBase = 0x3A00;
constexpr int kSequenceBase = 0x3B00;
constexpr int kList = 4;  // "DropdownList_96X13"
constexpr int kSelectorKind = 12;
constexpr int kSelectorAfterColon = 4, kSelectorWholeText = 13;

}  // namespace

TesselProgMODSEQLayer::TesselProgMODSEQLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

// Resolution gives 0x3A05. Step index 15 of sequence index 2 gives 0x3B00 + 0x200 + 2 + 15 =
// 0x3D11. Sequence and step count from 0 and are not range-checked, so callers must keep them
// below kSequences and kSteps.
int TesselProgMODSEQLayer::GetParamId(int kind, int sequence, int step) {
  if (kind >= kOn && kind <= kResolution) return kCommonBase + kind;
  // Each sequence's destination, motion and steps follow one another, 0x100 apart by sequence.
  const int sequenceBase = kSequenceBase + (sequence << 8);
  if (kind == kDestination) return sequenceBase;
  if (kind == kMotion) return sequenceBase + 1;
  if (kind == kStep) return sequenceBase + 2 + step;
  return -1;
}

bool TesselProgMODSEQLayer::OnCreate() {
  // GetParamId is virtual, so the controls are built here and not in the constructor, where a
  // derived class's override would not be called.
  CreateSetupControls();
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void TesselProgMODSEQLayer::CreateSetupControls() {
  using SoundPage::PlaceControl;
  using TesselPage::Item;
  using TesselPage::Title;
  const Z6200::eMode mode = GetTargetMode();

  SoundPagePanel strip = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 6, 5, 0, 0);
  Title(*this, nullptr, strip.creater, 5, 5, "MOD SEQ", 80, 1);

  SoundPagePanel common = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 25, 197, 367);
  XEControlContainer* group = common.container;
  XEControlCreater& c = common.creater;
  Title(*this, nullptr, c, 10, 7, "Common", 80, 2);
  Item(*this, group, c, 28, 25, "MOD SEQ On", 70);
  PlaceControl(*this, group, c.CreateCheckBox(10, 25, GetParamId(kOn, 0, 0), 0), mode, GetParamId(kOn, 0, 0));
  Item(*this, group, c, 10, 43, "Last Step ", 80);
  const int lastStep = GetParamId(kLastStep, 0, 0);
  PlaceControl(*this, group, c.CreateHorizontalValueBar(90, 43, 96, 0, 100, 0, lastStep, false), mode, lastStep);
  // Key sync stands above the run mode it governs.
  for (const auto& [y, label, kind] : {std::tuple{61, "Sequence Type", kType}, std::tuple{79, "KeySync", kKeySync},
                                       std::tuple{97, "Run Mode", kRunMode}}) {
    Item(*this, group, c, 10, y, label, 80);
    // The screen order differs from the id order: the row at 79 binds key sync, 0x3A04, and the
    // row at 97 binds run mode, 0x3A03.
    const int id = GetParamId(kind, 0, 0);
    PlaceControl(*this, group, c.CreateDropdownList(90, y, kList, id), mode, id);
  }
  Item(*this, group, c, 10, 115, "Resolution", 80);
  const int resolution = GetParamId(kResolution, 0, 0);
  PlaceControl(*this, group, c.CreateSoundSelector(90, 115, kSelectorKind, kSelectorAfterColon, resolution, 0), mode,
               resolution);

  for (int s = 0; s < kSequences; ++s) {
    // The panels start at 205, 405 and 605; at 199 wide they leave a gap of one pixel.
    SoundPagePanel box = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 205 + 200 * s, 25, 199, 367);
    XEControlContainer* sequence = box.container;
    XEControlCreater& b = box.creater;
    Title(*this, nullptr, b, 10, 7, "SEQ" + std::to_string(s + 1), 80, 2);
    Item(*this, sequence, b, 10, 25, "Destination", 80);
    const int destination = GetParamId(kDestination, s, 0);
    PlaceControl(*this, sequence, b.CreateSoundSelector(90, 25, kSelectorKind, kSelectorWholeText, destination, 0),
                 mode, destination);
    Item(*this, sequence, b, 10, 43, "Motion", 80);
    const int motion = GetParamId(kMotion, s, 0);
    PlaceControl(*this, sequence, b.CreateDropdownList(90, 43, kList, motion), mode, motion);
    for (int i = 0; i < kSteps; ++i) {
      // The rows run from 71 for the first step to 341 for the sixteenth, inside the panel's
      // height of 367.
      const int y = 71 + 18 * i;
      Item(*this, sequence, b, 66, y, std::to_string(i + 1), 24, 2, 1);
      const int id = GetParamId(kStep, s, i);
      PlaceControl(*this, sequence, b.CreateHorizontalValueBar(90, y, 96, 0, 100, 0, id, false), mode, id);
    }
  }
}

void TesselProgMODSEQLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
