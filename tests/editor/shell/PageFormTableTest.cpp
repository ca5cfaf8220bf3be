// The compiled-in page forms and their registry, the class table that turns items into controls,
// the graph managers' id lists, the image table and the predefined page-menu entries.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "editor/shell/MenuItemInfo.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/UIFormUtils.h"

namespace {

// Holds the registry for one test.
struct RegistryScope {
  // The registry is one counted instance shared by the whole process, so each test that opens it
  // has to give its reference back. The destructor also runs when an ASSERT leaves the test body
  // early; a leaked reference would break the registry test below, which starts by expecting no
  // instance.
  RegistryScope() { EXPECT_TRUE(UIFormManager::Initialize()); }
  ~RegistryScope() { UIFormManager::Uninitialize(); }
};

// An item record with only the fields the class functions are tested on; the rest are fixed to an
// unbound item (paramId -1) of height 13 without children. The initialiser is positional, so a
// change to the field order of UI_FORMINFO has to be followed here.
UI_FORMINFO Item(const char* cls, const char* font = "", int width = 0) {
  return UI_FORMINFO{cls, "", font, 1026, -1, 0, 0, width, 13, 0, nullptr};
}

TEST(PageFormRegistry, FindsFormsByIdAndIndexAndAnswersNullOutsideTheList) {
  RegistryScope scope;
  const UIFormManager* registry = UIFormManager::GetInstance();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->GetLayerFormInfoCount(), 107);

  const UI_FORMINFO* eq = registry->GetLayerFormInfoById(1073);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->childCount, 15);
  EXPECT_STREQ(eq->className, "Layer");

  // List position and id are unrelated: the form at index 3 has the lowest id, 1024, while the
  // last one, at index 106, has 1151. An id therefore cannot be worked out from an index.
  const UI_FORMINFO* third = registry->GetLayerFormInfoByIndex(3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->kind, 1024);

  // Item kinds and the ids between the forms name no form.
  for (int id : {1025, 1031, 1037, 1078, 1079, 1081, 1087, 1144, 1147, 1023, 1152, -1})
    EXPECT_EQ(registry->GetLayerFormInfoById(id), nullptr) << id;
  // Valid indices are 0 to 106, so 107 is the first one past the end.
  for (int index : {107, -1, 1000}) EXPECT_EQ(registry->GetLayerFormInfoByIndex(index), nullptr) << index;
}

// Traces the reference count through one life of the registry: none, one, two, one, none. The
// instance has to stay the same object until the last reference goes, and a surplus Uninitialize
// at zero must not push the count below it.
TEST(PageFormRegistry, IsCountedLikeTheCachesAndOutlivedByTheForms) {
  ASSERT_EQ(UIFormManager::GetInstance(), nullptr);
  UIFormManager::Uninitialize();  // without a reference: nothing
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);

  // This has to create the instance although an unmatched Uninitialize came just before; a count
  // of -1 would have been raised only to 0 here.
  ASSERT_TRUE(UIFormManager::Initialize());
  UIFormManager* first = UIFormManager::GetInstance();
  ASSERT_TRUE(UIFormManager::Initialize());
  EXPECT_EQ(UIFormManager::GetInstance(), first);
  UIFormManager::Uninitialize();
  EXPECT_EQ(UIFormManager::GetInstance(), first);
  UIFormManager::Uninitialize();
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);
  UIFormManager::Uninitialize();
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);
  // The data stays readable without a registry, and a new registry starts afresh.
  EXPECT_EQ(g_uiFormInfoBlock.forms[3].kind, 1024);
  // One reference taken and one given back must end at no instance again, which shows that neither
  // the surplus call above nor the first life left anything in the count.
  ASSERT_TRUE(UIFormManager::Initialize());
  UIFormManager::Uninitialize();
  EXPECT_EQ(UIFormManager::GetInstance(), nullptr);
}

// The form records and the listing are two parallel arrays joined only by index, so a row
// inserted, removed or moved in one must be matched in the other. The id check in the loop is what
// notices a shift between them.
TEST(PageFormTable, FormRecordsFollowTheListing) {
  ASSERT_EQ(g_uiFormInfoBlock.count, 107);
  ASSERT_EQ(g_uiFormInfoBlock.forms, g_uiFormInfoArray);
  std::set<int> ids;
  std::set<std::string> names;
  int listedItems = 0;
  for (int i = 0; i < g_uiFormInfoBlock.count; ++i) {
    const UI_FORMINFO& form = g_uiFormInfoArray[i];
    const UIFormListing& listing = g_uiFormListing[i];
    SCOPED_TRACE(listing.name);
    EXPECT_EQ(form.kind, listing.id);
    EXPECT_STREQ(form.className, "Layer");
    EXPECT_STREQ(form.text, "");
    EXPECT_STREQ(form.fontOrImage, "");
    EXPECT_EQ(form.paramId, -1);
    EXPECT_EQ(form.x, 0);
    EXPECT_EQ(form.y, 0);
    EXPECT_EQ(form.width, 559);
    EXPECT_EQ(form.height, 230);
    // Forms and items share the kind field and one number range. 1024 to 1151 gives 128 numbers,
    // of which 1025 to 1031 belong to items, leaving 121 for the 107 forms; the remaining gaps are
    // ids without a form.
    EXPECT_FALSE(form.kind >= 1025 && form.kind <= 1031);
    EXPECT_TRUE(form.kind >= 1024 && form.kind <= 1151);
    // insert().second is false when the value was already in the set. A repeated id would leave
    // the lookup by id with two candidates.
    EXPECT_TRUE(ids.insert(form.kind).second) << "id twice";
    EXPECT_TRUE(names.insert(listing.name).second) << "name twice";
    EXPECT_EQ(std::strncmp(listing.name, "ID_", 3), 0);
    // Added up for every form, laid out or not, so the total checked after the loop pins the whole
    // listing and not just the forms that have children.
    listedItems += listing.listedItemCount;
    // A form that is only listed has both a zero count and a null pointer, so code walking its
    // children finds nothing to visit.
    if (!listing.laidOut) {
      EXPECT_EQ(form.childCount, 0);
      EXPECT_EQ(form.children, nullptr);
    }
  }
  EXPECT_EQ(listedItems, 12197);
  // The first and last of the list, and the one form laid out here.
  EXPECT_STREQ(g_uiFormListing[0].name, "ID_PROG_PLAY_MIXERAUDIOINPUT");
  EXPECT_EQ(g_uiFormListing[0].listedItemCount, 85);
  EXPECT_STREQ(g_uiFormListing[106].name, "ID_GLOBAL_DRUMKIT_VOICEMIXER");
  EXPECT_EQ(g_uiFormListing[106].id, 1151);
  EXPECT_STREQ(g_uiFormListing[3].name, "ID_PROG_BASIC_PROGBASIC");
}

TEST(PageFormTable, EveryLaidOutFormHasItsCountAPanelFirstAndOnlyBuildableItems) {
  int laidOut = 0;
  for (int i = 0; i < g_uiFormInfoBlock.count; ++i) {
    const UI_FORMINFO& form = g_uiFormInfoArray[i];
    const UIFormListing& listing = g_uiFormListing[i];
    if (!listing.laidOut) continue;
    ++laidOut;
    SCOPED_TRACE(listing.name);
    // Both checks are ASSERTs because the loop below indexes children up to childCount; with a
    // null array or a count that disagrees with the listing, the test stops here.
    ASSERT_EQ(form.childCount, listing.listedItemCount);
    ASSERT_NE(form.children, nullptr);
    EXPECT_STREQ(form.children[0].className, "bmp");
    EXPECT_EQ(form.children[0].kind, 1031);
    for (int k = 0; k < form.childCount; ++k) {
      const UI_FORMINFO& item = form.children[k];
      SCOPED_TRACE(k);
      // The class name alone decides the number; -1 means the class table does not know the name
      // and no control could be made for it.
      const int n = UI_FORM_Utils::GetItemClassInt(item);
      EXPECT_NE(n, -1) << item.className;
      // Items are leaves: the tree is one level deep, a form and its items.
      EXPECT_EQ(item.childCount, 0);
      EXPECT_EQ(item.children, nullptr);
      EXPECT_TRUE(item.kind >= 1025 && item.kind <= 1031);
      if (n == UI_FORM_Utils::kClassPopupMenu) {
        // For a popup the width is a lookup key as well as a size. A width of 154 gives style 0,
        // but 50 gives -1 and then CreateControl returns null, so a popup cannot be resized freely
        // in the table.
        EXPECT_NE(UI_FORM_Utils::GetPopupMenuStyle(item.width), -1);
      }
      if (n == UI_FORM_Utils::kClassKeyTrk || n == UI_FORM_Utils::kClassVeloZone || n == UI_FORM_Utils::kClassXYSetup) {
        // For these three classes paramId holds a graph id such as 75008, not the id of a single
        // parameter. An empty result means the class has no manager for that id.
        EXPECT_FALSE(UI_FORM_Utils::GetGraphIdLists(n, item.paramId).empty()) << item.paramId;
      }
      if (n == UI_FORM_Utils::kClassKeyTrk) {
        EXPECT_TRUE(item.width == 1 || item.width == 2);
      }
    }
  }
  // Without this, a listing in which no form is marked as laid out would skip every check in the
  // loop and still pass.
  EXPECT_GE(laidOut, 1);

  // The equaliser form: bypass and five bars bound to the program's EQ, in this order.
  const UI_FORMINFO* eq = nullptr;
  // Searches the array directly, since this test opens no registry.
  for (const UI_FORMINFO& form : g_uiFormInfoArray)
    if (form.kind == 1073) eq = &form;
  ASSERT_NE(eq, nullptr);
  std::vector<int> bound;
  // Keeps the bound ids in child order and skips the -1 of unbound items. Six of the form's 15
  // items remain, and comparing vectors checks their order too: 0x1601 stands before 0x1600, so
  // sorting the items by id would fail.
  for (int k = 0; k < eq->childCount; ++k)
    if (eq->children[k].paramId != -1) bound.push_back(eq->children[k].paramId);
  EXPECT_EQ(bound, (std::vector<int>{0x1601, 0x1600, 0x1603, 0x1602, 0x1604, 0x1605}));
  EXPECT_STREQ(eq->children[0].fontOrImage, "Container_Horizontal_Sub4");
  EXPECT_STREQ(eq->children[1].text, "3 Band Parametric EQ");
  EXPECT_STREQ(eq->children[2].fontOrImage, "Container_SubTab_Base");
}

TEST(PageFormClasses, NamesMatchExactlyAndOnlyNumbersAboveTenAreControls) {
  struct Case {
    const char* name;
    int number;
  };
  // Matching is by whole name and case: "Text", "PARAMSEL" and "paramsel " with its trailing space
  // all give -1. "Layer" gives -1 too, as it names the forms themselves and not an item class.
  // "text" is known but has number 0, which is below the control range.
  const Case cases[] = {
      {"text", 0},       {"checkbox", 11},   {"edittext", 12},    {"popupmenu", 13},  {"valuebar", 14},
      {"valuebar2", 15}, {"knob", 16},       {"push", 17},        {"keytrk", 18},     {"velozone", 19},
      {"bmp", 20},       {"xysetup", 21},    {"sndsel", 22},      {"drmsndsel", 23},  {"drmpatsel", 24},
      {"rtcsel", 25},    {"exctrlsel", 26},  {"paramsel", 27},    {"paramselSS", 28}, {"paramselS", 29},
      {"paramselL", 30}, {"paramselLL", 31}, {"paramselAMS", 32}, {"progselect", 33}, {"progselectL", 34},
      {"Layer", -1},     {"PARAMSEL", -1},   {"Text", -1},        {"paramsel ", -1},  {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(UI_FORM_Utils::GetItemClassInt(Item(c.name)), c.number) << c.name;
  // Unlike the "" row above, the name here is a null pointer, so it has to be tested before any
  // string comparison.
  EXPECT_EQ(UI_FORM_Utils::GetItemClassInt(UI_FORMINFO{}), -1);  // no name at all

  for (int n = -1; n <= 10; ++n) EXPECT_FALSE(UI_FORM_Utils::IsControlClass(n)) << n;
  for (int n = 11; n <= 34; ++n) EXPECT_TRUE(UI_FORM_Utils::IsControlClass(n)) << n;
}

TEST(PageFormClasses, PopupWidthsPickTheStyleAndLabelFontsTheKind) {
  struct Popup {
    int width;
    int style;
  };
  // Widths match exactly, with no rounding to a neighbour: 96 gives style 4 and 97 gives -1. The
  // first row spells out Popup so that the element type of the braced list can be deduced.
  for (const Popup& p :
       {Popup{154, 0}, {128, 1}, {115, 2}, {96, 4}, {80, 5}, {65, 6}, {40, 7}, {31, 9}, {50, -1}, {0, -1}, {97, -1}})
    EXPECT_EQ(UI_FORM_Utils::GetPopupMenuStyle(p.width), p.style) << p.width;

  struct Label {
    const char* font;
    int kind;
  };
  // Kind 0 is the fallback for every font but the two matched ones. "FontHelvB11_Shadow" would
  // become kind 2 if only the beginning of the name were compared.
  for (const Label& l : {Label{"FontArialB12", 1},
                         {"FontHelvB11", 2},
                         {"FontGeneva10", 0},
                         {"FontHelvB11_Shadow", 0},
                         {"fontarialb12", 0},
                         {"", 0}})
    EXPECT_EQ(UI_FORM_Utils::GetLabelKind(l.font), l.kind) << l.font;
  EXPECT_EQ(UI_FORM_Utils::GetLabelKind(nullptr), 0);

  // A popup of a width without a style makes no control, whatever factory is given.
  EXPECT_EQ(UI_FORM_Utils::CreateControl(nullptr, Item("popupmenu", "", 50)), nullptr);
  // The factory is null in both calls, so the refusal has to come before the factory is used.
  EXPECT_EQ(UI_FORM_Utils::CreateControl(nullptr, Item("Layer")), nullptr);
}

TEST(PageFormGraphs, GraphIdsGiveTheirManagersIdLists) {
  using Lists = std::vector<std::vector<int>>;
  constexpr int kKeyTrk = UI_FORM_Utils::kClassKeyTrk, kVelo = UI_FORM_Utils::kClassVeloZone,
                kXY = UI_FORM_Utils::kClassXYSetup;
  struct Case {
    int cls;
    int graphId;
    Lists lists;
  };
  // The outer position gives a list its role, so the number of lists is fixed per class: three for
  // key track, seven for velocity zone, four for XY setup. Unused places are filled with -1 or 0
  // instead of being left out, which would shift the lists behind them. The XY ids 75536 and 75551
  // are 15 apart and their second lists differ by 0xF00, which is 0x100 for each id.
  const Case cases[] = {
      {kKeyTrk, 75008, {{0x1200, 0x1201, 0x1202}, {0x1203, 0x1204, 0x1205, 0x1206}, {-1}}},
      {kKeyTrk, 75009, {{0x2200, 0x2201, 0x2202}, {0x2203, 0x2204, 0x2205, 0x2206}, {0}}},
      {kKeyTrk, 75010, {{0x0B00, 0x0B01, 0x0B02}, {0x0B03, 0x0B04, 0x0B05, 0x0B06}, {-1}}},
      {kKeyTrk, 75013, {{0x1E00, 0x1E01, 0x1E02}, {0x1E03, 0x1E04, 0x1E05, 0x1E06}, {0}}},
      {kVelo,
       75264,
       {{0x300, 0x306, 0x30C, 0x312},
        {0x318, 0x31B, 0x31E},
        {0x319, 0x31C, 0x31F},
        {0x31A, 0x31D, 0x320},
        {0x324},
        {0x323},
        {0}}},
      {kVelo,
       75265,
       {{0x1300, 0x1306, 0x130C, 0x1312},
        {0x1318, 0x131B, 0x131E},
        {0x1319, 0x131C, 0x131F},
        {0x131A, 0x131D, 0x1320},
        {0x1324},
        {0x1323},
        {0}}},
      {kVelo, 75266, {{13, 33, 53, 73}, {30, 50, 70}, {32, 52, 72}, {31, 51, 71}, {-1}, {-1}, {-1}}},
      {kXY, 75520, {{0x1B01}, {-1}, {0x1B02, 0x1B03}, {0}}},
      {kXY, 75536, {{282}, {0x2433}, {0x2434, -1}, {-1}}},
      {kXY, 75551, {{282}, {0x2433 + 0xF00}, {0x2434 + 0xF00, -1}, {-1}}},
      // Other ids, or a graph id under another class, make no manager.
      {kKeyTrk, 75007, {}},
      {kKeyTrk, 75014, {}},
      {kVelo, 75267, {}},
      {kXY, 75535, {}},
      {kXY, 75552, {}},
      {kXY, 75264, {}},
      {UI_FORM_Utils::kClassValueBar, 75008, {}},
  };
  // The comparison covers the number of lists, their order and the order inside each. Class and
  // graph id are looked up together: 75264 gives seven lists under velocity zone and none under XY
  // setup.
  for (const Case& c : cases) EXPECT_EQ(UI_FORM_Utils::GetGraphIdLists(c.cls, c.graphId), c.lists) << c.graphId;
}

TEST(PageFormImages, ImageTableAnswersItemCountsByExactName) {
  EXPECT_EQ(g_uiImageInfoBlock.count, 13);
  struct Case {
    const char* name;
    int count;
  };
  // Names are case-sensitive here as well: "FontHelvB11" has 128 items, while "fonthelvb11" gets
  // 0, the answer for a name that is not found.
  for (const Case& c : {Case{"FontHelvB11", 128},
                        {"Switch_CheckBox", 1},
                        {"Knob_Meter", 0},
                        {"FontGeneva9_Shadow", 1},
                        {"EditText_37X13", 1},
                        {"fonthelvb11", 0},
                        {"", 0}})
    EXPECT_EQ(UI_FORM_Utils::GetImageItemCount(c.name), c.count) << c.name;
}

TEST(PageMenuEntries, SixtyTwoEntriesWithDistinctIdsFlagsZeroAndTheirOwnTexts) {
  using M = MenuItemInfo;
  // Keep this list in ascending id order, because the last loop of the test compares neighbours. A
  // new entry also changes the expected size and the expected id set below.
  const MenuItemInfo* all[] = {
      &M::kMenuItemInfo_Separator,
      &M::kMenuItemInfo_WriteProgram,
      &M::kMenuItemInfo_CopyOscillator,
      &M::kMenuItemInfo_SwapOscillator,
      &M::kMenuItemInfo_Load,
      &M::kMenuItemInfo_Save,
      &M::kMenuItemInfo_Import,
      &M::kMenuItemInfo_ReceiveAll,
      &M::kMenuItemInfo_TransmitAll,
      &M::kMenuItemInfo_ReceiveProg,
      &M::kMenuItemInfo_TransmitProg,
      &M::kMenuItemInfo_Receive1Prog,
      &M::kMenuItemInfo_Transmit1Prog,
      &M::kMenuItemInfo_ReceiveBankProg,
      &M::kMenuItemInfo_TransmitBankProg,
      &M::kMenuItemInfo_ReceiveCombi,
      &M::kMenuItemInfo_TransmitCombi,
      &M::kMenuItemInfo_Receive1Combi,
      &M::kMenuItemInfo_Transmit1Combi,
      &M::kMenuItemInfo_ReceiveBankCombi,
      &M::kMenuItemInfo_TransmitBankCombi,
      &M::kMenuItemInfo_ReceiveMulti,
      &M::kMenuItemInfo_TransmitMulti,
      &M::kMenuItemInfo_Receive1Multi,
      &M::kMenuItemInfo_Transmit1Multi,
      &M::kMenuItemInfo_WriteCombination,
      &M::kMenuItemInfo_CopyInsertEffect,
      &M::kMenuItemInfo_CopyMasterEffect,
      &M::kMenuItemInfo_SwapMasterEffect,
      &M::kMenuItemInfo_DrumKitIFXPatch,
      &M::kMenuItemInfo_WriteMulti,
      &M::kMenuItemInfo_CopyFromCombination,
      &M::kMenuItemInfo_CopyArpeggiator,
      &M::kMenuItemInfo_ReceiveGlobal,
      &M::kMenuItemInfo_TransmitGlobal,
      &M::kMenuItemInfo_ReceiveDrumKit,
      &M::kMenuItemInfo_TransmitDrumKit,
      &M::kMenuItemInfo_ReceiveFormantMotion,
      &M::kMenuItemInfo_TransmitFormantMotion,
      &M::kMenuItemInfo_ReceiveCurFormantMotion,
      &M::kMenuItemInfo_TransmitCurFormantMotion,
      &M::kMenuItemInfo_SaveDefault,
      &M::kMenuItemInfo_RestoreData,
      &M::kMenuItemInfo_WriteGlobalSetting,
      &M::kMenuItemInfo_CopyScale,
      &M::kMenuItemInfo_RenameExtControlSetup,
      &M::kMenuItemInfo_WriteDrumKit,
      &M::kMenuItemInfo_RenameDrumKit,
      &M::kMenuItemInfo_CopyDrumKit,
      &M::kMenuItemInfo_CopyKeySetup,
      &M::kMenuItemInfo_WriteFormantMotion,
      &M::kMenuItemInfo_RenameFormantMotion,
      &M::kMenuItemInfo_CopyFormantMotion,
      &M::kMenuItemInfo_AllSoundOff,
      &M::kMenuItemInfo_SelectAutoLoadFile,
      &M::kMenuItemInfo_SyncRAMBankSampleName,
      &M::kMenuItemInfo_SyncAllPCMBankSampleName,
      &M::kMenuItemInfo_SyncPLEXAUserGE,
      &M::kMenuItemInfo_SyncUserDrumName,
      &M::kMenuItemInfo_PatchProgramOrderOnCombination,
      &M::kMenuItemInfo_PatchProgramOrderOnSequence,
      &M::kMenuItemInfo_PatchProgramOrderOnProgram,
  };
  ASSERT_EQ(std::size(all), 62u);
  std::set<int> ids;
  std::set<std::string> texts;
  for (const MenuItemInfo* entry : all) {
    EXPECT_EQ(entry->flag, 0) << entry->text;
    EXPECT_TRUE(ids.insert(entry->id).second) << entry->id;
    EXPECT_TRUE(texts.insert(entry->text).second) << entry->text;
  }
  // -1 and 1000 to 1061 without 1006.
  std::set<int> expected{-1};
  // The range holds 62 numbers; leaving out 1006 and adding the separator's -1 makes 62 again,
  // matching the list. Comparing whole sets reports a missing id as well as an unexpected one.
  for (int id = 1000; id <= 1061; ++id)
    if (id != 1006) expected.insert(id);
  EXPECT_EQ(ids, expected);

  // Entries in ascending id order with their texts as users know them, misspellings included.
  EXPECT_EQ(M::kMenuItemInfo_CopyOscillator.text, "Copy Osillator");
  EXPECT_EQ(M::kMenuItemInfo_SwapOscillator.text, "Swap Osillator");
  EXPECT_EQ(M::kMenuItemInfo_Separator.text, "Separator");
  EXPECT_EQ(M::kMenuItemInfo_Import.id, 1005);
  EXPECT_EQ(M::kMenuItemInfo_ReceiveAll.id, 1007);
  // The text cannot be derived from the member's name: Receive1Multi reads "Receive 1 SEQ".
  // Renaming a member must leave its text alone.
  EXPECT_EQ(M::kMenuItemInfo_Receive1Multi.text, "Receive 1 SEQ");
  EXPECT_EQ(M::kMenuItemInfo_WriteDrumKit.text, "Write Drum Kits");
  EXPECT_EQ(M::kMenuItemInfo_SyncAllPCMBankSampleName.text, "Synchronize Borvane Banks");
  EXPECT_EQ(M::kMenuItemInfo_PatchProgramOrderOnProgram.text,
            "Convert Preload Program Order V1 -> V2 (Current Prog Bank)");
  // Starts after the separator, whose -1 stands outside the numbering, and the last pair compared
  // is 60 and 61. The condition adds to i because all[i + 1] must stay inside the array.
  for (std::size_t i = 1; i + 1 < std::size(all); ++i) EXPECT_LT(all[i]->id, all[i + 1]->id) << all[i]->text;
}

}  // namespace
