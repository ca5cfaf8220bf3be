/*
 * Presents four filters, A and B for each oscillator, as type lists and draggable graphs, with an
 * envelope and a routing diagram per oscillator. The index g = 2 * oscillator + filter ties
 * m_graphs to the type, frequency and resonance id tables. A dragged point is split into two
 * parameters, and parameter changes come back through UpdateControls, which refreshes the part an
 * id belongs to, or everything for -1. The routing diagrams are not controls but pictures painted
 * over the background, so a routing change repaints their area by hand in RedrawRoutingGraph.
 */
#include "editor/pages/program/ProgFilterLayer.h"

#include <algorithm>
#include <string>

#include "editor/shell/CTabControl.h"
#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlTG01FilterGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/KeyRangeRules.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"

namespace {

constexpr int kOsc2Offset = 0x1000;
// Filter EG points 0 to 5: levels and times, -1 where a point has none.
constexpr int kEGLevelIds[6] = {0xA00, 0xA02, 0xA04, 0xA06, -1, 0xA08};
constexpr int kEGTimeIds[6] = {-1, 0xA01, 0xA03, 0xA05, -1, 0xA07};
// The graph's point lies on a doubled scale: x = frequency x 2, y = resonance + 99.
constexpr int kResonanceFloor = 99;

}  // namespace

ProgFilterLayer::ProgFilterLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgFilterLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  SynchronizeAllControlWithParam(nullptr, true);
  // The graphs are placed without a parameter id, so they are filled here, separately from the
  // bound controls.
  UpdateControls(-1);
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

CXBCtrlFilterGraph* ProgFilterLayer::GetFilterGraph(int index) const {
  return index >= 0 && index < 4 ? m_graphs[index] : nullptr;
}

void ProgFilterLayer::CreateControls() {
  // m_lastOsc holds the last column whose envelope was built. While it is not 1,
  // UpdateControlStatus leaves oscillator 2's controls alone, since they may not exist yet.
  m_lastOsc = -1;
  std::fill(std::begin(m_graphs), std::end(m_graphs), nullptr);
  // The columns follow the panel images: OSC2's starts half an image width to the right.
  const int titleHalf = SoundPage::ImageWidth(SoundPage::kTitleBarImage) / 2;
  const int half = SoundPage::ImageWidth(SoundPage::kBodyImage) / 2;
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const Z6200::eMode mode = GetTargetMode();
  for (int o = 0; o < 2; ++o) {
    // The left panels are 160 wide and the filter panel starts one pixel after them: with half =
    // 400, oscillator 1's left panels run from 6 to 166 and its filter panel from 167 to 404.
    const int x = kPreX[o] + o * half + 6;
    SoundPage::AddTitleBar(*this, kPreX[o] + o * titleHalf + 6, 5, 160, "Filter" + std::to_string(o + 1), 100);

    SoundPagePanel routing = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, h + 5, 160, 21);
    SoundPage::PlaceLabel(*this, routing.container, routing.creater.CreateLabel(10, 4, "Routing", 40, 13, 0, 0, 1, -1));
    SoundPage::PlaceControl(*this, routing.container, routing.creater.CreateDropdownList(54, 4, 4, kRoutingIds[o]),
                            mode, kRoutingIds[o]);

    SoundPagePanel eg = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, h + 27, 160, 79);
    CreateFilterEGControl(o, 12, 7, eg.creater);
  }
  for (int o = 0; o < 2; ++o) {
    SoundPagePanel filter =
        SoundPage::AddPanel(*this, SoundPage::kBodyImage, kPreX[o] + o * half + 167, 5, half - kPostX[o] - 161, 121);
    CreateFilterControls(o, 118, 11, 58, filter.creater);
    for (int k = 0; k < 2; ++k) {
      const int y = 11 + 58 * k;
      SoundPage::PlaceLabel(*this, filter.container,
                            filter.creater.CreateLabel(10, y, k ? "Filter B" : "Filter A", 40, 13, 0, 0, 1, -1));
      const int typeId = kTypeIds[2 * o + k];
      SoundPage::PlaceControl(*this, filter.container, filter.creater.CreateDropdownList(52, y, 7, typeId), mode,
                              typeId);
    }
  }
}

void ProgFilterLayer::CreateFilterEGControl(int osc, int x, int y, XEControlCreater& creater) {
  m_lastOsc = osc;
  SoundPage::AddEnvelopeGraph(*this, creater, x, y, 1, kFilterEGId + osc, kEGLevelIds, kEGTimeIds, osc * kOsc2Offset);
}

void ProgFilterLayer::CreateFilterControls(int osc, int x, int y, int step, XEControlCreater& creater) {
  for (int k = 0; k < 2; ++k) {
    const int g = 2 * osc + k;
    CXBCtrlTG01FilterGraph* graph =
        creater.CreateTG01FilterGraph(x, y + step * k, kFilterColours[k], kFilterGraphId + g);
    // A graph stands for two parameters, frequency and resonance, so it is placed with id -1 and
    // moved by UpdateFreqReso.
    m_graphs[g] = static_cast<CXBCtrlFilterGraph*>(SoundPage::PlaceControl(*this, nullptr, graph, GetTargetMode(), -1));
  }
}

void ProgFilterLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Filter", 130, 76);
  CTabControl* strip = GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  if (!strip || !forms) return;
  // A form id without a form description is skipped, so the strip can hold fewer pages than the
  // table lists. The target mode is set before Create builds the page from its form.
  for (int formId : kSubPageForms) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoById(formId);
    if (!form) continue;
    auto* page = new CTabPageLayer(m_pSynth, "");
    page->SetTargetMode(GetTargetMode());
    page->Create(*form, GetParentWindow(), "");
    strip->AddTabPageLayer(GetParentWindow(), page);
  }
}

// --- Keeping the graphs and diagrams in step ---------------------------------------------------

void ProgFilterLayer::UpdateControls(int id) {
  if (id == -1) {
    UpdateRouting(kRoutingIds[0]);
    UpdateRouting(kRoutingIds[1]);
    for (int g = 0; g < 4; ++g)
      if (m_graphs[g]) m_graphs[g]->SetFilterType(GetParamValue(GetTargetMode(), kTypeIds[g]), true);
    for (int g = 0; g < 4; ++g) UpdateFreqReso(g);
    return;
  }
  if (id == kRoutingIds[0] || id == kRoutingIds[1]) return UpdateRouting(id);
  if (std::find(std::begin(kTypeIds), std::end(kTypeIds), id) != std::end(kTypeIds)) return UpdateFilterType(id);
  for (int g = 0; g < 4; ++g)
    if (id == kFreqIds[g] || id == kResoIds[g]) return UpdateFreqReso(g);
}

void ProgFilterLayer::UpdateFilterType(int id) {
  const auto at = std::find(std::begin(kTypeIds), std::end(kTypeIds), id);
  if (at == std::end(kTypeIds)) return;
  if (CXBCtrlFilterGraph* graph = m_graphs[at - std::begin(kTypeIds)])
    graph->SetFilterType(GetParamValue(GetTargetMode(), id), true);
}

// Converts the parameters to the graph's scale: frequency 64 and resonance 20 give value2 = 128
// and value1 = 119. OnHfcCtrlPtrValueChanged does the reverse, so the two must change together.
void ProgFilterLayer::UpdateFreqReso(int g) {
  if (g < 0 || g >= 4 || !m_graphs[g]) return;
  tagFilterValue value;
  value.index = 0;
  value.value2 = GetParamValue(GetTargetMode(), kFreqIds[g]) * 2;
  value.value1 = GetParamValue(GetTargetMode(), kResoIds[g]) + kResonanceFloor;
  m_graphs[g]->SetFilterValue(value, true);
}

void ProgFilterLayer::EnableControl(int id, bool enable) {
  CHfcControl* control = GetControlById(id, 0);
  if (!control) return;
  if (enable)
    control->Enable(true);
  else
    control->Disable(true);
}

void ProgFilterLayer::UpdateRouting(int id) {
  const int osc = id == kRoutingIds[0] ? 0 : id == kRoutingIds[1] ? 1 : -1;
  if (osc < 0) return;
  const Z6200::eMode mode = GetTargetMode();
  const int routing = GetParamValue(mode, id);
  // Filter B is enabled for each routing except 0 and 3. Oscillator 2 also needs an oscillator
  // mode of 1: in any other mode its filter B list and graph are disabled even with routing 1.
  bool filterB = routing != 0 && routing != 3;
  if (osc == 1 && GetParamValue(mode, kOscModeId) != 1) filterB = false;
  EnableControl(kTypeIds[2 * osc + 1], filterB);
  EnableControl(kFilterGraphId + 2 * osc + 1, filterB);
  RedrawRoutingGraph(osc == 1);
}

void ProgFilterLayer::UpdateControlStatus() {
  UpdateRouting(kRoutingIds[0]);
  if (m_lastOsc != 1) return;
  const bool twoOscillators = GetParamValue(GetTargetMode(), kOscModeId) == 1;
  for (int id : kOsc2StatusIds) EnableControl(id, twoOscillators);
  // Comes after the loop so that the routing has the last word on filter B, which must stay
  // disabled for routing 0 or 3 even with two oscillators, and so that the diagram is redrawn with
  // the routing list's new state.
  UpdateRouting(kRoutingIds[1]);
}

// --- Drawing -------------------------------------------------------------------------------------

float ProgFilterLayer::RoutingAlpha(int osc) {
  if (osc == 0) return 1.0f;
  // Oscillator 2's diagram has no enabled state of its own and follows that of its routing list; a
  // missing list counts as enabled.
  CHfcControl* routing = GetControlById(kRoutingIds[1], 0);
  return routing && !routing->IsEnabled() ? kDisabledRoutingAlpha : 1.0f;
}

void ProgFilterLayer::DrawRouting(CHfcOffscreenContext* context, int osc) {
  CHfcBmp* strip = ResourceManager::LoadImageFromCache(kRoutingImage);
  SoundPage::DrawStripFrame(context, strip, kRoutingFrames, GetParamValue(GetTargetMode(), kRoutingIds[osc]),
                            kRoutingX[osc], kRoutingY, RoutingAlpha(osc));
}

void ProgFilterLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  DrawRouting(context, 0);
  DrawRouting(context, 1);
}

void ProgFilterLayer::RedrawRoutingGraph(bool osc2) {
  // A hidden page needs no repaint here: OnPostDrawBackground draws both diagrams whenever the
  // background is drawn.
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  CHfcBmp* strip = ResourceManager::LoadImageFromCache(kRoutingImage);
  if (!backBuffer || !strip) return;
  const int osc = osc2 ? 1 : 0;
  // Frames are stacked vertically, so the area is one frame high: a strip of 160 pixels with 4
  // frames would give 40.
  const tagHfcRect rect{kRoutingX[osc], kRoutingY, kRoutingX[osc] + strip->m_width,
                        kRoutingY + strip->m_height / kRoutingFrames};
  // What lies under the diagram is painted again first, so that a translucent frame does not
  // build up over the one drawn before.
  if (CHfcBmp* background = GetBackgroundImage())
    backBuffer->CopyBmp(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, background, rect.left,
                        rect.top);
  // Group panels lie over the page background, so the part of each shown panel's image that meets
  // the area is restored too. Subtracting the panel's corner gives the source position: left = 100
  // in a panel at x = 80 copies from column 20.
  for (XEControlContainer* group : m_containers) {
    if (!group->image || !group->shown) continue;
    const int left = std::max(rect.left, group->x), top = std::max(rect.top, group->y);
    const int right = std::min(rect.right, group->x + group->width);
    const int bottom = std::min(rect.bottom, group->y + group->height);
    if (left < right && top < bottom)
      backBuffer->CopyBmp(left, top, right - left, bottom - top, group->image, left - group->x, top - group->y);
  }
  DrawRouting(backBuffer, osc);
  // Controls that overlap the area were just painted over and have to draw themselves again, after
  // the diagram. Edges that only touch do not count as an overlap.
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    const tagHfcRect& r = control->GetControlRect();
    if (control->IsShown() && r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom)
      control->Update(true, false);
  }
  // The steps above work on the back buffer; the window gets the finished area in one copy, so the
  // stages in between do not show.
  CopyToWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
}

// --- Edits and notifications ---------------------------------------------------------------------

void ProgFilterLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  // A null control gives -1, which goes to the base handler like an id outside the four graphs or
  // a null value.
  const int g = control ? control->GetControlId() - kFilterGraphId : -1;
  if (g < 0 || g >= 4 || !value) return ProgEditLayer::OnHfcCtrlPtrValueChanged(control, value);
  tagFilterValue point = *static_cast<tagFilterValue*>(value);
  const Z6200::eMode mode = GetTargetMode();
  // Halving drops the odd step of the doubled scale: a point at 129 stores frequency 64.
  PutParamValue(mode, kFreqIds[g], point.value2 / 2);
  // The point cannot sink below the zero-resonance line.
  point.value1 = std::max(point.value1, kResonanceFloor);
  // After the clamp this cannot be negative: a point dragged to 90 is raised to 99 and stores
  // resonance 0.
  PutParamValue(mode, kResoIds[g], point.value1 - kResonanceFloor);
  // The graph gets the clamped point back; otherwise it could go on showing the point below the
  // line.
  if (m_graphs[g]) m_graphs[g]->SetFilterValue(point, true);
}

void ProgFilterLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  ProgEditLayer::OnHfcCtrlIntValueChanged(control, value);
  if (!control) return;
  const int id = control->GetControlId();
  if (id == kRoutingIds[0] || id == kRoutingIds[1]) UpdateRouting(id);
}

void ProgFilterLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}

void ProgFilterLayer::OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                   const Z6200::SOUNDINDEX& sound) {
  // A bank change can alter any of the values shown, so everything is refreshed, but only when it
  // concerns this page's own mode.
  if (mode == GetTargetMode()) UpdateControls(-1);
  ProgEditLayer::OnRemoteSynthBankListChanged(synth, mode, sound);
}

void ProgFilterLayer::OnSectionReinitialized(Z6200::ISection* section) {
  UpdateControls(-1);
  ProgEditLayer::OnSectionReinitialized(section);
}

void ProgFilterLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  UpdateControls(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
  for (const auto& ids : kKeyTrackIds)
    if (std::find(std::begin(ids), std::end(ids), id) != std::end(ids))
      ApplyKeyValueChange(id, GetParamValue(GetTargetMode(), id));
}

void ProgFilterLayer::ApplyKeyValueChange(int id, int value) {
  // The first set that ApplyThreePoint accepts ends the search, so one oscillator's keys do not
  // affect the other's.
  for (const auto& ids : kKeyTrackIds)
    if (KeyRangeRules::ApplyThreePoint(*this, GetTargetMode(), ids, id, value)) return;
}
