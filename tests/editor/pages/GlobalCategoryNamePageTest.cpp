// The category names page on the page bench: the type list and a click on a main name rebind the
// edit fields, typed names are stored as exactly 24 characters, the sub heading names the chosen
// main category without its padding, and the type list's value stays the editor's own.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "GlobalPageTestSupport.h"
#include "editor/pages/global/GlobalCategoryNameLayer.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/RemoteImage.h"

namespace Z6200::test {
namespace {

using Page = GlobalCategoryNameLayer;

class CategoryNamePage : public GlobalPageTest {
protected:
  Page& Open() { return Bench().Open(new Page(&Bench().Synth())); }
  // The edit field bound to the id.
  CHfcControl* Edit(Page& page, int id) {
    std::vector<ControlId> controls;
    page.GetCtrlIdListByParamId(controls, SParamIdInfo{Section(page, 6, id), id});
    EXPECT_EQ(controls.size(), 1u) << std::hex << id;
    return controls.empty() ? nullptr : page.GetControlById(controls[0].id, controls[0].secondId);
  }
  static std::string Shown(CHfcControl* control) {
    const char* text = control ? static_cast<const char*>(control->GetPtrValue()) : nullptr;
    return text ? text : "";
  }
  // The section answers the text, then its display form, each ended by a zero.
  std::string Stored(Page& page, int id) { return Section(page, 6, id)->GetParamS(id).c_str(); }
  void PutName(Page& page, int id, const std::string& name) {
    Section(page, 6, id)->PutParamSEx(id, name.c_str(), kPutForce | kPutNotify, eChgSourceRemote);
    Bench().Idle();
  }
  // Every main and sub field bound to the names of the type and main category.
  void ExpectBound(Page& page, int type, int main) {
    for (int m = 0; m < Page::kMainCategories; ++m)
      EXPECT_NE(Edit(page, Id(0x90000000) + 0x100 * type + m), nullptr) << m;
    for (int s = 0; s < Page::kSubCategories; ++s)
      EXPECT_NE(Edit(page, Id(0x90000020) + 0x100 * type + 8 * main + s), nullptr) << s;
  }
  void Type(Page& page, int type) {
    page.OnHfcCtrlIntValueChanged(Control(page, Page::kTypeListId), type);
    Bench().Idle();
  }
};

TEST_F(CategoryNamePage, TheTypeListRebindsBothListsToMainCategoryZeroOfTheType) {
  Page& page = Open();
  ExpectBound(page, 0, 0);
  EXPECT_EQ(Shown(page.GetMainHeading()), "Program");
  struct Case {
    int type;
    const char* heading;
    int firstMain, firstSub;
  };
  const Case cases[] = {{1, "Combination", Id(0x90000100), Id(0x90000120)},
                        {2, "PLEXA", Id(0x90000200), Id(0x90000220)},
                        {0, "Program", Id(0x90000000), Id(0x90000020)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // A main category chosen before the switch does not survive it.
    // (A different field each time: a second click on the same spot would be a double click.)
    const int chosen = 3 + c.type;
    Click(Edit(page, page.GetMainCatIdTop(page.GetCurrentType()) + chosen));
    ASSERT_EQ(page.GetSelectedMainIndex(), chosen);
    PutName(page, c.firstMain, "First main");
    Type(page, c.type);
    EXPECT_EQ(page.GetCurrentType(), c.type);
    EXPECT_EQ(page.GetSelectedMainIndex(), 0);
    EXPECT_EQ(page.GetMainCatIdTop(c.type), c.firstMain);
    EXPECT_EQ(page.GetSubCatIdTop(c.type, 0), c.firstSub);
    ExpectBound(page, c.type, 0);
    EXPECT_EQ(Value(page, 6, Page::kTypeListId), c.type);
    EXPECT_EQ(Shown(page.GetMainHeading()), c.heading);
    EXPECT_EQ(Shown(page.GetSubHeading()), "Sub Category of [00: First main]");
  }
  EXPECT_EQ((BindingAudit{{GlobalPageLayerBase::kDumpSwitchId}}.Check(page)), std::vector<std::string>{});
}

TEST_F(CategoryNamePage, AClickOnAMainNameShowsItsSubNamesAndOutOfRangeArgumentsAreClamped) {
  Page& page = Open();
  Type(page, 2);
  PutName(page, Id(0x90000211), "Last PLEXA");
  PutName(page, Id(0x900002A8), "Its first sub");
  Click(Edit(page, Id(0x90000211)));
  EXPECT_EQ(page.GetSelectedMainIndex(), 17);
  ExpectBound(page, 2, 17);
  EXPECT_EQ(page.GetSubCatIdTop(2, 17), Id(0x900002A8));
  EXPECT_EQ(Shown(Edit(page, Id(0x900002A8))), std::string("Its first sub") + std::string(11, ' '));
  EXPECT_EQ(Shown(page.GetSubHeading()), "Sub Category of [17: Last PLEXA]");
  // A click on a sub name changes nothing.
  Click(Edit(page, Id(0x900002AF)));
  EXPECT_EQ(page.GetSelectedMainIndex(), 17);
  ExpectBound(page, 2, 17);

  EXPECT_EQ(page.GetMainCatIdTop(-1), Id(0x90000000));
  EXPECT_EQ(page.GetMainCatIdTop(7), Id(0x90000200));
  EXPECT_EQ(page.GetSubCatIdTop(9, 40), Id(0x900002A8));
  EXPECT_EQ(page.GetSubCatIdTop(-3, -1), Id(0x90000020));
}

TEST_F(CategoryNamePage, TypedNamesAreStoredAsExactlyTwentyFourCharactersAndOtherTextIsDropped) {
  Page& page = Open();
  struct Case {
    const char* typed;
    const char* shown;   // in the field right after typing
    const char* stored;  // padded by the section
  };
  const Case cases[] = {
      {"Ambient Evolving Textures 2024", "Ambient Evolving Texture", "Ambient Evolving Texture"},
      {"Bass", "Bass", "Bass                    "},
      {"", "", "                        "},
  };
  CHfcControl* edit = Edit(page, Id(0x90000003));
  ASSERT_NE(edit, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    page.OnHfcCtrlPtrValueChanged(edit, const_cast<char*>(c.typed));
    EXPECT_EQ(Shown(edit), c.shown);
    EXPECT_EQ(Stored(page, Id(0x90000003)), c.stored);
    Bench().Idle();
    EXPECT_EQ(Shown(edit), c.stored) << "refreshed from the section";
  }
  // Text from anything but an edit field is not taken, not even by the list's own binding.
  page.OnHfcCtrlPtrValueChanged(Control(page, Page::kTypeListId), const_cast<char*>("2"));
  Bench().Idle();
  EXPECT_EQ(Value(page, 6, Page::kTypeListId), 0);
  EXPECT_EQ(page.GetCurrentType(), 0);
}

TEST_F(CategoryNamePage, TheSubHeadingDropsTheNamePaddingOnly) {
  Page& page = Open();
  struct Case {
    const char* name;
    const char* heading;
  };
  const Case cases[] = {
      {"Keyboard", "Sub Category of [04: Keyboard]"},
      {"Lead  Synth", "Sub Category of [04: Lead  Synth]"},
      {"  Pads", "Sub Category of [04:   Pads]"},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", "Sub Category of [04: ABCDEFGHIJKLMNOPQRSTUVWX]"},
      {"                        ", "Sub Category of [04: ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutName(page, Id(0x90000004), c.name);
    // Another field first: two clicks on one spot would make a double click.
    Click(Edit(page, Id(0x90000000)));
    Click(Edit(page, Id(0x90000004)));
    EXPECT_EQ(Shown(page.GetSubHeading()), c.heading);
  }
  // Renaming the chosen main category leaves the heading until it is chosen again.
  PutName(page, Id(0x90000004), "Renamed");
  EXPECT_EQ(Shown(page.GetSubHeading()), "Sub Category of [04: ]");
}

// The type list's value is the editor's view: it changes no global data, reaches the synthesizer
// neither as a change nor in a dump.
TEST_F(CategoryNamePage, TheTypeIsTheEditorsOwnAndNeverPartOfTheGlobalData) {
  Page& page = Open();
  CRemoteSynthImpl& synth = Bench().Synth();
  const std::uint8_t* global = synth.GetRawChunk()->global;
  const std::vector<std::uint8_t> before(global, global + kGlobalSize);
  const int masterTune = Value(page, 6, Id(0x80000100));
  Bench().Mark();
  Type(page, 2);
  Type(page, 1);
  EXPECT_EQ(Value(page, 6, Page::kTypeListId), 1);
  EXPECT_EQ(Value(page, 6, Id(0x80000100)), masterTune);
  EXPECT_EQ(std::vector<std::uint8_t>(global, global + kGlobalSize), before);
  EXPECT_TRUE(Bench().ReceivedSinceMark().empty());
  // A global data received from the synthesizer leaves the view alone.
  ReceiveGlobal({{Id(0x80000100), 7}});
  EXPECT_EQ(Value(page, 6, Page::kTypeListId), 1);
  EXPECT_EQ(Value(page, 6, Id(0x80000100)), 7);
}

// A name typed into a field (double click, the keys, Return) is kept in the global data, and reaches the synthesizer
// as every setting of the global pages does: in the global dump of the page's dump switch.
TEST_F(CategoryNamePage, ATypedNameReachesTheSynthesizerInTheGlobalDump) {
  Page& page = Open();
  auto* field = dynamic_cast<CHfcCtrlCharEditText*>(Edit(page, Id(0x90000000)));
  ASSERT_NE(field, nullptr);
  Click(field);
  Click(field);
  ASSERT_TRUE(field->IsEditing());
  for (const char c : std::string("Cat Three")) field->OnKeyChar(c);
  field->OnKeyDown('\r', 0, 0);
  Bench().Idle();
  const std::string stored = "Cat Three" + std::string(15, ' ');
  EXPECT_EQ(Stored(page, Id(0x90000000)), stored);
  alerts->Answer(kHfcAlertDefault);
  Click(Control(page, GlobalPageLayerBase::kDumpSwitchId));
  Bench().Received();
  constexpr std::size_t kFirstProgramCategory = 15730;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bench().Sim().Image().global) + kFirstProgramCategory, 24),
            stored);
}

TEST_F(CategoryNamePage, TheMenuIsTheGlobalDataMenu) {
  Page& page = Open();
  using M = MenuItemInfo;
  EXPECT_EQ(
      MenuIds(page),
      (std::vector<int>{M::kMenuItemInfo_WriteGlobalSetting.id, M::kMenuItemInfo_Separator.id, M::kMenuItemInfo_Load.id,
                        M::kMenuItemInfo_Save.id, M::kMenuItemInfo_Separator.id, M::kMenuItemInfo_Import.id,
                        M::kMenuItemInfo_Separator.id, M::kMenuItemInfo_ReceiveAll.id, M::kMenuItemInfo_TransmitAll.id,
                        M::kMenuItemInfo_ReceiveGlobal.id, M::kMenuItemInfo_TransmitGlobal.id}));
}

}  // namespace
}  // namespace Z6200::test
