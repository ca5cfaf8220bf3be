/*
 * Builds a play page that shows a whole program as small panels and keeps its graphs and filter
 * pictures current. OnCreate places the panels, the two name boxes and the sub-page strip, then
 * fills the graphs for the first time. Bound controls carry a parameter id, while the graphs carry
 * page ids and are found again through GetControlById when an update function feeds them. Idle
 * notifications lead to those functions, and a single parameter change refreshes just its own
 * group. The index a panel gets when built decides which edit page a press on it opens.
 */
#include "editor/pages/tessel/TesselProgPlayLayer.h"

#include <string>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEEditTabSelector.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr const char* kTitleFont = "FontGeneva9";
constexpr unsigned kTitleColour = 0xFF606060;
constexpr int kTitleHeight = 13;
constexpr int kEnvelopeKind = 3;  // the five-point kind
// The synth mode in which a press may open an edit page; OnHfcMouseLButtonDown tests for it.
constexpr int kProgramMode = 2;

// The graphs draw the cutoff as value2 / 2 and the resonance as value1 - 127.
void ShowFilter(CXBCtrlFilterGraph& graph, int type, int resonance, int cutoff) {
  graph.SetFilterType(type, true);
  tagFilterValue value;
  value.index = 0;
  // The two scalings here undo what the graph does when it draws: resonance 30 is sent as 157 and
  // drawn as 157 - 127 = 30, cutoff 64 is sent as 128 and drawn as 128 / 2 = 64.
  value.value1 = resonance + 127;
  value.value2 = 2 * cutoff;
  graph.SetFilterValue(value, true);
}

// A value that binding then replaces by the parameter's range.
CXBCtrlHorizontalValueBar* Bar(XEControlCreater& creater, int x, int y, int width, int id) {
  return creater.CreateHorizontalValueBar(x, y, width, 0, 100, 0, id, false);
}

}  // namespace

TesselProgPlayLayer::TesselProgPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

// Kinds 1 and 2 are the LFO wave and frequency, 3 to 5 the effect types, 6 to 8 their on/off
// switches, and 9 the label ids of the insert effects. The index is not range-checked: kind 3 with
// index 5 would give 0x1C05, which is already the first insert effect's switch, so callers must
// keep to five insert and two master effects.
int TesselProgPlayLayer::GetParamId(int kind, int index) {
  switch (kind) {
    case 0: return 0;
    case 1: return index == 0 ? 0x3000 : 0x3100;
    case 2: return index == 0 ? 0x3004 : 0x3104;
    case 3: return 0x1C00 + index;
    case 4: return 0x2200 + index;
    case 5: return 0x2500;
    case 6: return 0x1C05 + index;
    case 7: return 0x2202 + index;
    case 8: return 0x2501;
    case 9: return 0x28905 + index;
    default: return -1;
  }
}

bool TesselProgPlayLayer::OnCreate() {
  CreateOverViewControls();
  CreatePlexaGeNameBox();
  CreateFxNameBox();
  CreateSublevelTab();
  // Must follow the building steps, because the update functions look their controls up by id and
  // skip those they do not find.
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
  return CTabPageLayer::OnCreate();
}

// --- Building ----------------------------------------------------------------------------------

void TesselProgPlayLayer::CreateOverViewControls() {
  const Z6200::eMode play = GetTargetMode();
  // An empty placeholder, replaced by the first open() before anything is created through it. The
  // lambdas below capture it by reference, so each control lands in the panel opened last; moving
  // a line past the next open() moves its control to another panel.
  SoundPagePanel panel{nullptr, XEControlCreater(nullptr, 0, 0)};
  auto open = [&](const char* image, int x, int y, int index) {
    panel = SoundPage::AddPanel(*this, image, x, y, 0, 0);
    // PressTarget switches on this index, so a renumbered panel needs its case there changed too.
    panel.container->index = index;
    return panel.container;
  };
  // Titles and small graphs belong to the panel's own list too; every other control to the page only.
  auto title = [&](int x, int y, int w, const std::string& text) {
    SoundPage::PlaceLabel(
        *this, panel.container,
        panel.creater.CreateStaticText(x, y, w, kTitleHeight, text, kTitleFont, kTitleColour, 0, 0, -1));
  };
  auto label = [&](int x, int y, int w, const char* text) {
    SoundPage::PlaceLabel(
        *this, nullptr,
        panel.creater.CreateStaticText(x, y, w, kTitleHeight, text, kTitleFont, kTitleColour, 0, 0, -1));
  };
  // Takes the mode for each control, because one panel may show parameters of the Tessel mode and
  // the next those of the play page's own mode.
  auto bind = [&](CHfcControl* control, Z6200::eMode mode, int id) {
    return SoundPage::PlaceControl(*this, nullptr, control, mode, id);
  };
  auto text = [&](int x, int y, int w, Z6200::eMode mode, int id) {
    bind(panel.creater.CreateTextEdit(x, y, w, 13, id, true), mode, id);
  };
  // The id -1 binds the graph to no parameter. Its curve comes from UpdateEnvelopeGraphs or the
  // two UpdateFilterGraph functions.
  auto graph = [&](CHfcControl* control) { SoundPage::PlaceControl(*this, panel.container, control, play, -1); };

  open("Container_TesselPlay_Overview_OSC", 8, 6, -1);
  bind(panel.creater.CreateSwitch(4, 6, "Image_Logo_TESSEL", 1, -1, 0), play, -1);

  open("Container_ProgPlay_Overview_Basic", 8, 29, 0);
  title(4, 1, 50, "Voice Mode");
  text(3, 14, 70, kTesselMode, 0x2400);
  open("Container_ProgPlay_Overview_Basic", 8, 62, 1);
  title(4, 1, 50, "Audio Input");
  text(3, 13, 70, kTesselMode, 0x2304);
  open("Container_ProgPlay_Overview_Basic", 8, 95, 2);
  title(4, 1, 60, "Drum Track");
  text(3, 14, 70, play, 0x1A00);

  const int oscWidth = SoundPage::ImageWidth("Container_ProgPlay_Overview_LFO");
  for (int i = 0; i < 2; ++i) {
    // The second panel starts two pixels after the first one's image ends, whatever the image's
    // width. Indexes 3 and 4 both open the same edit page.
    open("Container_ProgPlay_Overview_LFO", 81 + i * (oscWidth + 2), 6, 3 + i);
    title(4, 1, 50, "OSC" + std::to_string(i + 1));
    bind(panel.creater.CreateSwitch(5, 17, "Image_Waveform_Tessel", 8, kWaveIds[i], 0), kTesselMode, kWaveIds[i]);
    text(4, 43, 48, kTesselMode, kModIds[i]);
  }

  open("Container_ProgPlay_Overview_EQ", 199, 6, 5);
  title(3, 2, 40, "Mixer");
  static constexpr const char* kMixerLabels[3] = {"OSC1", "OSC2", "Noise"};
  for (int r = 0; r < 3; ++r) {
    label(3, 17 + 13 * r, 24, kMixerLabels[r]);
    bind(Bar(panel.creater, 27, 17 + 13 * r, 30, 0x2800 + r), kTesselMode, 0x2800 + r);
  }

  // Kept because UpdateFilterTypeSwitches places the type pictures relative to this panel; while
  // the pointer is null that function does nothing.
  m_pFilterPanel = open("Container_ProgPlay_Overview_FLT", 261, 6, 6);
  title(4, 1, 50, "Filter");
  bind(panel.creater.CreateSwitch(46, 5, "Image_FilterRouting_Tessel_mini", 4, kRoutingId, 0), kTesselMode, kRoutingId);
  // The type pictures wait outside the page until the routing places them.
  static constexpr const char* kTypeImages[2] = {"Image_FilterType_Tessel_A", "Image_FilterType_Tessel_B"};
  // The number of states in each picture strip: 128 for filter A and 4 for filter B. Both are
  // above two, so OnHfcCtrlIntValueChanged must keep presses on them from being written.
  static constexpr int kTypeStates[2] = {128, 4};
  for (int k = 0; k < 2; ++k) {
    CHfcControl* type =
        bind(panel.creater.CreateSwitch(1000, 1000, kTypeImages[k], kTypeStates[k], kFilterTypeIds[k], 0), kTesselMode,
             kFilterTypeIds[k]);
    // Hidden from the start, so a picture stays out of sight until UpdateFilterTypeSwitches has a
    // routing from 0 to 3 to place it by.
    if (type) type->Hide(false);
  }
  graph(panel.creater.CreateMiniTesselFilterAGraph(3, 28, kFilterAGraphId));
  graph(panel.creater.CreateMiniTesselFilterBGraph(46, 28, kFilterBGraphId));

  open("Container_ProgPlay_Overview_EQ", 353, 6, 7);
  title(4, 1, 50, "Amp Drive");
  text(4, 16, 53, kTesselMode, 0x2C00);
  label(4, 32, 20, "Lvl");
  bind(Bar(panel.creater, 27, 32, 30, 0x2C04), kTesselMode, 0x2C04);
  label(4, 45, 20, "Pan");
  bind(Bar(panel.creater, 27, 45, 30, 0x2C07), kTesselMode, 0x2C07);

  static constexpr const char* kEGTitles[3] = {"EG1 (Filter)", "EG2 (Amp)", "EG3"};
  static constexpr int kEGTitleWidths[3] = {60, 50, 50};
  for (int e = 0; e < 3; ++e) {
    // The panels start at 81, 153 and 225. The next step of 72 gives 297, where the LFO panels
    // below carry on the same row.
    open("Container_ProgPlay_Overview_AEG", 81 + 72 * e, 66, 8 + e);
    title(4, 1, kEGTitleWidths[e], kEGTitles[e]);
    graph(panel.creater.CreateMiniEnvelopeGraph(1, 17, kEnvelopeKind, kEGGraphIds[e]));
  }

  static constexpr const char* kLFOImages[2] = {"Image_LFO_Tessel", "Image_LFO2_Tessel"};
  for (int i = 0; i < 2; ++i) {
    open("Container_ProgPlay_Overview_LFO", 297 + i * (oscWidth + 2), 66, 11 + i);
    title(4, 1, 50, "LFO" + std::to_string(i + 1));
    // The wave picture and the frequency bar take their ids from GetParamId, so an override of
    // that function redirects both together: LFO2 gives 0x3100 for the wave and 0x3104 for the
    // frequency.
    bind(panel.creater.CreateSwitch(5, 17, kLFOImages[i], 4, GetParamId(1, i), 0), kTesselMode, GetParamId(1, i));
    label(4, 44, 16, "Frq");
    bind(Bar(panel.creater, 20, 44, 30, GetParamId(2, i)), kTesselMode, GetParamId(2, i));
  }

  const int seqWidth = SoundPage::ImageWidth("Container_ProgPlay_Overview_16VB");
  for (int s = 0; s < 3; ++s) {
    open("Container_ProgPlay_Overview_16VB", 415 + s * (seqWidth + 2), 6, 13 + s);
    title(4, 1, 40, "MSEQ" + std::to_string(s + 1));
    for (int j = 0; j < 16; ++j) {
      // Each sequence has its own block of 0x100 ids, with the sixteen steps from offset 2 on. The
      // last step of the third sequence is 0x3B02 + 0x200 + 15 = 0x3D11.
      const int id = 0x3B02 + 0x100 * s + j;
      bind(Bar(panel.creater, 3, 16 + 4 * j, 39, id), kTesselMode, id);
    }
  }

  open("Container_ProgPlay_Overview_16VB2", 559, 6, 16);
  title(13, 1, 40, "Vocoder");
  bind(panel.creater.CreateSwitch(2, 2, "Switch_CheckBox_Medium", 2, 0x3E00, 0), kTesselMode, 0x3E00);
  for (int c = 0; c < 16; ++c) {
    // Steps by two because the channel levels sit at the odd ids, with the pans between them, as
    // the vocoder page's GetParamId lays them out. Channel 16 is 0x3F01 + 30 = 0x3F1F.
    const int id = 0x3F01 + 2 * c;
    bind(Bar(panel.creater, 5, 16 + 4 * c, 39, id), kTesselMode, id);
  }

  open("Container_ProgPlay_Overview_EQ", 611, 6, 17);
  title(4, 1, 40, "EQ");
  static constexpr const char* kEQLabels[3] = {"Low", "Mid", "Hi"};
  for (int r = 0; r < 3; ++r) {
    label(4, 18 + 13 * r, 20, kEQLabels[r]);
    // The EQ gains are bound in the play mode, unlike the mixer and amplifier bars, which use
    // kTesselMode.
    bind(Bar(panel.creater, 27, 18 + 13 * r, 30, 0x1603 + r), play, 0x1603 + r);
  }
}

void TesselProgPlayLayer::CreatePlexaGeNameBox() {
  SoundPagePanel box = SoundPage::AddPanel(*this, "Container_ProgPlay_PLEXA", 547, 97, 0, 0);
  // Sends a press on the box to edit page 7 through PressTarget.
  box.container->index = kPlexaPanel;
  constexpr int kGESelector = 6, kBox94Skin = 12, kGEId = 0x1400;
  SoundPage::PlaceControl(*this, nullptr, box.creater.CreateSoundSelector(17, 14, kGESelector, kBox94Skin, kGEId, 0),
                          GetTargetMode(), kGEId);
}

void TesselProgPlayLayer::CreateFxNameBox() {
  SoundPagePanel box = SoundPage::AddPanel(*this, "Container_CombiPlay_FX", 675, 6, 0, 0);
  box.container->index = kEffectPanel;
  constexpr int kEffectSelector = 2, kTinySkin = 10, kEffectLabel = 5;
  const Z6200::eMode mode = GetTargetMode();
  struct Row {
    int y0;
    std::string name;
    int onKind, typeKind, index, labelId;
  };
  std::vector<Row> rows;
  // The rows start at 1, 15, 29, 43 and 57, then 74 and 88 for the master effects and 106 for the
  // last. PressTarget turns a press back into a row with its own numbers, so a change of spacing
  // here must be made there as well.
  for (int k = 0; k < 5; ++k) rows.push_back({1 + 14 * k, "IFX" + std::to_string(k + 1), 6, 3, k, GetParamId(9, k)});
  for (int k = 0; k < 2; ++k) rows.push_back({74 + 14 * k, "MFX" + std::to_string(k + 1), 7, 4, k, -1});
  rows.push_back({106, "TFX", 8, 5, 0, -1});
  for (const Row& row : rows) {
    // The switch and the type selector of a row share an index but use different kinds: the third
    // insert effect gives 0x1C07 for the switch and 0x1C02 for the type.
    const int on = GetParamId(row.onKind, row.index);
    SoundPage::PlaceControl(*this, nullptr, box.creater.CreateSwitch(3, row.y0 + 1, "Switch_CheckBox_Medium", 2, on, 0),
                            mode, on);
    // An "IFX" label carries its on/off parameter's label id, so it hides with that parameter.
    SoundPage::PlaceLabel(*this, nullptr,
                          box.creater.CreateLabel(14, row.y0, row.name, 27, 0, kEffectLabel, 0, 1, row.labelId));
    const int type = GetParamId(row.typeKind, row.index);
    SoundPage::PlaceControl(
        *this, nullptr, box.creater.CreateSoundSelector(39, row.y0, kEffectSelector, kTinySkin, type, 0), mode, type);
  }
}

void TesselProgPlayLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Play", 130, 76);
  // Without a strip or a form manager the page simply has no sub-pages, and m_pToneAdjust stays
  // null, which UpdateTonAdjustSubTab allows for.
  CTabControl* strip = GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  if (!strip || !forms) return;
  // The order of the pages matters: UpdateTonAdjustSubTab expects the tone adjust page at index 1
  // of the strip.
  for (int n = 0; n < 3; ++n) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoById(kSubPageForms[n]);
    if (!form) continue;
    CTabPageLayer* page = nullptr;
    if (n == 0)
      page = new CProgPlayMixerTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    else if (n == 1)
      page = m_pToneAdjust = new CProgToneAdjustTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    else
      page = new CTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    page->SetTargetMode(GetTargetMode());
    page->Create(*form, GetParentWindow(), CTabPageLayer::kDefaultFormBackground);
    strip->AddTabPageLayer(GetParentWindow(), page);
  }
}

// --- Keeping the overview in step ------------------------------------------------------------

void TesselProgPlayLayer::UpdateOverViewControls() {
  // None of the four steps depends on another's result; each reads the parameters afresh, so they
  // may also be called singly, as OnIdleSectionParamChanged does.
  UpdateEnvelopeGraphs();
  UpdateFilterGraphA();
  UpdateFilterGraphB();
  UpdateFilterTypeSwitches();
}

void TesselProgPlayLayer::UpdateEnvelopeGraphs() {
  for (int e = 0; e < 3; ++e) {
    auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(GetControlById(kEGGraphIds[e], 0));
    if (!graph) continue;
    const int attack = GetParamValue(kTesselMode, kEGBases[e]);
    const int decay = GetParamValue(kTesselMode, kEGBases[e] + 1);
    const int sustain = GetParamValue(kTesselMode, kEGBases[e] + 2);
    const int release = GetParamValue(kTesselMode, kEGBases[e] + 3);
    // In each point the second number is a level and the third a time, both twice the parameter.
    // The sustain stretch has no time parameter and gets a fixed 198. Attack 10, decay 20, sustain
    // 100 and release 30 give (254, 20), (200, 40), (200, 198) and (0, 60) after the starting
    // point.
    const tagEnvelopeValue points[5] = {
        {0, 0, 0}, {1, 254, 2 * attack}, {2, 2 * sustain, 2 * decay}, {3, 2 * sustain, 198}, {4, 0, 2 * release}};
    for (const tagEnvelopeValue& point : points) graph->SetEnvelopeValue(point.index, point, true);
  }
}

void TesselProgPlayLayer::UpdateFilterTypeSwitches() {
  if (!m_pFilterPanel) return;
  struct Place {
    int dx, dy;
    bool shown;
  };
  static constexpr Place kPlaces[3][2] = {
      {{18, 9, true}, {18, 9, false}},  // Single
      {{9, 9, true}, {28, 9, true}},    // Serial
      {{18, 5, true}, {18, 13, true}},  // Parallel and Individual
  };
  const int routing = GetParamValue(kTesselMode, kRoutingId);
  // A routing that cannot be read leaves the pictures where they are.
  if (routing < 0 || routing > 3) return;
  // Routings 2 and 3 share the third row of the table, so the index never passes 2 although four
  // routings exist.
  const Place* places = kPlaces[routing == 3 ? 2 : routing];
  for (int k = 0; k < 2; ++k) {
    CHfcControl* type = GetControlById(kFilterTypeIds[k], 0);
    if (!type) continue;
    if (places[k].shown)
      type->Show(false);
    else
      type->Hide(false);
    // Move takes page coordinates, hence the panel's own position in the sum. With the panel at
    // 261, 6, serial routing puts A at x 310 and B at x 329, both at y 18. A hidden picture is
    // moved too, so it no longer waits at 1000, 1000.
    type->Move(m_pFilterPanel->x + 40 + places[k].dx, m_pFilterPanel->y + 3 + places[k].dy, true);
  }
}

void TesselProgPlayLayer::UpdateFilterGraphA() {
  auto* graph = dynamic_cast<CXBCtrlTesselFilterAGraph*>(GetControlById(kFilterAGraphId, 0));
  const int resonance = GetParamValue(kTesselMode, 0x2A01);
  const int cutoff = GetParamValue(kTesselMode, 0x2A00);
  const int type = GetParamValue(kTesselMode, kFilterTypeIds[0]);
  // The parameters are read even without a graph, but nothing is drawn then; the type goes to the
  // graph unscaled, unlike the other two values.
  if (graph) ShowFilter(*graph, type, resonance, cutoff);
}

void TesselProgPlayLayer::UpdateFilterGraphB() {
  auto* graph = dynamic_cast<CXBCtrlTesselFilterBGraph*>(GetControlById(kFilterBGraphId, 0));
  const int routing = GetParamValue(kTesselMode, kRoutingId);
  const int type = GetParamValue(kTesselMode, kFilterTypeIds[1]);
  // While linked, filter B follows filter A's cutoff and resonance.
  const bool linked = GetParamValue(kTesselMode, kLinkId) != 0;
  const int resonance = GetParamValue(kTesselMode, linked ? 0x2A01 : 0x2B01);
  const int cutoff = GetParamValue(kTesselMode, linked ? 0x2A00 : 0x2B00);
  if (!graph) return;
  // Routing 0 uses filter A alone, so B's graph is disabled. It still receives its values below,
  // and so is already current when another routing enables it.
  if (routing != 0)
    graph->Enable(true);
  else
    graph->Disable(true);
  ShowFilter(*graph, type, resonance, cutoff);
}

void TesselProgPlayLayer::UpdateTonAdjustSubTab() {
  CTabControl* strip = GetSubTabControl();
  // Refreshes the tone adjust page only while it is the sub-page in front; otherwise it would be
  // shown over the active one.
  if (!m_pToneAdjust || !strip || strip->GetActiveIndex() != 1) return;
  m_pToneAdjust->InitAllControls();
  m_pToneAdjust->Show(true);
}

// --- Presses, edits and notifications ----------------------------------------------------------

TesselProgPlayLayer::Target TesselProgPlayLayer::PressTarget(int panelIndex, int d) {
  switch (panelIndex) {
    case -1:
    case 0:
    case 1:
    case 2: return {1, 0};
    case 3:
    case 4:
    case 5: return {2, 0};
    case 6:
    case 7:
    case 17: return {3, 0};
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: return {4, 0};
    case 13:
    case 14:
    case 15: return {5, 0};
    case 16: return {6, 0};
    case kPlexaPanel: return {7, 0};
    case kEffectPanel:
      // Five insert rows of 14 pixels lead to sub-pages 2 to 6: a press at 35 gives 35 / 14 + 2 =
      // 4, the third effect. The bands at 69 to 72 and 99 to 104 lie between the groups and open
      // sub-page 0.
      if (d <= 68) return {8, d / 14 + 2};
      if (d <= 72) return {8, 0};
      // The master rows count from 73, so a press at 90 gives 17 / 14 + 1 = 2, the second master
      // effect.
      if (d <= 98) return {9, (d - 73) / 14 + 1};
      if (d <= 104) return {9, 0};
      return {9, 3};
    default: return {1, 0};
  }
}

bool TesselProgPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  ReleaseFocus(nullptr);
  if (m_pSynth && m_pSynth->GetMode() == kProgramMode) {
    for (int i = 0; i < GetContainerCount(); ++i) {
      const XEControlContainer* p = GetContainerByIndex(i);
      // Both edges count as inside, and the first panel that holds the point wins, so on a shared
      // edge the panel created earlier decides.
      if (!p || x < p->x || x > p->x + p->width || y < p->y || y > p->y + p->height) continue;
      const Target target = PressTarget(p->index, y - p->y);
      CTabControl* strip = GetOwnerTabControl();
      // The page does not switch tabs itself: it asks the layer that holds its own strip, if that
      // layer is a tab selector. Without one the press has no further effect, and the search still
      // ends at this panel.
      if (auto* selector = strip ? dynamic_cast<IXEEditTabSelector*>(strip->GetParentLayer()) : nullptr)
        selector->SelectEditTabPage(kTesselMode, target.page, target.subPage);
      break;
    }
  }
  ReleaseFocus(nullptr);
  return true;
}

void TesselProgPlayLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // A press on a picture of many states would write 1 or 0: it is dropped and the picture shown
  // as the parameter stands.
  auto* picture = dynamic_cast<CHfcCtrlSwitch*>(control);
  // Switches with a maximum of 1, such as check boxes, pass on to the base class and are written
  // as usual.
  if (picture && picture->GetMaxIntValue() > 1) {
    SynchronizeControlWithParam(control, true);
    return;
  }
  EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void TesselProgPlayLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int id) {
  // With routing 0 both pictures have the same offset, so a refresh that shows filter B's would
  // leave it lying over filter A's until the routing is applied again.
  if (id == kFilterTypeIds[0] || id == kFilterTypeIds[1]) UpdateFilterTypeSwitches();
}

void TesselProgPlayLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void TesselProgPlayLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                           const Z6200::SOUNDINDEX& sound) {
  EditTabPageLayerBase::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void TesselProgPlayLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  EditTabPageLayerBase::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void TesselProgPlayLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  EditTabPageLayerBase::OnIdleSectionReinitialized(section);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void TesselProgPlayLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  EditTabPageLayerBase::OnIdleSectionParamChanged(section, id);
  switch (id) {
    case 0x2902: return UpdateFilterGraphA();
    case 0x2A00:
    case 0x2A01:
      UpdateFilterGraphA();
      // While the filters are linked, B's curve is drawn from these same two parameters and would
      // go stale if only A were redrawn.
      if (GetParamValue(kTesselMode, kLinkId) != 0) UpdateFilterGraphB();
      return;
    // The link itself belongs here, because switching it changes which cutoff and resonance B's
    // graph reads.
    case 0x2901:
    case 0x2903:
    case 0x2B00:
    case 0x2B01: return UpdateFilterGraphB();
    case kRoutingId:
      // The routing places the type pictures and turns filter B's graph on or off.
      UpdateFilterTypeSwitches();
      UpdateFilterGraphB();
      return;
    default: break;
  }
  // An envelope's four parameters follow its base id: 0x2E02 lies within 0x2E00 to 0x2E03 and is
  // the second envelope's sustain. A hit redraws all three envelopes.
  for (int base : kEGBases)
    if (id >= base && id <= base + 3) return UpdateEnvelopeGraphs();
}

void TesselProgPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kNoOscillator);
}
