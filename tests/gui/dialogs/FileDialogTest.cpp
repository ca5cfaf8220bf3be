// The file dialogs' protocol with any presenter (here the scripted one), their options and texts,
// and the editor's per-file filter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/CHfcFileDialog.h"
#include "gui/dialogs/CHfcFileDialogScripted.h"
#include "gui/dialogs/HfcFileTypeFilter.h"
#include "gui/window/CHfcWindow.h"

namespace {

using Journal = std::vector<std::string>;

// The editor's way of listening: its filter, its proposal of a name, and a journal.
class EditorLikeListener : public CHfcFileDialogListener {
public:
  // The callback captures this and counts in identified, which is declared before m_filter and so
  // is ready first. It accepts a path unless it contains "broken", which gives the tests a file
  // with a fitting extension that is still hidden.
  explicit EditorLikeListener(Journal& journal)
      : m_journal(journal), m_filter({"*.J7all", "*.PCG"}, [this](const char* path) {
          ++identified;
          return std::string(path).find("broken") == std::string::npos;
        }) {}

  void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void*) override {
    char path[256] = "-";
    const bool got = dialog->GetItemPath(path, sizeof path);
    m_journal.push_back("action " + std::to_string(action) + " " + (got ? path : "<none>") +
                        (dialog->GetReply().saveFileName.empty() ? "" : " as " + dialog->GetReply().saveFileName));
  }
  // The base class's handler deletes the dialog, so the journal is written first and nothing
  // touches the dialog after that call. With keepDialog set the call is skipped, and the dialog
  // stays with the test.
  void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData) override {
    m_journal.push_back("terminate");
    if (keepDialog) return;
    CHfcFileDialogListener::OnHfcFileDialogTerminate(dialog, userData);
  }
  void OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int index, void*) override {
    // The dialog's own index is already the new one.
    m_journal.push_back("type " + std::to_string(index) + " " + std::to_string(dialog->GetFileTypeIndex()));
    // The name goes both to the dialog on screen and to the stored path, so the two agree after a
    // type change: index 1 gives "Untitled.PCG".
    const std::string name = m_filter.ProposedName(index);
    dialog->SetSaveFileNameToDialog(name.c_str());
    dialog->SetFilePath(name.c_str());
  }
  bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, const tagHfcFileRef* item, bool isFolder,
                                        void*) override {
    // The type is read from the dialog at each call, so the same listing gives other files once
    // the type has changed.
    return m_filter.Shows(item->path.c_str(), isFolder, dialog->GetFileTypeIndex());
  }

  // Set by a test that reads the dialog after its end; that test must then delete it itself.
  bool keepDialog = false;
  int identified = 0;

private:
  // Only a reference, so the journal must outlive the listener. The fixture declares it first for
  // that reason.
  Journal& m_journal;
  CHfcFileTypeFilter m_filter;
};

// Knows when it is deleted.
template <typename Base>
class Watched : public Base {
public:
  // The flag belongs to the test and must outlive the dialog. It is only ever set to true, so the
  // test starts it at false.
  explicit Watched(bool* deleted) : m_deleted(deleted) {}
  ~Watched() override { *m_deleted = true; }

private:
  bool* m_deleted;
};

// Each test queues the user's steps in m_script and then runs a dialog, which plays them through
// the listener. The test reads the order of calls from m_journal and what the browser was given
// from GetSeen.
class FileDialogProtocol : public ::testing::Test {
protected:
  void SetUp() override {
    // The presenter is shared by the whole process, so the earlier one is kept for TearDown to put
    // back.
    m_previous = HfcSetFileDialogPresenter(&m_script);
    // One folder, two files that differ in the case of their extension, one that fails
    // identification, one of the second type and one of neither type.
    m_script.SetListing({{"/d/Banks", true},
                         {"/d/one.J7all", false},
                         {"/d/TWO.j7ALL", false},
                         {"/d/broken.J7all", false},
                         {"/d/old.pcg", false},
                         {"/d/notes.txt", false}});
  }
  void TearDown() override { HfcSetFileDialogPresenter(m_previous); }

  // An open dialog made with new, as the editor makes it.
  template <typename Dialog>
  Dialog* Make(bool* deleted) {
    // Made with new because the listener's default end deletes it. A caller may use the pointer
    // after the run only if it has set keepDialog.
    auto* dialog = new Watched<Dialog>(deleted);
    EXPECT_TRUE(dialog->Create(nullptr, &m_listener, nullptr));
    dialog->AddFileType("All Data (*.J7all)", "*.J7all");
    dialog->AddFileType("J7 PCG (*.PCG)", "*.PCG");
    dialog->SetFileTypeIndex(0);
    return dialog;
  }

  CHfcFileDialogScripted m_script;
  IHfcFileDialogPresenter* m_previous = nullptr;
  Journal m_journal;
  EditorLikeListener m_listener{m_journal};
};

TEST_F(FileDialogProtocol, OpenWithATypeChangeThenTheDefaultEndDeletesTheDialog) {
  bool deleted = false;
  CHfcOpenFileDialog* dialog = Make<CHfcOpenFileDialog>(&deleted);
  // The steps are queued before GetOneFile, which plays them all before it returns.
  m_script.QueuePopup(1);
  m_script.QueueOpen({"/d/old.pcg"});
  ASSERT_TRUE(dialog->GetOneFile());
  // The pointer is dangling from here on, so the remaining checks use only the journal, the
  // listener and the script's record.
  EXPECT_TRUE(deleted);
  EXPECT_EQ(m_journal, (Journal{"type 1 1", "action 1 /d/old.pcg", "terminate"}));
  const auto& seen = m_script.GetSeen().back();
  EXPECT_EQ(seen.entryBeforeStart, -1);  // entry 2 does not exist with two entries
  EXPECT_EQ(seen.entryAfterStart, 0);
  // What the browser lists: folders always, files by extension (any case) that identify.
  ASSERT_EQ(seen.listed.size(), 2u);
  EXPECT_EQ(seen.listed[0], (std::vector<std::string>{"/d/Banks", "/d/one.J7all", "/d/TWO.j7ALL"}));
  // The first listing asks for the identification of one.J7all, TWO.j7ALL and broken.J7all, the
  // second of old.pcg alone, which makes the four calls counted below.
  EXPECT_EQ(seen.listed[1], (std::vector<std::string>{"/d/Banks", "/d/old.pcg"}));
  // Only files whose extension fits were handed to the identification.
  EXPECT_EQ(m_listener.identified, 4);
  EXPECT_EQ(seen.options.flags & kHfcNavAllowMultipleFiles, 0u);  // one file
  EXPECT_NE(seen.options.flags & kHfcNavSelectDefaultLocation, 0u);
  EXPECT_EQ(seen.options.flags & kHfcNavAllowPreviews, 0u);
  EXPECT_TRUE(seen.types.empty());  // no filter type: no type list
}

TEST_F(FileDialogProtocol, ACancelGivesActionZeroAndNoItem) {
  bool deleted = false;
  CHfcOpenFileDialog* dialog = Make<CHfcOpenFileDialog>(&deleted);
  // The dialog is questioned after the cancel, so it has to survive its end; the delete at the
  // bottom balances this.
  m_listener.keepDialog = true;
  dialog->AddFilterType(0x4A37414C, "ignored");
  m_script.QueueCancel();
  ASSERT_TRUE(dialog->GetOneFile());
  // A cancel ends like any other run: the action comes first, then the terminate.
  EXPECT_EQ(m_journal, (Journal{"action 0 <none>", "terminate"}));
  EXPECT_EQ(m_script.GetSeen().back().types, (std::vector<uint32_t>{0x4A37414C}));
  char path[64];
  EXPECT_FALSE(dialog->GetItemPath(path, sizeof path));
  tagHfcFileRef ref;
  // Without a chosen item both calls return the error -50, where GetItemPath returns false.
  EXPECT_EQ(dialog->MacGetItemFSRef(0, &ref), -50);
  EXPECT_EQ(dialog->MacGetItemFSSpec(0, &ref), -50);
  EXPECT_FALSE(deleted);
  delete dialog;
}

TEST_F(FileDialogProtocol, SaveProposesUntitledWithTheTypesExtension) {
  bool deleted = false;
  CHfcSaveFileDialog* dialog = Make<CHfcSaveFileDialog>(&deleted);
  dialog->SetFilePath("Untitled.J7all");
  dialog->SetFileType(0x50434720, "ignored");
  m_script.QueuePopup(1);
  m_script.QueueSave("/d/Banks/Mine.PCG");
  ASSERT_TRUE(dialog->GetOneFile());
  // A save splits the chosen path: the item is the folder /d/Banks, and the file's name stands
  // apart in the reply.
  EXPECT_EQ(m_journal, (Journal{"type 1 1", "action 1 /d/Banks as Mine.PCG", "terminate"}));
  const auto& seen = m_script.GetSeen().back();
  EXPECT_EQ(seen.kind, CHfcNavDialog::EKind::kPutFile);
  // The first name is the path set before the run. The second is the listener's answer to the type
  // change.
  EXPECT_EQ(seen.proposedNames, (std::vector<std::string>{"Untitled.J7all", "Untitled.PCG"}));
  EXPECT_NE(seen.options.flags & kHfcNavPreserveSaveFileExtension, 0u);
  EXPECT_EQ(seen.types, (std::vector<uint32_t>{0x50434720}));
  EXPECT_EQ(seen.entryAfterStart, 0);
}

// An index that was set wins for both kinds of dialog. Without one, an open dialog goes to entry 2
// if it exists, so 4 entries give 2 and 2 entries give -1, and a save dialog selects nothing.
TEST_F(FileDialogProtocol, TheStartingEntryAndModality) {
  struct Row {
    bool save;
    int index;  // -1: never set
    int entries;
    int afterStart;
  };
  const Row rows[] = {{false, -1, 4, 2}, {false, 1, 4, 1}, {false, -1, 2, -1}, {true, -1, 4, -1}, {true, 3, 4, 3}};
  for (const Row& row : rows) {
    std::unique_ptr<CHfcFileDialog> dialog;
    if (row.save)
      dialog = std::make_unique<CHfcSaveFileDialog>();
    else
      dialog = std::make_unique<CHfcOpenFileDialog>();
    // No listener is given, so no default end deletes the dialog and the unique_ptr stays its
    // owner.
    ASSERT_TRUE(dialog->Create(nullptr, nullptr, nullptr));
    for (int k = 0; k < row.entries; ++k) dialog->AddFileType(("type " + std::to_string(k)).c_str(), "*.x");
    if (row.index >= 0) dialog->SetFileTypeIndex(row.index);
    m_script.QueueCancel();
    // The cast must name the class made above for the same row.
    const bool shown = row.save ? static_cast<CHfcSaveFileDialog*>(dialog.get())->GetOneFile()
                                : static_cast<CHfcOpenFileDialog*>(dialog.get())->GetOneFile();
    ASSERT_TRUE(shown);
    EXPECT_EQ(m_script.GetSeen().back().entryAfterStart, row.afterStart) << row.save << " " << row.index;
  }
  // A parent window makes the dialog window-modal, unless the sheet is refused.
  CHfcWindow parent;
  CHfcOpenFileDialog withParent;
  withParent.Create(&parent, nullptr, nullptr);
  EXPECT_EQ(withParent.GetOptions().modality, EHfcNavModality::kWindowModal);
  EXPECT_EQ(withParent.GetOptions().parentWindow, &parent);
  CHfcOpenFileDialog noSheet;
  // The refusal is given before Create and has to survive it.
  noSheet.SetSheet(false);
  noSheet.Create(&parent, nullptr, nullptr);
  EXPECT_EQ(noSheet.GetOptions().modality, EHfcNavModality::kApplicationModal);
  CHfcOpenFileDialog alone;
  alone.Create(nullptr, nullptr, nullptr);
  EXPECT_EQ(alone.GetOptions().modality, EHfcNavModality::kApplicationModal);
}

// The answer is 1 for a chosen file and 2 for a cancel. The listener deletes the dialog before
// DoModal returns, so the answer can't depend on the object still being there.
TEST_F(FileDialogProtocol, DoModalAnswersEvenWhenTheEndDeletesTheDialog) {
  struct Row {
    bool open;
    int expected;
  };
  // Each round needs a new dialog, as the one before is gone by its end.
  for (const Row row : {Row{true, 1}, Row{false, 2}}) {
    bool deleted = false;
    CHfcOpenFileDialog* dialog = Make<CHfcOpenFileDialog>(&deleted);
    if (row.open)
      m_script.QueueOpen({"/d/one.J7all"});
    else
      m_script.QueueCancel();
    EXPECT_EQ(dialog->DoModal(), row.expected);
    EXPECT_TRUE(deleted);
    // DoModal keeps the default multiple-file option and skips the custom type selection.
    EXPECT_NE(m_script.GetSeen().back().options.flags & kHfcNavAllowMultipleFiles, 0u);
  }
}

// Shows a dialog and leaves it up, as a dialog on a parent window stays up after GetOneFile.
class LeavesItUp : public IHfcFileDialogPresenter {
public:
  bool Run(CHfcNavDialog* dialog) override {
    // Only the start is made: no action and no terminate follow, so the dialog still counts as
    // running when GetOneFile returns.
    dialog->Start();
    return true;
  }
};

TEST_F(FileDialogProtocol, OneRunningDialogPerObject) {
  // This presenter is local to the test, so the dialog is released and the scripted presenter put
  // back before it goes out of scope.
  LeavesItUp presenter;
  HfcSetFileDialogPresenter(&presenter);
  auto dialog = std::make_unique<CHfcOpenFileDialog>();
  ASSERT_TRUE(dialog->Create(nullptr, &m_listener, nullptr));
  char path[64];
  EXPECT_FALSE(dialog->GetItemPath(path, sizeof path));  // no reply yet
  ASSERT_TRUE(dialog->GetOneFile());
  EXPECT_NE(dialog->GetNavDialog(), nullptr);
  EXPECT_FALSE(dialog->GetOneFile());  // the running one would be lost
  // A running dialog has no reply yet, so there is still no item to give.
  EXPECT_FALSE(dialog->GetItemPath(path, sizeof path));
  dialog.reset();  // takes the running dialog with it
  HfcSetFileDialogPresenter(&m_script);
}

TEST_F(FileDialogProtocol, WithoutAPresenterNothingIsShownAndNothingWaits) {
  HfcSetFileDialogPresenter(nullptr);
  HfcSetWindowSystem(nullptr);
  CHfcOpenFileDialog open;
  ASSERT_TRUE(open.Create(nullptr, &m_listener, nullptr));
  EXPECT_FALSE(open.GetOneFile());
  // With nothing to show, DoModal gives the same answer as for a cancel.
  EXPECT_EQ(open.DoModal(), 2);
  CHfcSaveFileDialog save;
  save.Create(nullptr, &m_listener, nullptr);
  EXPECT_FALSE(save.GetOneFile());
  // No terminate may arrive here: the listener's default end would delete open and save, which
  // live on the stack.
  EXPECT_TRUE(m_journal.empty());
  m_script.SetFailing(true);
  HfcSetFileDialogPresenter(&m_script);
  EXPECT_FALSE(open.GetOneFile());  // the presenter refuses: no dialog is left running
  EXPECT_EQ(open.GetNavDialog(), nullptr);
}

TEST(FileDialogTexts, GettersFailBeforeTheirSettersAndWhenTooSmall) {
  CHfcOpenFileDialog dialog;
  ASSERT_TRUE(dialog.Create(nullptr, nullptr, nullptr));
  using Setter = bool (CHfcFileDialog::*)(const char*);
  using Getter = bool (CHfcFileDialog::*)(char*, int);
  // Member pointers put the title, the client name and the message through the same checks.
  const std::pair<Setter, Getter> pairs[] = {{&CHfcFileDialog::SetTitle, &CHfcFileDialog::GetTitle},
                                             {&CHfcFileDialog::SetClientName, &CHfcFileDialog::GetClientName},
                                             {&CHfcFileDialog::SetMessage, &CHfcFileDialog::GetMessage}};
  for (const auto& [set, get] : pairs) {
    char buffer[32] = {};
    EXPECT_FALSE((dialog.*get)(buffer, sizeof buffer));
    EXPECT_FALSE((dialog.*set)("caf\xC3"));  // cut UTF-8
    EXPECT_FALSE((dialog.*set)(nullptr));
    // The two refused calls before this one don't stop a valid text from being taken. It has 9
    // bytes: 7 for "Import " and 2 for the accented letter.
    EXPECT_TRUE((dialog.*set)("Import \xC3\xA9"));
    EXPECT_TRUE((dialog.*get)(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Import \xC3\xA9");
    EXPECT_FALSE((dialog.*get)(buffer, 9));  // 9 bytes and the zero do not fit in 9
    EXPECT_TRUE((dialog.*get)(buffer, 10));
  }
  // Create starts again from the defaults.
  ASSERT_TRUE(dialog.Create(nullptr, nullptr, nullptr));
  char buffer[32];
  // The title set in the loop is gone, so the getter fails as it did at first.
  EXPECT_FALSE(dialog.GetTitle(buffer, sizeof buffer));
  EXPECT_TRUE(dialog.AddFilterType(1, nullptr));
  EXPECT_EQ(dialog.Destroy(), 0);
  EXPECT_FALSE(dialog.AddFilterType(1, nullptr));  // no type list after Destroy
}

// The extension is checked first and the callback asked only if it fits, so a file of another type
// costs no identification.
TEST(FileTypeFilter, ExtensionWithoutCaseThenIdentification) {
  int asked = 0;
  CHfcFileTypeFilter filter({"*.J7all", "*.PCG", "*.J71prog"}, [&](const char* path) {
    ++asked;
    return std::string(path).find("junk") == std::string::npos;
  });
  struct Row {
    const char* path;
    bool folder;
    // An index into the three patterns above; 7 and -1 lie outside them and show no file.
    int type;
    bool shown;
    // Whether the callback is asked at all, which is apart from the result: junk.J7all is asked
    // about and then hidden, a folder is shown without asking.
    bool identifies;
  };
  // Near misses are here too: ".J7all" has nothing before the dot, "J7all" has no dot, and in
  // "/a.J7all/x" the extension belongs to the folder.
  const Row rows[] = {
      {"/a/x.J7all", false, 0, true, true},     {"/a/x.j7ALL", false, 0, true, true},
      {"/a/junk.J7all", false, 0, false, true}, {"/a/x.PCG", false, 0, false, false},
      {"/a/.J7all", false, 0, false, false},    {"/a/J7all", false, 0, false, false},
      {"/a.J7all/x", false, 0, false, false},   {"/a/x.J71prog", false, 2, true, true},
      {"/a/x.J7all", false, 7, false, false},   {"/a/Folder", true, 0, true, false},
      {"/a/x.PCG", false, -1, false, false},
  };
  for (const Row& row : rows) {
    // The count runs on over all the rows, so only its growth within this row tells whether the
    // callback was asked.
    const int before = asked;
    EXPECT_EQ(filter.Shows(row.path, row.folder, row.type), row.shown) << row.path << " " << row.type;
    EXPECT_EQ(asked > before, row.identifies) << row.path;
  }
  EXPECT_EQ(filter.ProposedName(0), "Untitled.J7all");
  EXPECT_EQ(filter.ProposedName(1), "Untitled.PCG");
  // An index without a pattern still gets a name, only without an extension.
  EXPECT_EQ(filter.ProposedName(5), "Untitled");
}

}  // namespace
