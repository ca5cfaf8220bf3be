// The drum-kit page (with each of its three sub-pages) and the formant-motion page drawn in a real
// window on the page bench, headless (label gui) and on an X server (label x11), with a screenshot
// of each; clicks through the window system toggle Key Chase, leave the key strip's key alone and
// reverse a formant motion.

#include <gtest/gtest.h>

#include <cstdint>

#include "PageWindowBench.h"
#include "editor/controls/CCustomFormantGraph.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/GlobalFormantMotionLayer.h"
#include "editor/shell/CTabControl.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

class GlobalPagesIIbInAWindow : public PageWindowBench {
protected:
  GlobalPagesIIbInAWindow() : PageWindowBench("global pages") {}
};

TEST_F(GlobalPagesIIbInAWindow, TheDrumKitPageAndItsSubPagesAreDrawnAndKeyChaseTogglesByClick) {
  auto& page = bench.Open(new GlobalDrumKitLayer(&bench.Synth()));
  page.OnHfcCtrlIntValueChanged(page.GetControlById(GlobalDrumKitLayer::kKeyEditId, 0), 60);
  bench.Idle();
  const char* names[3] = {"global_drumkit_page_samples", "global_drumkit_page_drive_eq",
                          "global_drumkit_page_voice_mixer"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    page.SetActiveSublevelTabIndex(i, false);
    CTabPageLayer* sub = page.GetSubTabControl()->GetTabPageLayer(i);
    ASSERT_TRUE(IdleUntil([&] { return sub->IsShown(); }));
    Draw(page, 30, 30);
    Draw(*sub, 30, 60);
    Shoot(names[i]);
  }
  EXPECT_EQ(page.GetControlById(GlobalDrumKitLayer::kKeySelectorId, 0)->GetIntValue(), 60);

  CHfcControl* chase = page.GetControlById(GlobalDrumKitLayer::kKeyChaseId, 0);
  ASSERT_TRUE(Click(chase, [&] { return chase->GetIntValue() == 1; }));
  // A click on the key strip holds the mouse and takes no key from its place.
  CHfcControl* strip = page.GetControlById(GlobalDrumKitLayer::kKeySelectorId, 0);
  ASSERT_TRUE(Click(strip, [&] { return !strip->HasMouseCapture(); }));
  bench.Idle();
  EXPECT_EQ(strip->GetIntValue(), 60);
  EXPECT_EQ(chase->GetIntValue(), 1);
}

TEST_F(GlobalPagesIIbInAWindow, TheFormantMotionPageDrawsTheMotionAndReversesItByClick) {
  IGlobalArraySection* motions = bench.Synth().GetFormantMotion();
  // A motion of 300 frames: each band a swell of its own width, rising from the back.
  auto* frames = static_cast<std::uint8_t*>(motions->GetCurrentData());
  ASSERT_NE(frames, nullptr);
  for (int f = 0; f < 300; ++f)
    for (int b = 0; b < 16; ++b) {
      const int distance = f - 40 - 12 * b;
      frames[f * 16 + b] = static_cast<std::uint8_t>(distance < 0 || distance > 120 ? 10 : 250 - 2 * distance);
    }
  motions->PutParamIEx(GlobalFormantMotionLayer::kSizeId, 300, kPutForce | kPutNotify, eChgSourceEditor);
  auto& page = bench.Open(new GlobalFormantMotionLayer(&bench.Synth()));
  Draw(page, 30, 30);
  Draw(page, 300, 60);
  Shoot("global_formant_motion_page");

  // The back band: quiet at the start, swelling at the end.
  const std::uint8_t first = frames[15], last = frames[299 * 16 + 15];
  ASSERT_NE(first, last);
  CHfcControl* reverse = page.GetControlById(GlobalFormantMotionLayer::kReverseId, 0);
  ASSERT_TRUE(Click(reverse, [&] { return frames[15] == last && reverse->GetIntValue() == 0; }));
  EXPECT_EQ(frames[299 * 16 + 15], first);
  bench.Idle();
  EXPECT_EQ(page.GetFormantGraph()->GetDataSize(), 300);
}

}  // namespace
}  // namespace Z6200::test
