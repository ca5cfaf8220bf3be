// The program filter page and an effect slot editor on an effect page's strip, drawn in a real
// window on the page bench: headless (label gui) and on an X server (label x11), with screenshots;
// a drag on filter graph A through the window system writes its frequency.

#include <gtest/gtest.h>

#include <string>

#include "PageWindowBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/controls/CXBCtrlFilterGraph.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "editor/pages/program/ProgFilterLayer.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/base/ResourceManager.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

class ProgramPagesInAWindow : public PageWindowBench {
protected:
  ProgramPagesInAWindow() : PageWindowBench("program pages") {}
};

TEST_F(ProgramPagesInAWindow, TheFilterPageTakesADragAndAnEffectEditorReachesTheScreen) {
  bench.EnterMode(3);
  bench.PrepareProgram({{0x0, 1}, {0x700, 1}, {0x1700, 2}, {0x806, 40}, {0x807, 20}, {0x900, 1}, {0x1906, 70}});
  ProgFilterLayer& page = bench.Open(new ProgFilterLayer(&bench.Synth()));
  Draw(page, ProgFilterLayer::kRoutingX[0] + 10, ProgFilterLayer::kRoutingY + 10);

  // Filter A's point dragged 30 pixels to the right: a higher frequency, at the synthesizer too.
  CXBCtrlFilterGraph* graph = page.GetFilterGraph(0);
  ASSERT_NE(graph, nullptr);
  const tagHfcPoint point = graph->GetPointPosition(0);
  bench.Mark();
  Drag(graph->GetParam().x + point.x, graph->GetParam().y + point.y, 30, 0);
  ASSERT_TRUE(IdleUntil([&] { return page.GetParamValue(eMode(3), 0x806) > 40; }));
  bool sent = false;
  for (const auto& change : bench.ReceivedSinceMark()) sent |= change.id == 0x806 && change.value > 40;
  EXPECT_TRUE(sent);
  page.SetRedrawFlag(true);
  bench.Idle();
  driver->Pump([] { return true; });
  Shoot("program_filter_page");
  page.Hide(false);

  // Insert effect 1 of the program as a stereo compressor, on an effect page's sub-level strip.
  bench.EnterMode(2);
  auto* fxPage = new EditTabPageLayerBase(&bench.Synth(), eMode(2));
  ASSERT_TRUE(fxPage->Create(
      CTabPageLayerCreateParam{0, 0, ResourceManager::LoadImageFromCache("Background_MainTab_Large")}, window.get()));
  bench.Adopt(fxPage);
  fxPage->Move(PageBench::kPageX, PageBench::kPageY, false);
  ASSERT_TRUE(fxPage->CreateSublevelTab("Tab_Low_InsertFX", 45, 76));
  auto* editor = new EffectEditLayer(&bench.Synth(), eMode(2), 0);
  ASSERT_TRUE(editor->Create());
  fxPage->GetSubTabControl()->AddTabPageLayer(window.get(), editor);
  ISection* section = editor->GetFXSection(0);
  ASSERT_NE(section, nullptr);
  for (int type = 1; type < 171; ++type) {
    editor->PutParamValue(eMode(2), editor->GetFXTypeParamId(1), type);
    PARAMDESC title{};
    if (section->GetParamDescByIndex(1, &title) && std::string(title.name) == "Stereo Compressor") break;
  }
  editor->RequestRebuild();
  fxPage->Show(false);
  fxPage->SetRedrawFlag(true);
  bench.Idle();
  fxPage->GetSubTabControl()->OnIdle(16);
  editor->Idle(16);
  window->FlushUpdateRect();
  EXPECT_GT(editor->GetControlCount(), 20);
  const int fxX = origin.x + PageBench::kPageX + 30, fxY = origin.y + PageBench::kPageY + 45 + 32 + 12;
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(fxX, fxY) != 0; }));
  Shoot("program_effect_editor");
}

}  // namespace
}  // namespace Z6200::test
