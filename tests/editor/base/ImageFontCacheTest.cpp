// The image and font caches: reference counting, loading once by name, misses that are retried,
// and the font records joined to their strips.

#include <gtest/gtest.h>

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "plugin/HfcEditorResources.h"

namespace {

class Caches : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
  }
  void TearDown() override {
    while (FontManager::mRefCounter > 0) FontManager::Uninitialize();
    while (ResourceManager::mRefCounter > 0) ResourceManager::Uninitialize();
  }
};

TEST_F(Caches, ReferencesKeepTheCachesUntilTheLastRelease) {
  ASSERT_TRUE(ResourceManager::Initialize());
  ResourceManager::Uninitialize();
  EXPECT_NE(ResourceManager::GetInstance(), nullptr);
  ResourceManager::Uninitialize();
  EXPECT_EQ(ResourceManager::GetInstance(), nullptr);
  ResourceManager::Uninitialize();  // without a reference: nothing
  EXPECT_EQ(ResourceManager::mRefCounter, 0);
  FontManager::Uninitialize();
  EXPECT_EQ(FontManager::mInstance, nullptr);
}

TEST_F(Caches, ImagesLoadOnceAndMissesAreNotCached) {
  ResourceManager* images = ResourceManager::GetInstance();
  CHfcBmp* frame = images->LoadImage("Image_XY_BackFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(frame->m_width, 0);
  EXPECT_EQ(images->LoadImage("Image_XY_BackFrame"), frame);
  EXPECT_EQ(images->LoadImage(""), nullptr);
  EXPECT_EQ(images->LoadImage("No_Such_Image"), nullptr);
  EXPECT_EQ(images->LoadImage("No_Such_Image"), nullptr);
  EXPECT_EQ(images->LoadImage("image_xy_backframe"), nullptr);  // names are case-sensitive
  images->UnloadImage("Image_XY_BackFrame");
  CHfcBmp* again = images->LoadImage("Image_XY_BackFrame");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(images->LoadImage("Image_XY_BackFrame"), again);
}

TEST_F(Caches, FontsAreRegisteredWithTheirStripsAndRoleNames) {
  FontManager* fonts = FontManager::mInstance;
  tagHfcBmpFontInfo* geneva = fonts->GetBmpFontInfo("FontGeneva9");
  ASSERT_NE(geneva, nullptr);
  EXPECT_EQ(fonts->GetBmpFontInfo(FontManager::FontName_ParamValue), geneva);
  EXPECT_EQ(fonts->GetBmpFontInfo("NoFont"), nullptr);
  const struct {
    const char* name;
    int cellHeight, textHeight;
  } table[] = {{"TextW4H9", 10, 10},           {"FontGeneva9", 10, 8},
               {"FontGeneva9_Shadow", 10, 10}, {"FontGeneva9ForControls", 10, 10},
               {"FontGeneva10", 11, 9},        {"FontGeneva10ForLabel", 11, 9},
               {"FontHelvB11", 12, 9},         {"FontHelvB11_Shadow", 12, 12},
               {"FontArialB12", 12, 10},       {"FontHelvB18", 21, 14}};
  for (const auto& row : table) {
    tagHfcBmpFontInfo* font = fonts->GetBmpFontInfo(row.name);
    ASSERT_NE(font, nullptr) << row.name;
    EXPECT_EQ(font->cellHeight, row.cellHeight) << row.name;
    EXPECT_EQ(font->textHeight, row.textHeight) << row.name;
    ASSERT_NE(font->strip, nullptr) << row.name;
    EXPECT_EQ(font->strip->m_height, 128 * row.cellHeight) << row.name;
  }
  // "AW" in the category-label font: 8 + 14.
  EXPECT_EQ(HfcGetBmpTextWidth(fonts->GetBmpFontInfo(FontManager::FontName_CategoryLabel), "AW"), 22);
}

}  // namespace
