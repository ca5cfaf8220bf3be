/*
 * Lays out one column per oscillator, value bars on the left and an envelope on the right, then a
 * strip of form sub-pages. The bars are bound to their parameter ids, while each envelope is
 * unbound and handed to an EnvelopeGraphManager together with the level and time ids of its
 * points. OnCreate builds the controls before it sets their enabled state and values, and
 * registers with the synth after that. Later changes arrive through OnSectionParamChanged, which
 * also puts the key-track keys back in order.
 */
#include "editor/pages/program/ProgAmpLayer.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/KeyRangeRules.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "gui/controls/CHfcControl.h"

namespace {

constexpr int kOsc2Offset = 0x1000;
constexpr const char* kBarLabels[4] = {"Drive", "Low Boost", "Level", "Pan"};
constexpr int kPanRow = 3;
// Amp EG points 0 to 5: levels and times, -1 where a point has none; the release has a time only.
constexpr int kEGLevelIds[6] = {0xD00, 0xD02, 0xD04, 0xD06, -1, -1};
constexpr int kEGTimeIds[6] = {-1, 0xD01, 0xD03, 0xD05, -1, 0xD07};
constexpr int kUnsignedEG = 2;
constexpr Z6200::eMode kPlayMode = Z6200::eMode(2);

}  // namespace

ProgAmpLayer::ProgAmpLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgAmpLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  UpdateControlStatus();
  SynchronizeAllControlWithParam(nullptr, true);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void ProgAmpLayer::CreateControls() {
  const int titleHalf = SoundPage::ImageWidth(SoundPage::kTitleBarImage) / 2;
  const int half = SoundPage::ImageWidth(SoundPage::kBodyImage) / 2;
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const Z6200::eMode mode = GetTargetMode();
  for (int o = 0; o < 2; ++o)
    SoundPage::AddTitleBar(*this, kPreX[o] + o * titleHalf + 6, 5, titleHalf - kPostX[o], "Amp" + std::to_string(o + 1),
                           60);
  for (int o = 0; o < 2; ++o) {
    const int x = kPreX[o] + o * half + 6;
    // The bar panel, a one-pixel gap and the 180-pixel envelope panel fill the column. With half =
    // 400, oscillator 1's bars run from 6 to 223 and its envelope from 224 to 404; oscillator 2
    // starts at 407.
    SoundPagePanel bars = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, h + 5, half - kPostX[o] - 181, 101);
    for (int i = 0; i < 4; ++i) {
      const int y = 10 + 18 * i;
      CHfcControl* bar = SoundPage::PlaceControl(
          *this, bars.container, bars.creater.CreateHorizontalValueBar(80, y, 0, 100, 0, kBarIds[o][i], i == kPanRow),
          mode, kBarIds[o][i]);
      // The label takes its bar's height so that the two line up; 13 is used when there is no bar
      // to measure.
      const int barHeight = bar ? bar->GetControlRect().bottom - bar->GetControlRect().top : 13;
      SoundPage::PlaceLabel(*this, bars.container,
                            bars.creater.CreateLabel(10, y, kBarLabels[i], 70, barHeight, 0, 0, 1, -1));
    }
    SoundPagePanel eg = SoundPage::AddPanel(*this, SoundPage::kBodyImage, kPreX[o] + o * half + half - kPostX[o] - 174,
                                            h + 5, 180, 101);
    if (o == 0)
      CreateAmp1EGControl(21, 15, eg.creater);
    else
      CreateAmp2EGControl(21, 15, eg.creater);
  }
}

void ProgAmpLayer::CreateAmp1EGControl(int x, int y, XEControlCreater& creater) {
  CreateAmpEGControl(0, x, y, creater);
}

void ProgAmpLayer::CreateAmp2EGControl(int x, int y, XEControlCreater& creater) {
  CreateAmpEGControl(1, x, y, creater);
}

void ProgAmpLayer::CreateAmpEGControl(int osc, int x, int y, XEControlCreater& creater) {
  CXBCtrlEnvelopeGraph* graph = creater.CreateEnvelopeGraph(x, y, kUnsignedEG, kAmpEGId + osc);
  if (!graph) return;
  SoundPage::PlaceControl(*this, nullptr, graph, GetTargetMode(), -1);
  int levels[6], times[6];
  // Oscillator 2's ids lie 0x1000 above oscillator 1's, so 0xD01 becomes 0x1D01. The -1 of a
  // missing level or time is kept as it is; adding the offset would turn it into 0xFFF, which no
  // longer reads as missing.
  for (int p = 0; p < 6; ++p) {
    levels[p] = kEGLevelIds[p] == -1 ? -1 : kEGLevelIds[p] + osc * kOsc2Offset;
    times[p] = kEGTimeIds[p] == -1 ? -1 : kEGTimeIds[p] + osc * kOsc2Offset;
  }
  AddEnvelopeGraphManager(new EnvelopeGraphManager(this, graph, levels, times));
}

void ProgAmpLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Amp", 130, 76);
  for (int i = 0; i < 7; ++i) FormSubPages::Add(*this, kSubPageForms[i], i == kEQSubPage ? kPlayMode : GetTargetMode());
}

void ProgAmpLayer::UpdateControlStatus() {
  const bool twoOscillators = GetParamValue(GetTargetMode(), kOscModeId) == 1;
  // The second envelope is listed by its control id, 0x19201, as it is not bound to one parameter;
  // the other four are parameter ids that the bars also use as control ids.
  for (int id : kOsc2StatusIds) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (twoOscillators)
      control->Enable(true);
    else
      control->Disable(true);
  }
}

void ProgAmpLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  ProgEditLayer::OnSectionParamChanged(section, id);
  for (const auto& ids : kKeyTrackIds)
    if (std::find(std::begin(ids), std::end(ids), id) != std::end(ids))
      ApplyKeyValueChange(id, GetParamValue(GetTargetMode(), id));
}

void ProgAmpLayer::ApplyKeyValueChange(int id, int value) {
  // At most one of the two sets is applied: the loop ends once ApplyThreePoint returns true.
  for (const auto& ids : kKeyTrackIds)
    if (KeyRangeRules::ApplyThreePoint(*this, GetTargetMode(), ids, id, value)) return;
}

void ProgAmpLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
