// Pages built from page forms: the background and size, the factory's back image, which items
// become controls, which are bound, and the graph managers made from graph ids.

#include "PageShellFixture.h"
#include "editor/controls/XEStaticText.h"

namespace Z6200::test {
namespace {

// Each test builds a page with CTabPageLayer::Create, either from a compiled-in form or from
// records put together by It and MakeForm, and then reads back its controls, bindings and images.
// Build sets the target mode before Create and keeps the page in the fixture, so one page lives
// from test step to test step and the next Build replaces it. The item vector and the form have to
// stay alive while a page is built from them, because a form only points at its items.
class FormPage : public PageShellTest {
protected:
  // The page was made on the bench's synth and the fixture's window, so it goes before the base
  // class tears down. As a member it would otherwise outlive TearDown.
  void TearDown() override {
    page.reset();
    PageShellTest::TearDown();
  }
  // The returned reference is good only until the next Build, which destroys the page behind it.
  CTabPageLayer& Build(const UI_FORMINFO& form, int mode, const std::string& background = "") {
    page = std::make_unique<CTabPageLayer>(&bench.Synth(), "");
    page->SetTargetMode(eMode(mode));
    // EXPECT instead of ASSERT, because the ASSERT macros return without a value and cannot stand
    // in a function that returns a reference.
    EXPECT_TRUE(page->Create(form, Window(), background));
    return *page;
  }
  // The form points into the vector, which must outlive it.
  static UI_FORMINFO MakeForm(const std::vector<UI_FORMINFO>& items) {
    // The size 559 x 230 shows up in a page only when it has no background image. An empty vector
    // gives a count of 0, so its data pointer is not followed.
    return UI_FORMINFO{"Layer", "", "", 2000, -1, 0, 0, 559, 230, static_cast<int>(items.size()), items.data()};
  }
  // A leaf record: no children, and the id -1 stands for an item without a parameter.
  static UI_FORMINFO It(const char* cls, const char* text, const char* font, int kind, int paramId, int x, int y, int w,
                        int h) {
    return UI_FORMINFO{cls, text, font, kind, paramId, x, y, w, h, 0, nullptr};
  }
  std::unique_ptr<CTabPageLayer> page;
};

TEST_F(FormPage, TheEqualiserFormBuildsFifteenControlsAndBindsSixToTheReceivedProgram) {
  CTabPageLayer& eq = Build(Form(1073), 3);
  EXPECT_EQ(eq.GetControlCount(), 15);
  EXPECT_EQ(eq.GetBackgroundImage(), Image("Background_SubTab"));
  EXPECT_EQ(eq.GetWidth(), 793);
  EXPECT_EQ(eq.GetHeight(), 244);
  EXPECT_EQ(eq.GetFormControlBackImage(), Image("Container_SubTab_Base"));
  // A multiset, so a parameter bound to two controls would fail here as well as a missing one.
  EXPECT_EQ(BoundIds(eq), (std::multiset<int>{0x1600, 0x1601, 0x1602, 0x1603, 0x1604, 0x1605}));

  int bound = 0;
  for (CHfcControl* control : Controls(eq)) {
    EXPECT_TRUE(control->IsShown());
    EXPECT_EQ(control->m_pListener, &eq);
    const SParamIdInfo info = eq.GetParameterIdByControl(control);
    // Title bars, labels and the like report -1; only the remaining controls have a section to
    // compare with.
    if (info.paramId == -1) continue;
    ++bound;
    ASSERT_NE(info.section, nullptr);
    EXPECT_EQ(info.section, eq.GetParamSection(eMode(3), info.paramId));
    // A bound control must already show the section's value right after the build, without any
    // change being sent.
    EXPECT_EQ(control->GetIntValue(), info.section->GetParamI(info.paramId)) << std::hex << info.paramId;
  }
  // Keeps the loop honest: if no control were bound, the checks after the continue would pass
  // without having run.
  EXPECT_EQ(bound, 6);
}

TEST_F(FormPage, TheBackgroundIsTheNamedImageTheSubTabImageOrNoneWithTheFormsSize) {
  struct Case {
    const char* name;
    const char* image;  // null: none
    int width, height;
  };
  // In order: an empty name falls back to the sub-tab image, a known name gives its own image and
  // size, and an unknown name leaves no image, so the form's 559 x 230 holds.
  const Case cases[] = {
      {"", "Background_SubTab", 793, 244},
      {"Container_SubTab_Base", "Container_SubTab_Base", 793, 329},
      {"No_Such_Image", nullptr, 559, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTabPageLayer& built = Build(Form(1073), 3, c.name);
    EXPECT_EQ(built.GetBackgroundImage(), c.image ? Image(c.image) : nullptr);
    EXPECT_EQ(built.GetWidth(), c.width);
    EXPECT_EQ(built.GetHeight(), c.height);
    // The choice of background must not change which items become controls.
    EXPECT_EQ(built.GetControlCount(), 15);
  }
}

TEST_F(FormPage, ItemsBecomeTheirClassesControlsAndGraphsGetTheirManagers) {
  // Twelve items, of which three give no control: the popup of width 50 (widths 31 and 40 have a
  // style), the Layer and the Widget. That leaves nine.
  const std::vector<UI_FORMINFO> items = {
      It("bmp", "", "Container_Horizontal_Sub1", 1031, -1, 10, 4, 0, 0),  // a title bar first
      It("text", "Title", "FontArialB12", 1025, -1, 15, 8, 170, 13),
      It("text", "Label", "FontGeneva10", 1026, -1, 20, 28, 70, 13),
      It("text", "Helv", "FontHelvB11", 1025, -1, 20, 46, 70, 13),
      It("popupmenu", "", "", 1027, -1, 90, 28, 31, 13),
      It("popupmenu", "", "", 1027, -1, 130, 28, 40, 13),
      It("popupmenu", "", "", 1027, -1, 90, 46, 50, 13),  // no style: skipped
      It("Layer", "", "", 1026, -1, 0, 0, 10, 10),        // no control
      It("Widget", "", "", 1026, -1, 0, 0, 10, 10),       // unknown
      It("keytrk", "", "", 1026, 75009, 210, 28, 1, 0),
      It("velozone", "", "", 1026, 75264, 400, 28, 0, 0),
      It("xysetup", "", "", 1026, 75520, 500, 28, 0, 0),
  };
  const UI_FORMINFO form = MakeForm(items);
  CTabPageLayer& built = Build(form, 3);
  EXPECT_EQ(built.GetFormControlBackImage(), Image("Container_SubTab_Base"));

  // Labels: kind 1 and 2 wear the label colour of the title fonts, kind 0 the value colour.
  std::vector<std::uint32_t> labelColours;
  CHfcControl* keytrk = nullptr;
  for (CHfcControl* control : Controls(built)) {
    if (auto* label = dynamic_cast<XEStaticText*>(control)) labelColours.push_back(label->GetTextColor());
    if (control->GetControlId() == 75009) keytrk = control;
  }
  // The colours come in item order: Title and Helv, both of kind 1025, give 0xFF666666, and Label
  // of kind 1026 gives 0xFF808080.
  EXPECT_EQ(labelColours, (std::vector<std::uint32_t>{0xFF666666u, 0xFF808080u, 0xFF666666u}));

  // The key-track graph is not bound itself: its manager's hidden bars carry its parameters.
  ASSERT_NE(keytrk, nullptr);
  // The graph keeps 75009 as its control id, by which the loop found it, yet has no parameter
  // binding.
  EXPECT_EQ(built.GetParameterIdByControl(keytrk).paramId, -1);
  const std::set<int> ids = ControlIds(built);
  for (int id : {0x2200, 0x2201, 0x2202, 0x2203, 0x2204, 0x2205, 0x2206, 0x300, 0x306, 0x30C, 0x312, 0x318, 0x324,
                 0x323, 0x1B01, 0x1B02, 0x1B03, 75264, 75520})
    EXPECT_TRUE(ids.count(id)) << std::hex << id;

  // 1 title bar, 3 labels, 2 popups, 3 graphs on the page; the rest are the managers' proxy bars,
  // parked out of sight.
  int onPage = 0;
  // The proxy bars have a top of 1000 or more, so this threshold separates them from the nine
  // controls made straight from items.
  for (CHfcControl* control : Controls(built)) onPage += control->GetControlRect().top < 1000 ? 1 : 0;
  EXPECT_EQ(onPage, 9);
}

TEST_F(FormPage, AFormWithoutAPanelFirstGivesItsControlsThePageBackground) {
  // The panel has the right kind, 1031, but comes second; only the first item is looked at for the
  // back image.
  const std::vector<UI_FORMINFO> items = {
      It("text", "Label", "FontGeneva10", 1026, -1, 20, 28, 70, 13),
      It("bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200),
  };
  const UI_FORMINFO noPanel = MakeForm(items);
  EXPECT_EQ(Build(noPanel, 3).GetFormControlBackImage(), Image("Background_SubTab"));
  // Here the picture does come first, but its kind is 1026 instead of 1031, so it does not count
  // as a panel either.
  const std::vector<UI_FORMINFO> plainPicture = {It("bmp", "", "Container_SubTab_Base", 1026, -1, 0, 0, 0, 0)};
  const UI_FORMINFO panelOfKind1026 = MakeForm(plainPicture);
  EXPECT_EQ(Build(panelOfKind1026, 3).GetFormControlBackImage(), Image("Background_SubTab"));
  const std::vector<UI_FORMINFO> none;
  // A form without items still builds: no controls, and the page background as back image.
  const UI_FORMINFO empty = MakeForm(none);
  CTabPageLayer& bare = Build(empty, 3);
  EXPECT_EQ(bare.GetControlCount(), 0);
  EXPECT_EQ(bare.GetFormControlBackImage(), Image("Background_SubTab"));
}

TEST_F(FormPage, ALabelRepaintsThePictureItStandsOnFromItsOwnOffset) {
  // Two panels with title bars, as the effect and LFO forms have them; the second lies past the first's width.
  const std::vector<UI_FORMINFO> items = {
      It("bmp", "", "Container_Horizontal_Sub4", 1031, -1, 10, 4, 0, 0),
      It("text", "First", "FontArialB12", 1026, -1, 15, 8, 150, 13),
      It("bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200),
      It("text", "Row", "FontGeneva10", 1026, -1, 20, 28, 70, 13),
      It("bmp", "", "Container_Horizontal_Sub4", 1031, -1, 402, 4, 0, 0),
      It("text", "Second", "FontArialB12", 1026, -1, 407, 8, 150, 13),
      It("bmp", "", "Container_SubTab_Base", 1031, -1, 402, 24, 193, 200),
      It("text", "Far row", "FontGeneva10", 1026, -1, 412, 46, 70, 13),
      It("text", "Off any picture", "FontGeneva10", 1026, -1, 700, 300, 70, 13),
  };
  const UI_FORMINFO form = MakeForm(items);
  CTabPageLayer& built = Build(form, 3);
  struct Case {
    const char* text;
    CHfcBmp* image;
    int x, y;
  };
  // The origin is the label's position minus that of its picture. Far row at (412, 46) on the
  // panel at (402, 24) gives (10, 22); Second at (407, 8) on the bar at (402, 4) gives (5, 4). A
  // label on no picture keeps its own position, (700, 300), with the panel image.
  const Case cases[] = {
      {"First", Image("Container_Horizontal_Sub4"), 5, 4},
      {"Row", Image("Container_SubTab_Base"), 10, 4},
      {"Second", Image("Container_Horizontal_Sub4"), 5, 4},
      {"Far row", Image("Container_SubTab_Base"), 10, 22},
      {"Off any picture", Image("Container_SubTab_Base"), 700, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Labels here all have the id -1, so they are found by their text, which must be unique in the
    // form.
    XEStaticText* label = nullptr;
    for (CHfcControl* control : Controls(built))
      if (auto* text = dynamic_cast<XEStaticText*>(control);
          text && std::string(static_cast<const char*>(text->GetPtrValue())) == c.text)
        label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetBackground(), c.image);
    // Starts at -1, which no case expects, so an origin that was not filled in cannot pass.
    int x = -1, y = -1;
    label->GetBackgroundOrigin(&x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(FormPage, ControlsWithNegativeLocalIdsAreBoundButLabelsWithIdsAreNot) {
  // The random seeds of a program's Plexa part live under negative ids in the program play mode. A
  // text's id names a label, even when a section holds that id.
  constexpr int kProgPlayMode = 2;
  const std::vector<UI_FORMINFO> items = {
      It("bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200),
      It("edittext", "", "", 1030, -65534, 90, 28, 96, 13),
      It("text", "", "FontGeneva10", 1026, -65533, 20, 28, 70, 13),
  };
  const UI_FORMINFO form = MakeForm(items);
  CTabPageLayer& built = Build(form, kProgPlayMode);
  // Both ids must have a section first. Otherwise the label could stay unbound just because
  // nothing holds its id, and the last check would prove nothing.
  ASSERT_NE(built.GetParamSection(eMode(kProgPlayMode), -65534), nullptr);
  ASSERT_NE(built.GetParamSection(eMode(kProgPlayMode), -65533), nullptr);
  // Only -1 means unbound; other negative ids bind like positive ones.
  EXPECT_EQ(BoundIds(built), (std::multiset<int>{-65534}));
}

// The record's one name field serves both: it is tried as a font, then as an image, and if neither
// exists both pointers are null. No page is needed for this.
TEST_F(FormPage, ADrawnTextTakesTheFontOfItsNameElseTheImage) {
  const UI_FORMINFO text = It("text", "Title", "FontGeneva10", 1025, -1, 15, 8, 170, 13);
  const stTextDrawInfo withFont = UI_FORM_Utils::CreateDrawTextInfo(text);
  EXPECT_EQ(withFont.kind, 1025);
  EXPECT_EQ(withFont.x, 15);
  EXPECT_EQ(withFont.y, 8);
  EXPECT_EQ(withFont.width, 170);
  EXPECT_EQ(withFont.text, "Title");
  EXPECT_NE(withFont.font, nullptr);
  EXPECT_EQ(withFont.image, nullptr);

  const stTextDrawInfo withImage =
      UI_FORM_Utils::CreateDrawTextInfo(It("bmp", "", "Container_SubTab_Base", 1031, -1, 10, 24, 193, 200));
  EXPECT_EQ(withImage.font, nullptr);
  EXPECT_EQ(withImage.image, Image("Container_SubTab_Base"));
  const stTextDrawInfo neither =
      UI_FORM_Utils::CreateDrawTextInfo(It("bmp", "", "No_Such_Image", 1031, -1, 0, 0, 0, 0));
  EXPECT_EQ(neither.font, nullptr);
  EXPECT_EQ(neither.image, nullptr);
}

}  // namespace
}  // namespace Z6200::test
