// The file dialogs of the utility menu on temporary folders: the types each offers per mode, the
// listing filter, the proposed save names, saving and loading all data and a program bank, the
// imports with their questions, the auto-load choice, and a failing save that keeps the old file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "MainWindowBench.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "files/BigEndian.h"
#include "files/NativeStreamWriter.h"
#include "files/PcgFixture.h"
#include "files/StreamTypeDetection.h"
#include "gui/dialogs/CHfcNavDialog.h"
#include "model/ImageBanks.h"
#include "model/RemoteImage.h"
#include "model/Section.h"
#include "model/Sound.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/synth/SetupIds.h"
#include "tests/platform/FileSizeLimit.h"

namespace Z6200::test {
namespace {

namespace fs = std::filesystem;

// Holds the dialog that was put on screen and lets the test answer it later, as the user would. As
// on screen, a second dialog cannot be shown while one is up.
class LaterPresenter : public IHfcFileDialogPresenter {
public:
  explicit LaterPresenter(CHfcFileDialogScripted& script) : m_script(script) {}
  bool Run(CHfcNavDialog* dialog) override {
    if (pending) return false;
    pending = dialog;
    return true;
  }
  void Answer() {
    CHfcNavDialog* dialog = pending;
    pending = nullptr;
    m_script.Run(dialog);
  }
  CHfcNavDialog* pending = nullptr;

private:
  CHfcFileDialogScripted& m_script;
};

class ListingPage : public EditTabPageLayerBase {
public:
  explicit ListingPage(IRemoteSynth* synth) : EditTabPageLayerBase(synth, eMode(2)) {}
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override { list.push_back(MenuItemInfo::kMenuItemInfo_Load); }
};

class FileFlows : public MainWindowBench {
protected:
  const CHfcFileDialogScripted::Seen& Run(int id, int selector = -1) {
    Main().RunFileDialog(id, selector);
    Idle();
    return dialogs.GetSeen().back();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (Folder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The stored auto-load path, up to its terminator.
  std::string AutoLoadFile() { return bench.Synth().GetSetup()->GetParamS(setupid::kAutoLoadFileName).c_str(); }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> texts;
    for (const tagHfcAlert& alert : Alerts().Shown()) texts.push_back(alert.text);
    return texts;
  }
  std::string ProgramName(int bank, int number) {
    IBank* b = bench.Synth().GetAllSounds(2)->GetAt(static_cast<unsigned>(bank));
    return b && b->GetAt(static_cast<unsigned>(number)) ? b->GetAt(static_cast<unsigned>(number))->GetName() : "";
  }
};

// The sibling model's all-data file: its header, then zeroed records of the right size.
std::string H47AllData() {
  std::string f(3885276 + 17344, '\0');
  auto* b = reinterpret_cast<unsigned char*>(f.data());
  std::memcpy(b, "tra ", 4);
  WriteBE32(b + 8, 2);
  std::memcpy(b + 16, "VH47", 4);
  WriteBE32(b + 24, 1);
  return f;
}

TEST_F(FileFlows, EachDialogOffersTheTypesOfTheModeAndPage) {
  const std::string all = "All Data (*.J7all)";
  struct Case {
    int mode;
    SOUNDINDEX sound;
    int id, selector;
    std::vector<std::string> types;
    const char* title;
  } cases[] = {
      {2,
       {17, 0},
       1004,
       -1,
       {all, "All Prog (*.J7allprog)", "Bank Program (*.J7bankprog)", "Program (*.J71prog)"},
       nullptr},
      {2, {16, 0}, 1004, -1, {all, "All Prog (*.J7allprog)"}, nullptr},  // a General MIDI bank
      {0,
       {0, 0},
       1003,
       -1,
       {all, "All Combi (*.J7allcombi)", "Bank Combi (*.J7bankcombi)", "Combi (*.J71combi)"},
       nullptr},
      // Global mode: the page's kit or motion types, then those of the sound mode last current.
      {6,
       {0, 0},
       1003,
       0,
       {all, "All DrumKit (*.J7alldkit)", "DrumKit (*.J71dkit)", "All Combi (*.J7allcombi)",
        "Bank Combi (*.J7bankcombi)", "Combi (*.J71combi)"},
       nullptr},
      {6,
       {0, 0},
       1004,
       1,
       {all, "All Format Motion (*.J7allfmot)", "Format Motion (*.J71fmot)", "All Combi (*.J7allcombi)",
        "Bank Combi (*.J7bankcombi)", "Combi (*.J71combi)"},
       nullptr},
      {6,
       {0, 0},
       1003,
       -1,
       {all, "All Combi (*.J7allcombi)", "Bank Combi (*.J7bankcombi)", "Combi (*.J71combi)"},
       nullptr},
      {4, {0, 0}, 1003, -1, {all, "All SEQ (*.J7allseq)", "SEQ (*.J71seq)"}, nullptr},
      {0, {0, 0}, 1005, -1, {"All Files (*.PCG)", "H47 All Data (*.H47all)"}, "Import"},
      {2,
       {0, 0},
       1005,
       -1,
       {"All Files (*.PCG)", "H47 All Data (*.H47all)", "Tessel Editor File (*.TSL)", "Y4 Editor File (*.Y4L)"},
       "Import"},
      {2, {0, 0}, 1054, -1, {all, "J7 PCG (*.PCG)"}, "Select Auto Load File"},
  };
  for (const Case& c : cases) {
    if (bench.Synth().GetMode() != c.mode) PutMode(c.mode);
    if (c.mode != 6) {
      bench.Synth().PutCurSound(c.sound);
      Idle();
    }
    dialogs.QueueCancel();
    const CHfcFileDialogScripted::Seen& seen = Run(c.id, c.selector);
    EXPECT_EQ(seen.options.popupEntries, c.types) << c.mode << "/" << c.id << "/" << c.selector;
    EXPECT_EQ(seen.options.windowTitle.value_or(""), c.title ? c.title : "") << c.id;
    EXPECT_EQ(seen.entryAfterStart, 0) << c.id;
    EXPECT_EQ(seen.kind, c.id == 1004 ? CHfcNavDialog::EKind::kPutFile : CHfcNavDialog::EKind::kChooseFile);
  }
  EXPECT_TRUE(Alerts().Shown().empty());
}

TEST_F(FileFlows, SavesAndLoadsAllDataAndAProgramBankThroughTheDialogs) {
  PutMode(2);
  bench.Synth().PutCurSound({0, 0});
  Idle();
  const std::string piano = ProgramName(0, 42);
  ASSERT_EQ(piano.rfind(EditorSeeds::kProgIA042, 0), 0u) << piano;
  ASSERT_NE(ProgramName(18, 42), piano);
  const std::string allData = (Folder() / "mine.J7all").string();
  const std::string bank = (Folder() / "bank.J7bankprog").string();

  dialogs.QueueSave(allData);
  EXPECT_EQ(Run(1004).proposedNames, (std::vector<std::string>{"Untitled.J7all"}));
  // Choosing another type renames the proposal, whatever was typed.
  dialogs.QueuePopup(2);
  dialogs.QueuePopup(3);
  dialogs.QueuePopup(2);
  dialogs.QueueSave(bank);
  EXPECT_EQ(Run(1004).proposedNames, (std::vector<std::string>{"Untitled.J7all", "Untitled.J7bankprog",
                                                               "Untitled.J71prog", "Untitled.J7bankprog"}));
  EXPECT_TRUE(Alerts().Shown().empty()) << AlertTexts().front();
  for (const std::string& path : {allData, bank}) {
    unsigned char kind = 0;
    FTYPE type{};
    EXPECT_TRUE(PersistFindStreamType(path.c_str(), &type, &kind)) << path;
    EXPECT_EQ(kind, kDataKindOwn) << path;
  }
  // Only the two files and the folder: nothing left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 2);

  // The listing shows folders, and files of the chosen type's extension that hold data.
  Write("empty.J7all", "");
  fs::create_directory(Folder() / "sub.d");
  dialogs.SetListing({{allData, false},
                      {bank, false},
                      {(Folder() / "empty.J7all").string(), false},
                      {(Folder() / "sub.d").string(), true}});
  dialogs.QueueOpen({allData});
  EXPECT_EQ(Run(1003).listed[0], (std::vector<std::string>{allData, (Folder() / "sub.d").string()}));
  EXPECT_TRUE(Alerts().Shown().empty()) << AlertTexts().front();

  // A bank loads into the current bank: bank I-A's file lands in bank U-B.
  bench.Synth().PutCurSound({18, 0});
  Idle();
  dialogs.QueuePopup(2);
  dialogs.QueueOpen({bank});
  EXPECT_EQ(Run(1003).listed[1], (std::vector<std::string>{bank, (Folder() / "sub.d").string()}));
  EXPECT_TRUE(Alerts().Shown().empty()) << AlertTexts().front();
  EXPECT_EQ(ProgramName(18, 42), piano);
}

TEST_F(FileFlows, ImportsAskBeforeForeignDataAndRejectWhatTheyCannotRead) {
  PutMode(0);
  const std::string pcg = Write("own.PCG", PcgFixture::file(PcgFixture::SHeader{}, {}));
  const std::string h47 = Write("sibling.H47all", H47AllData());
  const std::string junk = Write("junk.PCG", "not a data file");

  Alerts().Answer(kHfcAlertCancel);
  dialogs.QueuePopup(1);
  dialogs.QueueOpen({h47});
  Run(1005);
  EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"File is H47 data. Are your sure?"}));
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertNote);

  dialogs.QueueOpen({pcg});
  Run(1005);
  EXPECT_EQ(Alerts().Shown().size(), 1u) << "this model's PCG loads without a question: " << AlertTexts().back();

  dialogs.QueueOpen({junk});
  Run(1005);
  EXPECT_EQ(AlertTexts().back(), "Error: Invalid data file");
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertStop);
}

// A file that cannot be read at all is not called invalid: the user reads why it cannot be opened, for a load, an
// import and the auto-load choice alike. (No permission is among the reasons only when the tests do not run as
// root, for whom every file is readable.)
TEST_F(FileFlows, AFileThatCannotBeOpenedSaysWhy) {
  PutMode(2);
  fs::create_directory(Folder() / "folder.J7all");
  fs::create_symlink(Folder() / "gone.J7all", Folder() / "dangling.J7all");
  ASSERT_EQ(mkfifo((Folder() / "pipe.J7all").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {
      {"folder.J7all", "Is a directory"},
      {"dangling.J7all", "No such file or directory"},
      {"pipe.J7all", "Not a regular file"},
  };
  if (geteuid() != 0) {
    Write("locked.J7all", "whatever it holds");
    fs::permissions(Folder() / "locked.J7all", fs::perms::none);
    cases.push_back({"locked.J7all", "Permission denied"});
  }
  for (const Case& c : cases) {
    for (const int id : {1003, 1005, 1054}) {
      SCOPED_TRACE(c.name + " in dialog " + std::to_string(id));
      const std::size_t shown = Alerts().Shown().size();
      dialogs.QueueOpen({(Folder() / c.name).string()});
      Run(id);
      ASSERT_EQ(Alerts().Shown().size(), shown + 1);
      EXPECT_EQ(AlertTexts().back(), "Error: " + c.name + " cannot be opened (" + c.reason + ")");
      EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertStop);
    }
  }
}

TEST_F(FileFlows, TheAutoLoadFileIsStoredOnlyForThisModelsData) {
  PutMode(2);
  const std::string mine = (Folder() / "start.J7all").string();
  dialogs.QueueSave(mine);
  Run(1004);
  const std::string lower = Write("lower.pcg", PcgFixture::file(PcgFixture::SHeader{}, {}));
  const std::string sibling = Write("sibling.J7all", H47AllData());
  const std::string junk = Write("junk.J7all", "nothing");

  // A PCG file with its extension in lower case is listed under "J7 PCG (*.PCG)".
  dialogs.SetListing({{mine, false}, {lower, false}, {junk, false}});
  dialogs.QueuePopup(1);
  dialogs.QueueOpen({lower});
  const CHfcFileDialogScripted::Seen& seen = Run(1054);
  EXPECT_EQ(seen.listed[0], (std::vector<std::string>{mine}));
  EXPECT_EQ(seen.listed[1], (std::vector<std::string>{lower}));
  EXPECT_EQ(AutoLoadFile(), lower);

  struct Case {
    std::string path;
    const char* error;  // null: stored
  } cases[] = {{junk, "Error: Invalid data file"}, {sibling, "Select file Error"}, {mine, nullptr}};
  for (const Case& c : cases) {
    const std::size_t shown = Alerts().Shown().size();
    dialogs.QueueOpen({c.path});
    Run(1054);
    if (c.error) {
      ASSERT_EQ(Alerts().Shown().size(), shown + 1) << c.path;
      EXPECT_EQ(AlertTexts().back(), c.error);
      EXPECT_NE(AutoLoadFile(), c.path);
    } else {
      EXPECT_EQ(Alerts().Shown().size(), shown) << c.path;
      EXPECT_EQ(AutoLoadFile(), c.path);
    }
  }
}

TEST_F(FileFlows, AFailingSaveLeavesTheOldFileIntact) {
  PutMode(2);
  const std::string old = Write("precious.J7all", "the user's old data");
  // The model refuses to write a type it has no native form of: the old file stays as it was, and
  // nothing is left beside it.
  EXPECT_FALSE(bench.Synth().SaveFile(old.c_str(), FTYPE(22), 0));
  EXPECT_EQ(Read(old), "the user's old data");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);

  // A save that cannot be written says why, as a load that cannot open its file does, and leaves nothing behind:
  // where no file can be made (also for root), and a write the system refuses part-way.
  const std::string plain = Write("plain", "a file, not a folder");
  struct Case {
    std::string path;
    rlim_t sizeLimit;
    const char* told;
  } cases[] = {
      {(Folder() / "gone" / "new.J7all").string(), RLIM_INFINITY,
       "Save Error: new.J7all cannot be written (No such file or directory)"},
      {plain + "/new.J7all", RLIM_INFINITY, "Save Error: new.J7all cannot be written (Not a directory)"},
      {old, 4096, "Save Error: precious.J7all cannot be written (File too large)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::size_t shown = Alerts().Shown().size();
    dialogs.QueueSave(c.path);
    {
      j7test::FileSizeLimit limit(c.sizeLimit);
      Run(1004);
    }
    ASSERT_EQ(Alerts().Shown().size(), shown + 1);
    EXPECT_EQ(AlertTexts().back(), c.told);
    EXPECT_EQ(Read(old), "the user's old data");
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 2);
  }
  fs::remove(plain);

  // A save over the old file replaces it once written.
  const std::size_t shown = Alerts().Shown().size();
  dialogs.QueueSave(old);
  Run(1004);
  EXPECT_EQ(Alerts().Shown().size(), shown);
  unsigned char kind = 0;
  EXPECT_TRUE(PersistFindStreamType(old.c_str(), nullptr, &kind));
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

// A load whose send the synthesizer refuses part-way (here a protected bank; a synthesizer switched off cuts it the
// same way) fails, and says that the synthesizer may hold part of the file and what brings the two together.
TEST_F(FileFlows, ALoadCutPartWaySaysTheSynthesizerMayHoldPartOfTheFile) {
  PutMode(2);
  bench.Synth().PutCurSound({0, 0});
  Idle();
  const std::string bank = (Folder() / "bank.J7bankprog").string();
  dialogs.QueuePopup(2);
  dialogs.QueueSave(bank);
  Run(1004);
  ASSERT_TRUE(Alerts().Shown().empty()) << AlertTexts().front();
  bench.Sim().SetWriteProtected({0x00});
  dialogs.QueuePopup(2);
  dialogs.QueueOpen({bank});
  Run(1003);
  bench.Sim().SetWriteProtected({});
  ASSERT_EQ(Alerts().Shown().size(), 1u);
  EXPECT_EQ(AlertTexts().back(),
            "Load Error\nThe synthesizer may now hold part of the file:\nTransmit All or Receive All brings the two "
            "together.");
}

// A file of the whole image holding a song the synthesizer has not: its load sends the rest and passes over the song,
// which the Load's end names in a caution alert, as Transmit All's end does. A load with nothing passed over tells
// nothing.
TEST_F(FileFlows, TheLoadsEndNamesASongTheSynthesizerHasNot) {
  PutMode(2);
  Idle();
  const auto editSong = [&] {
    CCriticalSectionLock guard(bench.Synth().GetModelLock());
    CHUNK_SONG& song = bench.Synth().GetRawChunk()->songs[3];
    song.empty = 0;
    song.timbreSet[100] ^= 0x11;
  };
  editSong();
  const std::string allData = (Folder() / "songs.J7all").string();
  dialogs.QueueSave(allData);
  Run(1004);
  ASSERT_TRUE(Alerts().Shown().empty()) << AlertTexts().front();
  // The file's song differs from the editor's again, so that its load sends it.
  editSong();
  bench.Sim().SetLackedSongs({3});
  dialogs.QueueOpen({allData});
  Run(1003);
  bench.Sim().SetLackedSongs({});
  ASSERT_EQ(Alerts().Shown().size(), 1u) << "the Load's end told nothing";
  EXPECT_EQ(Alerts().Shown().back().text,
            "Load done.\nNot taken by the synthesizer, which has no such song: song 003.");
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertCaution);
  EXPECT_NE(bench.Sim().Image().songs[3].timbreSet[100], bench.Synth().GetRawChunk()->songs[3].timbreSet[100]);
  editSong();
  dialogs.QueueOpen({allData});
  Run(1003);
  EXPECT_EQ(Alerts().Shown().size(), 1u) << AlertTexts().back();
}

// A song the user only renamed is still flagged empty, yet its name is data: loaded where the synthesizer has no such
// song, its control dump is refused and the name never arrives, which the Load's end says as for a song with data. An
// empty song of the initial records it lacks too holds nothing to tell.
TEST_F(FileFlows, TheLoadsEndNamesASongOnlyRenamedThatTheSynthesizerHasNot) {
  PutMode(2);
  Idle();
  std::vector<int> empty;
  for (int n = 1; n < kSongCount && empty.size() < 2; ++n)
    if (!bench.Synth().IsEnableProgramChangeProgBank(4, eBankID(0), n)) empty.push_back(n);
  ASSERT_EQ(empty.size(), 2u) << "two empty songs";
  const int renamed = empty[0], initial = empty[1];
  auto file = std::make_unique<CHUNK_REMOTESYNTH>();
  {
    CCriticalSectionLock guard(bench.Synth().GetModelLock());
    *file = *bench.Synth().GetRawChunk();
  }
  ASSERT_TRUE(HoldsInitialSong(file->songs[initial].timbreSet, file->songs[initial].empty, initial,
                               CRemoteSynthImpl::InitialRecords()));
  ASSERT_NE(file->songs[renamed].empty, 0);
  std::memset(file->songs[renamed].timbreSet, ' ', kNameSize);
  std::memcpy(file->songs[renamed].timbreSet, "Renamed only", 12);
  PERSISTPARAMS params{};
  params.type = kFTypeAllSongs;
  params.pChunk = file.get();
  const std::string path = (Folder() / "songs.J7allseq").string();
  ASSERT_TRUE(PersistSaveStream(path.c_str(), 0, &params, ePCMSET(1)));

  bench.Sim().SetLackedSongs({renamed, initial});
  dialogs.QueueOpen({path});
  Run(1003);
  bench.Sim().SetLackedSongs({});
  ASSERT_EQ(Alerts().Shown().size(), 1u) << "the Load's end told nothing";
  char song[16];
  std::snprintf(song, sizeof song, "%03d", renamed);
  EXPECT_EQ(Alerts().Shown().back().text,
            std::string("Load done.\nNot taken by the synthesizer, which has no such song: song ") + song + ".");
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertCaution);
}

TEST_F(FileFlows, TheDialogAnswersOutsideTheUtilityThatOpenedIt) {
  LaterPresenter later(dialogs);
  HfcSetFileDialogPresenter(&later);
  auto* page = new ListingPage(&bench.Synth());
  ASSERT_TRUE(page->Create(0, 100, 10, 10, editor.get()));
  CTabControl* strip = Main().GetMainTab(2);
  strip->AddTabPageLayer(nullptr, page);
  strip->SetActivePageByIndex(strip->GetTabPageCount() - 1, false);

  const std::string saved = (Folder() / "later.J7all").string();
  ASSERT_TRUE(bench.Synth().SaveFile(saved.c_str(), FTYPE(1), 0));
  menus.QueueChoice(0);  // "Load..."
  Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdUtilitySwitch), 0, 0, 0);
  EXPECT_EQ(utility.events, (std::vector<std::string>{"begin", "end"}));
  ASSERT_NE(later.pending, nullptr);
  dialogs.QueueOpen({saved});
  later.Answer();
  Idle();
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  EXPECT_EQ(dialogs.GetSeen().size(), 1u);
  HfcSetFileDialogPresenter(&dialogs);

  // A dialog that cannot be shown still ends the utility. (The load brought the play page back.)
  strip->SetActivePageByIndex(strip->GetTabPageCount() - 1, false);
  dialogs.SetFailing(true);
  utility.events.clear();
  menus.QueueChoice(0);
  Main().OnHfcCtrlMouseLButtonDown(Control(BackgroundLayer::kIdUtilitySwitch), 0, 0, 0);
  EXPECT_EQ(utility.events, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
}

TEST_F(FileFlows, AHostsFileCommandGivenWhileADialogRunsComesAfterItsEnd) {
  LaterPresenter later(dialogs);
  HfcSetFileDialogPresenter(&later);
  const std::string bank = (Folder() / "bank.J7all").string();
  const std::string again = (Folder() / "again.J7all").string();
  ASSERT_TRUE(bench.Synth().SaveFile(bank.c_str(), FTYPE(1), 0));

  Main().RunFileFlow(false, false);  // the host's Open Bank...
  ASSERT_NE(later.pending, nullptr);
  CHfcNavDialog* open = later.pending;
  Main().RunFileFlow(true, false);  // Save Bank As..., given twice while the open dialog is up
  Main().RunFileFlow(true, false);
  Idle();
  EXPECT_EQ(later.pending, open) << "one dialog at a time";

  dialogs.QueueOpen({bank});
  later.Answer();
  Idle();
  ASSERT_NE(later.pending, nullptr) << "the save was dropped";
  EXPECT_EQ(later.pending->GetKind(), CHfcNavDialog::EKind::kPutFile);
  dialogs.QueueSave(again);
  later.Answer();
  Idle();
  EXPECT_EQ(later.pending, nullptr) << "the repeated command runs once";
  EXPECT_EQ(Read(again), Read(bank)) << "the save ran after the load, on what it loaded";
  EXPECT_EQ(AlertTexts(), std::vector<std::string>{});
  HfcSetFileDialogPresenter(&dialogs);
}

}  // namespace
}  // namespace Z6200::test
