// The effect slot editor on the page bench: its controls laid out from the description rows of
// every effect type, in every mode with effects; the empty editors behind double-size effects; the
// rebuilds a new type and an audition's end ask for; and an editor without a section.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "PageBench.h"
#include "editor/controls/XEStaticBmp.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/EffectEditLayer.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"

namespace Z6200::test {
namespace {

constexpr int kTypeCount = 171;

class EffectEditor : public ::testing::Test {
protected:
  // An editor of the slot in the mode, built as its owner builds it, shown on the window.
  EffectEditLayer& Make(int mode, int slot) {
    auto* editor = new EffectEditLayer(&bench.Synth(), eMode(mode), slot);
    EXPECT_TRUE(editor->Create());
    editors.push_back(editor);
    EXPECT_TRUE(bench.Window().AddLayer(editor, false));
    editor->RequestRebuild();
    bench.Adopt(editor);
    return *editor;
  }
  void SetType(EffectEditLayer& editor, int slot, int type) {
    editor.PutParamValue(editor.GetTargetMode(), editor.GetFXTypeParamId(slot + 1), type);
  }
  static std::vector<CHfcControl*> Controls(EffectEditLayer& editor) {
    std::vector<CHfcControl*> controls;
    editor.GetControlVec(controls);
    return controls;
  }
  static std::string Text(CHfcControl* control) {
    auto* label = dynamic_cast<XEStaticText*>(control);
    const void* text = label ? label->GetPtrValue() : nullptr;
    return text ? static_cast<const char*>(text) : "";
  }
  // The labels' texts in creation order.
  static std::vector<std::string> Labels(EffectEditLayer& editor) {
    std::vector<std::string> texts;
    for (CHfcControl* control : Controls(editor))
      if (dynamic_cast<XEStaticText*>(control) && !Text(control).empty()) texts.push_back(Text(control));
    return texts;
  }
  static CHfcControl* Label(EffectEditLayer& editor, const std::string& text) {
    for (CHfcControl* control : Controls(editor))
      if (dynamic_cast<XEStaticText*>(control) && Text(control) == text) return control;
    return nullptr;
  }

  // Columns start 196 pixels apart from x 15 and lines 20 apart: every name label lies on a
  // column at a line's text row (an on/off row's 18 to the right), every value control 83 right of
  // its label on the same row, an on/off switch 18 left of its label.
  void ExpectOnTheGrid(EffectEditLayer& editor, ISection& section) {
    for (unsigned i = 0; i < section.GetParamCount(); ++i) {
      PARAMDESC row{};
      ASSERT_TRUE(section.GetParamDescByIndex(i, &row));
      if (row.ptype < 5 || row.ptype > 10) continue;
      const int id = section.GetParamIDByIndex(i);
      CHfcControl* value = editor.GetControlById(id, 0);
      const std::string text = std::string(row.name) + (*row.unit ? std::string(" [") + row.unit + "]" : "");
      if (!value) continue;  // counted by the caller
      const tagHfcRect& v = value->GetControlRect();
      // Names repeat ("Source" of several groups, the bands of an equaliser side by side): the
      // label of that name nearest to where the control's own should be.
      const int offset = row.ptype == 8 ? -18 : 83;
      CHfcControl* label = nullptr;
      for (CHfcControl* control : Controls(editor)) {
        if (!dynamic_cast<XEStaticText*>(control) || Text(control) != text) continue;
        const auto distance = [&](CHfcControl* c) {
          return std::abs(v.left - c->GetControlRect().left - offset) + std::abs(v.top - c->GetControlRect().top);
        };
        if (!label || distance(control) < distance(label)) label = control;
      }
      SCOPED_TRACE(text);
      ASSERT_NE(label, nullptr);
      const tagHfcRect& l = label->GetControlRect();
      EXPECT_EQ((l.top - 8) % 20, 0);
      if (row.ptype == 8) {
        EXPECT_EQ(l.left - v.left, 18);
        EXPECT_EQ(l.right - l.left, 120);
        EXPECT_EQ((v.left - 15) % 196, 0);
      } else {
        EXPECT_EQ(v.left - l.left, 83);
        EXPECT_EQ(l.right - l.left, 83);
        EXPECT_EQ((l.left - 15) % 196, 0);
      }
      EXPECT_EQ(v.top, l.top);
    }
  }

  // The box rows' frames, in row order: 5 pixels left of their column, w columns and h lines
  // large less the style's margins, from the line's top plus the style's offset; styles 2 and 3
  // are 2 pixels higher and taller on line 1 than on any other line.
  void ExpectBoxesFramed(EffectEditLayer& editor, ISection& section) {
    std::vector<CHfcControl*> boxes;
    for (CHfcControl* control : Controls(editor))
      if (dynamic_cast<XEStaticBmp*>(control)) boxes.push_back(control);
    std::size_t next = 0;
    for (unsigned i = 0; i < section.GetParamCount(); ++i) {
      PARAMDESC row{};
      ASSERT_TRUE(section.GetParamDescByIndex(i, &row));
      if (row.ptype != 3 || row.flags > 8) continue;
      ASSERT_LT(next, boxes.size());
      const tagHfcRect& r = boxes[next++]->GetControlRect();
      const int style = static_cast<int>(row.flags), w = 196 * row.minValue, h = 20 * row.maxValue;
      SCOPED_TRACE(testing::Message() << "box " << next << " style " << style);
      EXPECT_EQ((r.left - 10) % 196, 0);
      struct Margins {
        int top, width, height;
      };
      const Margins margins[] = {{4, 3, 1}, {5, 1, 2}, {5, 3, 1}, {5, 1, 1}, {5, 3, 1},
                                 {5, 1, 1}, {5, 0, 1}, {5, 3, 3}, {5, 0, 3}};
      Margins m = margins[style];
      if ((style == 2 || style == 3) && r.top != 20 + m.top) {
        m.top += 2;
        m.height += 2;
      }
      EXPECT_EQ((r.top - m.top) % 20, 0);
      EXPECT_EQ(r.right - r.left, w - m.width);
      EXPECT_EQ(r.bottom - r.top, h - m.height);
    }
    EXPECT_EQ(next, boxes.size());
  }

  PageBench bench;
  std::vector<EffectEditLayer*> editors;  // owned by the bench
};

TEST_F(EffectEditor, EveryTypeInEveryModeGetsOneBoundControlPerValueRowAndItsNamedLabel) {
  for (int mode : {0, 2, 4}) {
    bench.EnterMode(mode == 2 ? 2 : mode);
    EffectEditLayer& editor = Make(mode, 0);
    for (int type = 0; type < kTypeCount; ++type) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " type " << type);
      SetType(editor, 0, type);
      bench.Idle();
      ASSERT_FALSE(editor.IsRebuildRequested());
      ISection* section = editor.GetFXSection(0);
      ASSERT_NE(section, nullptr);
      std::map<int, int> expected;  // id -> count of value rows
      std::vector<std::string> names;
      for (unsigned i = 0; i < section->GetParamCount(); ++i) {
        PARAMDESC row{};
        ASSERT_TRUE(section->GetParamDescByIndex(i, &row));
        if (row.ptype < 5 || row.ptype > 10) continue;
        ++expected[section->GetParamIDByIndex(i)];
        names.push_back(std::string(row.name) + (*row.unit ? std::string(" [") + row.unit + "]" : ""));
      }
      std::map<int, int> bound;
      for (CHfcControl* control : Controls(editor)) {
        const SParamIdInfo info = editor.GetParameterIdByControl(control);
        if (!info.Counts()) continue;
        EXPECT_EQ(info.paramId, control->GetControlId());
        EXPECT_EQ(info.section, section);
        ++bound[info.paramId];
      }
      EXPECT_EQ(bound, expected);
      const std::vector<std::string> labels = Labels(editor);
      for (const std::string& name : names)
        EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
      ExpectOnTheGrid(editor, *section);
      ExpectBoxesFramed(editor, *section);
    }
  }
}

TEST_F(EffectEditor, StereoCompressorIsLaidOutInThreeColumnsUnderItsTitle) {
  bench.EnterMode(2);
  EffectEditLayer& editor = Make(2, 0);
  int type = -1;
  for (int t = 1; t < kTypeCount && type < 0; ++t) {
    SetType(editor, 0, t);
    bench.Idle();
    if (Label(editor, "Stereo Compressor")) type = t;
  }
  ASSERT_GT(type, 0) << "no Stereo Compressor";
  struct Place {
    const char* text;
    int x, y;
  };
  // Each further column opens with an empty line, and its box does not take a line of its own.
  const Place places[] = {
      {"Stereo Compressor", 15, 8}, {"Envelope", 15, 28}, {"Sensitivity", 15, 48},
      {"EQ Trim", 211, 28},         {"Wet/Dry", 407, 28},
  };
  for (const Place& p : places) {
    CHfcControl* label = Label(editor, p.text);
    ASSERT_NE(label, nullptr) << p.text;
    EXPECT_EQ(label->GetControlRect().left, p.x) << p.text;
    EXPECT_EQ(label->GetControlRect().top, p.y) << p.text;
  }
}

TEST_F(EffectEditor, NoEffectShowsTheHeaderAndTitleOnly) {
  bench.EnterMode(2);
  EffectEditLayer& editor = Make(2, 0);
  SetType(editor, 0, 0);
  bench.Idle();
  EXPECT_EQ(Labels(editor), std::vector<std::string>{"No Effect"});
  for (CHfcControl* control : Controls(editor)) EXPECT_FALSE(editor.GetParameterIdByControl(control).Counts());
}

TEST_F(EffectEditor, ADoubleSizeEffectEmptiesTheEditorOfTheSlotAfterIt) {
  bench.EnterMode(2);
  std::vector<EffectEditLayer*> slots;
  for (int slot = 0; slot < 8; ++slot) slots.push_back(&Make(2, slot));
  const auto populated = [&](int slot) {
    slots[slot]->RequestRebuild();
    slots[slot]->Show(false);
    slots[slot]->Idle(16);
    for (CHfcControl* control : Controls(*slots[slot]))
      if (slots[slot]->GetParameterIdByControl(control).Counts()) return true;
    return false;
  };
  for (int slot = 0; slot < 8; ++slot) SetType(*slots[0], slot, 1);
  struct Case {
    int slot, type;
    std::vector<bool> shown;  // editors 0 to 7
  };
  const Case cases[] = {
      {1, 154, {true, true, false, true, true, true, true, true}},
      {1, 1, {true, true, true, true, true, true, true, true}},
      {4, 170, {true, true, true, true, true, true, true, true}},
      {5, 160, {true, true, true, true, true, true, false, true}},
      {6, 154, {true, true, true, true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.type);
    SetType(*slots[0], c.slot, c.type);
    bench.Idle();
    for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(populated(slot), c.shown[slot]) << slot;
  }
}

TEST_F(EffectEditor, ANewTypeAndAnAuditionsEndRebuildOnTheNextIdleAndAnAuditionsStartDoesNot) {
  bench.EnterMode(2);
  EffectEditLayer& editor = Make(2, 0);
  EXPECT_FALSE(editor.IsRebuildRequested());
  SetType(editor, 0, 3);
  bench.Idle();
  EXPECT_FALSE(editor.IsRebuildRequested());
  EXPECT_FALSE(Labels(editor).empty());
  editor.OnRemoteSynthAuditionStateChanged(&bench.Synth(), true);
  EXPECT_FALSE(editor.IsRebuildRequested());
  editor.OnRemoteSynthAuditionStateChanged(nullptr, false);
  EXPECT_FALSE(editor.IsRebuildRequested());
  editor.OnRemoteSynthAuditionStateChanged(&bench.Synth(), false);
  EXPECT_TRUE(editor.IsRebuildRequested());
  bench.Idle();
  EXPECT_FALSE(editor.IsRebuildRequested());
}

TEST_F(EffectEditor, WithoutASectionItIsCreatedEmptyAndDestroyedSafely) {
  for (const auto& [mode, slot] : std::vector<std::pair<int, int>>{{2, 8}, {2, -1}, {6, 0}}) {
    SCOPED_TRACE(testing::Message() << mode << " " << slot);
    EffectEditLayer& editor = Make(mode, slot);
    EXPECT_EQ(editor.GetFXSection(slot), nullptr);
    bench.Idle();
    EXPECT_TRUE(Controls(editor).empty());
  }
  EffectEditLayer probe(&bench.Synth(), eMode(3), 0);
  EXPECT_EQ(probe.GetFXTypeParamId(1), 0);
  EffectEditLayer prog(&bench.Synth(), eMode(2), 0);
  const int ids[] = {0x1C00, 0x1C01, 0x1C02, 0x1C03, 0x1C04, 0x2200, 0x2201, 0x2500};
  for (int number = 1; number <= 8; ++number) EXPECT_EQ(prog.GetFXTypeParamId(number), ids[number - 1]) << number;
}

}  // namespace
}  // namespace Z6200::test
