// The main window's command queue and modal browsers on the editor bench: one command per idle,
// one browser at a time, the class, title and frame each request opens, closing on the browser's
// end, on the synthesizer's mode change and with the editor window, and the requests that the
// selectors of the pages post.

#include <string>
#include <vector>

#include "BrowserWindowBench.h"
#include "editor/browsers/BlueBrowserData.h"
#include "editor/browsers/ListBrowserBase.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/browsers/WriteBrowser.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/SelectorCommand.h"
#include "editor/shell/UIFormInfo.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/CHfcBmp.h"
#include "editor/controls/CMMPCtrlList.h"
#include "model/RemoteImage.h"
#include "model/Section.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

using ModalBrowsers = BrowserWindowBench;

tagHfcRect Rect(const CHfcWindowLayer* layer) { return const_cast<CHfcWindowLayer*>(layer)->GetRect(); }

TEST_F(ModalBrowsers, RunsOneCommandPerIdleAndConsumesWhatFindsABrowserOpen) {
  XECommand untouched{7, 8, 9, 10};
  EXPECT_FALSE(Main().PeekCommand(untouched));
  EXPECT_EQ(untouched, (XECommand{7, 8, 9, 10}));

  // An unknown type is dropped; the two write requests come one idle each.
  Main().PostCommand({9, 0, 0, 0});
  Main().PostCommand({XECommand::kWriteDialog, 0, 0, 0});
  Main().PostCommand({XECommand::kWriteDialog, 0, 0, 0});
  Idle();
  EXPECT_EQ(Main().GetModalBrowserTab(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  Idle();
  auto* first = OpenAs<WriteBrowser>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCaption(), "Write Program");
  EXPECT_EQ(editor->GetLayerCount(), baseLayers + 2);
  Idle();
  EXPECT_EQ(OpenPage(), first);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers + 2);
  XECommand left;
  EXPECT_FALSE(Main().PeekCommand(left));

  // Its end closes it on the next idle and the next request opens again.
  first->OnCancel();
  Idle();
  EXPECT_EQ(Main().GetModalBrowserTab(), nullptr);
  EXPECT_EQ(Main().GetModalBrowser(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  Run({XECommand::kWriteDialog, 0, 0, 0});
  EXPECT_NE(OpenAs<WriteBrowser>(), nullptr);
}

TEST_F(ModalBrowsers, WriteDialogTitleAndFrameFollowTheSoundMode) {
  struct Case {
    int mode;
    const char* title;
  };
  // Global mode keeps the sound mode it came from.
  const Case cases[] = {{0, "Write Combination"}, {2, "Write Program"}, {4, "Write Seq"}, {6, "Write Seq"}};
  CHfcBmp* tab = ResourceManager::LoadImageFromCache("Tab_BlueBrowser");
  CHfcBmp* page = ResourceManager::LoadImageFromCache("Background_BlueBrowser_Small");
  ASSERT_TRUE(tab && page);
  const tagHfcRect window = Rect(&Main());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetMode(c.mode);
    ASSERT_EQ(bench.Synth().GetMode(), c.mode);
    Run({XECommand::kWriteDialog, 0, 0, 0});
    auto* dialog = OpenAs<WriteBrowser>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption(), c.title);
    EXPECT_TRUE(dialog->IsModal());
    ModalLayer* overlay = Main().GetModalBrowser();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Rect(overlay).right - Rect(overlay).left, window.right - window.left);
    EXPECT_EQ(Rect(overlay).bottom - Rect(overlay).top, window.bottom - window.top);
    // Overlay, then the page above it, on top of everything the main window shows.
    EXPECT_EQ(editor->GetLayerIndex(overlay), baseLayers);
    EXPECT_EQ(editor->GetLayerIndex(dialog), baseLayers + 1);
    CTabControl* strip = Main().GetModalBrowserTab();
    EXPECT_EQ(strip->GetControlId(), BackgroundLayer::kIdBrowserTab);
    EXPECT_EQ(strip->GetParentLayer(), overlay);
    EXPECT_TRUE(strip->IsShown());
    EXPECT_EQ(strip->GetControlRect().left, 4);
    EXPECT_EQ(strip->GetControlRect().top, 83);
    EXPECT_EQ(strip->GetHeight(), tab->m_height);
    EXPECT_EQ(Rect(dialog).left, 4);
    EXPECT_EQ(Rect(dialog).top, 83 + 31);
    EXPECT_EQ(Rect(dialog).right - Rect(dialog).left, page->m_width);
    EXPECT_EQ(Rect(dialog).bottom - Rect(dialog).top, page->m_height);
    dialog->OnCancel();
    Idle();
    EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  }
}

TEST_F(ModalBrowsers, RenameDialogTitleFollowsTheGlobalPage) {
  struct Case {
    int page;
    int kind;
    const char* title;  // null: nothing opens
  };
  const Case cases[] = {{6, RenameBrowser::kDrumKit, "Rename Drum Kit"},
                        {7, RenameBrowser::kFormantMotion, "Rename Formant Motion"},
                        {2, RenameBrowser::kExtControls, "Rename External Setup"},
                        {0, RenameBrowser::kDrumKit, nullptr},
                        {6, 3, nullptr}};
  SetMode(6);
  CTabControl* global = Main().GetMainTab(3);
  ASSERT_NE(global, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    global->SetActivePageByIndex(c.page, true);
    Idle();
    Main().OpenRenameBrowser(c.kind);
    auto* dialog = OpenAs<RenameBrowser>();
    if (!c.title) {
      EXPECT_EQ(dialog, nullptr);
      EXPECT_EQ(editor->GetLayerCount(), baseLayers);
      continue;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption(), c.title);
    EXPECT_EQ(dialog->GetKind(), c.kind);
    EXPECT_TRUE(Main().GetModalBrowser()->IsShown());
    EXPECT_EQ(Main().GetModalBrowserTab()->GetControlId(), BackgroundLayer::kIdBrowserTab);
    // A second request while it is open changes nothing.
    Main().OpenRenameBrowser(c.kind);
    EXPECT_EQ(OpenPage(), dialog);
    dialog->OnCancel();
    Idle();
    EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  }
}

TEST_F(ModalBrowsers, ModeChangeFromTheSynthesizerClosesTheOpenBrowser) {
  Run({XECommand::kWriteDialog, 0, 0, 0});
  ASSERT_NE(OpenAs<WriteBrowser>(), nullptr);
  bench.Sim().Send(sim::ModeChange(0, 0));
  Idle();
  EXPECT_EQ(bench.Synth().GetMode(), 0);
  EXPECT_EQ(Main().GetModalBrowserTab(), nullptr);
  EXPECT_EQ(Main().GetModalBrowser(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  // A click on the overlay beside the browser closes it the same way.
  Run({XECommand::kWriteDialog, 0, 0, 0});
  ASSERT_NE(Main().GetModalBrowser(), nullptr);
  EXPECT_TRUE(Main().GetModalBrowser()->OnHfcMouseLButtonDown(nullptr, 700, 20, 0));
  Idle();
  EXPECT_EQ(Main().GetModalBrowser(), nullptr);
}

// A press beside the write or rename dialog (on the front panel's keyboard, say) closes it as Cancel does, but not
// while a new name is being typed or was entered there: the dialog stays, and its own OK or Cancel ends it.
TEST_F(ModalBrowsers, APressBesideANameDialogKeepsATypedName) {
  enum class Typed { kNothing, kBeingTyped, kEntered };
  struct Case {
    const char* what;
    bool rename;
    Typed typed;
    bool closes;
  } cases[] = {
      {"write, nothing typed", false, Typed::kNothing, true},
      {"write, being typed", false, Typed::kBeingTyped, false},
      {"write, entered", false, Typed::kEntered, false},
      {"rename, nothing typed", true, Typed::kNothing, true},
      {"rename, being typed", true, Typed::kBeingTyped, false},
      {"rename, entered", true, Typed::kEntered, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.rename) {
      SetMode(6);
      Main().GetMainTab(3)->SetActivePageByIndex(6, true);
      Idle();
      Main().OpenRenameBrowser(RenameBrowser::kDrumKit);
    } else {
      SetMode(2);
      Run({XECommand::kWriteDialog, 0, 0, 0});
    }
    CTabPageLayer* dialog = OpenPage();
    ASSERT_NE(dialog, nullptr);
    auto* field = dynamic_cast<CHfcCtrlCharEditText*>(
        dialog->GetControlById(c.rename ? int{RenameBrowser::kIdName} : int{WriteBrowser::kIdName}, 0));
    ASSERT_NE(field, nullptr);
    if (c.typed != Typed::kNothing) {
      ASSERT_TRUE(field->EnterEdit("New Name"));
      if (c.typed == Typed::kEntered) field->ConfirmEdit();
    }
    // The front panel's keyboard strip, at the window's foot.
    EXPECT_TRUE(Main().GetModalBrowser()->OnHfcMouseLButtonDown(nullptr, 400, 570, 0));
    Idle();
    EXPECT_EQ(Main().GetModalBrowser() == nullptr, c.closes);
    if (Main().GetModalBrowser() != nullptr) {
      EXPECT_EQ(OpenPage(), dialog);
      EXPECT_EQ(field->IsEditing(), c.typed == Typed::kBeingTyped);
      dialog->EndModal();
      Idle();
    }
    EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  }
}

TEST_F(ModalBrowsers, ClosingTheEditorWithABrowserOpenTakesItDownFirst) {
  // Both kinds of overlay: without a live redraw and with one.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 0) {
      Run({XECommand::kWriteDialog, 0, 0, 0});
    } else {
      SetMode(6);
      Main().GetMainTab(3)->SetActivePageByIndex(6, true);
      Idle();
      Main().OpenRenameBrowser(RenameBrowser::kDrumKit);
    }
    ASSERT_NE(OpenPage(), nullptr);
    editor->close();
    EXPECT_EQ(editor->GetMainLayer(), nullptr);
    EXPECT_EQ(editor->GetLayerCount(), 0);
    ASSERT_TRUE(editor->open(reinterpret_cast<void*>(static_cast<uintptr_t>(host->GetNativeId()))));
    Idle();
    EXPECT_EQ(Main().GetModalBrowserTab(), nullptr);
  }
}

struct FrameCase {
  const char* what;
  XECommand command;
  const char* title;  // null: nothing opens
  int stripId;
  const char* tabImage;
  bool halfTab;
  const char* pageImage;
  int uncovered;
};

// Checks the open browser's overlay, strip and page against the case.
void ExpectFrame(BackgroundLayer& main, CHfcWindow& window, int baseLayers, const FrameCase& c) {
  CTabControl* strip = main.GetModalBrowserTab();
  ASSERT_NE(strip, nullptr);
  CTabPageLayer* page = strip->GetTabPageLayer(0);
  ModalLayer* overlay = main.GetModalBrowser();
  ASSERT_TRUE(page && overlay);
  EXPECT_EQ(page->GetCaption(), c.title);
  EXPECT_TRUE(page->IsModal());
  const tagHfcRect area = Rect(&main);
  EXPECT_EQ(Rect(overlay).right - Rect(overlay).left, area.right - area.left);
  EXPECT_EQ(Rect(overlay).bottom - Rect(overlay).top, area.bottom - area.top - c.uncovered);
  EXPECT_EQ(window.GetLayerIndex(overlay), baseLayers);
  EXPECT_EQ(window.GetLayerIndex(page), baseLayers + 1);
  EXPECT_EQ(strip->GetControlId(), c.stripId);
  CHfcBmp* tab = ResourceManager::LoadImageFromCache(c.tabImage);
  CHfcBmp* background = ResourceManager::LoadImageFromCache(c.pageImage);
  ASSERT_TRUE(tab && background);
  EXPECT_EQ(strip->GetHeight(), c.halfTab ? tab->m_height / 2 : tab->m_height);
  EXPECT_EQ(strip->GetControlRect().left, 4);
  EXPECT_EQ(strip->GetControlRect().top, 83);
  EXPECT_EQ(Rect(page).left, 4);
  EXPECT_EQ(Rect(page).top, 83 + 31);
  EXPECT_EQ(Rect(page).right - Rect(page).left, background->m_width);
}

TEST_F(ModalBrowsers, ValueParameterAndSoundBrowsersOpenOnTheirFrames) {
  const FrameCase cases[] = {
      {"drum kit", {1, 4, 8, 1}, "Select Drum Kit", 80189, "Tab_RedBrowser", false, "Background_RedBrowser", 72},
      {"external set",
       {1, 10, 2, 2},
       "Select External Controllers ",
       80189,
       "Tab_RedBrowser",
       false,
       "Background_RedBrowser",
       72},
      {"parameter",
       {3, 11, 3, 0xD},
       "Select Parameter",
       80190,
       "Tab_ParamBrowser",
       false,
       "Background_ParamBrowser",
       72},
      {"global parameter",
       {3, 11, 6, 0x400},
       "Global Parameter",
       80190,
       "Tab_ParamBrowser",
       false,
       "Background_ParamBrowser",
       72},
      {"no value kind", {1, 11, 2, 0xD}, nullptr, 0, nullptr, false, nullptr, 0},
      {"no parameter kind", {3, 10, 2, 2}, nullptr, 0, nullptr, false, nullptr, 0},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.command);
    if (!c.title) {
      EXPECT_EQ(Main().GetModalBrowser(), nullptr);
      EXPECT_EQ(editor->GetLayerCount(), baseLayers);
      continue;
    }
    ExpectFrame(Main(), *editor, baseLayers, c);
    // The external-control sets are chosen in their own mode whatever page asked.
    if (c.command.a == 10) {
      EXPECT_EQ(OpenPage()->GetTargetMode(), 10);
    }
    Main().GetModalBrowser()->SetDone(true);
    Idle();
    EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  }

  // The sound browser: opened directly, listed in the shared state while open, and its closing
  // empties the list and turns the browse switch off.
  BlueBrowserData* data = Main().GetBlueBrowserData();
  ASSERT_NE(data, nullptr);
  Main().GetControlById(BackgroundLayer::kIdBrowseSwitch, 0)->SetIntValue(1, false);
  Main().OpenBlueBrowser();
  ExpectFrame(Main(), *editor, baseLayers,
              {"sound", {}, "", 80188, "Tab_BlueBrowser_Browser", true, "Background_BlueBrowser_Large", 0});
  EXPECT_EQ(data->m_browsers.size(), 1u);
  Main().GetModalBrowser()->SetDone(true);
  Idle();
  EXPECT_EQ(editor->GetLayerCount(), baseLayers);
  EXPECT_TRUE(data->m_browsers.empty());
  EXPECT_EQ(Main().GetControlById(BackgroundLayer::kIdBrowseSwitch, 0)->GetIntValue(), 0);
  EXPECT_EQ(Main().GetBlueBrowserData(), data);

  // The about page is its own overlay over the whole window, one at a time.
  Run({XECommand::kAbout, 0, 0, 0});
  ModalLayer* about = Main().GetAboutLayer();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(Rect(about).bottom - Rect(about).top, Rect(&Main()).bottom - Rect(&Main()).top);
  EXPECT_TRUE(about->IsShown());
  Run({XECommand::kAbout, 0, 0, 0});
  EXPECT_EQ(Main().GetAboutLayer(), about);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers + 1);
  about->SetDone(true);
  Idle();
  EXPECT_EQ(Main().GetAboutLayer(), nullptr);
  EXPECT_EQ(editor->GetLayerCount(), baseLayers);
}

// The about page lists the option boards the synthesizer reported (the simulated one has a Tessel board
// only). Offline the link reports every board, so that their parameters stay editable; the page lists none.
TEST_F(ModalBrowsers, TheAboutPageListsTheBoardsTheSynthesizerReportedAndNoneOffline) {
  auto boards = [&] {
    std::vector<std::string> lines;
    std::vector<CHfcControl*> controls;
    Main().GetAboutLayer()->GetControlVec(controls);
    for (CHfcControl* control : controls) {
      std::string text = static_cast<const char*>(control->GetPtrValue());
      if (text.rfind("OPB-", 0) == 0) lines.push_back(text);
    }
    Main().GetAboutLayer()->SetDone(true);
    Idle();
    return lines;
  };
  Run({XECommand::kAbout, 0, 0, 0});
  ASSERT_NE(Main().GetAboutLayer(), nullptr);
  EXPECT_EQ(boards(), std::vector<std::string>{"OPB-TESSEL"});

  // As a connection that finds no synthesizer leaves the link.
  bench.Synth().Disconnect();
  bench.Synth().GetRemoteMidi()->Fake_FullOption();
  Idle();
  ASSERT_TRUE(bench.Synth().HasOPBFireWire());
  Run({XECommand::kAbout, 0, 0, 0});
  ASSERT_NE(Main().GetAboutLayer(), nullptr);
  EXPECT_EQ(boards(), std::vector<std::string>{});
}

// Closing the editor while a browser auditions ends the audition with restore: the synthesizer gets
// its sound back and the model its value.
TEST_F(ModalBrowsers, ClosingTheEditorWhileABrowserAuditionsRestoresTheSound) {
  constexpr int kPid = 0xD;
  Main().PutParamValue(eMode(3), kPid, 10);
  Idle();
  ASSERT_TRUE(bench.Synth().BeginAudition(AUDCTX(2)));
  bench.Synth().EndAudition(false);
  bench.Settle();
  const auto& raw = bench.Sim().Image().currentProgram.raw;
  const std::vector<std::uint8_t> before(raw, raw + sizeof raw);

  Run({XECommand::kParamBrowser, 11, 3, kPid});
  auto* browser = OpenAs<ListBrowserBase>();
  ASSERT_NE(browser, nullptr);
  browser->GetList()->SelectCell(64, CHfcCtrlList::kSelectSingle);
  EXPECT_TRUE(bench.Synth().GetAuditionState());
  EXPECT_EQ(Main().GetParamValue(eMode(3), kPid), 64);
  // Also with the about page open above it.
  Run({XECommand::kAbout, 0, 0, 0});
  ASSERT_NE(Main().GetAboutLayer(), nullptr);

  editor->close();
  EXPECT_EQ(editor->GetLayerCount(), 0);
  EXPECT_FALSE(bench.Synth().GetAuditionState());
  bench.Settle();
  bench.Pump();
  EXPECT_EQ(std::vector<std::uint8_t>(raw, raw + sizeof raw), before);
  EXPECT_EQ(bench.Synth().GetEditBuffer(3)->GetParamI(kPid), 10);
}

// --- Selector presses ------------------------------------------------------------------------------

TEST_F(ModalBrowsers, SelectorKindsMapToBrowserKinds) {
  const int expected[] = {4, 3, 1, 2, 0, 0, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(SelectorCommand::BrowserKind(kind), expected[kind]) << kind;
  EXPECT_EQ(SelectorCommand::BrowserKind(14), -1);
  EXPECT_EQ(SelectorCommand::BrowserKind(-1), -1);
}

// Pages built from a form with two bound selectors and an unbound one: each bound selector posts
// its browser request to the main window on both roads (an edit page in a main strip; an edit page
// or a plain page in an edit page's sub-level strip); nothing is posted where the road breaks.
const UI_FORMINFO kSelectorItems[] = {
    {"sndsel", "", "", 1027, 0x1600, 10, 10, 154, 13, 0, nullptr},       // selector kind 4: programs
    {"paramselAMS", "", "", 1027, 0x1603, 10, 30, 154, 13, 0, nullptr},  // selector kind 13: AMS sources
    {"sndsel", "", "", 1027, -1, 10, 50, 154, 13, 0, nullptr},
};
const UI_FORMINFO kSelectorForm = {"Layer", "", "", 9000, -1, 0, 0, 559, 230, 3, kSelectorItems};

TEST_F(ModalBrowsers, SelectorPressesPostTheirBrowserRequestsOnBothRoads) {
  CTabControl* mainStrip = Main().GetMainTab(2);
  ASSERT_NE(mainStrip, nullptr);
  auto build = [&](CTabPageLayer* page) {
    page->SetTargetMode(eMode(3));
    EXPECT_TRUE(page->Create(kSelectorForm, editor.get(), ""));
    return page;
  };
  auto* outer = static_cast<EditTabPageLayerBase*>(build(new EditTabPageLayerBase(&bench.Synth(), eMode(3))));
  mainStrip->AddTabPageLayer(editor.get(), outer);
  ASSERT_TRUE(outer->CreateSublevelTab("Tab_BlueBrowser", 150, 55));
  ASSERT_NE(outer->GetSubTabControl(), nullptr);
  CTabPageLayer* innerEdit = build(new EditTabPageLayerBase(&bench.Synth(), eMode(3)));
  CTabPageLayer* innerPlain = build(new CTabPageLayer(&bench.Synth(), "plain"));
  outer->GetSubTabControl()->AddTabPageLayer(editor.get(), innerEdit);
  outer->GetSubTabControl()->AddTabPageLayer(editor.get(), innerPlain);
  CTabPageLayer* plainOnMain = build(new CTabPageLayer(&bench.Synth(), "plain"));
  mainStrip->AddTabPageLayer(editor.get(), plainOnMain);
  CTabPageLayer* loose = build(new EditTabPageLayerBase(&bench.Synth(), eMode(3)));

  struct Case {
    CTabPageLayer* page;
    bool reaches;
  };
  const Case cases[] = {{outer, true}, {innerEdit, true}, {innerPlain, true}, {plainOnMain, false}, {loose, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page->GetCaption() + (c.reaches ? " reaching" : " not reaching"));
    std::vector<XESoundSelector*> selectors;
    std::vector<CHfcControl*> controls;
    c.page->GetControlVec(controls);
    for (CHfcControl* control : controls)
      if (auto* selector = dynamic_cast<XESoundSelector*>(control)) selectors.push_back(selector);
    ASSERT_EQ(selectors.size(), 3u);
    const XECommand expected[] = {{XECommand::kValueBrowser, 0, 3, 0x1600}, {XECommand::kParamBrowser, 12, 3, 0x1603}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const bool consumed = c.page->OnHfcCtrlMouseLButtonDown(selectors[i], 1, 1, 0);
      XECommand posted{-1, 0, 0, 0};
      const bool found = Main().PeekCommand(posted);
      EXPECT_EQ(consumed, c.reaches);
      if (c.reaches && i < 2) {
        ASSERT_TRUE(found);
        EXPECT_EQ(posted, expected[i]);
      } else {
        // Unbound, or no road to the main window: nothing waits.
        EXPECT_FALSE(found);
      }
    }
  }
  // Not a selector: the press is not the page's.
  std::vector<CHfcControl*> controls;
  Main().GetControlVec(controls);
  EXPECT_FALSE(outer->OnHfcCtrlMouseLButtonDown(controls.front(), 1, 1, 0));

  for (CTabPageLayer* page : {static_cast<CTabPageLayer*>(outer), plainOnMain}) mainStrip->RemoveTabPageLayer(page);
  for (CTabPageLayer* page : {static_cast<CTabPageLayer*>(outer), plainOnMain, loose}) {
    page->Destroy();
    delete page;
  }
}

}  // namespace
}  // namespace Z6200::test
