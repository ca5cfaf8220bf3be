/*
 * Builds the controls that the combination and multi PLEXA pages have in common, with parameter
 * ids and form numbers worked out from the caller's Layout. CreateModuleStrip fills the header
 * row; CreateSubPages makes the tab strip and its pages and records the GE real-time ones in
 * GEPages. UpdateGELabel reads those lists, so it has nothing to rename until CreateSubPages has
 * run. ModuleOfForm and ModuleOfGEId turn a form or a parameter id back into a module index.
 */
#include "editor/pages/combimulti/PlexaPageParts.h"

#include "editor/controls/CHfcCtrlSceneSelect.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/combimulti/CombiMultiLayerBase.h"
#include "editor/pages/plexa/CPlexaTabPageLayer.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/PlexaPageHeader.h"

namespace PlexaPage {

namespace {

constexpr const char* kTabImage = "Tab_Low_Combi_PLEXA";
constexpr int kTabY = 45, kTabWidth = 61, kTabsPerGroup = 12;
constexpr const char* kSubPageBackground = "Background_SubTab_Large";
constexpr const char* kLetters[kModules] = {"A", "B", "C", "D"};
// The module row: selector at x, letter left of it, run check box and its label right of it.
constexpr int kFirstX = 16, kModuleX = 200, kRowY = 3;
constexpr int kLetterWidth = 10, kCheckBoxX = 142, kRunX = 158, kRunWidth = 20, kLabelHeight = 13;

// Lamp 0 is the master's, lamps 1-4 are modules A-D. For k = 2 the id is firstModule + 0x400 +
// 0x63, module B's selected scene, at y = 45 + 36 = 81.
void AddSceneLamps(CPlexaTabPageLayer& sub, const Layout& layout) {
  const Z6200::eMode mode = sub.GetTargetMode();
  for (int k = 0; k <= kModules; ++k) {
    const int id = k == 0 ? layout.masterScene : layout.firstModule + kModuleStep * (k - 1) + kSceneOffset;
    auto* lamps = new CHfcCtrlSceneSelect();
    if (!lamps->Create(kSceneLampX, kSceneLampY + kSceneLampStep * k, id, 0)) {
      // A control that failed to create has not been handed to the layer yet, so it is deleted
      // here; the other lamps are still made.
      delete lamps;
      continue;
    }
    lamps->m_pListener = &sub;
    sub.AddControl(lamps, false);
    lamps->Show(false);
    sub.LinkControlWithParam(lamps, mode, id);
    sub.SynchronizeControlWithParam(lamps, true);
  }
}

}  // namespace

void CreateModuleStrip(CombiMultiLayerBase& page, const Layout& layout) {
  using namespace SoundPage;
  const Z6200::eMode mode = page.GetTargetMode();
  SoundPagePanel row = PlexaPageHeader::Create(page, "GE");
  XEControlCreater& creater = row.creater;
  for (int m = 0; m < kModules; ++m) {
    // For module C (m = 2) the selector is at x = 416 and the check box at 558; the GE id is
    // firstModule + 0x800 and the run id two higher.
    const int x = kFirstX + kModuleX * m, ge = layout.firstModule + kModuleStep * m, run = ge + kRunOffset;
    CHfcControl* selector = PlaceControl(page, nullptr,
                                         creater.CreateSoundSelector(x, kRowY, PlexaPageHeader::kGESelectorKind,
                                                                     PlexaPageHeader::kGESelectorStyle, ge, 0),
                                         mode, ge);
    // Without a selector the letter falls back to the plain label height.
    const int height = selector ? selector->GetHeight() : kLabelHeight;
    PlaceLabel(page, nullptr,
               creater.CreateLabel(x - kLetterWidth, kRowY, kLetters[m], kLetterWidth, height, 0, 0, 1, -1));
    PlaceLabel(page, nullptr, creater.CreateLabel(x + kRunX, kRowY, "Run", kRunWidth, kLabelHeight, 0, 0, 1, -1));
    PlaceControl(page, row.container, creater.CreateCheckBox(x + kCheckBoxX, kRowY, run, 0), mode, run);
  }
}

// Both form ranges map to the same 0-3, so a caller has to compare the form again to learn which
// set it belongs to.
int ModuleOfForm(const Layout& layout, int form) {
  if (form >= layout.firstMasterForm && form < layout.firstMasterForm + kModules) return form - layout.firstMasterForm;
  if (form >= layout.firstModuleForm && form < layout.firstModuleForm + kModules) return form - layout.firstModuleForm;
  return -1;
}

void CreateSubPages(CombiMultiLayerBase& page, const Layout& layout, MakeSubPage make, GEPages& pages) {
  page.CreateSublevelTabWithPageSelect(kTabImage, kTabY, kTabWidth, kTabsPerGroup);
  for (int i = 0; i < kSubPages; ++i) {
    const int form = layout.forms[i], module = ModuleOfForm(layout, form);
    CPlexaTabPageLayer* sub = make(page.GetRemoteSynth(), module);
    // A page that could not be added gets no lamps and is not recorded, so a fresh GEPages keeps
    // null for it.
    if (!FormSubPages::Add(page, form, page.GetTargetMode(), sub, kSubPageBackground)) continue;
    if (i == kScenePage) AddSceneLamps(*sub, layout);
    if (module < 0) continue;
    if (form == layout.firstMasterForm + module) pages.master[module] = sub;
    if (form == layout.firstModuleForm + module) pages.module[module] = sub;
  }
}

void UpdateGELabel(GEPages& pages, int module) {
  if (module < 0) return;
  for (std::vector<CPlexaTabPageLayer*>* list : {&pages.module, &pages.master})
    if (module < static_cast<int>(list->size()) && (*list)[module]) (*list)[module]->UpdateGEParamLabel();
}

void UpdateGELabels(GEPages& pages) {
  for (int m = 0; m < kModules; ++m) UpdateGELabel(pages, m);
}

// Only the first id of a block matches: firstModule + 0x800 gives 2, while firstModule + 0x802,
// that module's run switch, gives -1.
int ModuleOfGEId(const Layout& layout, int id) {
  for (int m = 0; m < kModules; ++m)
    if (id == layout.firstModule + kModuleStep * m) return m;
  return -1;
}

}  // namespace PlexaPage
