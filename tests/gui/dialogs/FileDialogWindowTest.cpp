// Our file dialog window on a temporary folder, driven by synthetic input: on the headless screen
// (label gui) and on an X server with XTest (label x11, J7_WINDOW_BACKEND=x11).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "gui/dialogs/CHfcFileDialog.h"
#include "gui/dialogs/CHfcFileDialogWindow.h"
#include "gui/dialogs/HfcFileTypeFilter.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/menus/CHfcPopupMenuWindow.h"
#include "gui/window/CHfcWindow.h"
#include "menus/ModalScript.h"

namespace {

namespace fs = std::filesystem;

// Runs the open and save dialogs through their own window with scripted clicks and keys, then
// checks what reached the listener. The fixture installs its own menu and dialog presenters and
// fills a temporary folder for them to browse. A script is a chain of steps, each an action with
// the condition it waits for; it has to be started before GetOneFile or DoModal, because those
// calls block while the steps run. The listener copies the answer into plain fields, and after the
// run the tests read those instead of the dialog.
class Listener : public CHfcFileDialogListener {
public:
  // The order of the patterns matters: the dialog's file type index is handed straight to this
  // filter, so 0 must be the J7all type and 1 the PCG type, as in the AddFileType calls.
  Listener() : filter({"*.J7all", "*.PCG"}, nullptr) {}
  void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) override {
    char buffer[1024] = {};
    // The marker text sets "no item" apart from an empty path; the cancel tests expect it.
    path = dialog->GetItemPath(buffer, sizeof buffer) ? buffer : "<none>";
    saveName = dialog->GetReply().saveFileName;
    count = dialog->GetSelectedCount();
    this->action = action;
  }
  void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData) override {
    // This override replaces the base handler, so it has to pass the call on after noting the end.
    ended = true;
    CHfcFileDialogListener::OnHfcFileDialogTerminate(dialog, userData);
  }
  void OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int index, void*) override {
    types.push_back(index);
    // Writes the name proposed for the new type back into the dialog, so the save name follows the
    // chosen type.
    dialog->SetSaveFileNameToDialog(filter.ProposedName(index).c_str());
  }
  bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, const tagHfcFileRef* item, bool isFolder,
                                        void*) override {
    // With showAll set the filter is not asked, so files of both types can stand in one list.
    // Otherwise the dialog's current type decides.
    return showAll || filter.Shows(item->path.c_str(), isFolder, dialog->GetFileTypeIndex());
  }

  CHfcFileTypeFilter filter;
  bool showAll = false;
  // -1 means that no answer has come yet; the tests expect 0 after a cancel and 1 after a
  // confirmed choice.
  int action = -1;
  int count = 0;
  std::string path, saveName;
  std::vector<int> types;
  bool ended = false;
};

class FileDialogWindow : public ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    // Without a driver nothing is installed or created. TearDown makes the same check, so it does
    // not put back presenters that were never saved.
    if (!m_driver) return;
    m_previousMenus = HfcSetPopupMenuPresenter(&m_menus);
    m_previousDialogs = HfcSetFileDialogPresenter(&m_presenter);
    // The process id keeps parallel runs apart. A folder left under the same name is removed
    // first, since an extra file would change the expected lists.
    m_root = fs::temp_directory_path() / ("j7_file_dialog_" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "Banks");
    // One file per type, one that fits neither, and a dot file that does fit *.PCG: the PCG list
    // must still hold two.PCG alone.
    for (const char* name : {"Root.J7all", "Banks/one.J7all", "Banks/two.PCG", "Banks/notes.txt", "Banks/.hidden.PCG"})
      std::ofstream(m_root / name) << "data";
    m_presenter.SetDefaultFolder(m_root.string());
  }
  void TearDown() override {
    if (!m_driver) return;
    // The presenters are members of this fixture, so the global pointers must let go of them
    // before it is destroyed.
    HfcSetFileDialogPresenter(m_previousDialogs);
    HfcSetPopupMenuPresenter(m_previousMenus);
    ModalWindowTest::TearDown();
    fs::remove_all(m_root);
  }

  // On the screen with the keyboard, so that synthetic input reaches it.
  bool Shown() {
    IHfcSystemWindow* window = m_presenter.GetOpenWindow();
    return window && window->IsOnScreen() && window->HasInputFocus();
  }
  tagHfcPoint Centre(const tagHfcRect& rect) {
    // The middle in window coordinates, moved to screen coordinates in place because the clicks
    // are given on the screen. Edges at 10 and 30 give 20 before the move. A dialog must be open.
    tagHfcPoint point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    m_presenter.GetOpenWindow()->LocalToScreen(&point);
    return point;
  }
  tagHfcPoint Item(const std::string& name) {
    tagHfcRect rect{};
    // An ASSERT cannot be used in a function that returns a value. If the name is not listed, the
    // test is marked failed and goes on with the empty rectangle.
    EXPECT_TRUE(m_presenter.GetItemRect(name, &rect)) << name;
    return Centre(rect);
  }
  tagHfcPoint Button(CHfcFileDialogWindow::EButton button) {
    tagHfcRect rect{};
    m_presenter.GetButtonRect(button, &rect);
    return Centre(rect);
  }
  void Screenshot(const char* name) {
    int width = 0, height = 0;
    m_presenter.GetWindowSize(&width, &height);
    SaveScreenshot(*m_driver, m_presenter.GetOpenWindow(), width, height, name);
  }

  CHfcPopupMenuWindow m_menus;
  CHfcFileDialogWindow m_presenter;
  IHfcPopupMenuPresenter* m_previousMenus = nullptr;
  IHfcFileDialogPresenter* m_previousDialogs = nullptr;
  fs::path m_root;
};

using Names = std::vector<std::string>;

TEST_F(FileDialogWindow, OpenNavigatesChangesTheTypeAndReturnsAPath) {
  Listener listener;
  auto* dialog = new CHfcOpenFileDialog();
  ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
  dialog->SetTitle("Load");
  dialog->AddFileType("All Data (*.J7all)", "*.J7all");
  dialog->AddFileType("J7 PCG (*.PCG)", "*.PCG");
  dialog->SetFileTypeIndex(0);

  // Filled while the dialog is up, since its window is gone once GetOneFile returns.
  Names atRoot, inBanks, afterType;
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        atRoot = m_presenter.GetListed();
        const tagHfcPoint banks = Item("Banks");
        script.Click(banks.x, banks.y);
        script.Click(banks.x, banks.y);  // a double click opens the folder
      },
      [&] { return Shown(); });
  script.Then(
      [&] {
        inBanks = m_presenter.GetListed();
        Screenshot("file_dialog_banks");
        const tagHfcPoint type = Button(CHfcFileDialogWindow::EButton::kType);
        script.Click(type.x, type.y);
      },
      [&] { return m_presenter.GetFolder() == (m_root / "Banks").string(); });
  script.Then(
      [&] {
        // The type menu: its second entry.
        tagHfcRect menu{};
        m_menus.GetOpenWindow(0)->GetScreenRect(&menu);
        // One and a half rows below the border is the middle of the second entry: with rows of 20,
        // the offset 30 lies between 20 and 40.
        script.Click(menu.left + 20,
                     menu.top + CHfcPopupMenuWindow::kBorder + CHfcPopupMenuWindow::ItemHeight() * 3 / 2);
      },
      [&] { return m_menus.GetOpenWindow(0) && m_menus.GetOpenWindow(0)->IsOnScreen(); });
  // Waits for the menu to close and the new list to stand; before that two.PCG has no place to
  // click.
  script.Then(
      [&] {
        afterType = m_presenter.GetListed();
        const tagHfcPoint two = Item("two.PCG");
        script.Click(two.x, two.y);
        const tagHfcPoint open = Button(CHfcFileDialogWindow::EButton::kDefault);
        script.Click(open.x, open.y);
      },
      [&] { return m_menus.GetOpenCount() == 0 && m_presenter.GetListed() == Names{"two.PCG"}; });
  script.Start();
  ASSERT_TRUE(dialog->GetOneFile());  // application-modal: returns at the end
  script.Stop();
  // Tells a script that gave up waiting from one that went through all its steps.
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(atRoot, (Names{"Banks", "Root.J7all"}));
  EXPECT_EQ(inBanks, (Names{"one.J7all"}));
  EXPECT_EQ(afterType, (Names{"two.PCG"}));
  // A single entry: the user's choice in the menu is reported, the SetFileTypeIndex(0) made
  // beforehand is not.
  EXPECT_EQ(listener.types, (std::vector<int>{1}));
  EXPECT_EQ(listener.action, 1);
  EXPECT_EQ(listener.path, (m_root / "Banks" / "two.PCG").string());
  EXPECT_TRUE(listener.ended);
  EXPECT_EQ(m_presenter.GetOpenWindow(), nullptr);
}

TEST_F(FileDialogWindow, SaveKeepsTheProposedExtensionOnATypedName) {
  Listener listener;
  auto* dialog = new CHfcSaveFileDialog();
  ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
  dialog->AddFileType("All Data (*.J7all)", "*.J7all");
  dialog->SetFileTypeIndex(0);
  dialog->SetFilePath("Untitled.J7all");
  std::string proposed;
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        proposed = m_presenter.GetSaveName();
        // One backspace for each character of the proposal, 14 for "Untitled.J7all", so that the
        // typed name stands alone in the field.
        for (size_t k = 0; k < proposed.size(); ++k) script.Stroke(XK_BackSpace);
        for (unsigned long key : {XK_m, XK_i, XK_n, XK_e}) script.Stroke(key);
      },
      [&] { return Shown(); });
  script.Then(
      [&] {
        Screenshot("file_dialog_save");
        script.Stroke(XK_Return);
      },
      [&] { return m_presenter.GetSaveName() == "mine"; });
  script.Start();
  ASSERT_TRUE(dialog->GetOneFile());
  script.Stop();
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(proposed, "Untitled.J7all");
  EXPECT_EQ(listener.action, 1);
  // For a save the item path is the folder; the file name comes separately in the reply.
  EXPECT_EQ(listener.path, m_root.string());
  // The field held only "mine"; the extension of the proposed name is added in the reply.
  EXPECT_EQ(listener.saveName, "mine.J7all");
}

TEST_F(FileDialogWindow, OnAParentWindowDoModalWaitsAndCtrlClicksChooseSeveralFiles) {
  auto* parent = new CHfcWindow();  // own windows delete themselves when destroyed
  ASSERT_TRUE(parent->Create("editor", 40, 40, 200, 120));
  parent->Show();
  Listener listener;
  listener.showAll = true;
  auto* dialog = new CHfcOpenFileDialog();
  ASSERT_TRUE(dialog->Create(parent, &listener, nullptr));
  // Giving Create a parent is what makes the dialog window-modal; the test sets no modality
  // itself.
  ASSERT_EQ(dialog->GetOptions().modality, EHfcNavModality::kWindowModal);
  ModalScript script(m_loop, *m_driver);
  script.Then(
      [&] {
        const tagHfcPoint banks = Item("Banks");
        script.Click(banks.x, banks.y);
        script.Click(banks.x, banks.y);
      },
      [&] { return Shown(); });
  script.Then(
      [&] {
        const tagHfcPoint one = Item("one.J7all");
        const tagHfcPoint two = Item("two.PCG");
        script.Click(one.x, one.y);
        // Control is down for the second click only, which adds to the selection. It must be up
        // again before the Return of the next step.
        m_driver->Key(XK_Control_L, true);
        script.Click(two.x, two.y);
        m_driver->Key(XK_Control_L, false);
      },
      [&] { return m_presenter.GetFolder() == (m_root / "Banks").string(); });
  // Counts the checks of the next step's condition, which first holds at the 21st. It lives
  // outside the lambda so that the count lasts from one check to the next.
  int waited = 0;
  script.Then(
      [&] {
        Screenshot("file_dialog_two_files");
        script.Stroke(XK_Return);
      },
      [&] { return ++waited > 20; });  // the clicks have been dispatched by then
  script.Start();
  EXPECT_EQ(dialog->DoModal(), 1);
  script.Stop();
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(listener.action, 1);
  EXPECT_EQ(listener.count, 2);
  // With two files chosen, the path is that of the first one.
  EXPECT_EQ(listener.path, (m_root / "Banks" / "one.J7all").string());
  parent->Destroy();
}

// A dialog on a parent window stands without a run of its own: when that window goes, it answers Cancel and ends
// before the call returns, so that its listener can go right after.
TEST_F(FileDialogWindow, OnAParentWindowItEndsAsCancelledAtOnceWhenTheWindowGoes) {
  auto* parent = new CHfcWindow();
  ASSERT_TRUE(parent->Create("editor", 40, 40, 200, 120));
  parent->Show();
  Listener listener;
  auto* dialog = new CHfcSaveFileDialog();
  ASSERT_TRUE(dialog->Create(parent, &listener, nullptr));
  ASSERT_EQ(dialog->GetOptions().modality, EHfcNavModality::kWindowModal);
  dialog->SetFilePath("Untitled.J7all");
  // With a parent this returns while the dialog is still open, hence the open window and the
  // untouched action checked next.
  ASSERT_TRUE(dialog->GetOneFile());
  ASSERT_NE(m_presenter.GetOpenWindow(), nullptr);
  EXPECT_EQ(listener.action, -1);
  // The loop does not run between this call and the checks, so the whole ending has to happen
  // inside it.
  HfcEndStandingModalPanels();
  EXPECT_EQ(listener.action, 0);
  EXPECT_EQ(listener.path, "<none>");
  EXPECT_TRUE(listener.ended);
  EXPECT_EQ(m_presenter.GetOpenWindow(), nullptr);
  parent->Destroy();
}

TEST_F(FileDialogWindow, EscapeCancels) {
  Listener listener;
  auto* dialog = new CHfcOpenFileDialog();
  ASSERT_TRUE(dialog->Create(nullptr, &listener, nullptr));
  ModalScript script(m_loop, *m_driver);
  script.Then([&] { script.Stroke(XK_Escape); }, [&] { return Shown(); });
  script.Start();
  // True even though the user cancels: the result says that the dialog ran, and the answer itself
  // comes through the listener.
  ASSERT_TRUE(dialog->GetOneFile());
  script.Stop();
  EXPECT_EQ(listener.action, 0);
  EXPECT_EQ(listener.path, "<none>");
  EXPECT_TRUE(listener.ended);
}

}  // namespace
