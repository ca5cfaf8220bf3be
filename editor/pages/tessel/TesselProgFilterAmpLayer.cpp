/*
 * Builds the page's panels, then keeps two filter graphs and a routing picture in step with the
 * parameters. The graphs have no parameter binding, so values travel by hand both ways:
 * UpdateFreqReso turns cutoff and resonance into a graph point, and the pointer-change handler
 * turns a dragged point back into the two parameters. Notifications enter through UpdateControls,
 * which picks the refresh by parameter id; the link takes its own path to UpdateFilterLink.
 * OnCreate must build, synchronise and refresh before it subscribes to the synth, so that no
 * notification meets a half-built page.
 */
#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"

#include <algorithm>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/CXBCtrlTesselFilterGraphs.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"

namespace {

// Row i binds the parameter firstId + i, so these names must stay in id order: for filter A,
// Frequency is 0x2A00, Resonance 0x2A01 and Velocity Sens 0x2A04.
constexpr const char* kFilterRowLabels[5] = {"Frequency", "Resonance", "EG1 Intensity", "Keyboard Track",
                                             "Velocity Sens"};
// Listed in screen order, which is not id order: the second row, Pan, binds 0x2C07. Entry k pairs
// with entry k of the labels, so both tables change together.
constexpr int kAmpIds[4] = {0x2C04, 0x2C07, 0x2C06, 0x2C05};
constexpr const char* kAmpLabels[4] = {"Level", "Pan", "Punch Level", "Keyboard Track"};
constexpr int kDriveIds[4] = {0x2C00, 0x2C01, 0x2C02, 0x2C03};
constexpr const char* kDriveLabels[4] = {"Drive/Wave Shape", "Position", "Depth", "Wave Shape Type"};
// The marks around filter A's type knob: where the morph passes each response.
struct TypeMark {
  int x, y, width;
  const char* text;
};
constexpr TypeMark kTypeMarks[6] = {{120, 67, 28, "LPF24"}, {120, 36, 28, "LPF"}, {121, 46, 28, "12"},
                                    {146, 23, 20, "HPF"},   {171, 40, 20, "BPF"}, {162, 67, 24, "THRU"}};
constexpr int kTypeKnobId = 0x2902;
constexpr int kDropdownStyle = 4;  // the 96-pixel list
constexpr int kKeyTrackRow = 3;    // the one filter row whose bar is narrower

// Labels: kind 0 the item text, 2 the heading; 13 high, left-aligned, vertically centred.
XEStaticText* Label(XEControlCreater& creater, int x, int y, const std::string& text, int width, int kind) {
  return creater.CreateLabel(x, y, text, width, 13, kind, 0, 1, -1);
}

}  // namespace

TesselProgFilterAmpLayer::TesselProgFilterAmpLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool TesselProgFilterAmpLayer::OnCreate() {
  CreateControls();
  SynchronizeAllControlWithParam(nullptr, true);
  // Needs the finished controls: it sets the graphs' types and points, filter B's enabled states
  // and the lock of graph B.
  UpdateControls(-1);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

CXBCtrlFilterGraph* TesselProgFilterAmpLayer::GetFilterGraph(int index) const {
  return index == 0 || index == 1 ? m_graphs[index] : nullptr;
}

void TesselProgFilterAmpLayer::CreateControls() {
  // Cleared first because the graphs are made late in this method. A graph that is not made stays
  // null, and the code that uses the array tests for that.
  std::fill(std::begin(m_graphs), std::end(m_graphs), nullptr);
  using SoundPage::PlaceControl;
  using SoundPage::PlaceLabel;
  const Z6200::eMode mode = GetTargetMode();
  const auto body = [this](int x, int y, int w, int h) {
    return SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, y, w, h);
  };

  SoundPage::AddTitleBar(*this, 6, 5, 0, "Filter", 80);

  SoundPagePanel a = body(6, 25, 235, 176);
  PlaceLabel(*this, a.container, Label(a.creater, 10, 7, "Filter A", 100, 2));
  PlaceLabel(*this, a.container, Label(a.creater, 10, 25, "Filter Type", 100, 0));
  for (const TypeMark& mark : kTypeMarks)
    PlaceLabel(*this, a.container, a.creater.CreateLabel(mark.x, mark.y, mark.text, mark.width, 13, 0, 0, 0, -1));
  PlaceControl(*this, a.container, a.creater.CreateKnob(135, 32, 0, 127, 0, false, 3, kTypeKnobId), mode, kTypeKnobId);
  CreateFilterRows(0x2A00, a.container, a.creater);

  SoundPagePanel b = body(242, 25, 235, 176);
  PlaceLabel(*this, b.container, Label(b.creater, 10, 7, "Filter B", 100, 2));
  PlaceLabel(*this, b.container, Label(b.creater, 10, 25, "Filter Type", 100, 0));
  PlaceControl(*this, b.container, b.creater.CreateDropdownList(110, 25, kDropdownStyle, kTypeIds[1]), mode,
               kTypeIds[1]);
  PlaceLabel(*this, b.container, Label(b.creater, 28, 61, "Link to Filter A", 100, 0));
  PlaceControl(*this, b.container, b.creater.CreateCheckBox(10, 61, kLinkId, 0), mode, kLinkId);
  CreateFilterRows(0x2B00, b.container, b.creater);

  // The routing picture is not a control. OnPostDrawBackground paints it at page position (528,
  // 74), which is (50, 49) inside this panel, whose corner lies at (478, 25). If the panel moves,
  // kRoutingX and kRoutingY must move with it.
  SoundPagePanel routing = body(478, 25, 326, 176);
  PlaceLabel(*this, routing.container, Label(routing.creater, 10, 7, "Routing", 60, 2));
  PlaceLabel(*this, routing.container, Label(routing.creater, 10, 25, "Type", 60, 0));
  PlaceControl(*this, routing.container, routing.creater.CreateDropdownList(70, 25, kDropdownStyle, kRoutingId), mode,
               kRoutingId);
  CreateFilterControls(169, 60, 58, routing.creater);

  SoundPage::AddTitleBar(*this, 6, 204, 470, "Amp", 80);
  SoundPagePanel amp = body(6, 224, 235, 168);
  PlaceLabel(*this, amp.container, Label(amp.creater, 10, 7, "Amp Level", 80, 2));
  for (int k = 0; k < 4; ++k) {
    const int y = 25 + 18 * k;
    PlaceLabel(*this, amp.container, Label(amp.creater, 10, y, kAmpLabels[k], 100, 0));
    PlaceControl(*this, amp.container, amp.creater.CreateHorizontalValueBar(110, y, 96, 0, 100, 0, kAmpIds[k], false),
                 mode, kAmpIds[k]);
  }

  SoundPagePanel drive = body(242, 224, 234, 168);
  PlaceLabel(*this, drive.container, Label(drive.creater, 10, 7, "Driver/Wave Shape", 150, 2));
  for (int j = 0; j < 4; ++j) {
    const int y = 25 + 18 * j;
    PlaceLabel(*this, drive.container, Label(drive.creater, 10, y, kDriveLabels[j], 100, 0));
    CHfcControl* control = j == 2 ? static_cast<CHfcControl*>(drive.creater.CreateHorizontalValueBar(
                                        110, y, 96, 0, 100, 0, kDriveIds[j], false))
                                  : drive.creater.CreateDropdownList(110, y, kDropdownStyle, kDriveIds[j]);
    PlaceControl(*this, drive.container, control, mode, kDriveIds[j]);
  }

  // The program EQ belongs to the program's play settings.
  SoundPage::AddTitleBar(*this, 479, 204, 325, "3 Band Parametric EQ", 150);
  SoundPagePanel input = body(479, 224, 325, 45);
  PlaceLabel(*this, input.container, Label(input.creater, 28, 7, "Bypass", 100, 0));
  // Bound with kEQMode, as are the band controls below; the page's own mode would address a
  // different parameter set.
  PlaceControl(*this, input.container, input.creater.CreateCheckBox(10, 7, 0x1601, 0), kEQMode, 0x1601);
  PlaceLabel(*this, input.container, Label(input.creater, 10, 25, "Input Trim", 100, 0));
  PlaceControl(*this, input.container, input.creater.CreateHorizontalValueBar(110, 25, 96, 0, 100, 0, 0x1600, false),
               kEQMode, 0x1600);

  SoundPagePanel bands = body(479, 270, 325, 122);
  struct Band {
    int y;
    const char* heading;
    const char* label;
    int gainId;
  };
  const Band rows[3] = {
      {7, "Low", "Gain [dB]", 0x1603}, {43, "Mid", "Gain [dB] / Freq [Hz]", 0x1604}, {79, "High", "Gain [dB]", 0x1605}};
  for (const Band& band : rows) {
    PlaceLabel(*this, bands.container, Label(bands.creater, 10, band.y, band.heading, 100, 2));
    PlaceLabel(*this, bands.container, Label(bands.creater, 10, band.y + 18, band.label, 100, 0));
    PlaceControl(*this, bands.container,
                 bands.creater.CreateHorizontalValueBar(110, band.y + 18, 96, 0, 100, 0, band.gainId, false), kEQMode,
                 band.gainId);
    // Only the Mid band has a second bar, for its frequency. The fixed y of 61 is the Mid row's 43
    // + 18, so it must follow that row.
    if (band.gainId == 0x1604)
      PlaceControl(*this, bands.container,
                   bands.creater.CreateHorizontalValueBar(214, 61, 96, 0, 100, 0, 0x1602, false), kEQMode, 0x1602);
  }
}

void TesselProgFilterAmpLayer::CreateFilterRows(int firstId, XEControlContainer* group, XEControlCreater& creater) {
  for (int i = 0; i < 5; ++i) {
    const int y = 84 + 18 * i;
    SoundPage::PlaceLabel(*this, group, Label(creater, 10, y, kFilterRowLabels[i], 100, 0));
    const int width = i == kKeyTrackRow ? 88 : 96;
    SoundPage::PlaceControl(*this, group,
                            creater.CreateHorizontalValueBar(110, y, width, 0, 100, 0, firstId + i, false),
                            GetTargetMode(), firstId + i);
  }
}

// Graph B goes dy below graph A. Each graph keeps its own control id, by which EnableControl can
// find it and the pointer-change handler recognises it, although no parameter is attached.
void TesselProgFilterAmpLayer::CreateFilterControls(int x, int y, int dy, XEControlCreater& creater) {
  // The graphs are bound to nothing: the page converts between their points and the parameters.
  CHfcControl* a = creater.CreateTesselFilterAGraph(x, y, kGraphIds[0]);
  CHfcControl* b = creater.CreateTesselFilterBGraph(x, y + dy, kGraphIds[1]);
  m_graphs[0] = static_cast<CXBCtrlFilterGraph*>(SoundPage::PlaceControl(*this, nullptr, a, GetTargetMode(), -1));
  m_graphs[1] = static_cast<CXBCtrlFilterGraph*>(SoundPage::PlaceControl(*this, nullptr, b, GetTargetMode(), -1));
}

// --- Keeping the graphs and the picture in step ----------------------------------------------

void TesselProgFilterAmpLayer::UpdateControls(int id) {
  // -1 stands for a change that no single id describes: the routing states come first, then both
  // graphs' types, then their points.
  if (id == -1) {
    UpdateRouting(kRoutingId);
    for (int g = 0; g < 2; ++g)
      if (m_graphs[g]) m_graphs[g]->SetFilterType(GetParamValue(GetTargetMode(), kTypeIds[g]), true);
    UpdateFreqReso(0);
    UpdateFreqReso(1);
    return;
  }
  if (id == kRoutingId) return UpdateRouting(id);
  if (id == kTypeIds[0] || id == kTypeIds[1]) return UpdateFilterType(id);
  // An id that matches nothing is ignored, the link's included: OnSectionParamChanged handles that
  // one itself.
  for (int g = 0; g < 2; ++g)
    if (id == kCutoffIds[g] || id == kResonanceIds[g]) return UpdateFreqReso(g);
}

void TesselProgFilterAmpLayer::EnableControl(int id, bool enable) {
  CHfcControl* control = GetControlById(id, 0);
  if (!control) return;
  if (enable)
    control->Enable(true);
  else
    control->Disable(true);
}

void TesselProgFilterAmpLayer::UpdateRouting(int id) {
  if (id != kRoutingId) return;
  // Without a section the routing reads -1, which counts as a routing with two filters.
  const bool single = GetParamValue(GetTargetMode(), kRoutingId) == 0;
  // With a single filter, filter B's type list and graph go off together. Its value rows are not
  // touched here.
  EnableControl(kTypeIds[1], !single);
  EnableControl(kGraphIds[1], !single);
  if (!single) {
    // The link may have changed while filter B was unused; graph B must not take drags that the
    // model refuses, nor stay locked once filter B is free again.
    LockGraphB();
    UpdateFreqReso(1);
  }
  RedrawRoutingGraph();
}

void TesselProgFilterAmpLayer::UpdateFilterType(int id) {
  for (int g = 0; g < 2; ++g)
    if (id == kTypeIds[g] && m_graphs[g]) m_graphs[g]->SetFilterType(GetParamValue(GetTargetMode(), id), true);
}

void TesselProgFilterAmpLayer::LockGraphB() {
  // Only a value of 1 locks. A link that reads -1 leaves the graph open to drags, while
  // UpdateFreqReso counts -1 as linked.
  if (m_graphs[1]) m_graphs[1]->m_bDisplayOnly = GetParamValue(GetTargetMode(), kLinkId) == 1;
}

void TesselProgFilterAmpLayer::UpdateFilterLink() {
  // With routing 0 filter B is unused, so its rows and lock keep their state. UpdateRouting sets
  // the lock again when a routing with two filters returns.
  if (GetParamValue(GetTargetMode(), kRoutingId) != 0) {
    const bool linked = GetParamValue(GetTargetMode(), kLinkId) == 1;
    for (int id : kFilterBRowIds) EnableControl(id, !linked);
    LockGraphB();
  }
  // Runs for every routing. When the link has just gone off, this takes graph B from filter A's
  // values back to its own.
  UpdateFreqReso(1);
}

void TesselProgFilterAmpLayer::UpdateFreqReso(int index) {
  if (index != 0 && index != 1) return;
  const Z6200::eMode mode = GetTargetMode();
  // Linked, both graphs show filter A. A missing link (-1) reads as on here.
  const bool linked = GetParamValue(mode, kLinkId) != 0;
  const int source = linked ? 0 : index;
  tagFilterValue value;
  value.index = 0;
  // Resonance 40 and cutoff 100 give value1 = 167 and value2 = 200. OnHfcCtrlPtrValueChanged
  // reverses both steps, so the two conversions must change together.
  value.value1 = GetParamValue(mode, kResonanceIds[source]) + kResonanceFloor;
  value.value2 = GetParamValue(mode, kCutoffIds[source]) * 2;
  if (!linked) {
    if (m_graphs[index]) m_graphs[index]->SetFilterValue(value, true);
    return;
  }
  // A linked call moves both graphs whichever index was passed, so a change to filter A carries
  // graph B along.
  for (CXBCtrlFilterGraph* graph : m_graphs)
    if (graph) graph->SetFilterValue(value, true);
}

// --- Drawing -------------------------------------------------------------------------------------

void TesselProgFilterAmpLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  CHfcBmp* strip = ResourceManager::LoadImageFromCache(kRoutingImage);
  const int routing = GetParamValue(GetTargetMode(), kRoutingId);
  // Without a section (routing -1) there is no frame to show.
  if (!context || !strip || routing < 0 || routing >= kRoutingFrames) return;
  // The frames lie one above another in the image, one for each routing value. In a strip 400
  // high, routing 2 is copied from row 200.
  const int frameHeight = strip->m_height / kRoutingFrames;
  context->CopyBmp(kRoutingX, kRoutingY, strip->m_width, frameHeight, strip, 0, routing * frameHeight);
}

// Repaints only the picture's rectangle, without a full page redraw. The frame goes into the back
// buffer, the controls that overlap it are drawn on top, and the copy to the window comes last so
// that it shows the finished area.
void TesselProgFilterAmpLayer::RedrawRoutingGraph() {
  // A hidden page draws its picture when it is shown again.
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  CHfcBmp* strip = ResourceManager::LoadImageFromCache(kRoutingImage);
  if (!backBuffer || !strip) return;
  OnPostDrawBackground(backBuffer);
  const tagHfcRect rect{kRoutingX, kRoutingY, kRoutingX + strip->m_width, kRoutingY + strip->m_height / kRoutingFrames};
  // Graph A's focus margin reaches into the picture: the controls there are drawn over it again.
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    const tagHfcRect& r = control->GetControlRect();
    // The comparisons are strict, so a control that merely touches the picture's edge does not
    // count as overlapping. Hidden controls are skipped.
    if (control->IsShown() && r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom)
      control->Update(true, false);
  }
  CopyToWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
}

// --- Edits and notifications ---------------------------------------------------------------------

void TesselProgFilterAmpLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  // A null control becomes -1, which matches none of the ids tested below and so reaches the base
  // handler.
  const int id = control ? control->GetControlId() : -1;
  if (id == kLinkId) return UpdateFilterLink();
  const int g = id == kGraphIds[0] ? 0 : id == kGraphIds[1] ? 1 : -1;
  if (g < 0 || !value) return ProgEditLayer::OnHfcCtrlPtrValueChanged(control, value);
  auto* point = static_cast<tagFilterValue*>(value);
  const Z6200::eMode mode = GetTargetMode();
  // The halving drops the lowest bit: a value2 of 200 or 201 stores cutoff 100.
  PutParamValue(mode, kCutoffIds[g], point->value2 >> 1);
  // The point cannot sink below the zero-resonance line.
  point->value1 = std::max(point->value1, kResonanceFloor);
  // Cannot go negative after the limit above: a value1 of 120 is raised to 127 and stores
  // resonance 0.
  PutParamValue(mode, kResonanceIds[g], point->value1 - kResonanceFloor);
  // Hands the limited point back, so a drag below the line leaves the drawn point on it.
  if (m_graphs[g]) m_graphs[g]->SetFilterValue(*point, true);
}

void TesselProgFilterAmpLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The base handler goes first because UpdateRouting reads the routing parameter, not the value
  // passed in here.
  ProgEditLayer::OnHfcCtrlIntValueChanged(control, value);
  if (control && control->GetControlId() == kRoutingId) UpdateRouting(kRoutingId);
}

void TesselProgFilterAmpLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}

void TesselProgFilterAmpLayer::OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                            const Z6200::SOUNDINDEX& sound) {
  // The page's own rules read parameters of the target mode alone, so a change in another mode,
  // the EQ's included, needs no refresh. The base class gets the call for every mode.
  if (mode == GetTargetMode()) UpdateControls(-1);
  ProgEditLayer::OnRemoteSynthBankListChanged(synth, mode, sound);
}

void TesselProgFilterAmpLayer::UpdateControlStatus() { UpdateRouting(kRoutingId); }

void TesselProgFilterAmpLayer::OnSectionReinitialized(Z6200::ISection* section) {
  UpdateControls(-1);
  ProgEditLayer::OnSectionReinitialized(section);
}

void TesselProgFilterAmpLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  UpdateControls(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
  // Comes after the base call, so the enabled states that the link gives filter B's rows are the
  // last ones set here.
  if (id == kLinkId) UpdateFilterLink();
}
