/*
 * Builds the play page from fixed panels, then keeps its graphs, enabling and filter-type pictures
 * in step with the program edit section. OnCreate places the controls before it computes anything,
 * because the update methods look their controls up by id and skip those they don't find. A
 * parameter notification goes through PartsReading, which turns the id into part bits, and
 * UpdateOverView recomputes just those parts; a new sound or a reinitialised section recomputes
 * all of them. Presses run the other way: the index stored in a panel's container when it is built
 * tells FindClickTarget which edit page and sub-tab to open.
 */
#include "editor/pages/program/ProgPlayLayer.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/CXBCtrlTG01FilterGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgPlayMixerTabPageLayer.h"
#include "editor/pages/program/CProgToneAdjustTabPageLayer.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/SelectorCommand.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XECommandTarget.h"
#include "editor/shell/XEEditTabSelector.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr const char* kTextFont = "FontGeneva9";
constexpr unsigned kTextColour = 0xFF606060;
constexpr int kTextHeight = 13;

// Values of the oscillator mode parameter. Drums decides the selector kind while the page is
// built; Double decides at run time whether the second oscillator's graphs are enabled.
constexpr int kDrumsOscMode = 2;
constexpr int kDoubleOscMode = 1;
// The two kinds have the same values as kMultisampleSelector and kDrumKitSelector of
// ProgPitchLayer, so a change must be made in both places.
constexpr int kMultisampleKind = 3;
constexpr int kDrumKitKind = 0;
constexpr int kEffectKind = 2;
constexpr int kGEKind = 6;
// Sound selector skins: "SoundSelector_Box_Tiny", "SoundSelector_Box_79X13", "SoundSelector_Box_94x11".
constexpr int kTinyBoxStyle = 10;
constexpr int kBox79Style = 11;
constexpr int kBox94Style = 12;
constexpr int kEffectLabelKind = 5;

// The envelope graphs lie on doubled scales: a bipolar level -99..99 is shown from 0, a time or an
// amplifier level 0..99 doubled, and the sustain segment always has the same length.
constexpr int kBipolarOffset = 99;
// 198 is 2 x 99, the length the longest doubled time can reach, so the sustain segment is drawn as
// long as a time of 99.
constexpr int kSustainTime = 198;
// Point 4 has no time parameter (its entry is -1 in the three time tables), so UpdateEnvelope
// gives it the fixed length instead of reading one.
constexpr int kSustainPoint = 4;

constexpr int kOscModeTextWidth = 50;
constexpr int kMultisampleRowWidth = 117;
constexpr int kMultisampleRowHeight = 13;
// The second LFO's controls start at x = 4 + 50 = 54, just right of the press boundary at 52.
// Moving the pair means moving that boundary too.
constexpr int kLFOPairStep = 50;
// A press right of this in an LFO panel is meant for the second LFO.
constexpr int kSecondLFOFrom = 52;

// Where each routing puts the two filter-type pictures in a filter panel: shown, dx, dy of A, then of
// B, for Single, Serial, Parallel and 24dB(4Pole).
struct TypePlace {
  // A picture that is not shown still has a valid offset, because UpdateTypeIndicators moves both
  // pictures before it shows or hides them.
  bool shownA;
  int dxA, dyA;
  bool shownB;
  int dxB, dyB;
};
// Indexed directly by the value of the routing parameter, so the rows must stay in its order.
constexpr TypePlace kTypePlaces[4] = {
    {true, 18, 9, false, 18, 9},
    {true, 9, 9, true, 28, 9},
    {true, 18, 5, true, 18, 13},
    {true, 18, 9, false, 18, 9},
};
// Added to the panel's corner together with dx and dy. In Serial, A lands at panel + (49, 12) and
// B at panel + (68, 12), side by side; in Parallel both have x + 58, with y + 8 and y + 16, one
// above the other.
constexpr int kTypePlaceX = 40, kTypePlaceY = 3;

// Edit strip pages and sub-tabs of the panels 0 to 21 (the LFO panels and the effect box choose
// by position).
struct Target {
  int page, subTab;
};
// Indexed by the panel ordinal, so the order must follow the Panel enum: entry 12, the second
// filter, opens page 3, sub-tab 4. Entries 17 and 18 only keep the later ones in place, since
// FindClickTarget works out the LFO panels itself.
constexpr Target kTargets[] = {
    {1, 0}, {2, 5}, {1, 1}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, {2, 2}, {2, 2},
    {3, 0}, {3, 4}, {3, 3}, {3, 7}, {4, 2}, {4, 5}, {5, 0}, {5, 2}, {5, 4}, {4, 6}, {7, 0},
};
constexpr int kInsertEffectPage = 8, kMasterEffectPage = 9;

XEStaticText* Text(XEControlCreater& creater, int x, int y, int w, const std::string& text) {
  return creater.CreateStaticText(x, y, w, kTextHeight, text, kTextFont, kTextColour, 0, 0, -1);
}

// Null is accepted because callers pass the result of a lookup by id directly, and UpdateOverView
// walks a range in which most ids belong to no control of this page.
void EnableControl(CHfcControl* control, bool enable) {
  if (!control) return;
  if (enable)
    control->Enable(true);
  else
    control->Disable(true);
}

}  // namespace

ProgPlayLayer::ProgPlayLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

// The ranges touch, so the index must stay in bounds: effect types 0x1C00 to 0x1C04 are followed
// at once by their switches from 0x1C05, and the two master types 0x2200 and 0x2201 by theirs from
// 0x2202. Types 2, 5 and 7 ignore the index. The method is virtual, and CreateFxNameBox runs from
// OnCreate rather than the constructor, so an override takes effect there.
int ProgPlayLayer::GetParamId(int type, int index) const {
  switch (type) {
    case 0: return 0x1C00 + index;
    case 1: return 0x2200 + index;
    case 2: return 0x2500;
    case 3: return 0x1C05 + index;
    case 4: return 0x2202 + index;
    case 5: return 0x2501;
    case 6: return 0x1C05 + index + kLabelIdOffset;
    case 7: return 0x2203 + kLabelIdOffset;
    default: return -1;
  }
}

bool ProgPlayLayer::OnCreate() {
  // Both are filled in by the creation steps below. They are cleared first because
  // UpdateTypeIndicators and UpdateTonAdjustSubTab take null to mean "not built" and do nothing.
  m_filterPanels[0] = m_filterPanels[1] = nullptr;
  m_pToneAdjust = nullptr;
  CreateOverViewControls();
  CreatePlexaGeNameBox();
  CreateFxNameBox();
  CreateSublevelTab();
  ListenToOverviewSections();
  // Must come after all the creation steps: the graphs, the type pictures and the tone-adjust page
  // have to exist before they can be filled in.
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
  return CTabPageLayer::OnCreate();
}

bool ProgPlayLayer::Show(bool now) {
  const bool shown = EditTabPageLayerBase::Show(now);
  // Has to follow the base call, which may bring back a type picture that the routing hides. Only
  // the indicators are redone; the graphs keep their contents.
  UpdateOverView(kPartIndicators);
  return shown;
}

int ProgPlayLayer::EditValue(int id) {
  if (id == -1) return 0;
  // A result of -1 is ambiguous: it can be a genuine value, such as an envelope level of -1, or a
  // failed read. It is kept when the parameter has a section and becomes 0 when there is none, so
  // the graphs never plot a missing parameter as -1.
  const int value = GetParamValue(kEditMode, id);
  return value == -1 && !GetParamSection(kEditMode, id) ? 0 : value;
}

// --- Building ------------------------------------------------------------------------------------

void ProgPlayLayer::CreateOverViewControls() {
  // Every overview panel gets its ordinal here, and FindClickTarget depends on it: a panel built
  // without one would not open its own page.
  auto panel = [&](int ordinal, const char* image, int x, int y, int w = 0, int h = 0) {
    SoundPagePanel p = SoundPage::AddPanel(*this, image, x, y, w, h);
    p.container->index = ordinal;
    return p;
  };
  auto label = [&](SoundPagePanel& p, CHfcControl* control) { SoundPage::PlaceLabel(*this, p.container, control); };
  // The mode is part of the binding, as one id can name different parameters: 0x1400 is the second
  // oscillator's first LFO waveform in edit mode, but the GE selector in play mode. An id of -1 is
  // passed for the graphs and the mode indicator, whose contents UpdateOverView computes.
  auto place = [&](SoundPagePanel& p, CHfcControl* control, Z6200::eMode mode, int id) {
    return SoundPage::PlaceControl(*this, p.container, control, mode, id);
  };

  SoundPagePanel osc = panel(kPanelOscMode, "Container_ProgPlay_Overview_Basic", 8, 5);
  label(osc, Text(osc.creater, 4, 1, kOscModeTextWidth, "OSC Mode"));
  place(osc, osc.creater.CreateSwitch(3, 14, "Switch_OscillatorMode_s", 4, kOscModeIndicatorId, 0), kEditMode, -1);

  SoundPagePanel pitch = panel(kPanelPitchEG, "Container_ProgPlay_Overview_EG", 8, 37);
  label(pitch, Text(pitch.creater, 4, 1, 50, "Pitch EG"));
  place(pitch, pitch.creater.CreateMiniEnvelopeGraph(2, 14, 0, kPitchEGGraphId), kEditMode, -1);

  SoundPagePanel drum = panel(kPanelDrumTrack, "Container_ProgPlay_Overview_Basic", 8, 95);
  label(drum, Text(drum.creater, 4, 1, 60, "Drum Track"));
  place(drum, drum.creater.CreateTextEdit(3, 14, 70, 13, 0x1A00, false), kTargetMode, 0x1A00);

  // The selectors' kind follows the program the page was built with.
  const int selectorKind = EditValue(kOscModeId) == kDrumsOscMode ? kDrumKitKind : kMultisampleKind;
  for (int o = 0; o < 2; ++o) {
    for (int z = 0; z < 4; ++z) {
      // The ordinals run from 3 to 10, four rows for each oscillator. The explicit size keeps the
      // press areas apart: rows are 15 apart and 13 high, so row 0 covers y 6 to 19 and row 1
      // starts at 21.
      SoundPagePanel row = panel(kPanelMultisample + 4 * o + z, "Container_Plane_170X31", 81, 6 + 15 * z + 60 * o,
                                 kMultisampleRowWidth, kMultisampleRowHeight);
      const int sw = kMultisampleSwitchIds[o][z], bank = kMultisampleBankIds[o][z], ms = kMultisampleIds[o][z];
      place(row, row.creater.CreateSwitch(0, 0, "Switch_CheckBox", 2, sw, 0), kEditMode, sw);
      place(row, row.creater.CreateTextEdit(14, 0, 23, 13, bank, false), kEditMode, bank);
      place(row, row.creater.CreateSoundSelector(38, 0, selectorKind, kBox79Style, ms, 0), kEditMode, ms);
    }
  }
  for (int o = 0; o < 2; ++o) {
    SoundPagePanel filter = panel(kPanelFilter + o, "Container_ProgPlay_Overview_FLT", 201, 6 + 60 * o);
    // Kept because UpdateTypeIndicators places the type pictures relative to this panel each time
    // the routing changes.
    m_filterPanels[o] = filter.container;
    label(filter, Text(filter.creater, 4, 1, 50, "Filter" + std::to_string(o + 1)));
    place(filter, filter.creater.CreateSwitch(46, 5, "Image_FilterRouting_mini", 4, kRoutingIds[o], 0), kEditMode,
          kRoutingIds[o]);
    for (int k = 0; k < 2; ++k) {
      // Placed by the routing: see UpdateTypeIndicators.
      CHfcControl* type =
          place(filter, filter.creater.CreateSwitch(1000, 1000, "Image_FilterType", 4, kFilterTypeIds[o][k], 0),
                kEditMode, kFilterTypeIds[o][k]);
      if (type) type->Hide(false);
    }
    // The stride puts the second oscillator's graphs at 80235 to 80238, inside the range from
    // kOsc2FirstId to kOsc2EndId that UpdateOverView enables and disables as a block. The first
    // oscillator's, 80220 to 80223, lie below it.
    place(filter, filter.creater.CreateMiniTG01FilterGraph(3, 28, kFilterAGraphId + kOscStride * o), kEditMode, -1);
    place(filter, filter.creater.CreateMiniTG01FilterGraph(46, 28, kFilterBGraphId + kOscStride * o), kEditMode, -1);
  }
  for (int o = 0; o < 2; ++o) {
    SoundPagePanel eg = panel(kPanelFilterEG + o, "Container_ProgPlay_Overview_FEG", 294, 6 + 60 * o);
    label(eg, Text(eg.creater, 4, 1, 60, "Filter" + std::to_string(o + 1) + " EG"));
    place(eg, eg.creater.CreateMiniEnvelopeGraph(1, 16, 1, kFilterEGGraphId + kOscStride * o), kEditMode, -1);
  }
  for (int o = 0; o < 2; ++o) {
    SoundPagePanel eg = panel(kPanelAmpEG + o, "Container_ProgPlay_Overview_AEG", 367, 6 + 60 * o);
    label(eg, Text(eg.creater, 4, 1, 50, "Amp" + std::to_string(o + 1) + " EG"));
    place(eg, eg.creater.CreateMiniEnvelopeGraph(1, 17, 2, kAmpEGGraphId + kOscStride * o), kEditMode, -1);
  }
  for (int o = 0; o < 2; ++o) {
    SoundPagePanel lfo = panel(kPanelLFOs + o, "Container_ProgPlay_Overview_LFO2", 440, 6 + 60 * o);
    label(lfo, Text(lfo.creater, 4, 1, 50, "LFO (OSC" + std::to_string(o + 1) + ")"));
    for (int k = 0; k < 2; ++k) {
      const int x = 4 + kLFOPairStep * k;
      // Second id 1: the LFO pages bind the same waveforms.
      place(lfo, lfo.creater.CreateSwitch(x, 17, "Image_LFO", 18, kLFOWaveIds[o][k], 1), kEditMode, kLFOWaveIds[o][k]);
      label(lfo, Text(lfo.creater, x, 44, 16, "Frq"));
      place(lfo, lfo.creater.CreateHorizontalValueBar(x + 17, 44, 30, 0, 100, 0, kLFOFreqIds[o][k], false), kEditMode,
            kLFOFreqIds[o][k]);
    }
  }
  // The x position follows from the width of the LFO panel image, which starts at 440, leaving a
  // gap of 3 to its right.
  SoundPagePanel common = panel(kPanelCommonLFO, "Container_ProgPlay_Overview_LFO",
                                443 + SoundPage::ImageWidth("Container_ProgPlay_Overview_LFO2"), 6);
  label(common, Text(common.creater, 4, 1, 40, "Common"));
  place(common, common.creater.CreateSwitch(5, 17, "Image_LFO", 18, 0x200, 0), kEditMode, 0x200);
  label(common, Text(common.creater, 5, 44, 16, "Frq"));
  place(common, common.creater.CreateHorizontalValueBar(22, 44, 30, 0, 100, 0, 0x202, false), kEditMode, 0x202);

  SoundPagePanel eq = panel(kPanelEQ, "Container_ProgPlay_Overview_EQ", 607, 6);
  label(eq, Text(eq.creater, 2, 1, 40, "EQ"));
  const char* bands[3] = {"Low", "Mid", "Hi"};
  for (int b = 0; b < 3; ++b) {
    const int y = 18 + 13 * b;
    label(eq, Text(eq.creater, 4, y, 20, bands[b]));
    place(eq, eq.creater.CreateHorizontalValueBar(27, y, 30, 0, 100, 0, 0x1603 + b, false), kTargetMode, 0x1603 + b);
  }
}

void ProgPlayLayer::CreatePlexaGeNameBox() {
  SoundPagePanel box = SoundPage::AddPanel(*this, "Container_ProgPlay_PLEXA", 547, 97, 0, 0);
  box.container->index = kPanelPlexaGE;
  SoundPage::PlaceControl(*this, box.container,
                          box.creater.CreateSoundSelector(17, 14, kGEKind, kBox94Style, 0x1400, 0), kTargetMode,
                          0x1400);
}

void ProgPlayLayer::CreateFxNameBox() {
  SoundPagePanel box = SoundPage::AddPanel(*this, "Container_CombiPlay_FX", 675, 6, 0, 0);
  box.container->index = kPanelEffects;
  // One row of the chain: on/off switch, label and effect selector. A label id of -1 is passed for
  // the first master effect and the total effect, which have no label id in GetParamId.
  auto row = [&](int top, int switchId, const std::string& text, int labelId, int typeId) {
    SoundPage::PlaceControl(*this, box.container,
                            box.creater.CreateSwitch(3, top + 1, "Switch_CheckBox_Medium", 2, switchId, 0), kTargetMode,
                            switchId);
    SoundPage::PlaceLabel(*this, box.container,
                          box.creater.CreateLabel(14, top, text, 27, 0, kEffectLabelKind, 0, 1, labelId));
    SoundPage::PlaceControl(*this, box.container,
                            box.creater.CreateSoundSelector(39, top, kEffectKind, kTinyBoxStyle, typeId, 0),
                            kTargetMode, typeId);
  };
  // The row tops used here (1 to 57 in steps of 14, then 74, 88 and 106) are matched by the dy
  // limits in FindClickTarget; change both together.
  for (int k = 0; k < 5; ++k)
    row(1 + 14 * k, GetParamId(3, k), "IFX" + std::to_string(k + 1), GetParamId(6, k), GetParamId(0, k));
  for (int k = 0; k < 2; ++k)
    row(74 + 14 * k, GetParamId(4, k), "MFX" + std::to_string(k + 1), k == 0 ? -1 : GetParamId(7, k), GetParamId(1, k));
  row(106, GetParamId(5, 0), "TFX", -1, GetParamId(2, 0));
}

void ProgPlayLayer::CreateSublevelTab() {
  // The base overload creates the strip, so it has to run before GetSubTabControl is asked for it.
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Play", 130, 76);
  CTabControl* strip = GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  if (!strip || !forms) return;
  for (int i = 0; i < 3; ++i) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoById(kSubPageForms[i]);
    // A missing form drops only its own tab, but the tabs after it then move down by one.
    // UpdateTonAdjustSubTab expects the tone-adjust page at index 1, which holds only if the
    // mixer's form was found.
    if (!form) continue;
    CTabPageLayer* page = nullptr;
    if (i == 0)
      page = new CProgPlayMixerTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    else if (i == 1)
      page = m_pToneAdjust = new CProgToneAdjustTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    else
      page = new CTabPageLayer(m_pSynth, CTabPageLayer::kDefaultFormBackground);
    page->SetTargetMode(GetTargetMode());
    page->Create(*form, GetParentWindow(), CTabPageLayer::kDefaultFormBackground);
    // The strip owns the page from here on; m_pToneAdjust is just a borrowed pointer to one of
    // them.
    strip->AddTabPageLayer(GetParentWindow(), page);
  }
}

void ProgPlayLayer::ListenToOverviewSections() {
  // Many of these parameters share a section. The set lets each section be linked once, with the
  // first id met in it, so that one change does not notify the page several times.
  std::set<Z6200::ISection*> heard;
  auto listen = [&](int id) {
    if (id == -1) return;
    Z6200::ISection* section = GetParamSection(kEditMode, id);
    if (section && heard.insert(section).second) LinkWithParameter(section, id);
  };
  // The list has to cover the ids PartsReading recognises. An id whose section is not linked here,
  // and has no bound control, would change without the overview following.
  listen(kOscModeId);
  for (int p = 0; p < 6; ++p) {
    listen(kPitchLevelIds[p]);
    listen(kPitchTimeIds[p]);
  }
  for (int o = 0; o < 2; ++o) {
    const int offset = o * kOsc2Offset;
    listen(kRoutingIds[o]);
    for (int k = 0; k < 2; ++k) {
      listen(kFilterTypeIds[o][k]);
      listen(kFilterFirstValueIds[o][k]);
      listen(kFilterSecondValueIds[o][k]);
    }
    for (int p = 0; p < 6; ++p) {
      for (int id : {kFilterEGLevelIds[p], kFilterEGTimeIds[p], kAmpEGLevelIds[p], kAmpEGTimeIds[p]})
        if (id != -1) listen(id + offset);
    }
  }
}

// --- The overview ----------------------------------------------------------------------------------

unsigned ProgPlayLayer::PartsReading(int id) {
  // The oscillator mode is the only id that sets kPartOscMode, and it recomputes everything
  // because the filter graphs' enabling depends on it as well.
  if (id == kOscModeId) return kPartAll;
  auto in = [id](const int* ids, int count, int offset) {
    for (int i = 0; i < count; ++i)
      if (ids[i] != -1 && ids[i] + offset == id) return true;
    return false;
  };
  unsigned parts = 0;
  if (in(kPitchLevelIds, 6, 0) || in(kPitchTimeIds, 6, 0)) parts |= kPartPitchEG;
  // The envelope tables hold first-oscillator ids, so the offset is added: 0x1A02 matches 0xA02 +
  // 0x1000 and gives kPartFilterEG. The routing and filter tables list both oscillators already
  // and take none. The bits do not say which oscillator changed, so both are redrawn.
  for (int o = 0; o < 2; ++o) {
    const int offset = o * kOsc2Offset;
    if (in(kAmpEGLevelIds, 6, offset) || in(kAmpEGTimeIds, 6, offset)) parts |= kPartAmpEG;
    if (in(kFilterEGLevelIds, 6, offset) || in(kFilterEGTimeIds, 6, offset)) parts |= kPartFilterEG;
    if (id == kRoutingIds[o]) parts |= kPartFilters | kPartIndicators;
    if (in(kFilterTypeIds[o], 2, 0)) parts |= kPartFilters | kPartIndicators;
    if (in(kFilterFirstValueIds[o], 2, 0) || in(kFilterSecondValueIds[o], 2, 0)) parts |= kPartFilters;
  }
  return parts;
}

void ProgPlayLayer::UpdateOverView(unsigned parts) {
  const int oscMode = EditValue(kOscModeId);
  if (parts & kPartOscMode) {
    if (CHfcControl* indicator = GetControlById(kOscModeIndicatorId, 0)) indicator->SetIntValue(oscMode, true);
    // Enables or disables the second oscillator's graphs as a block. This must precede the filter
    // part below, which then narrows the state of filter B according to the routing.
    for (int id = kOsc2FirstId; id < kOsc2EndId; ++id) EnableControl(GetControlById(id, 0), oscMode == kDoubleOscMode);
  }
  if (parts & kPartPitchEG) UpdateEnvelope(kPitchEGGraphId, kPitchLevelIds, kPitchTimeIds, 0, false);
  for (int o = 0; o < 2; ++o) {
    const int offset = o * kOsc2Offset;
    if (parts & kPartAmpEG) UpdateEnvelope(kAmpEGGraphId + kOscStride * o, kAmpEGLevelIds, kAmpEGTimeIds, offset, true);
  }
  for (int o = 0; o < 2; ++o)
    if (parts & kPartFilters) UpdateFilterGraphs(o, oscMode);
  for (int o = 0; o < 2; ++o) {
    const int offset = o * kOsc2Offset;
    if (parts & kPartFilterEG)
      UpdateEnvelope(kFilterEGGraphId + kOscStride * o, kFilterEGLevelIds, kFilterEGTimeIds, offset, false);
  }
  for (int o = 0; o < 2; ++o)
    if (parts & kPartIndicators) UpdateTypeIndicators(o);
}

void ProgPlayLayer::UpdateEnvelope(int graphId, const int* levelIds, const int* timeIds, int offset,
                                   bool doubledLevels) {
  auto* graph = dynamic_cast<CXBCtrlEnvelopeGraph*>(GetControlById(graphId, 0));
  if (!graph) return;
  // Leaves -1 alone, so that EditValue returns 0 for a point without a parameter; with the offset
  // added it would become 0xFFF and be looked up.
  auto at = [offset](int id) { return id == -1 ? -1 : id + offset; };
  for (int i = 0; i < 6; ++i) {
    const int level = EditValue(at(levelIds[i]));
    tagEnvelopeValue point;
    point.index = i;
    // On the bipolar scale -99 becomes 0, 0 becomes 99 and 99 becomes 198. Amplifier levels are
    // doubled instead, so 50 becomes 100 and both kinds fill the same 0 to 198 range. A bipolar
    // point without a parameter therefore sits on the centre line at 99.
    point.level = doubledLevels ? 2 * level : level + kBipolarOffset;
    point.time = i == kSustainPoint ? kSustainTime : 2 * EditValue(at(timeIds[i]));
    graph->SetEnvelopeValue(i, point, true);
  }
}

void ProgPlayLayer::UpdateFilterGraphs(int osc, int oscMode) {
  const int routing = EditValue(kRoutingIds[osc]);
  for (int k = 0; k < 2; ++k) {
    auto* graph = dynamic_cast<CXBCtrlFilterGraph*>(
        GetControlById((k ? kFilterBGraphId : kFilterAGraphId) + kOscStride * osc, 0));
    if (!graph) continue;
    // The type comes from the parameter, while the two values are scaled like the envelopes: the
    // first is bipolar, so -99 becomes 0, and the second is doubled, so 99 becomes 198.
    graph->SetFilterType(EditValue(kFilterTypeIds[osc][k]), true);
    tagFilterValue point;
    point.index = 0;
    point.value1 = EditValue(kFilterFirstValueIds[osc][k]) + kBipolarOffset;
    point.value2 = 2 * EditValue(kFilterSecondValueIds[osc][k]);
    graph->SetFilterValue(point, true);
    // Filter B sounds only in the two-filter routings, and the second oscillator's only in Double;
    // the first oscillator's follows the same rule.
    if (k == 1) EnableControl(graph, oscMode == kDoubleOscMode && routing != 0 && routing != 3);
  }
}

void ProgPlayLayer::UpdateTypeIndicators(int osc) {
  const XEControlContainer* panel = m_filterPanels[osc];
  if (!panel) return;
  const int routing = EditValue(kRoutingIds[osc]);
  // A routing outside 0 to 3 falls back to the Single row, so the table is never read out of
  // bounds.
  const TypePlace& place = kTypePlaces[routing >= 0 && routing < 4 ? routing : 0];
  for (int k = 0; k < 2; ++k) {
    CHfcControl* type = GetControlById(kFilterTypeIds[osc][k], 0);
    if (!type) continue;
    const bool shown = k ? place.shownB : place.shownA;
    // The panel's position and the control's are both in page coordinates, hence the sum. Each
    // picture is moved before it is shown, so it does not appear at its old place, which at first
    // is the off-page point 1000, 1000.
    type->Move(panel->x + kTypePlaceX + (k ? place.dxB : place.dxA),
               panel->y + kTypePlaceY + (k ? place.dyB : place.dyA), false);
    if (shown)
      type->Show(true);
    else
      type->Hide(true);
  }
}

void ProgPlayLayer::UpdateTonAdjustSubTab() {
  CTabControl* strip = GetSubTabControl();
  // Refreshes the tone-adjust page only while it is the active tab; showing it otherwise would put
  // it over the tab the user has open.
  if (!m_pToneAdjust || !strip || strip->GetActiveIndex() != 1) return;
  m_pToneAdjust->InitAllControls();
  m_pToneAdjust->Show(true);
}

// --- Presses and edits -----------------------------------------------------------------------------

bool ProgPlayLayer::FindClickTarget(int x, int y, int* page, int* subTab) const {
  // The first container that holds the point and has a valid ordinal wins, with edges counting as
  // inside. page and subTab are written only when true is returned.
  for (const XEControlContainer* panel : m_containers) {
    if (x < panel->x || x > panel->x + panel->width || y < panel->y || y > panel->y + panel->height) continue;
    const int ordinal = panel->index;
    if (ordinal < 0 || ordinal > kPanelEffects) continue;
    const int dx = x - panel->x, dy = y - panel->y;
    // Two sub-tabs per oscillator: a press at dx 60 in the second panel gives 2 x 1 + 1 = 3. The
    // common LFO follows as sub-tab 4 through kTargets.
    if (ordinal == kPanelLFOs || ordinal == kPanelLFOs + 1) {
      *page = 5;
      *subTab = 2 * (ordinal - kPanelLFOs) + (dx >= kSecondLFOFrom ? 1 : 0);
    } else if (ordinal == kPanelEffects) {
      // Insert rows are 14 high, so dy 30 gives 30 / 14 + 2 = 4, the third insert effect, and 68
      // still gives 6, the fifth. The strips between the groups (69 to 72 and 99 to 104) open
      // sub-tab 0 of the page. Master rows count from 73: 73 to 86 give 1, 87 to 98 give 2, and
      // anything lower down is the total effect, 3.
      if (dy <= 68) {
        *page = kInsertEffectPage, *subTab = dy / 14 + 2;
      } else if (dy <= 72) {
        *page = kInsertEffectPage, *subTab = 0;
      } else if (dy <= 98) {
        *page = kMasterEffectPage, *subTab = (dy - 73) / 14 + 1;
      } else if (dy <= 104) {
        *page = kMasterEffectPage, *subTab = 0;
      } else {
        *page = kMasterEffectPage, *subTab = 3;
      }
    } else {
      *page = kTargets[ordinal].page;
      *subTab = kTargets[ordinal].subTab;
    }
    return true;
  }
  return false;
}

// The press is reported as handled even when it opens nothing. Navigation happens only while the
// synth is in play mode and the layer above the owning strip can select edit pages.
bool ProgPlayLayer::OnHfcMouseLButtonDown(CHfcMouse*, int x, int y, int) {
  ReleaseFocus(nullptr);
  int page = 0, subTab = 0;
  if (m_pSynth && m_pSynth->GetMode() == kTargetMode && FindClickTarget(x, y, &page, &subTab)) {
    CTabControl* strip = GetOwnerTabControl();
    if (auto* selector = strip ? dynamic_cast<IXEEditTabSelector*>(strip->GetParentLayer()) : nullptr)
      selector->SelectEditTabPage(kEditMode, page, subTab);
  }
  ReleaseFocus(nullptr);
  return true;
}

bool ProgPlayLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  auto* selector = dynamic_cast<XESoundSelector*>(control);
  const SParamIdInfo info = GetParameterIdByControl(control);
  // Only selectors whose parameter lies in the edit section are handled here, which means the
  // multisample rows. The GE and effect selectors are bound in play mode and go to the base class.
  if (!selector || !info.Counts() || info.section != GetParamSection(kEditMode, info.paramId))
    return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
  const int kind = SelectorCommand::BrowserKind(selector->GetKind());
  IXECommandTarget* target = SelectorCommand::StripTarget(this);
  // False reports the press as not handled, when there is nowhere to post the command or the
  // selector's kind has no browser.
  if (!target || kind < 0) return false;
  XECommand command;
  command.type = XECommand::kValueBrowser;
  command.a = kind;
  command.b = kEditMode;
  command.c = info.paramId;
  target->PostCommand(command);
  return true;
}

void ProgPlayLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // The overview's multi-state pictures show a value: a press would write 1 or 0 into it.
  auto* picture = dynamic_cast<CHfcCtrlSwitch*>(control);
  // Two-state switches, such as the multisample and effect check boxes, pass through and do edit
  // their parameters. The larger ones, with 4 or 18 states, are set back from the parameter
  // instead.
  if (picture && picture->GetStateCount() > 2) {
    SynchronizeControlWithParam(control, false);
    return;
  }
  EditTabPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void ProgPlayLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kNoOscillator);
}

// --- Notifications -----------------------------------------------------------------------------------

void ProgPlayLayer::OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void ProgPlayLayer::OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                     const Z6200::SOUNDINDEX& sound) {
  // The base handler runs first so that the enabling and picture placement computed here have the
  // last word. The audition and reinitialisation handlers keep the same order.
  EditTabPageLayerBase::OnIdleRemoteSynthBankListChanged(synth, mode, sound);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void ProgPlayLayer::OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) {
  EditTabPageLayerBase::OnIdleRemoteSynthAuditionStateChanged(synth, auditioning);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void ProgPlayLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  EditTabPageLayerBase::OnIdleSectionReinitialized(section);
  UpdateOverViewControls();
  UpdateTonAdjustSubTab();
}

void ProgPlayLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  EditTabPageLayerBase::OnIdleSectionParamChanged(section, id);
  // Mode-2 sections reuse the same ids for other parameters.
  if (section && section == GetParamSection(kEditMode, id)) UpdateOverView(PartsReading(id));
}

void ProgPlayLayer::OnIdleSectionParamPropsChanged(Z6200::ISection* section, int id) {
  EditTabPageLayerBase::OnIdleSectionParamPropsChanged(section, id);
  // A full synchronisation of a filter type shows its picture whatever the routing.
  if (section && section == GetParamSection(kEditMode, id)) UpdateOverView(PartsReading(id) & kPartIndicators);
}
