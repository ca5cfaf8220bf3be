#pragma once
// The control factory with the embedded artwork registered, over a 400 x 300 background, its
// origin at (10, 20) of the fixture's layer: what the graph tests build their graphs with.

#include "editor/controls/XEControlCreater.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/ControlFixtures.h"
#include "plugin/HfcEditorResources.h"

class GraphFactoryFixture : public ControlFixture {
protected:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(background.Create(400, 300));
  }
  void TearDown() override {
    ResourceManager::Uninitialize();
    ControlFixture::TearDown();
  }
  static CHfcBmp* Image(const char* name) { return ResourceManager::GetInstance()->LoadImage(name); }

  CHfcBmp background;
  XEControlCreater factory{&background, 10, 20};
};
