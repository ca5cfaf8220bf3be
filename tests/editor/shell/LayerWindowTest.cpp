// The editor layer and its control groups drawn in a real window: on the headless screen (label gui)
// and on an X server (label x11, J7_WINDOW_BACKEND=x11), with a screenshot of the window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XELayerBase.h"
#include "editor/support/EditorTestControls.h"
#include "gui/CHfcOffscreenContext.h"
#include "editor/support/ScreenWindow.h"
#include "gui/menus/ModalScript.h"

namespace Z6200::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A page that paints its groups between the background and the controls, as the pages do.
class GroupedLayer : public XELayerBase {
public:
  void OnPostDrawBackground(CHfcOffscreenContext*) override {
    for (XEControlContainer* group : groups) group->OnRefresh();
  }
  std::vector<XEControlContainer*> groups;
};

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
  return true;
}

using EditorLayersInAWindow = ScreenWindowTest;

TEST_F(EditorLayersInAWindow, BackgroundsGroupsAndControlsReachTheScreen) {
  ASSERT_TRUE(Show("layers", 60, 60, kWidth, kHeight));

  // An opaque blue layer under everything.
  CHfcWindowLayer below;
  ASSERT_TRUE(below.Create(0, 0, kWidth, kHeight, window.get()));
  below.GetBackBuffer()->SetBrushColor(0xFF2040A0);
  below.GetBackBuffer()->FillRect(0, 0, kWidth, kHeight);
  below.Show(false);

  // Left: a page without an image (white at half opacity over the blue) with a coloured group, a
  // framed active group without fill and a control.
  GroupedLayer page;
  ASSERT_TRUE(page.Create(10, 10, 150, 180, window.get()));
  XEControlContainer filled, framed;
  for (XEControlContainer* g : {&filled, &framed}) g->owner = &page;
  filled.x = 10, filled.y = 10, filled.width = 60, filled.height = 40, filled.colour = 0xFFE08020;
  framed.x = 10, framed.y = 70, framed.width = 60, framed.height = 40, framed.framed = true, framed.active = true;
  page.groups = {&filled, &framed};
  KeyedControl control(1, 0, {90, 130, 130, 160}, 0xFF20C040);
  control.Show(false);
  page.AddControl(&control, false);

  // Right: a page with a background image.
  const auto image = SolidBitmap(140, 180, 0xFF603080);
  XELayerBase pictured;
  ASSERT_TRUE(pictured.Create(170, 10, 140, 180, window.get()));
  pictured.SetBackgroundImage(image.get());

  for (XELayerBase* layer : {static_cast<XELayerBase*>(&page), &pictured}) {
    layer->Show(false);
    layer->SetRedrawFlag(true);
    layer->Idle(16);
  }
  window->FlushUpdateRect();

  const auto at = [&](int x, int y) { return driver->ScreenRgbAt(origin.x + x, origin.y + y); };
  ASSERT_TRUE(driver->Pump([&] { return Near(at(200, 100), 0x603080); }));
  SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "editor_layers");
  EXPECT_TRUE(Near(at(5, 5), 0x2040A0));      // the blue layer alone
  EXPECT_TRUE(Near(at(150, 15), 0x90A0D0));   // white at half opacity over the blue
  EXPECT_TRUE(Near(at(40, 40), 0xE08020));    // the coloured group
  EXPECT_TRUE(Near(at(20, 80), 0xFF0000));    // the outline of the framed group
  EXPECT_TRUE(Near(at(50, 100), 0x90A0D0));   // inside it: the page's background
  EXPECT_TRUE(Near(at(110, 150), 0x20C040));  // the control
  EXPECT_TRUE(Near(at(200, 100), 0x603080));  // the image

  page.RemoveAllControls(false);
  page.Destroy();
  pictured.Destroy();
  below.Destroy();
}

}  // namespace
}  // namespace Z6200::test
