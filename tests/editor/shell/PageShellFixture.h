#pragma once
// Tab pages, form pages, edit pages and the modal overlay on the editor bench: the real remote
// synthesizer on the simulated synthesizer, the generated artwork in the image and font caches, and
// the page-form registry.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "EditorBench.h"
#include "TableSection.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/UIFormManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {

class PageShellTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(UIFormManager::Initialize()); }
  void TearDown() override { UIFormManager::Uninitialize(); }

  CHfcWindow* Window() { return &bench.Screen().Window(); }
  static CHfcBmp* Image(const char* name) { return ResourceManager::LoadImageFromCache(name); }
  static const UI_FORMINFO& Form(int id) {
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(id);
    EXPECT_NE(form, nullptr) << id;
    static const UI_FORMINFO kNone{"Layer", "", "", 0, -1, 0, 0, 559, 230, 0, nullptr};
    return form ? *form : kNone;
  }
  static std::vector<CHfcControl*> Controls(XELayerBase& layer) {
    std::vector<CHfcControl*> controls;
    layer.GetControlVec(controls);
    return controls;
  }
  // The parameter ids the page's controls are bound to.
  static std::multiset<int> BoundIds(CTabPageLayer& page) {
    std::multiset<int> ids;
    for (CHfcControl* control : Controls(page))
      if (const int id = page.GetParameterIdByControl(control).paramId; id != -1) ids.insert(id);
    return ids;
  }
  static std::set<int> ControlIds(CTabPageLayer& page) {
    std::set<int> ids;
    for (CHfcControl* control : Controls(page)) ids.insert(control->GetControlId());
    return ids;
  }

  EditorBench bench;
  ArtworkScope artwork;
};

}  // namespace Z6200::test
