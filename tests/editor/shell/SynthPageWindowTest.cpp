// A synth page with bound controls of each class, and a tone-adjust page rebuilt for another
// timbre, drawn in a real window: headless (label gui) and on an X server (label x11), with
// screenshots.

#include <gtest/gtest.h>

#include <memory>

#include "TableSection.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/CTabPageLayer.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/menus/ModalScript.h"
#include "editor/support/ScreenWindow.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200::test {
namespace {

// The window is split at x = 300: the bound page takes 0 to 300, the tone-adjust page the
// remaining 460 pixels.
constexpr int kWidth = 760, kHeight = 420;

using SynthPageInAWindow = ScreenWindowTest;

TEST_F(SynthPageInAWindow, BoundControlsAndAToneAdjustPageReachTheScreen) {
  // Declared first so that it is destroyed last: the background image and the layers drawn with it
  // rely on its caches.
  ArtworkScope artwork;
  ASSERT_TRUE(Show("page", 40, 40, kWidth, kHeight));

  CHfcBmp* back = ResourceManager::LoadImageFromCache("Container_SubTab_Base");
  ASSERT_NE(back, nullptr);
  XEControlCreater factory(back, 0, 0);
  // Declared before the page so that it outlives the controls linked to it.
  TableSection table;
  // Each row runs from 0 to 9 and starts at its own id, so row 4 formats as "v4".
  for (int id = 1; id <= 8; ++id) table.Add(id, 0, 9, id);
  table.At(3).desc.flags = kParamFlagHidden;  // its control and label stay off the page

  // Left: a page of bound controls.
  CTabPageLayer page(nullptr, "");
  ASSERT_TRUE(page.Create(0, 0, 300, kHeight, window.get()));
  page.SetBackgroundImage(back);
  // Passing -1 adds a control without linking it to a row, as the labels need. A failed assertion
  // in here leaves only the lambda; the test itself goes on.
  const auto bind = [&](CHfcControl* control, int id) {
    ASSERT_NE(control, nullptr);
    control->m_pListener = &page;
    control->Show(false);
    page.AddControl(control, false);
    if (id != -1) page.LinkControlWithParam(control, &table, id);
  };
  int y = 10;
  for (int id : {1, 2, 3}) {
    bind(factory.CreateLabel(10, y, "Value " + std::to_string(id), 60, 13, 0, 0, 1, id + XESynthLayer::kLabelIdOffset),
         -1);
    bind(factory.CreateHorizontalValueBar(80, y, 0, 100, 0, id, false), id);
    y += 20;
  }
  // The loop leaves y at 70, so the list sits at 70, the knob at 90, the text entry and check box
  // at 100 and the selector at 120.
  bind(factory.CreateDropdownList(80, y, 0, 4), 4);
  bind(factory.CreateKnob(20, y + 20, 0, 100, 0, false, 3, 5), 5);
  bind(factory.CreateTextEdit(80, y + 30, 48, 13, 6, false), 6);
  bind(factory.CreateCheckBox(150, y + 30, 7, 0), 7);
  bind(factory.CreateSoundSelector(80, y + 50, 12, 8, 8, 0), 8);

  // Right: a tone-adjust page whose generic controls are rebuilt for timbre 5.
  CTabPageLayer tone(nullptr, "");
  tone.SetTargetMode(eMode(0));
  ASSERT_TRUE(tone.Create(300, 0, kWidth - 300, kHeight, window.get()));
  tone.SetBackgroundImage(back);
  for (int slot = 0; slot < 8; ++slot) {
    const int s = CToneAdjustUtil::GetAssignSId(slot);
    // A slot owns three consecutive ids: assignment, switch, value. Timbre 2 starts at (52 + 2) *
    // 256 = 0x3600, so slot 1, with s = 3, gets 0x3603, 0x3604 and 0x3605.
    for (auto [id, x] : {std::pair{0x3600 + s, 20}, std::pair{0x3600 + s + 2, 200}}) {
      CHfcControl* control = factory.CreateHorizontalValueBar(x, 64 + 18 * slot, 0, 100, 0, id, false);
      control->Show(false);
      tone.AddControl(control, false);
    }
    CHfcControl* sw = factory.CreateCheckBox(130, 64 + 18 * slot, 0x3600 + s + 1, 0);
    sw->Show(false);
    tone.AddControl(sw, false);
  }
  // Moves the ids from timbre 2 to timbre 5, whose base is (52 + 5) * 256 = 0x3900; the next line
  // looks up slot 0's assignment there.
  CToneAdjustUtil::SetAllWidgetByTimbre(&tone, 52, 2, 5, 0);
  ASSERT_NE(tone.GetControlById(0x3900, 0), nullptr);

  for (CTabPageLayer* layer : {&page, &tone}) {
    layer->Show(false);
    layer->SetRedrawFlag(true);
    layer->Idle(16);
  }
  window->FlushUpdateRect();
  // Drawing may reach the screen late, so the screenshot waits until a pixel just inside the
  // window is no longer black.
  ASSERT_TRUE(driver->Pump([&] { return driver->ScreenRgbAt(origin.x + 5, origin.y + 5) != 0; }));
  SaveScreenshot(*driver, systemWindow.get(), kWidth, kHeight, "editor_synth_page");

  // Both layers are taken down while the window, table and artwork still exist.
  for (CTabPageLayer* layer : {&page, &tone}) {
    layer->Destroy();
    layer->RemoveAllControls(true);
  }
}

}  // namespace
}  // namespace Z6200::test
