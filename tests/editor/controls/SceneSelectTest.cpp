// The scene indicator: its lamp geometry, presses on lamps, gaps and the lit lamp, clamping, and
// moves that reach the listener while disabled.

#include "ListControlsFixtures.h"
#include "editor/controls/CHfcCtrlSceneSelect.h"

namespace {

class SceneSelect : public ControlFixture {
protected:
  // At (10, 30) in the layer, shown, with the listener; the lamp picture from the artwork.
  void Make(CHfcCtrlSceneSelect& scenes) {
    if (!caches) caches = std::make_unique<ArtworkCaches>();
    CHfcBmp* lamp = caches->Image("SceneSelectIndicator");
    ASSERT_NE(lamp, nullptr);
    lit = lamp->GetPixel(10, 5);
    unlit = lamp->GetPixel(10, 15);
    ASSERT_NE(lit, unlit);
    ASSERT_TRUE(scenes.Create(10, 30, 5, 6));
    scenes.m_pListener = &listener;
    layer->AddControl(&scenes, false);
    scenes.Show(true);
  }
  bool Press(CHfcCtrlSceneSelect& scenes, int x, int y = 5) {
    return scenes.OnHfcMouseLButtonDown(CHfcMouse::sm_pInstance, x, y, 0);
  }

  std::unique_ptr<ArtworkCaches> caches;
  uint32_t lit = 0, unlit = 0;
  PairJournal listener;
};

TEST_F(SceneSelect, CreationNeedsTheLampPicture) {
  CHfcCtrlSceneSelect scenes;
  EXPECT_FALSE(scenes.Create(0, 0, 1, 2));  // no image cache
  caches = std::make_unique<ArtworkCaches>();
  ASSERT_TRUE(scenes.Create(3, 4, 1, 2));
  EXPECT_EQ(scenes.GetWidth(), 176);
  EXPECT_EQ(scenes.GetHeight(), 10);
  EXPECT_TRUE(scenes.IsEnabled());
  EXPECT_FALSE(scenes.IsShown());
  EXPECT_EQ(scenes.GetMaxIntValue(), 7);
  tagHfcRect rect;
  scenes.GetSwitchRect(7, rect);
  EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}), (std::vector<int>{157, 4, 177, 14}));
}

TEST_F(SceneSelect, PressesSelectOnlyUnlitLamps) {
  CHfcCtrlSceneSelect scenes;
  Make(scenes);
  struct Case {
    int x, y;
    bool consumed;
    int value;
  } cases[] = {
      {20, 5, false, 0},                                           // the gap after lamp 0
      {21, 5, false, 0},   {22, 5, true, 1},   {25, 5, false, 1},  // the lit lamp: not consumed
      {173, 9, true, 7},   {174, 5, false, 7},                     // beside the last lamp
      {173, 10, false, 7},                                         // below the lamps
      {0, 0, true, 0},
  };
  for (const Case& c : cases) {
    listener.lines.clear();
    EXPECT_EQ(Press(scenes, c.x, c.y), c.consumed) << c.x;
    EXPECT_EQ(scenes.GetIntValue(), c.value) << c.x;
    EXPECT_EQ(listener.Values(),
              c.consumed ? std::vector<std::string>{"int " + std::to_string(c.value)} : std::vector<std::string>{})
        << c.x;
  }
}

TEST_F(SceneSelect, SetIntValueClampsAndDrawsTheLitLamp) {
  CHfcCtrlSceneSelect scenes;
  Make(scenes);
  scenes.SetIntValue(9, true);
  EXPECT_EQ(scenes.GetIntValue(), 7);
  scenes.SetIntValue(-3, true);
  EXPECT_EQ(scenes.GetIntValue(), 0);
  scenes.SetIntValue(2, true);
  scenes.Update(false, false);
  EXPECT_TRUE(NearColour(BackPixel(10 + 44 + 10, 35), lit));
  EXPECT_TRUE(NearColour(BackPixel(10 + 22 + 10, 35), unlit));
  EXPECT_EQ(BackPixel(10 + 20, 35), 0u);  // the gap stays clear
  EXPECT_FALSE(scenes.IsDirty());
  scenes.SetIntValue(2, true);  // no change: no redraw
  EXPECT_FALSE(scenes.IsDirty());
}

TEST_F(SceneSelect, DisabledIndicatorIgnoresPressesButForwardsMoves) {
  CHfcCtrlSceneSelect scenes;
  Make(scenes);
  scenes.Disable(true);
  EXPECT_FALSE(Press(scenes, 30));
  EXPECT_EQ(scenes.GetIntValue(), 0);
  EXPECT_TRUE(scenes.OnHfcMouseMove(CHfcMouse::sm_pInstance, 30, 4, 0));
  EXPECT_EQ(listener.lines, (std::vector<std::string>{"move 30,4"}));
  scenes.Destroy();
  EXPECT_FALSE(scenes.IsCreated());
}

}  // namespace
