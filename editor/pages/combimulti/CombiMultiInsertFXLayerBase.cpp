/*
 * Lays out the insert-effect rows, the routing graph above the tab strip and the strip's
 * sub-pages, then keeps the slot editors in step with the effect types. The graph's parameter ids
 * are worked out at compile time, one table per mode, and reach the graph's manager as an ordered
 * array of lists. OnCreate builds the upper part, then the strip, and calls the base class last.
 * Type and sound notifications go through RequestRebuild to the editors remembered in m_editors
 * before the base class receives them.
 */
#include "editor/pages/combimulti/CombiMultiInsertFXLayerBase.h"

#include <string>

#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/combimulti/CCombiTrackRoutingPageLayer.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/EffectSubPages.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr int kTimbres = CombiMultiLayerBase::kTracks;
constexpr int kInputs = 6;
constexpr int kPatches = 5;

// The routing graph's parameters of one mode, in the manager's list order.
struct RoutingIds {
  // Each array holds absolute parameter ids, not offsets, and is passed on as a bare pointer, so
  // its length has to be what the manager expects for that list.
  int type[5], onOff[5], chainTo[3], chain[4], bus[5];
  int switches[2];
  int busSelect[kTimbres];
  int none[1];
  int inputBus[kInputs], globalInputBus[kInputs];
  int drumKitPatch[kPatches][kTimbres];
};

// Derives a mode's ids from four bases. With fx 0x4A00 the types are 0x4A00 to 0x4A04, the on/off
// switches 0x4A05 to 0x4A09, the buses 0x4A0F to 0x4A13, the chain ids 0x4A28 to 0x4A2B and the
// chainTo ids 0x4A2C to 0x4A2E.
constexpr RoutingIds MakeRoutingIds(int fx, int useGlobalInputs, int timbreBase, int inputBase) {
  RoutingIds ids{};
  for (int n = 0; n < 5; ++n) {
    ids.type[n] = fx + n;
    ids.onOff[n] = fx + 0x05 + n;
    ids.bus[n] = fx + 0x0F + n;
  }
  for (int n = 0; n < 3; ++n) ids.chainTo[n] = fx + 0x2C + n;
  for (int n = 0; n < 4; ++n) ids.chain[n] = fx + 0x28 + n;
  // A -1 fills a place for which this page has no parameter id, so the entry after it keeps its
  // position.
  ids.switches[0] = -1;
  ids.switches[1] = useGlobalInputs;
  ids.none[0] = -1;
  for (int t = 0; t < kTimbres; ++t) {
    // Each timbre owns a block of 0x100 ids. In a combination, t = 2 gives 0x2400 + 0x200 + 0x40 =
    // 0x2640, and its patch k = 1 gives 0x2646.
    ids.busSelect[t] = timbreBase + 0x100 * t + 0x40;
    for (int k = 0; k < kPatches; ++k) ids.drumKitPatch[k][t] = timbreBase + 0x100 * t + 0x45 + k;
  }
  for (int a = 0; a < kInputs; ++a) {
    ids.inputBus[a] = inputBase + 0x100 * a;
    // The global input ids do not depend on the mode: both tables hold 0x404, 0x504 and so on up
    // to 0x904.
    ids.globalInputBus[a] = 0x404 + 0x100 * a;
  }
  return ids;
}

constexpr RoutingIds kCombiRouting = MakeRoutingIds(0x4A00, 0x120, 0x2400, 0x4404);
constexpr RoutingIds kMultiRouting = MakeRoutingIds(0x8300, 0x1D, 0x2300, 0x5304);

// The sub-pages' forms: timbre routing, insert-effect routing, common effect LFOs.
constexpr int kCombiForms[3] = {1112, 1113, 1114};
// Same order as kCombiForms, because CreateSublevelTab picks one of the two arrays and then uses
// it by position.
constexpr int kMultiForms[3] = {1140, 1141, 1142};

constexpr int kStripX = 446, kStripY = 27, kStripStep = 18;
constexpr int kBaseY = 25, kBaseHeight = 101;
constexpr int kSelectorKind = 2, kSelectorStyle = 7;

}  // namespace

CombiMultiInsertFXLayerBase::CombiMultiInsertFXLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups) {}

EffectEditLayer* CombiMultiInsertFXLayerBase::GetEffectEditor(int n) const {
  return n >= 0 && n < kEffectCount ? m_editors[n] : nullptr;
}

bool CombiMultiInsertFXLayerBase::OnCreate() {
  // The base class's OnCreate comes last, so it runs with the controls and the sub-pages already
  // added.
  CreateSetupControls();
  CreateSublevelTab();
  return CombiMultiLayerBase::OnCreate();
}

void CombiMultiInsertFXLayerBase::CreateSetupControls() {
  const Z6200::eMode mode = GetTargetMode();
  const int width = SoundPage::ImageWidth(SoundPage::kBodyImage);
  // The panels only carry their images; the controls are the page's own.
  SoundPagePanel title =
      SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, 6, 5, SoundPage::ImageWidth(SoundPage::kTitleBarImage),
                          SoundPage::ImageHeight(SoundPage::kTitleBarImage));
  SoundPage::PlaceLabel(*this, nullptr, title.creater.CreateLabel(5, 5, "IFX Routing", 100, 13, 1, 0, 1, -1));
  SoundPagePanel base = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, kBaseY, width, kBaseHeight);

  // Only the first id of each kind is asked for and the row number is added to it, so a subclass
  // must answer with the start of five consecutive ids.
  const int firstType = GetParamId(kParamEffectType);
  const int firstOnOff = GetParamId(kParamEffectOnOff);
  for (int r = 0; r < kEffectCount; ++r) {
    // The rows fall inside the body panel: the last starts at 27 + 18 * 4 = 99 and is 17 high, and
    // the panel runs from 25 to 126.
    SoundPagePanel strip = SoundPage::AddPanel(*this, "Container_FxSel", kStripX, kStripY + kStripStep * r, 200, 17);
    // The row label hides and shows with its on/off switch through the label id.
    SoundPage::PlaceLabel(*this, nullptr,
                          strip.creater.CreateLabel(6, 3, "IFX" + std::to_string(r + 1), 70, 0, 2, 0, 1,
                                                    firstOnOff + r + kLabelIdOffset));
    SoundPage::PlaceControl(*this, nullptr, strip.creater.CreateSwitch(30, 2, "Switch_CheckBox", 2, firstOnOff + r, 0),
                            mode, firstOnOff + r);
    SoundPage::PlaceControl(*this, nullptr,
                            strip.creater.CreateSoundSelector(45, 2, kSelectorKind, kSelectorStyle, firstType + r, 0),
                            mode, firstType + r);
  }

  // The graph lies under the rows; it is linked to its own id, which no section holds.
  const int graphId = GetRoutingGraphId();
  // The cast relies on PlaceControl handing back the graph it was given. Without a graph the rows
  // above remain and no manager is made.
  auto* graph = static_cast<CXBCtrlFxRoutingGraph*>(SoundPage::PlaceControl(
      *this, nullptr, base.creater.CreateFxRoutingGraph(90, 2, kGraphWidth, 1, graphId), mode, graphId));
  if (!graph) return;
  const RoutingIds& ids = mode == 0 ? kCombiRouting : kMultiRouting;
  // The manager tells the lists apart by position alone, so the order must match its own. The ids
  // they point to are namespace constants and outlive the page.
  const int* const lists[FxRoutingGraphManager::kLists] = {ids.type,
                                                           ids.onOff,
                                                           ids.chainTo,
                                                           ids.chain,
                                                           ids.bus,
                                                           ids.switches,
                                                           ids.busSelect,
                                                           ids.none,
                                                           ids.inputBus,
                                                           ids.globalInputBus,
                                                           ids.drumKitPatch[0],
                                                           ids.drumKitPatch[1],
                                                           ids.drumKitPatch[2],
                                                           ids.drumKitPatch[3],
                                                           ids.drumKitPatch[4]};
  // The page passes on the only pointer to the manager and neither keeps nor deletes it here.
  AddFxRoutingGraphManager(new FxRoutingGraphManager(this, graph, lists));
}

void CombiMultiInsertFXLayerBase::CreateSublevelTab() {
  // The qualified name is needed: this class's own CreateSublevelTab hides the base class's
  // version that takes arguments.
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_InsertFX", 130, 76);
  const Z6200::eMode mode = GetTargetMode();
  const int(&forms)[3] = mode == 0 ? kCombiForms : kMultiForms;
  FormSubPages::Add(*this, forms[0], mode, new CCombiTrackRoutingPageLayer(m_pSynth, ""));
  FormSubPages::Add(*this, forms[1], mode);
  // The editors go between the insert-effect routing and the LFO form, and the order of these
  // calls is the order in which the sub-pages are added. The pointers are kept so that later
  // notifications can reach the editors.
  for (int n = 0; n < kEffectCount; ++n) m_editors[n] = EffectSubPages::AddEditor(*this, n);
  FormSubPages::Add(*this, forms[2], mode);
}

// Ignores a slot outside 0 to 4 and one that has no editor, so callers may pass n + 1 for the last
// effect or call before the page is created.
void CombiMultiInsertFXLayerBase::RequestRebuild(int n) {
  if (n >= 0 && n < kEffectCount && m_editors[n]) m_editors[n]->RequestRebuild();
}

void CombiMultiInsertFXLayerBase::OnSectionParamChanged(Z6200::ISection* section, int id) {
  int n = -1;
  // The two id ranges do not overlap, so at most one test sets n. For example 0x4A02 gives 2 and
  // 0x8304 gives 4; other ids leave n at -1 and go straight to the base class.
  if (id >= kCombiFirstTypeId && id < kCombiFirstTypeId + kEffectCount) n = id - kCombiFirstTypeId;
  if (id >= kMultiFirstTypeId && id < kMultiFirstTypeId + kEffectCount) n = id - kMultiFirstTypeId;
  if (n != -1) {
    RequestRebuild(n);
    // The next slot's editor stays empty behind a double-size type.
    RequestRebuild(n + 1);
    SetRedrawFlag(true);
  }
  CombiMultiLayerBase::OnSectionParamChanged(section, id);
}

void CombiMultiInsertFXLayerBase::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth,
                                                               const Z6200::SOUNDINDEX& sound) {
  // A new sound can change the type in each slot, so no slot is compared with its earlier state.
  for (int n = 0; n < kEffectCount; ++n) RequestRebuild(n);
  CombiMultiLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void CombiMultiInsertFXLayerBase::OnSectionReinitialized(Z6200::ISection* section) {
  SetRedrawFlag(true);
  XERemoteSynthEventHandler::OnSectionReinitialized(section);
}
