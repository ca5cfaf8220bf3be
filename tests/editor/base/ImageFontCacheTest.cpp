// The image and font caches: reference counting, loading once by name, misses that are retried,
// and the font records joined to their strips.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/HfcImageResources.h"
#include "plugin/HfcEditorResources.h"

namespace {

// Gives each test one reference on both caches, with the artwork registered before either is
// initialised.
class Caches : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HfcRegisterArtworkResources());
    ASSERT_TRUE(ResourceManager::Initialize());
    ASSERT_TRUE(FontManager::Initialize());
  }
  // Loops because a test may end with no reference, one or several; the fonts go before the
  // images, the reverse of the set-up.
  void TearDown() override {
    while (FontManager::mRefCounter > 0) FontManager::Uninitialize();
    while (ResourceManager::mRefCounter > 0) ResourceManager::Uninitialize();
  }
};

// With the reference from SetUp the image count runs 2, 1, 0 and then stays at 0. The font cache
// is released after the image cache has gone, so its release has to work without it.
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
  // Equal pointers are the evidence of caching here: a second load of the same name must return
  // the same bitmap.
  ResourceManager* images = ResourceManager::GetInstance();
  CHfcBmp* frame = images->LoadImage("Image_XY_BackFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_GT(frame->m_width, 0);
  EXPECT_EQ(images->LoadImage("Image_XY_BackFrame"), frame);
  EXPECT_EQ(images->LoadImage(""), nullptr);
  EXPECT_EQ(images->LoadImage("No_Such_Image"), nullptr);
  EXPECT_EQ(images->LoadImage("No_Such_Image"), nullptr);
  EXPECT_EQ(images->LoadImage("image_xy_backframe"), nullptr);  // names are case-sensitive
  // The old pointer is not used after this. The new one is not compared with it, since a fresh
  // bitmap may or may not get the same address.
  images->UnloadImage("Image_XY_BackFrame");
  CHfcBmp* again = images->LoadImage("Image_XY_BackFrame");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(images->LoadImage("Image_XY_BackFrame"), again);
}

// The cache measures an image when it is asked for and decodes it when its pixels are first locked, to
// the pixels an immediate decode gives. A body that does not decode leaves the bitmap empty then; a
// header that does not read is a miss.
TEST_F(Caches, ImagesAreMeasuredWhenAskedForAndDecodedWhenFirstDrawn) {
  tagHfcImageResource real;
  ASSERT_TRUE(HfcFindImageResource("Image_XY_BackFrame.png", &real));
  ASSERT_NE(real.data, nullptr);
  // A copy, so that the two damaged variants can be altered without touching the registered
  // artwork.
  const std::vector<unsigned char> good(real.data, real.data + real.size);
  std::vector<unsigned char> brokenBody = good, badHeader = good;
  // The PNG signature and IHDR chunk take the first 33 bytes, so starting at 40 keeps the size
  // readable. The last 12 bytes, the length of an IEND chunk, also stay as they are.
  for (std::size_t i = 40; i + 12 < brokenBody.size(); ++i) brokenBody[i] ^= 0x5A;
  // Offset 12 follows the 8-byte signature and the 4-byte chunk length, so this spoils the type of
  // the first chunk.
  std::memcpy(badHeader.data() + 12, "IHDX", 4);
  // Loaded before the lookup is replaced, because the replacement knows only the three test names.
  CHfcBmp eager;
  ASSERT_TRUE(eager.LoadPNG("Image_XY_BackFrame"));

  // The bundle's lookup comes back however the test ends.
  struct Restore {
    HfcImageResolver previous;
    ~Restore() { HfcSetImageResolver(previous); }
  } restore;
  // The lookup hands out pointers into the local vectors. They are declared before restore and so
  // destroyed after it, which means the previous lookup is back before the bytes go.
  restore.previous = HfcSetImageResolver([&](const char* fileName, tagHfcImageResource* out) {
    const std::vector<unsigned char>* bytes = std::strcmp(fileName, "Good.png") == 0         ? &good
                                              : std::strcmp(fileName, "BrokenBody.png") == 0 ? &brokenBody
                                              : std::strcmp(fileName, "BadHeader.png") == 0  ? &badHeader
                                                                                             : nullptr;
    if (!bytes) return false;
    out->data = bytes->data();
    out->size = bytes->size();
    return true;
  });
  ResourceManager* images = ResourceManager::GetInstance();
  CHfcBmp* image = images->LoadImage("Good");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->m_width, eager.m_width);
  EXPECT_EQ(image->m_height, eager.m_height);
  EXPECT_EQ(image->GetRowBytes(), eager.GetRowBytes());
  // Gathered into one flag so that a mismatch reports one failure instead of one for each pixel.
  bool same = true;
  for (int y = 0; y < eager.m_height; ++y)
    for (int x = 0; x < eager.m_width; ++x) same = same && image->GetPixel(x, y) == eager.GetPixel(x, y);
  EXPECT_TRUE(same);

  CHfcBmp* broken = images->LoadImage("BrokenBody");
  ASSERT_NE(broken, nullptr);
  // The intact header still gives the full size; only the lock below runs the decode, which fails
  // and sets both dimensions to 0.
  EXPECT_EQ(broken->m_width, eager.m_width);
  EXPECT_EQ(broken->LockPixels(), nullptr);
  EXPECT_EQ(broken->m_width, 0);
  EXPECT_EQ(broken->m_height, 0);
  // A failed decode empties the bitmap but leaves it cached, so the same pointer comes back.
  EXPECT_EQ(images->LoadImage("BrokenBody"), broken);

  EXPECT_EQ(images->LoadImage("BadHeader"), nullptr);
}

TEST_F(Caches, FontsAreRegisteredWithTheirStripsAndRoleNames) {
  FontManager* fonts = FontManager::mInstance;
  tagHfcBmpFontInfo* geneva = fonts->GetBmpFontInfo("FontGeneva9");
  ASSERT_NE(geneva, nullptr);
  // A role name must lead to the very record that the font's own name gives, not to a copy.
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
    // Stops at the first missing font, since the lines below dereference it; the streamed name
    // tells which row failed.
    ASSERT_NE(font, nullptr) << row.name;
    EXPECT_EQ(font->cellHeight, row.cellHeight) << row.name;
    EXPECT_EQ(font->textHeight, row.textHeight) << row.name;
    ASSERT_NE(font->strip, nullptr) << row.name;
    // The strip stacks 128 cells vertically, so FontHelvB18 with its cell height of 21 needs 2688
    // rows.
    EXPECT_EQ(font->strip->m_height, 128 * row.cellHeight) << row.name;
  }
  // "AW" in the category-label font: 8 + 14.
  EXPECT_EQ(HfcGetBmpTextWidth(fonts->GetBmpFontInfo(FontManager::FontName_CategoryLabel), "AW"), 22);
}

}  // namespace
