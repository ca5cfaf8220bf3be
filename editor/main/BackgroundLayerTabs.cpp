// The mode tab strips: one strip of edit pages per mode below the front panel, only the current
// mode's shown; the program strip follows the program's oscillator mode (PCM or Tessel).

#include <algorithm>
#include <array>

#include "editor/shell/CTabControl.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/window/CHfcWindow.h"

#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiEQLayer.h"
#include "editor/pages/combimulti/CombiInsertFXLayer.h"
#include "editor/pages/combimulti/CombiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/CombiMasterFXLayer.h"
#include "editor/pages/combimulti/CombiPlayLayer.h"
#include "editor/pages/combimulti/CombiPlexaLayer.h"
#include "editor/pages/combimulti/CombiTesselLayer.h"
#include "editor/pages/combimulti/CombiTimbreParamLayer.h"
#include "editor/pages/combimulti/CombiXYLayer.h"
#include "editor/pages/combimulti/MultiCommonLayer.h"
#include "editor/pages/combimulti/MultiEQLayer.h"
#include "editor/pages/combimulti/MultiInsertFXLayer.h"
#include "editor/pages/combimulti/MultiKeyVelZoneLayer.h"
#include "editor/pages/combimulti/MultiMasterFXLayer.h"
#include "editor/pages/combimulti/MultiPlayLayer.h"
#include "editor/pages/combimulti/MultiPlexaLayer.h"
#include "editor/pages/combimulti/MultiTesselLayer.h"
#include "editor/pages/combimulti/MultiTimbreParamLayer.h"
#include "editor/pages/combimulti/MultiXYLayer.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "editor/pages/global/GlobalControllersLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalFormantMotionLayer.h"
#include "editor/pages/global/GlobalMIDILayer.h"
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"
#include "editor/pages/global/GlobalSystemLayer.h"
#include "editor/pages/global/GlobalUserScaleLayer.h"
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"
#include "editor/pages/program/ProgAmpLayer.h"
#include "editor/pages/program/ProgBasicLayer.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "editor/pages/program/ProgInsertFXLayer.h"
#include "editor/pages/program/ProgLFOsLayer.h"
#include "editor/pages/program/ProgMasterFXLayer.h"
#include "editor/pages/program/ProgPitchLayer.h"
#include "editor/pages/program/ProgPlayLayer.h"
#include "editor/pages/program/ProgPlexaLayer.h"
#include "editor/pages/tessel/TesselProgBasicLayer.h"
#include "editor/pages/tessel/TesselProgEGLFOLayer.h"
#include "editor/pages/tessel/TesselProgFilterAmpLayer.h"
#include "editor/pages/tessel/TesselProgMODSEQLayer.h"
#include "editor/pages/tessel/TesselProgPitchLayer.h"
#include "editor/pages/tessel/TesselProgPlayLayer.h"
#include "editor/pages/tessel/TesselProgVocorderLayer.h"

namespace {

using Synth = Z6200::IRemoteSynth;
using Page = CTabPageLayer;
using MakePage = Page* (*)(Synth*);

// Turns a page class's constructor into a plain function, so the tables below can hold one
// function pointer for each page and create pages by index.
template <class T>
Page* Make(Synth* synth) {
  return new T(synth);
}
// The flag is a template argument because the table entries take only the synthesizer. It is set
// right after construction, before the strip's build step calls Create on the page.
template <bool pcm>
Page* MakeInsertFX(Synth* synth) {
  auto* page = new ProgInsertFXLayer(synth);
  page->mPCMMode = pcm;
  return page;
}

// The position in a table is the tab index. Index 0 must stay the play page, because OnModeChanged
// and OnHfcCtrlIntValueChanged treat page 0 as play and the others as edit. The length must match
// the page count given to CreateMainTab.
const MakePage kProgPages[] = {Make<ProgPlayLayer>,       Make<ProgBasicLayer>, Make<ProgPitchLayer>,
                               Make<ProgFilterLayer>,     Make<ProgAmpLayer>,   Make<ProgLFOsLayer>,
                               Make<ProgAMSMixKTrkLayer>, Make<ProgPlexaLayer>, MakeInsertFX<true>,
                               Make<ProgMasterFXLayer>};
// Plexa, insert effects and master effects sit at indexes 7, 8 and 9, as in the PCM table. The
// Plexa and master effects classes are shared, but each strip gets its own page objects.
const MakePage kTesselPages[] = {Make<TesselProgPlayLayer>,     Make<TesselProgBasicLayer>,
                                 Make<TesselProgPitchLayer>,    Make<TesselProgFilterAmpLayer>,
                                 Make<TesselProgEGLFOLayer>,    Make<TesselProgMODSEQLayer>,
                                 Make<TesselProgVocorderLayer>, Make<ProgPlexaLayer>,
                                 MakeInsertFX<false>,           Make<ProgMasterFXLayer>};
const MakePage kCombiPages[] = {Make<CombiPlayLayer>,    Make<CombiEQLayer>,          Make<CombiCommonLayer>,
                                Make<CombiXYLayer>,      Make<CombiTimbreParamLayer>, Make<CombiKeyVelZoneLayer>,
                                Make<CombiTesselLayer>,  Make<CombiPlexaLayer>,       Make<CombiInsertFXLayer>,
                                Make<CombiMasterFXLayer>};
// Same order as the combi table, so a page index means the corresponding page in both modes.
const MakePage kMultiPages[] = {Make<MultiPlayLayer>,    Make<MultiEQLayer>,          Make<MultiCommonLayer>,
                                Make<MultiXYLayer>,      Make<MultiTimbreParamLayer>, Make<MultiKeyVelZoneLayer>,
                                Make<MultiTesselLayer>,  Make<MultiPlexaLayer>,       Make<MultiInsertFXLayer>,
                                Make<MultiMasterFXLayer>};
// There is no play page here: changing the tab in this strip does not change the synthesizer's
// mode, and OnModeChanged leaves its page as it was.
const MakePage kGlobalPages[] = {Make<GlobalSoftwareSetupLayer>, Make<GlobalSystemLayer>,
                                 Make<GlobalMIDILayer>,          Make<GlobalControllersLayer>,
                                 Make<GlobalUserScaleLayer>,     Make<GlobalCategoryNameLayer>,
                                 Make<GlobalDrumKitLayer>,       Make<GlobalFormantMotionLayer>};

// Gives the base mode for each mode switch. Edit modes 1 and 3 do not appear, so selecting program
// by its switch asks for mode 2.
constexpr std::array<int, 4> kGuiIndexToMode = {0, 4, 2, 6};
// Play and edit modes share a strip: 0 and 1 give 0, 2 and 3 give 2. The round trip therefore
// loses the edit state, as mode 3 becomes index 2 and then mode 2. Mode 5 falls back to index 0.
constexpr std::array<int, 7> kModeToGuiIndex = {0, 0, 2, 2, 1, 0, 3};

}  // namespace

int BackgroundLayer::GuiIndexToMode(int index) { return index >= 0 && index < 4 ? kGuiIndexToMode[index] : 0; }
int BackgroundLayer::ModeToGuiIndex(int mode) { return mode >= 0 && mode < 7 ? kModeToGuiIndex[mode] : 0; }

// The range test matters because GetGUIMode returns -1 when no switch is lit; that becomes a null
// strip here.
CTabControl* BackgroundLayer::GetMainTab(int guiIndex) const {
  return guiIndex >= 0 && guiIndex < 4 ? m_apMainTab[guiIndex] : nullptr;
}

// Creates a hidden strip and fills it with page objects. All pages are constructed at once through
// make, but their Create call waits in the build callback. On failure the result is null, so users
// of m_apMainTab test each entry.
template <class Make>
CTabControl* BackgroundLayer::CreateMainTab(const char* image, int id, int pageCount, Make make, bool pagesOnly) {
  stTabControlCreateParam param;
  param.x = 8;
  param.y = 90;
  param.tabWidth = 76;
  param.tabHeight = 32;
  param.tabSpacing = 3;
  param.firstTabExtra = 2;
  param.lastTabExtra = 9;
  param.tabBmp = ResourceManager::LoadImageFromCache(image);
  param.backBmp = GetBaseImage();
  param.backSrcX = 8;
  param.backSrcY = 90;
  auto* strip = new CTabControl();
  if (!strip->Create(param, id, 0)) {
    delete strip;
    return nullptr;
  }
  strip->m_pListener = this;
  strip->Enable(false);
  strip->Hide(false);
  AddControl(strip, false);
  // A page is built when it is first shown or asked for: most are never shown in a session.
  const auto build = [this, pagesOnly](CTabPageLayer* page) {
    // This callback runs long after CreateMainTab has returned, so it captures only the layer and
    // a copied flag, nothing local by reference. The make function may refer to its caller's scope
    // because it is used only in the loop below.
    CTabPageLayerCreateParam pageParam;
    pageParam.background = ResourceManager::LoadImageFromCache("Background_MainTab_Large");
    page->Create(pageParam, GetParentWindow());
    if (pagesOnly) {
      // Pages that do not implement IMIDIReceiver are passed over, and the search keeps a page
      // from being listed twice.
      if (auto* receiver = dynamic_cast<IMIDIReceiver*>(page))
        if (std::find(m_midiReceivers.begin(), m_midiReceivers.end(), receiver) == m_midiReceivers.end())
          m_midiReceivers.push_back(receiver);
    } else {
      RegistLayerAsMIDIReceiver(page, false);
    }
  };
  for (int i = 0; i < pageCount; ++i) strip->AddTabPageLayer(make(i), build);
  return strip;
}

CTabControl* BackgroundLayer::CreateProgMainTab() {
  return CreateMainTab(
      "Tab_Prog_Main", kIdProgMainTab, 10, [&](int i) { return kProgPages[i](m_pSynth); }, false);
}
CTabControl* BackgroundLayer::CreateTesselMainTab() {
  return CreateMainTab(
      "Tab_Tessel_Main", kIdTesselMainTab, 10, [&](int i) { return kTesselPages[i](m_pSynth); }, false);
}
CTabControl* BackgroundLayer::CreateCombiMainTab() {
  return CreateMainTab(
      "Tab_Combi_Main", kIdCombiMainTab, 10, [&](int i) { return kCombiPages[i](m_pSynth); }, false);
}
CTabControl* BackgroundLayer::CreateMultiMainTab() {
  return CreateMainTab(
      "Tab_Seq_Main", kIdMultiMainTab, 10, [&](int i) { return kMultiPages[i](m_pSynth); }, false);
}
CTabControl* BackgroundLayer::CreateGlobalMainTab() {
  // The global strip registers only its pages, not their sub-tab pages.
  return CreateMainTab(
      "Tab_Global_Main", kIdGlobalMainTab, 8, [&](int i) { return kGlobalPages[i](m_pSynth); }, true);
}

bool BackgroundLayer::CreateMainEditTabs() {
  m_pProgMainTab = CreateProgMainTab();
  m_pTesselMainTab = CreateTesselMainTab();
  // Both program strips exist for the layer's whole life, but slot 2 points to just one of them.
  // Oscillator mode 3 selects the Tessel strip and every other value the PCM strip.
  m_apMainTab[2] = m_nProgOSCMode == 3 ? m_pTesselMainTab : m_pProgMainTab;
  m_apMainTab[0] = CreateCombiMainTab();
  m_apMainTab[1] = CreateMultiMainTab();
  m_apMainTab[3] = CreateGlobalMainTab();
  if (m_pSynth) m_pSynth->SetParentWindow(GetParentWindow());
  return true;
}

// Brings the panel in line with the synthesizer's mode: picks the strip and page, refreshes the
// display and controllers, then shows one strip and hides the rest. The lock is held throughout,
// and OnHfcCtrlIntValueChanged takes the same one. Without a synthesizer the mode counts as 0,
// combi.
void BackgroundLayer::OnModeChanged() {
  m_modeLock.Lock();
  if (m_pModalBrowser) m_pModalBrowser->SetDone(true);
  const int mode = m_pSynth ? m_pSynth->GetMode() : 0;
  int chosen = 0;
  // -1 means that the strip keeps its active page, which is what happens for global and for edit
  // modes already on an edit page.
  int page = -1;
  CTabControl* strip = nullptr;
  switch (mode) {
    case 0:
      chosen = 0;
      page = 0;
      break;
    case 2:
      chosen = 2;
      page = 0;
      break;
    case 4:
      chosen = 1;
      page = 0;
      break;
    case 6: chosen = 3; break;
    case 1:
    case 3:
      chosen = mode == 1 ? 0 : 2;
      // Entering an edit mode from the play page opens the first edit page; elsewhere the page stays.
      strip = m_apMainTab[chosen];
      // For example, going to mode 3 with the play page open selects page 1, while with page 4
      // open nothing changes.
      if (strip && strip->GetActiveIndex() == 0) page = 1;
      break;
    default: chosen = 0; break;
  }
  // A page requested by SelectEditTabPage overrides the choice above. It is cleared at once so
  // that it applies to one mode change only.
  if (m_nPendingTabPage != -1) {
    page = m_nPendingTabPage;
    m_nPendingTabPage = -1;
  }
  UpdateMainLCD();
  UpdateRealtimeControllers();
  UpdateModuleSelect();
  for (int i = 0; i < 4; ++i) {
    CTabControl* tab = m_apMainTab[i];
    if (!tab) continue;
    if (i == chosen) {
      if (CTabPageLayer* active = tab->GetActivePage()) active->SetRedrawFlag(true);
      if (!tab->IsShown()) tab->Show(false);
      if (page != -1) tab->SetActivePageByIndex(page, true);
      if (m_apModeSwitch[i]) m_apModeSwitch[i]->SetIntValue(1, true);
    } else {
      if (tab->IsShown()) tab->Hide(false);
      if (m_apModeSwitch[i]) m_apModeSwitch[i]->SetIntValue(0, true);
    }
  }
  // The program strip that is not current stays hidden.
  CTabControl* other = m_apMainTab[2] == m_pProgMainTab ? m_pTesselMainTab : m_pProgMainTab;
  if (other && other->IsShown()) other->Hide(false);
  UpdateTrackShiftSwitch();
  SetRedrawFlag(true);
  m_modeLock.Unlock();
}

// Index 1, for instance, asks for mode 4. The switches are then set so that only the chosen one is
// lit; a switch whose strip is missing is left alone.
void BackgroundLayer::OnGUIModeChanged(int index) {
  if (m_pSynth) m_pSynth->PutMode(Z6200::eMode(GuiIndexToMode(index)));
  for (int k = 0; k < 4; ++k)
    if (m_apMainTab[k] && m_apModeSwitch[k]) m_apModeSwitch[k]->SetIntValue(k == index ? 1 : 0, false);
}

// The lit switch is the record of the GUI mode, so this can differ from the synthesizer's mode
// until OnModeChanged has run.
int BackgroundLayer::GetGUIMode() {
  for (int i = 0; i < 4; ++i)
    if (m_apModeSwitch[i] && m_apModeSwitch[i]->GetIntValue() == 1) return i;
  return -1;
}

void BackgroundLayer::OnProgOSCModeChanged(int oscMode) {
  if (!m_pSynth) return;
  const int soundMode = m_pSynth->GetSoundMode();
  if (soundMode != 2 && soundMode != 3) return;
  // Only crossing between 3 and the other values needs another strip. A change from 0 to 1 is just
  // stored; from 1 to 3 goes on to the swap.
  if ((m_nProgOSCMode == 3) == (oscMode == 3)) {
    m_nProgOSCMode = oscMode;
    return;
  }
  CTabControl* next = oscMode == 3 ? m_pTesselMainTab : m_pProgMainTab;
  CTabControl* old = m_apMainTab[2];
  // The slot is replaced even when another mode is on screen, so the next OnModeChanged into
  // program mode finds the right strip.
  m_apMainTab[2] = next;
  m_nProgOSCMode = oscMode;
  if (old) old->Hide(false);
  const int mode = m_pSynth->GetMode();
  // Modes 2 and 3 are program play and edit. In the others the new strip must stay hidden, or it
  // would cover the current one.
  if (next && (mode == 2 || mode == 3)) {
    if (CTabPageLayer* active = next->GetActivePage()) active->SetRedrawFlag(true);
    next->Show(true);
  }
}

// Opens a page, and optionally a sub-tab, in the given mode, changing the mode first if necessary.
// A subPage of -1 leaves the sub-tab as it is.
void BackgroundLayer::SelectEditTabPage(Z6200::eMode mode, int page, int subPage) {
  if (!m_pSynth) return;
  if (m_pSynth->GetMode() != mode) {
    // Stored before PutMode, so that the OnModeChanged that follows opens this page instead of its
    // default.
    m_nPendingTabPage = page;
    m_pSynth->PutMode(mode);
  }
  CTabControl* strip = m_apMainTab[ModeToGuiIndex(mode)];
  if (!strip) return;
  strip->SetActivePageByIndex(page, true);
  // Pages not derived from EditTabPageLayerBase give null here, and the sub-tab request is
  // dropped.
  auto* edit = dynamic_cast<EditTabPageLayerBase*>(strip->GetTabPageLayer(page));
  if (edit && subPage != -1) edit->SetActiveSublevelTabIndex(subPage, true);
}

// Sorts value changes by control id. Ids from kIdCombiMainTab to kIdGlobalMainTab must stay
// contiguous, because that range marks a tab strip whose value is the page index; the rest goes to
// OnPanelValueChanged. A null control counts as id -1.
void BackgroundLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  const int id = control ? control->GetControlId() : -1;
  if (id < kIdProgNumber || id > kIdWheel) return;
  // Taken only after the id test, so ignored controls never lock. Each path from here on must
  // release it, including the early return for panel controls.
  m_modeLock.Lock();
  if (id < kIdCombiMainTab || id > kIdGlobalMainTab) {
    OnPanelValueChanged(control, value);
    m_modeLock.Unlock();
    return;
  }
  const int lit = GetGUIMode();
  if (CTabControl* strip = GetMainTab(lit)) strip->SetActivePageByIndex(value, false);
  const int mode = m_pSynth ? m_pSynth->GetMode() : -1;
  // Page 0 asks for the play mode, other pages for the edit mode unless it is already set. In the
  // program strip, opening page 3 in mode 2 sends mode 3, moving on to page 5 sends nothing, and
  // returning to page 0 sends mode 2.
  auto put = [&](int play, int other) {
    if (!m_pSynth) return;
    if (value == 0)
      m_pSynth->PutMode(Z6200::eMode(play));
    else if (mode != other)
      m_pSynth->PutMode(Z6200::eMode(other));
  };
  switch (id) {
    case kIdCombiMainTab: put(0, 1); break;
    case kIdMultiMainTab:
      // Multi has no separate edit mode, so both arguments are 4 and an edit page sends nothing
      // while mode 4 is active.
      put(4, 4);
      UpdateTrackShiftSwitch();
      break;
    case kIdProgMainTab:
    case kIdTesselMainTab: put(2, 3); break;
    default: break;
  }
  m_modeLock.Unlock();
}
