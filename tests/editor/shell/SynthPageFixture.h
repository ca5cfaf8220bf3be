#pragma once
// The synth page's tests: a page of the editor on the editor bench (the real remote synthesizer on
// the simulated synthesizer), the generated artwork in the image and font caches and a factory over
// a plain background.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EditorBench.h"
#include "TableSection.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/base/FontManager.h"
#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "plugin/HfcEditorResources.h"

namespace Z6200::test {

// A page that counts its refreshes of single controls.
class CountingPage : public CTabPageLayer {
public:
  using CTabPageLayer::CTabPageLayer;
  void OnPostSynchronizeControlWithParam(CHfcControl*, ISection*, int) override { ++refreshes; }
  int refreshes = 0;
};

class SynthPageTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 600, kHeight = 360;

  void SetUp() override {
    ASSERT_TRUE(background.Create(kWidth, kHeight));
    page = std::make_unique<CountingPage>(&bench.Synth(), "");
    page->SetTargetMode(eMode(3));
    ASSERT_TRUE(page->Create(0, 0, kWidth, kHeight, &bench.Screen().Window()));
  }
  void TearDown() override {
    if (page) {
      page->Destroy();
      page->RemoveAllControls(true);
    }
  }

  // The control, with the page as its listener, on the page; null controls fail the test.
  template <typename Control>
  Control* Add(Control* control) {
    EXPECT_NE(control, nullptr);
    if (!control) return nullptr;
    control->m_pListener = page.get();
    control->Show(false);
    page->AddControl(control, false);
    return control;
  }
  // What the editor's idle does for a shown page, after the model's notifications were delivered.
  void Idle() {
    bench.Pump();
    page->Idle(16);
  }
  ISection* ProgramEdit(int id) { return page->GetParamSection(eMode(3), id); }
  // Waits until the simulated synthesizer has taken everything sent so far.
  std::vector<sim::CSimSynth::Change> Received() {
    bench.Pump();
    bench.Settle();
    return bench.Sim().ParamChanges();
  }
  static std::string Text(CHfcControl* control) {
    const void* text = control->GetPtrValue();
    return text ? static_cast<const char*>(text) : "";
  }

  EditorBench bench;
  ArtworkScope artwork;
  CHfcBmp background;
  XEControlCreater factory{&background, 0, 0};
  std::unique_ptr<CountingPage> page;
};

}  // namespace Z6200::test
