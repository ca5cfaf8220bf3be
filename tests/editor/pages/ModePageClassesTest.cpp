// Every page class of the main window's five strips: its base, its target mode, an empty caption
// and the menu entries the utility menu relies on.

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "EditorBench.h"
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
#include "editor/pages/combimulti/CombiCommonLayer.h"
#include "editor/pages/combimulti/CombiMultiLayerBase.h"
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
#include "editor/shell/MIDIReceiver.h"
#include "editor/shell/ProgEditLayer.h"

namespace Z6200::test {
namespace {

// Constructs the main window's page classes through factories and checks what can be read from a
// page that was never opened. The first test walks a table in which a row holds a class name for
// failure messages, a factory and the expected target mode, and it casts the built page to find
// out which further interfaces it has. The second test builds five pages and filters their menus
// for three rename ids. In both, the bench is declared before the pages because they are
// constructed with its synthesizer, so the pages are destroyed first.
struct PageRow {
  std::string name;
  std::function<EditTabPageLayerBase*(IRemoteSynth*)> make;
  int mode;
};

// The lambda returns Page*, which std::function converts to EditTabPageLayerBase*, so a class that
// does not derive from that base fails to compile instead of failing at run time. The name comes
// from typeid and its spelling depends on the compiler, so it serves messages and no comparison.
template <typename Page>
PageRow Row(int mode) {
  return PageRow{typeid(Page).name(), [](IRemoteSynth* synth) { return new Page(synth); }, mode};
}

TEST(ModePages, EveryClassIsAnEditPageOfItsTargetMode) {
  EditorBench bench;
  const PageRow rows[] = {
      Row<ProgAMSMixKTrkLayer>(3),
      Row<ProgAmpLayer>(3),
      Row<ProgBasicLayer>(3),
      Row<ProgFilterLayer>(3),
      Row<ProgInsertFXLayer>(2),
      Row<ProgLFOsLayer>(3),
      Row<ProgMasterFXLayer>(2),
      Row<ProgPitchLayer>(3),
      Row<ProgPlayLayer>(2),
      Row<ProgPlexaLayer>(2),
      Row<TesselProgBasicLayer>(3),
      Row<TesselProgEGLFOLayer>(3),
      Row<TesselProgFilterAmpLayer>(3),
      Row<TesselProgMODSEQLayer>(3),
      Row<TesselProgPitchLayer>(3),
      Row<TesselProgPlayLayer>(2),
      Row<TesselProgVocorderLayer>(3),
      Row<CombiCommonLayer>(0),
      Row<CombiEQLayer>(0),
      Row<CombiInsertFXLayer>(0),
      Row<CombiKeyVelZoneLayer>(0),
      Row<CombiMasterFXLayer>(0),
      Row<CombiPlayLayer>(0),
      Row<CombiPlexaLayer>(0),
      Row<CombiTesselLayer>(0),
      Row<CombiTimbreParamLayer>(0),
      Row<CombiXYLayer>(0),
      Row<MultiCommonLayer>(4),
      Row<MultiEQLayer>(4),
      Row<MultiInsertFXLayer>(4),
      Row<MultiKeyVelZoneLayer>(4),
      Row<MultiMasterFXLayer>(4),
      Row<MultiPlayLayer>(4),
      Row<MultiPlexaLayer>(4),
      Row<MultiTesselLayer>(4),
      Row<MultiTimbreParamLayer>(4),
      Row<MultiXYLayer>(4),
      Row<GlobalCategoryNameLayer>(6),
      Row<GlobalControllersLayer>(6),
      Row<GlobalDrumKitLayer>(8),
      Row<GlobalFormantMotionLayer>(9),
      Row<GlobalMIDILayer>(6),
      Row<GlobalSoftwareSetupLayer>(11),
      Row<GlobalSystemLayer>(6),
      Row<GlobalUserScaleLayer>(6),
  };
  // 10 program, 7 Tessel, 10 combination, 10 multi and 8 global rows make 45. Adding or removing a
  // row means changing this number too.
  EXPECT_EQ(std::size(rows), 45u);
  int programEditPages = 0;
  for (const PageRow& row : rows) {
    // The factory hands over a raw owning pointer. The page is deleted at the end of its round, so
    // no two pages of the table exist at once.
    std::unique_ptr<EditTabPageLayerBase> page(row.make(&bench.Synth()));
    EXPECT_EQ(page->GetTargetMode(), eMode(row.mode)) << row.name;
    EXPECT_EQ(page->GetCaption(), "") << row.name;
    // A failed pointer cast yields null and adds 0, so the sum counts the pages that derive from
    // ProgEditLayer.
    programEditPages += dynamic_cast<ProgEditLayer*>(page.get()) ? 1 : 0;
    // The drum-kit page and the combination and multi pages with track lights hear notes.
    EXPECT_EQ(dynamic_cast<IMIDIReceiver*>(page.get()) != nullptr,
              dynamic_cast<GlobalDrumKitLayer*>(page.get()) != nullptr ||
                  dynamic_cast<CombiMultiLayerBase*>(page.get()) != nullptr)
        << row.name;
  }
  // Twelve is also the number of rows with mode 3, six Prog and six Tessel classes. Only the total
  // is compared, so a mismatch does not tell which class changed.
  EXPECT_EQ(programEditPages, 12);
}

TEST(ModePages, TheRenamingGlobalPagesOfferTheirRenameEntriesAndOthersNone) {
  EditorBench bench;
  // The unique_ptr makes this type move-only. The cases therefore sit in a plain array and are
  // walked by reference, since a copy would not compile.
  struct Case {
    std::unique_ptr<EditTabPageLayerBase> page;
    std::vector<int> ids;
  };
  Case cases[] = {
      {std::make_unique<GlobalMIDILayer>(&bench.Synth()), {1045}},
      {std::make_unique<GlobalDrumKitLayer>(&bench.Synth()), {1047}},
      {std::make_unique<GlobalFormantMotionLayer>(&bench.Synth()), {1051}},
      {std::make_unique<GlobalSystemLayer>(&bench.Synth()), {}},
      {std::make_unique<ProgBasicLayer>(&bench.Synth()), {}},
  };
  for (Case& c : cases) {
    // A fresh list for each page keeps one page's entries from being counted for the next.
    std::list<MenuItemInfo> entries;
    c.page->GetMenuItemInfoList(entries);
    std::vector<int> ids;
    // The rename entries among the page's others.
    for (const MenuItemInfo& entry : entries)
      if (entry.id == 1045 || entry.id == 1047 || entry.id == 1051) ids.push_back(entry.id);
    // The whole vectors are compared, so a missing entry, a repeated one or another page's rename
    // id fails. GlobalMIDILayer, for example, must give exactly {1045}, and GlobalSystemLayer none
    // of the three.
    EXPECT_EQ(ids, c.ids);
  }
}

}  // namespace
}  // namespace Z6200::test
