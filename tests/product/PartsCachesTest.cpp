// The shipped parts' process-wide editor caches: the image cache, the page-form registry and the
// font cache come up together and go down in the reverse order, each counted once per plug-in.

#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "plugin/Z62VstParts.h"

#include <gtest/gtest.h>

namespace {

bool AllUp() { return ResourceManager::GetInstance() && UIFormManager::GetInstance() && FontManager::mInstance; }
bool AllDown() { return !ResourceManager::GetInstance() && !UIFormManager::GetInstance() && !FontManager::mInstance; }

TEST(PartsCaches, TwoPlugInsShareTheCachesAndTheLastOneTakesThemDown) {
  IZ62VstParts& parts = Z62VstBuildParts();
  ASSERT_TRUE(AllDown());
  ASSERT_TRUE(parts.InitializeCaches());
  EXPECT_TRUE(AllUp());
  ASSERT_TRUE(parts.InitializeCaches());
  parts.UninitializeCaches();
  EXPECT_TRUE(AllUp());
  EXPECT_NE(UIFormManager::GetInstance()->GetLayerFormInfoById(1073), nullptr);
  parts.UninitializeCaches();
  EXPECT_TRUE(AllDown());
}

}  // namespace
