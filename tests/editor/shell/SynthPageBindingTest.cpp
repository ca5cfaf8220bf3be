// The synth page's binding on the editor bench: controls of every class the page refreshes by class,
// bound to parameters of the received program; edits reach the simulated synthesizer; the model's
// changes come back on the next idle.

#include <functional>

#include "SynthPageFixture.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"

namespace Z6200::test {
namespace {

// A control of one class bound to a program edit parameter: what the user does and what is written.
struct ClassCase {
  const char* what;
  int id;
  std::function<CHfcControl*(XEControlCreater&, int id)> make;
  int reported;    // the value the control reports (switch presses carry bit 31)
  int written;     // the value the parameter then holds
  bool showsText;  // the refresh sets the converter's text
  bool reversed;   // the control shows max - value
};

std::vector<ClassCase> Cases() {
  return {
      {"text entry", 0x101, [](XEControlCreater& f, int id) { return f.CreateTextEdit(0, 0, 48, 13, id, false); }, 12,
       12, true, false},
      {"text switch", 0x1,
       [](XEControlCreater& f, int id) { return f.CreateTextSwitch(60, 0, "Switch_CheckBox", 2, 0xFF000000u, id, 0); },
       1, 1, false, false},
      {"value bar", 0x102,
       [](XEControlCreater& f, int id) { return f.CreateHorizontalValueBar(0, 20, 0, 100, 0, id, false); }, 50, 50,
       true, false},
      {"slide switch", 0x103,
       [](XEControlCreater& f, int id) { return f.CreateSlideSwitch(120, 0, "Knob_RealTimeKnob", 73, id); }, 30, 69,
       false, true},
      {"horizontal slide switch", 0x105,
       [](XEControlCreater& f, int id) { return f.CreateHorizontalSlideSwitch(170, 0, "Knob_RealTimeKnob", 73, id); },
       0, 99, false, true},
      {"sound selector", 0x107, [](XEControlCreater& f, int id) { return f.CreateSoundSelector(0, 40, 12, 8, id, 0); },
       -20, -20, true, false},
      {"drop-down list", 0x200,
       [](XEControlCreater& f, int id) { return f.CreateDropdownList(0, 60, 0, id + 0x10000); }, 5, 5, false, false},
      {"knob", 0x104,
       [](XEControlCreater& f, int id) { return f.CreateKnob(220, 0, 0, 100, 0, false, 3, id + 0x10000); }, -7, -7,
       true, false},
      {"check box (any other class)", 0x2, [](XEControlCreater& f, int id) { return f.CreateCheckBox(0, 80, id, 0); },
       static_cast<int>(0x80000000u), 1, false, false},
  };
}

TEST_F(SynthPageTest, EveryControlClassShowsItsParameterAndItsEditReachesTheSynthesizer) {
  page->Show(false);
  for (const ClassCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    CHfcControl* control = Add(c.make(factory, c.id));
    ASSERT_NE(control, nullptr);
    ISection* section = ProgramEdit(c.id);
    ASSERT_NE(section, nullptr);
    page->LinkControlWithParam(control, eMode(3), c.id);
    page->SynchronizeControlWithParam(control, true);
    PARAMDESC desc{};
    ASSERT_TRUE(section->GetParamDesc(c.id, &desc));
    const int before = section->GetParamI(c.id);
    EXPECT_EQ(control->GetIntValue(), c.reversed ? desc.maxValue - before : before);

    const std::size_t sent = Received().size();
    page->OnHfcCtrlIntValueChanged(control, c.reported);
    EXPECT_EQ(section->GetParamI(c.id), c.written);
    const auto received = Received();
    ASSERT_EQ(received.size(), sent + 1);
    EXPECT_EQ(received.back().value, c.written);

    // The change comes back on the next idle: value and text.
    EXPECT_EQ(control->GetIntValue(), c.reversed ? desc.maxValue - before : before) << "not before the idle";
    Idle();
    EXPECT_EQ(control->GetIntValue(), c.reversed ? desc.maxValue - c.written : c.written);
    if (c.showsText) {
      const std::string pair = desc.converter->Format(c.written);
      EXPECT_EQ(Text(control), std::string(pair.c_str()));
    }
  }
}

}  // namespace
}  // namespace Z6200::test
