/*
 * Builds the insert effect page and keeps its send bars and effect editors in step with the
 * program. Creation runs in a fixed order: routing panel and graph, send bars, then the sub-level
 * strip, which fills the editor table; the base class's creation comes last. Controls are bound to
 * parameters by mode and id, the oscillator sends in the edit mode and the routing controls in the
 * target mode. A parameter notification refreshes the bars, picks the editors to rebuild and then
 * goes on to the base class. mPCMMode must be set before creation, because it decides which send
 * controls are made.
 */
#include "editor/pages/program/ProgInsertFXLayer.h"

#include <string>

#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/pages/program/EffectSubPages.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

// The routing graph's parameters by role, in the manager's list order.
constexpr int kTypeIds[] = {0x1C00, 0x1C01, 0x1C02, 0x1C03, 0x1C04};
constexpr int kOnOffIds[] = {0x1C05, 0x1C06, 0x1C07, 0x1C08, 0x1C09};
constexpr int kChainToIds[] = {0x1C2C, 0x1C2D, 0x1C2E};
constexpr int kChainIds[] = {0x1C28, 0x1C29, 0x1C2A, 0x1C2B};
constexpr int kBusIds[] = {0x1C0F, 0x1C10, 0x1C11, 0x1C12, 0x1C13};
constexpr int kDrumKitIds[] = {5, 20};
constexpr int kBusSelectIds[] = {3, -1};
constexpr int kOscModeIds[] = {0};
constexpr int kSourceBusIds[] = {0x204, 0x304, 0x404, 0x504, 0x604, 0x704};
// Shares 0x404 to 0x704 with kSourceBusIds, but at other positions: 0x404 is entry 2 there and
// entry 0 here. An index is therefore valid only together with its own table.
constexpr int kSourceBusAltIds[] = {0x404, 0x504, 0x604, 0x704, 0x804, 0x904};
// Editor-local values of the graph's five destination lists.
constexpr int kLocalIds[5][2] = {{static_cast<int>(0xFFFF0003), -1},
                                 {static_cast<int>(0xFFFF0004), -1},
                                 {static_cast<int>(0xFFFF0005), -1},
                                 {static_cast<int>(0xFFFF0006), -1},
                                 {static_cast<int>(0xFFFF0007), -1}};

// Bus select values that leave the oscillators' outputs to their sends.
constexpr int kBusSelectLR = 0, kBusSelectOff = 12;
constexpr int kOscModeDouble = 1, kOscModeDrums = 2;

// Strip k sits at y = 27 + 18 * k in page coordinates, so the fifth one starts at 99. The strips
// are 17 pixels high, which leaves one pixel between neighbours.
constexpr int kStripX = 171, kStripY = 27, kStripStep = 18;

}  // namespace

ProgInsertFXLayer::ProgInsertFXLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

// An index outside 0 to 4 gives null instead of reading past the table, so callers have to test
// the result in either case.
EffectEditLayer* ProgInsertFXLayer::GetEffectEditor(int k) const {
  return k >= 0 && k < kEffectCount ? m_editors[k] : nullptr;
}

bool ProgInsertFXLayer::OnCreate() {
  CreateIFXControls();
  CreateBusControls();
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

void ProgInsertFXLayer::CreateIFXControls() {
  const Z6200::eMode mode = GetTargetMode();
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  SoundPage::AddTitleBar(*this, 6, 5, 518, "IFX Routing", 100);

  SoundPagePanel base = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, 5 + titleHeight, 518, 101);
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(SoundPage::PlaceControl(
      *this, base.container, base.creater.CreateFxRoutingGraph(25, 2, kRoutingGraphWidth, 0, kRoutingGraphId), mode,
      kRoutingGraphId));

  // On/off and type ids run in parallel, so k alone selects both: k = 2 gives switch 0x1C07,
  // selector 0x1C02 and the label "IFX3". The label's id is the switch's id plus kLabelIdOffset,
  // which ties the two together.
  for (int k = 0; k < kEffectCount; ++k) {
    SoundPagePanel strip = SoundPage::AddPanel(*this, "Container_FxSel", kStripX, kStripY + kStripStep * k, 200, 17);
    SoundPage::PlaceLabel(*this, strip.container,
                          strip.creater.CreateLabel(6, 3, "IFX" + std::to_string(k + 1), 70, 0, 2, 0, 1,
                                                    kFirstOnOffId + k + kLabelIdOffset));
    SoundPage::PlaceControl(*this, strip.container,
                            strip.creater.CreateSwitch(36, 2, "Switch_CheckBox", 2, kFirstOnOffId + k, 0), mode,
                            kFirstOnOffId + k);
    SoundPage::PlaceControl(*this, strip.container, strip.creater.CreateSoundSelector(51, 2, 2, 7, kFirstTypeId + k, 0),
                            mode, kFirstTypeId + k);
  }

  // The strips above work without the graph; only the manager needs it, so a failed graph leaves
  // the rest of the panel in place.
  if (!graph) return;
  // The tables decay to plain pointers here and lose their lengths. Their order and sizes must
  // therefore stay matched to what FxRoutingGraphManager reads; the compiler reports neither a
  // swapped nor a shortened table.
  const int* const lists[FxRoutingGraphManager::kLists] = {kTypeIds,      kOnOffIds,        kChainToIds,   kChainIds,
                                                           kBusIds,       kDrumKitIds,      kBusSelectIds, kOscModeIds,
                                                           kSourceBusIds, kSourceBusAltIds, kLocalIds[0],  kLocalIds[1],
                                                           kLocalIds[2],  kLocalIds[3],     kLocalIds[4]};
  AddFxRoutingGraphManager(new FxRoutingGraphManager(this, graph, lists));
}

void ProgInsertFXLayer::CreateBusControls() {
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  SoundPage::AddTitleBar(*this, 526, 5, 278, "OSC MFX Send", 100);
  SoundPagePanel base = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 526, 5 + titleHeight, 278, 101);
  XEControlCreater& creater = base.creater;
  SoundPage::PlaceLabel(*this, base.container, creater.CreateLabel(40, 7, "Send to MFX1", 80, 0, 0, 0, 0, -1));
  SoundPage::PlaceLabel(*this, base.container, creater.CreateLabel(150, 7, "Send to MFX2", 80, 0, 0, 0, 0, -1));
  // Without oscillator settings there is one bar per send, at x 40 and 150, and the page ends
  // here: no oscillator rows and no drum kit check box.
  if (!mPCMMode) {
    for (int i = 0; i < 2; ++i)
      SoundPage::PlaceControl(*this, base.container,
                              creater.CreateHorizontalValueBar(40 + 110 * i, 20, 0, 100, 0, kTesselSendIds[i], false),
                              kEditMode, kTesselSendIds[i]);
    return;
  }
  SoundPage::PlaceLabel(*this, base.container, creater.CreateLabel(10, 20, "OSC1", 100, 0, 0, 0, 0, -1));
  SoundPage::PlaceLabel(*this, base.container, creater.CreateLabel(10, 38, "OSC2", 100, 0, 0, 0, 0, -1));
  // Columns are the sends, rows the oscillators.
  constexpr int kBarIds[4] = {0xF03, 0x1F03, 0xF04, 0x1F04};
  // i / 2 picks the send and i % 2 the oscillator, so i = 1 puts 0x1F03 at (40, 38) and i = 2 puts
  // 0xF04 at (150, 20). kBarIds is ordered for this and differs from kSendIds, which the status
  // rules walk.
  for (int i = 0; i < 4; ++i)
    SoundPage::PlaceControl(
        *this, base.container,
        creater.CreateHorizontalValueBar(40 + 110 * (i / 2), 20 + 18 * (i % 2), 0, 100, 0, kBarIds[i], false),
        kEditMode, kBarIds[i]);
  SoundPage::PlaceControl(*this, base.container, creater.CreateCheckBox(10, 79, kUseDrumKitId, 0), GetTargetMode(),
                          kUseDrumKitId);
  SoundPage::PlaceLabel(*this, base.container,
                        creater.CreateLabel(28, 79, "Use DrumKit Setting", 100, 13, 0, 0, 1, -1));
}

void ProgInsertFXLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_InsertFX", 130, 76);
  for (int formId : kSubPageForms) FormSubPages::Add(*this, formId, GetTargetMode());
  for (int k = 0; k < kEffectCount; ++k) m_editors[k] = EffectSubPages::AddEditor(*this, k);
  FormSubPages::Add(*this, kCommonLFOForm, GetTargetMode());
}

bool ProgInsertFXLayer::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  // Runs on hiding as well as showing, after the base class has acted; the base class's result is
  // what the caller gets.
  UpdateControlStatus();
  return shown;
}

void ProgInsertFXLayer::UpdateControlStatus() {
  if (!mPCMMode) return;
  const Z6200::eMode mode = GetTargetMode();
  const int busSelect = GetParamValue(mode, kBusSelectId);
  const int oscMode = GetParamValue(kEditMode, kOscModeId);
  // The flag starts as the rule common to both oscillators and can only go from true to false
  // below.
  bool enabled = busSelect == kBusSelectLR || busSelect == kBusSelectOff;
  // The check box counts only in drum mode; a value left set in a single or double program has no
  // effect on the bars.
  if (GetParamValue(mode, kUseDrumKitId) != 0 && oscMode == kOscModeDrums) enabled = false;
  for (int id : kSendIds) {
    // Turning the flag off at the third id also covers the fourth, so OSC2's ids must stay last in
    // kSendIds. With bus select 12 and oscillator mode 0, 0xF03 and 0xF04 are enabled, 0x1F03 and
    // 0x1F04 disabled. The test comes before the control lookup, so a missing third bar does not
    // leave the fourth enabled.
    if (id == kSendIds[2] && oscMode != kOscModeDouble) enabled = false;
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (enabled)
      control->Enable(true);
    else
      control->Disable(true);
  }
}

void ProgInsertFXLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  EditTabPageLayerBase::OnIdleSectionReinitialized(section);
  // Bus select, drum kit use and oscillator mode may all have new values after a reinitialisation,
  // so the bars are worked out again from scratch.
  UpdateControlStatus();
}

void ProgInsertFXLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kInsertEffect);
}

void ProgInsertFXLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // Called for any id, since the bars depend on parameters of two modes and the section is not
  // examined here.
  UpdateControlStatus();
  // Global parameter ids are negative: compare before subtracting.
  if (id >= kFirstTypeId && id < kFirstTypeId + kEffectCount) {
    // Type id 0x1C01 gives k = 1 and rebuilds editors 1 and 2; 0x1C04 gives k = 4, which has no
    // next slot. The null tests cover a notification that comes before the editors are made.
    const int k = id - kFirstTypeId;
    if (m_editors[k]) m_editors[k]->RequestRebuild();
    // The next slot's editor stays empty behind a double-size type.
    if (k + 1 < kEffectCount && m_editors[k + 1]) m_editors[k + 1]->RequestRebuild();
    SetRedrawFlag(true);
  }
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void ProgInsertFXLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  for (EffectEditLayer* editor : m_editors)
    if (editor) editor->RequestRebuild();
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}
