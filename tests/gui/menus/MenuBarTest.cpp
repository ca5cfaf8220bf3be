// Menus and the menu bar from our menu descriptions, and the bar drawn in the application's window.

#include <gtest/gtest.h>

#include <X11/X.h>

#include <cstring>
#include <memory>

#include "gui/menus/CHfcAppBase.h"
#include "gui/menus/CHfcMenu.h"
#include "gui/menus/CHfcMenuBar.h"
#include "gui/menus/CHfcMenuBarLayer.h"
#include "gui/menus/CHfcPopupMenuScripted.h"
#include "gui/menus/CHfcMenuKeySink.h"
#include "gui/menus/HfcMenuResource.h"
#include "gui/window/CHfcMouse.h"
#include "gui/window/CHfcWindow.h"
#include "gui/window/HfcWindowSystemHeadless.h"
#include "platform/RunLoop.h"
#include "platform/services/HfcEmbeddedResources.h"

namespace {

// Checks the menu-description parser, the menu, pop-up and bar classes that load from it, and the
// lookup of a command from a key, and ends with a press on a title in a headless window. One
// description text is registered under several resource names, so loading by number and loading by
// file and name can be compared on the same menus. The installed bar is shared state that the key
// lookup reads too, which is why the tests that install a bar clear it at their end.
const char kMenus[] = R"(# the test application's menus
menu 128 File "File"
  item 'open' "Open..." key "o"
  item 'save' "Save" disabled key "s"
  separator
  item 'quit' "Quit \"now\""
end
menu 129 Edit "Edit"
  item 'cut ' "Cut" checked
  item 42 "Answer"
end
menubar 1 Main
  use 128
  use 129
end
menubar 2 Broken
  use 999
end
)";

// Holds a menu and no bar, for loading a menu by its own number. Its single item, 7, is what the
// pop-up test finds at position 0.
const char kMenuOnly[] = "menu 200 Tools \"Tools\"\n  item 7 \"Tune\"\nend\n";

// The sizes leave out the literal's closing null, so a reader gets the text alone. No entry exists
// for bar 2 or menu 201, and the tests that expect those loads to fail depend on that.
const tagHfcEmbeddedResource kResources[] = {
    {"App.menus", reinterpret_cast<const unsigned char*>(kMenus), sizeof kMenus - 1},
    {"MBAR/1", reinterpret_cast<const unsigned char*>(kMenus), sizeof kMenus - 1},
    {"MENU/128", reinterpret_cast<const unsigned char*>(kMenus), sizeof kMenus - 1},
    {"MENU/200", reinterpret_cast<const unsigned char*>(kMenuOnly), sizeof kMenuOnly - 1},
};
// Registration runs during static initialisation, before any test starts. The table must stay
// above this line, because objects in one source file are initialised in the order of their
// definitions. The result is kept so that a test can assert it.
const bool kRegistered = HfcRegisterEmbeddedResources(kResources, std::size(kResources));

// Packs four characters with the first in the highest byte, so "open" gives 0x6F70656E. The
// parameter takes only an array of five, four characters and the null, so a code of another length
// does not compile. Going through unsigned char keeps a character above 0x7F from spreading its
// sign over the higher bytes.
constexpr uint32_t Code(const char (&c)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(c[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(c[2])) << 8 | static_cast<unsigned char>(c[3]);
}

TEST(MenuDescription, ParsesMenusAndBars) {
  ASSERT_TRUE(kRegistered);
  tagHfcMenuFile file;
  std::string error;
  // The whole file parses although the bar Broken uses menu 999, which is not defined. That
  // reference only matters when the bar itself is loaded.
  ASSERT_TRUE(HfcParseMenuFile(kMenus, &file, &error)) << error;
  ASSERT_EQ(file.menus.size(), 2u);
  const tagHfcMenuDesc& menu = file.menus[0];
  EXPECT_EQ(menu.id, 128);
  EXPECT_EQ(menu.title, "File");
  // The separator counts as an item, so "Quit" is at index 3.
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].command, static_cast<int>(Code("open")));
  EXPECT_EQ(menu.items[0].key, 'o');
  EXPECT_EQ(menu.items[3].key, 0);
  EXPECT_TRUE(menu.items[1].disabled);
  EXPECT_TRUE(menu.items[2].separator);
  EXPECT_EQ(menu.items[3].text, "Quit \"now\"");
  // The trailing space is part of the code: a quoted command has exactly four characters.
  EXPECT_EQ(file.menus[1].items[0].command, static_cast<int>(Code("cut ")));
  EXPECT_TRUE(file.menus[1].items[0].checked);
  EXPECT_EQ(file.menus[1].items[1].command, 42);
  ASSERT_NE(file.FindBar("Main"), nullptr);
  EXPECT_EQ(file.FindBar("Main")->menus, (std::vector<int>{128, 129}));
}

TEST(MenuDescription, RejectsWhatIsNotADescription) {
  // Each text breaks a single rule. The number in the "use" line is too large for a 32-bit int,
  // and the last text closes a block that was never opened.
  const char* const bad[] = {
      "menu 1 A \"A\"\n",                         // no end
      "menu 1 A \"A\nend\n",                      // unterminated text
      "item 1 \"outside\"\n",                     // an item outside a menu
      "menu x A \"A\"\nend\n",                    // a bad id
      "menu 1 A \"A\"\n item 'ab' \"B\"\nend\n",  // a code of two characters
      "menu 1 A \"A\"\n item 1 \"B\" bold\nend\n",
      "menu 1 A \"A\"\n item 1 \"B\" key\nend\n",         // a key without its character
      "menu 1 A \"A\"\n item 1 \"B\" key \"ab\"\nend\n",  // two characters
      "menu 1 A \"A\"\n item 1 \"B\" key o\nend\n",       // not quoted
      "menubar 1 B\n use 99999999999\nend\n",
      "end\n",
  };
  for (const char* text : bad) {
    // The file and the error are new for each text, so a message left by an earlier one cannot
    // satisfy the check below.
    tagHfcMenuFile file;
    std::string error;
    EXPECT_FALSE(HfcParseMenuFile(text, &file, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Menu, ItemsByNumberFromOne) {
  CHfcMenu menu;
  EXPECT_FALSE(menu.IsItemEnabled(1));  // no menu
  EXPECT_FALSE(menu.CheckItem(1, true));
  ASSERT_TRUE(menu.Load(128));
  // An object holds one menu at a time, so a second load is refused until Destroy.
  EXPECT_FALSE(menu.Load(128));
  EXPECT_EQ(menu.GetTitle(), "File");
  EXPECT_TRUE(menu.IsItemEnabled(1));
  EXPECT_FALSE(menu.IsItemEnabled(2));
  // Enabling and naming report false whatever they did.
  EXPECT_FALSE(menu.EnableItem(2));
  EXPECT_TRUE(menu.IsItemEnabled(2));
  EXPECT_FALSE(menu.DisableItem(1));
  EXPECT_FALSE(menu.IsItemEnabled(1));
  EXPECT_FALSE(menu.SetItemText(1, "Open"));
  char text[256];
  // Filling the buffer first means the comparison passes only if the call wrote the closing null
  // itself.
  std::memset(text, 'x', sizeof text);
  EXPECT_FALSE(menu.GetItemText(1, text));
  EXPECT_STREQ(text, "Open");
  EXPECT_TRUE(menu.CheckItem(4, true));
  // GetItems gives the underlying pop-up menu, which counts from 0: item 4 here is position 3
  // there.
  EXPECT_TRUE(menu.GetItems().IsItemChecked(3));
  EXPECT_TRUE(menu.Destroy());
  EXPECT_FALSE(menu.Destroy());
  // After Destroy the same object can take a new menu, and Create then refuses a second one just
  // as Load does.
  EXPECT_TRUE(menu.Create(5, "New"));
  EXPECT_FALSE(menu.Create(5, "New"));
}

TEST(Menu, PopupMenusLoadFromResourcesAndMenuFiles) {
  CHfcPopupMenu byId;
  ASSERT_TRUE(byId.Load(200));
  EXPECT_EQ(byId.GetMenuId(), 200);
  EXPECT_EQ(byId.GetItemId(0), 7);
  EXPECT_FALSE(byId.Load(200));
  CHfcPopupMenu byName;
  // The file holds two menus, and the name picks the second. Its checked flag comes through from
  // the description.
  ASSERT_TRUE(byName.LoadFromNib("App", "Edit"));
  EXPECT_EQ(byName.GetNumItems(), 2);
  EXPECT_TRUE(byName.IsItemChecked(0));
  CHfcPopupMenu missing;
  EXPECT_FALSE(missing.Load(201));
  EXPECT_FALSE(missing.LoadFromNib("App", "Nothing"));
  EXPECT_FALSE(missing.LoadFromNib("Nope", "Edit"));
}

TEST(MenuBar, LoadsOnceInstallsAndClears) {
  CHfcMenuBar bar;
  EXPECT_FALSE(bar.SetMenuBar());
  EXPECT_FALSE(bar.Destroy());
  ASSERT_TRUE(bar.Load(1));
  EXPECT_FALSE(bar.Load(1));
  // Both ways of loading are refused while the object holds a bar, whichever way it was loaded.
  EXPECT_FALSE(bar.LoadFromNib("App", "Main"));
  EXPECT_TRUE(bar.SetMenuBar());
  auto menus = CHfcMenuBar::GetCurrentMenus();
  ASSERT_TRUE(menus);
  ASSERT_EQ(menus->size(), 2u);
  EXPECT_EQ((*menus)[1]->GetTitle(), "Edit");
  CHfcMenuBar::ClearMenuBar();
  EXPECT_FALSE(CHfcMenuBar::GetCurrentMenus());
  // Clearing takes the bar off display but leaves the object its own bar, so Destroy still has
  // something to release.
  EXPECT_TRUE(bar.Destroy());

  CHfcMenuBar named;
  EXPECT_FALSE(named.LoadFromNib("App", "Broken"));  // names a menu the file does not hold
  // A failed load leaves the object free to load another bar.
  EXPECT_TRUE(named.LoadFromNib("App", "Main"));
  EXPECT_FALSE(CHfcMenuBar().Load(2));  // no such resource
}

TEST(MenuBar, CtrlAndAnEnabledItemsKeyFindItsCommand) {
  CHfcMenuBar bar;
  ASSERT_TRUE(bar.LoadFromNib("App", "Main"));
  ASSERT_TRUE(bar.SetMenuBar());
  const auto menus = CHfcMenuBar::GetCurrentMenus();
  ASSERT_TRUE(menus);
  EXPECT_EQ((*menus)[0]->GetItems().GetItem(0)->key, 'o');
  struct Row {
    EHfcKeyKind kind;
    int character;
    int modifiers;
    int command;
  };
  // A command of 0 means that no item answers. The command modifier must be the only one held, and
  // only the first press counts, not a repeat or a release.
  const Row rows[] = {
      {EHfcKeyKind::kDown, 'o', kHfcModCommand, static_cast<int>(Code("open"))},
      {EHfcKeyKind::kDown, 'O', kHfcModCommand, static_cast<int>(Code("open"))},  // either case
      {EHfcKeyKind::kDown, 'o', 0, 0},                                            // without Ctrl
      {EHfcKeyKind::kDown, 'o', kHfcModCommand | kHfcModShift, 0},
      {EHfcKeyKind::kDown, 'o', kHfcModOption, 0},
      {EHfcKeyKind::kRepeat, 'o', kHfcModCommand, 0},
      {EHfcKeyKind::kUp, 'o', kHfcModCommand, 0},
      {EHfcKeyKind::kDown, 's', kHfcModCommand, 0},  // the item is disabled
      {EHfcKeyKind::kDown, 'x', kHfcModCommand, 0},
  };
  for (const Row& row : rows) {
    tagHfcKeyEvent event;
    event.kind = row.kind;
    event.character = row.character;
    event.modifiers = row.modifiers;
    EXPECT_EQ(HfcFindMenuKeyCommand(event), row.command) << char(row.character) << " " << row.modifiers;
  }
  (*menus)[0]->EnableItem(2);
  // The kind is left at its default, and the command expected below shows that the default counts
  // as a press.
  tagHfcKeyEvent save;
  save.character = 's';
  save.modifiers = kHfcModCommand;
  // The item was disabled in the rows above and finds its command once enabled, so the lookup
  // follows the menu's present state.
  EXPECT_EQ(HfcFindMenuKeyCommand(save), static_cast<int>(Code("save")));
  CHfcMenuBar::ClearMenuBar();
  EXPECT_EQ(HfcFindMenuKeyCommand(save), 0);
}

// Counts the calls of the handler that the 'open' command is expected to reach.
class CommandApp : public CHfcAppBase {
public:
  void OnCommandFileOpen() override { ++opened; }
  int opened = 0;
};

TEST(MenuBar, APressOnATitlePopsItsMenuUpAndSendsTheCommand) {
  RunLoop loop;
  CHfcHeadlessWindowSystem system(&loop);
  HfcSetWindowSystem(&system);
  ASSERT_TRUE(CHfcMouse::Initialize(false));
  CHfcAppBase::sm_pInstance = nullptr;
  CommandApp app;
  CHfcPopupMenuScripted script;
  IHfcPopupMenuPresenter* previous = HfcSetPopupMenuPresenter(&script);

  auto* window = new CHfcWindow();  // own windows delete themselves when destroyed
  ASSERT_TRUE(window->Create("app", 50, 60, 300, 200));
  window->Show();
  CHfcMenuBarLayer layer;
  ASSERT_TRUE(layer.CreateInWindow(window));
  CHfcMenuBar bar;
  ASSERT_TRUE(bar.Load(1));
  ASSERT_TRUE(bar.SetMenuBar());
  int left = 0, right = 0;
  ASSERT_TRUE(layer.GetTitleExtent(1, &left, &right));
  EXPECT_EQ(layer.TitleAt((left + right) / 2, 5), 1);
  EXPECT_EQ(layer.TitleAt(right + 500, 5), -1);

  // The choice is queued before the press, because the scripted presenter answers as soon as the
  // menu is tracked.
  script.QueueChoice(0);  // "Open..."
  ASSERT_TRUE(layer.GetTitleExtent(0, &left, &right));
  // Injected points are in screen coordinates: the window's origin (50, 60) plus a point 3 right
  // of the title's left edge and 5 down.
  system.InjectMotion(50 + left + 3, 60 + 5);
  system.InjectButton(Button1, true);
  system.InjectButton(Button1, false);
  loop.RunUntilIdle();
  EXPECT_EQ(app.opened, 1);
  ASSERT_EQ(script.GetShown().size(), 1u);
  // The menu lines up with the title's left edge, not with the pointer, which is 3 further right.
  EXPECT_EQ(script.GetShown()[0].x, 50 + left);  // below its title
  EXPECT_EQ(script.GetShown()[0].y, 60 + CHfcMenuBarLayer::kHeight);
  EXPECT_EQ(script.GetShown()[0].texts[0], "Open...");

  CHfcMenuBar::ClearMenuBar();
  // The layer is a local object while the window deletes itself in Destroy, so the layer is taken
  // out first.
  window->RemoveLayer(&layer, false);
  window->Destroy();
  HfcSetPopupMenuPresenter(previous);
  CHfcAppBase::sm_pInstance = nullptr;
  CHfcMouse::Uninitialize();
  HfcSetWindowSystem(nullptr);
}

}  // namespace
