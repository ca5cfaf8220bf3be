/*
 * Builds the pitch page: four multisample layers for two oscillators, and a pitch envelope whose
 * graph is tied to its parameters by an EnvelopeGraphManager. Layer controls get their ids from a
 * base id plus an offset for row and oscillator. Once the sub-pages are added, the control states
 * and values are brought up to date, and only then does the page register with the synth.
 */
#include "editor/pages/program/ProgPitchLayer.h"

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr const char* kTitles[2] = {"OSC1", "OSC2"};
constexpr const char* kRowLabels[4] = {"High", "Mid-High", "Mid-Low", "Low"};
// Pitch EG points 0 to 5: levels and times, -1 where a point has none.
constexpr int kEGLevelIds[6] = {0x100, 0x102, 0x104, -1, -1, 0x107};
// Read together with kEGLevelIds by index: point 0 has only a level, point 3 only a time (0x105),
// point 5 both, and point 4 neither.
constexpr int kEGTimeIds[6] = {-1, 0x101, 0x103, 0x105, -1, 0x106};
constexpr int kSelectorStyle = 7;  // the 139-pixel LCD selector
constexpr int kDrums = 2;

}  // namespace

ProgPitchLayer::ProgPitchLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgPitchLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void ProgPitchLayer::CreateControls() {
  const Z6200::eMode mode = GetTargetMode();
  // Chosen once, while the controls are created, and used for all eight selectors: oscillator mode
  // 2 gives the drum kit list, other modes the multisample list.
  const int selectorKind = GetParamValue(mode, kOscModeId) == kDrums ? kDrumKitSelector : kMultisampleSelector;
  for (int o = 0; o < 2; ++o) {
    const int x = 6 + 312 * o;
    SoundPage::AddTitleBar(*this, x, 5, 309, kTitles[o], 80);
    SoundPagePanel body = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, 25, 309, 101);
    SoundPage::PlaceLabel(*this, body.container, body.creater.CreateLabel(70, 0, "Bank", 40, 13, 0, 0, 2, -1));
    SoundPage::PlaceLabel(*this, body.container, body.creater.CreateLabel(153, 0, "Multisample", 80, 13, 0, 0, 2, -1));
    for (int i = 0; i < 4; ++i) {
      const int y = 18 + 18 * i;
      // One offset serves the check box, bank and multisample of a row, so those parameters must
      // keep the same spacing across layers and oscillators. For the High row of OSC1 it is 0, and
      // the base ids are used as they are.
      const int offset = kLayerStep * i + kOsc2Offset * o;
      SoundPage::PlaceLabel(*this, body.container, body.creater.CreateLabel(10, y, kRowLabels[i], 44, 13, 0, 0, 1, -1));
      SoundPage::PlaceControl(*this, body.container, body.creater.CreateCheckBox(54, y, kLayerOnId + offset, 0), mode,
                              kLayerOnId + offset);
      SoundPage::PlaceControl(*this, body.container, body.creater.CreateDropdownList(70, y, 5, kBankId + offset), mode,
                              kBankId + offset);
      SoundPage::PlaceControl(
          *this, body.container,
          body.creater.CreateSoundSelector(153, y, selectorKind, kSelectorStyle, kMultisampleId + offset, 0), mode,
          kMultisampleId + offset);
    }
  }
  SoundPage::AddTitleBar(*this, 630, 5, 174, "Pitch EG", 80);
  SoundPagePanel eg = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 630, 25, 174, 101);
  CreatePitchEGControl(20, 19, eg.creater);
}

void ProgPitchLayer::CreatePitchEGControl(int x, int y, XEControlCreater& creater) {
  CXBCtrlEnvelopeGraph* graph = creater.CreateEnvelopeGraph(x, y, 0, kPitchEGId);
  if (!graph) return;
  // The graph stands for several parameters at once, so it is placed with -1 instead of a
  // parameter id; the manager below gets the level and time ids. It needs an existing graph, hence
  // the early return above.
  SoundPage::PlaceControl(*this, nullptr, graph, GetTargetMode(), -1);
  AddEnvelopeGraphManager(new EnvelopeGraphManager(this, graph, kEGLevelIds, kEGTimeIds));
}

void ProgPitchLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Pitch", 130, 76);
  for (int formId : kSubPageForms) FormSubPages::Add(*this, formId, GetTargetMode());
}

void ProgPitchLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
