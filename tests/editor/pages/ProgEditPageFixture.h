#pragma once
// What the tests of the program edit pages share: a bench made on first use, a program prepared
// in program edit mode, and reading back what the page and the synthesizer hold.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "PageBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/shell/UIFormManager.h"
#include "gui/controls/CHfcControl.h"

namespace Z6200::test {

class ProgEditPageFixture : public ::testing::Test {
protected:
  static constexpr std::uint8_t kProgramEdit = 3;  // the section byte of the program edit buffer

  template <typename Page>
  Page& OpenPage(const std::map<int, int>& program) {
    Bench().EnterMode(3);
    Bench().PrepareProgram(program);
    return Bench().Open(new Page(&Bench().Synth()));
  }
  int Value(CTabPageLayer& page, int id, int mode = 3) { return page.GetParamValue(eMode(mode), id); }
  bool Enabled(CTabPageLayer& page, int id) {
    CHfcControl* control = page.GetControlById(id, 0);
    EXPECT_NE(control, nullptr) << std::hex << id;
    return control && control->IsEnabled();
  }
  // The control's corner on the page.
  void ExpectAt(CTabPageLayer& page, int id, int x, int y) {
    CHfcControl* control = page.GetControlById(id, 0);
    ASSERT_NE(control, nullptr) << std::hex << id;
    EXPECT_EQ(control->GetControlRect().left, x) << std::hex << id;
    EXPECT_EQ(control->GetControlRect().top, y) << std::hex << id;
  }
  std::vector<int> ReceivedValues(int id) {
    std::vector<int> values;
    for (const auto& change : Bench().ReceivedSinceMark())
      if (change.id == id) values.push_back(change.value);
    return values;
  }
  CTabPageLayer* SubPage(CTabPageLayer& page, int index) {
    CTabControl* strip = page.GetSubTabControl();
    return strip ? strip->GetTabPageLayer(index) : nullptr;
  }
  static const UI_FORMINFO* Form(int id) { return UIFormManager::GetInstance()->GetLayerFormInfoById(id); }

  PageBench& Bench() {
    if (!bench) bench = std::make_unique<PageBench>();
    return *bench;
  }

  std::unique_ptr<PageBench> bench;
};

}  // namespace Z6200::test
