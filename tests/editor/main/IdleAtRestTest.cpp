// The open editor at rest: on every page of every mode's strip, once the page has drawn itself, the
// editor's 60 Hz idles draw nothing and put nothing on the screen until something changes.

#include <gtest/gtest.h>

#include <memory>

#include "MainWindowBench.h"
#include "editor/shell/CTabControl.h"

namespace Z6200::test {
namespace {

// Counts the rectangles the window is asked to put on the screen, now or at the idle's flush.
class CountingEditor : public Z62VstEditor {
public:
  using Z62VstEditor::Z62VstEditor;
  void AddUpdateRect(const tagHfcRect* rect) override {
    ++updates;
    Z62VstEditor::AddUpdateRect(rect);
  }
  void Update(tagHfcRect* rect) override {
    ++updates;
    Z62VstEditor::Update(rect);
  }
  int updates = 0;
};

class IdleAtRest : public MainWindowBench {
protected:
  std::unique_ptr<Z62VstEditor> MakeEditor() override {
    return std::make_unique<CountingEditor>(&effect, &bench.Synth());
  }
  int Updates() { return static_cast<CountingEditor&>(*editor).updates; }
  void Idles(int count) {
    for (int i = 0; i < count; ++i) {
      clock.now += 16;
      Idle();
    }
  }
};

TEST_F(IdleAtRest, NoPageOfAnyModeDrawsAgainWhileNothingChanges) {
  for (int mode : {0, 1, 2, 3, 4, 6}) {
    PutMode(mode);
    const int strip = ShownStrip();
    ASSERT_GE(strip, 0) << "mode " << mode;
    CTabControl* tabs = Main().GetMainTab(strip);
    for (int page = 0; page < tabs->GetTabPageCount(); ++page) {
      tabs->SetActivePageByIndex(page, false);
      Idles(5);
      const int settled = Updates();
      Idles(30);
      EXPECT_EQ(Updates(), settled) << "mode " << mode << ", page " << page;
    }
  }
  // A change is drawn by the next idle.
  const int settled = Updates();
  ASSERT_TRUE(editor->PushMidi(0xE0, 0x7F, 0x7F));
  Idles(1);
  EXPECT_GT(Updates(), settled);
}

}  // namespace
}  // namespace Z6200::test
