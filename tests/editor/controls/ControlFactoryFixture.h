#pragma once
// Test scaffolding of the control factory: the generated artwork registered as the editor's
// resources, the image and font caches over it, a page background, and a factory with a
// non-zero origin so that every placement shows whether the origin was added.

#include <memory>
#include <string>

#include "EditorControlFixtures.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEControlCreaterRecords.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "plugin/HfcEditorResources.h"

class ControlFactoryFixture : public EditorControlFixture {
protected:
  static constexpr int kOriginX = 6, kOriginY = 5;

  void SetUp() override {
    EditorControlFixture::SetUp();
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
    ASSERT_TRUE(background.Create(400, 300));
  }
  void TearDown() override {
    FontManager::Uninitialize();
    ResourceManager::Uninitialize();
    EditorControlFixture::TearDown();
  }

  static CHfcBmp* Image(const std::string& name) { return ResourceManager::GetInstance()->LoadImage(name); }
  static tagHfcBmpFontInfo* Font(const char* name) { return FontManager::mInstance->GetBmpFontInfo(name); }
  static void ExpectRect(const CHfcControl& control, int left, int top, int width, int height,
                         const std::string& what = "") {
    const tagHfcRect& r = control.GetControlRect();
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right - r.left, width) << what;
    EXPECT_EQ(r.bottom - r.top, height) << what;
  }
  static void ExpectIds(const CHfcControl& control, int id, int secondId, const std::string& what = "") {
    EXPECT_EQ(control.GetControlId(), id) << what;
    EXPECT_EQ(control.GetSubId(), secondId) << what;
  }

  CHfcBmp background;
  XEControlCreater factory{&background, kOriginX, kOriginY};
};
