/*
 * Checks the preference store against real files. Each fixture test gets its own temporary folder
 * as the config home, so a CHfcPreferences opened there works on a file the test can inspect
 * through File(). The usual path is to write through one object, let Synchronize, Close or the
 * destructor save, and read through a second object, because only a fresh one shows what reached
 * the disk. The parser test at the end needs no folder and feeds text straight to
 * HfcParsePreferences.
 */
#include "platform/services/WholeFile.h"
#include "platform/services/HfcPreferences.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a temporary folder for the length of one test.
class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The value is copied into m_old before setenv runs, because a pointer from getenv may go
    // stale once the environment changes.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Tells an unset variable from one set to an empty string, so that TearDown can put back
    // either state.
    m_hadOld = old != nullptr;
    if (old) m_old = old;
    ::setenv("XDG_CONFIG_HOME", m_home.Path().c_str(), 1);
  }
  void TearDown() override {
    if (m_hadOld)
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  fs::path File() const { return m_home.Path() / kHfcEditorPreferencesId / "preferences"; }
  static std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Read(CHfcPreferences& prefs, const char* key) {
    char buffer[1024];
    return prefs.GetKey(key, buffer, sizeof buffer) ? std::string(buffer) : std::string("<none>");
  }

  TempFolder m_home;
  bool m_hadOld = false;
  std::string m_old;
};

TEST_F(PreferencesTest, OddKeysAndValuesRoundTripThroughTheFile) {
  // Most of these use characters that mean something to the file format itself: '=' ends the key,
  // '#' starts a comment, a backslash starts an escape and a line feed ends the entry. The empty
  // key and the empty value are legal too.
  const std::pair<const char*, const char*> cases[] = {
      {"Filter.AllSw", "1"},
      {"Path.Data", "/home/user/My Sounds\n/second line"},
      {"with=equals", "a=b=c"},
      {"#hash", "#not a comment"},
      {"back\\slash", "C:\\dir\\"},
      {"controls", "tab\there\rcr\x01\x1f\x7f"},
      {"utf8 \xc3\xa4", "\xe2\x82\xac 5"},
      {"empty", ""},
      {"", "empty key"},
      {"trailing", "ends with backslash\\"},
  };
  {
    // The inner scope matters: nothing calls Synchronize or Close here, so the destructor has to
    // save the values.
    CHfcPreferences prefs;
    ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
    for (auto [key, value] : cases) EXPECT_TRUE(prefs.SetKey(key, value));
  }
  CHfcPreferences again;
  ASSERT_TRUE(again.Open(kHfcEditorPreferencesId));
  for (auto [key, value] : cases) EXPECT_EQ(Read(again, key), value) << "key '" << key << "'";
  // One line per key: no raw line feed of a value leaks into the file.
  std::string text = Slurp(File());
  // Ten cases give 11 line feeds: one for each key and one for a line that belongs to no key.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(cases)) + 1);
}

TEST_F(PreferencesTest, WritesReachDiskOnlyOnSynchronizeOrClose) {
  CHfcPreferences prefs;
  ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
  prefs.WriteInteger("Global.Count", 7);
  // Too large for 32 bits, so a value that passed through an int on its way would come back
  // changed.
  prefs.WriteLong("Global.Big", 5000000000L);
  prefs.WriteString("Global.Name", "x");
  EXPECT_FALSE(fs::exists(File()));
  // Reads see the object's own pending values, even while no file exists yet.
  EXPECT_EQ(prefs.ReadInteger("Global.Count", 0), 7);
  ASSERT_TRUE(prefs.Synchronize());
  EXPECT_TRUE(fs::exists(File()));
  // The file must be readable and writable by its owner alone (mode 0600); group and others get
  // nothing.
  EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // This 8 is pending in prefs only, so the object opened next still reads the 7 saved before.
  prefs.WriteInteger("Global.Count", 8);
  CHfcPreferences other;
  ASSERT_TRUE(other.Open(kHfcEditorPreferencesId));
  EXPECT_EQ(other.ReadInteger("Global.Count", 0), 7);
  EXPECT_EQ(other.ReadLong("Global.Big", 0), 5000000000L);
  prefs.Close();
  // Synchronize also takes in what others have saved: this object has no changes of its own, and
  // it sees the 8 only after this call.
  other.Synchronize();
  EXPECT_EQ(other.ReadInteger("Global.Count", 0), 8);
}

TEST_F(PreferencesTest, ReadsGiveTheDefaultUnlessTheValueConvertsExactly) {
  struct Case {
    const char* stored;
    int asInt;
    long asLong;
  };
  // The default is -1, so -1 in a column means the text was refused for that type. Blanks, a plus
  // sign, a fraction or trailing letters refuse the whole value rather than giving its leading
  // digits. 2147483648 is one more than INT_MAX: ReadInteger falls back to the default while
  // ReadLong returns it. The 20-digit number is too large for both.
  const Case cases[] = {
      {"42", 42, 42},
      {"-7", -7, -7},
      {"12abc", -1, -1},
      {" 12", -1, -1},
      {"12 ", -1, -1},
      {"+5", -1, -1},
      {"1.5", -1, -1},
      {"", -1, -1},
      {"2147483648", -1, 2147483648L},
      {"99999999999999999999", -1, -1},
  };
  CHfcPreferences prefs;
  ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
  for (const Case& c : cases) {
    prefs.WriteString("k", c.stored);
    EXPECT_EQ(prefs.ReadInteger("k", -1), c.asInt) << "'" << c.stored << "'";
    EXPECT_EQ(prefs.ReadLong("k", -1), c.asLong) << "'" << c.stored << "'";
  }
  EXPECT_EQ(prefs.ReadInteger("missing", 3), 3);
  EXPECT_EQ(prefs.ReadInteger(nullptr, 4), 4);

  // An object that was never opened answers reads with the default, ignores WriteInteger and
  // reports failure from SetKey and Synchronize.
  CHfcPreferences closed;
  EXPECT_EQ(closed.ReadInteger("k", 9), 9);
  closed.WriteInteger("k", 1);
  EXPECT_FALSE(closed.SetKey("k", "1"));
  EXPECT_FALSE(closed.Synchronize());
}

TEST_F(PreferencesTest, ReadStringCutsTheDefaultAndRefusesAValueThatDoesNotFit) {
  CHfcPreferences prefs;
  ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
  // Room for three characters and the terminator: "xyz" just fits, while "wxyz" needs five bytes.
  char buffer[4];
  prefs.ReadString("missing", buffer, sizeof buffer, "abcdef");
  EXPECT_STREQ(buffer, "abc");

  prefs.WriteString("short", "xyz");
  prefs.ReadString("short", buffer, sizeof buffer, "abcdef");
  EXPECT_STREQ(buffer, "xyz");

  // A stored path that would be cut is not used: the caller gets its default instead of a wrong path.
  prefs.WriteString("long", "wxyz");
  prefs.ReadString("long", buffer, sizeof buffer, "d");
  EXPECT_STREQ(buffer, "d");

  // A null default counts as an empty string, so the buffer is still terminated.
  prefs.ReadString("missing", buffer, sizeof buffer, nullptr);
  EXPECT_STREQ(buffer, "");
  // GetKey still reports the value, cut to the buffer.
  EXPECT_TRUE(prefs.GetKey("long", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "wxy");
}

TEST_F(PreferencesTest, ConcurrentWritersMergeTheirOwnChanges) {
  // Both objects open before either one saves, so b never loaded the key A. If b.Close() wrote out
  // just what b knows, the value from a would be lost; the save has to merge b's own changes into
  // what the file holds by then.
  CHfcPreferences a, b;
  ASSERT_TRUE(a.Open(kHfcEditorPreferencesId));
  ASSERT_TRUE(b.Open(kHfcEditorPreferencesId));
  a.WriteString("A", "from a");
  b.WriteString("B", "from b");
  a.Close();
  b.Close();
  CHfcPreferences check;
  ASSERT_TRUE(check.Open(kHfcEditorPreferencesId));
  EXPECT_EQ(Read(check, "A"), "from a");
  EXPECT_EQ(Read(check, "B"), "from b");
}

TEST_F(PreferencesTest, OpeningAnotherIdKeepsThePendingChangesOfTheFirst) {
  CHfcPreferences prefs;
  ASSERT_TRUE(prefs.Open("First App"));
  prefs.WriteString("k", "kept");
  // There is no Close before this second Open, so Open itself must save the pending change under
  // the first id before it switches. The new id then starts without the key.
  ASSERT_TRUE(prefs.Open("Second App"));
  EXPECT_EQ(Read(prefs, "k"), "<none>");
  prefs.Close();

  CHfcPreferences first;
  ASSERT_TRUE(first.Open("First App"));
  EXPECT_EQ(Read(first, "k"), "kept");
}

TEST_F(PreferencesTest, IdsThatCannotNameAFolderAreRefused) {
  // The id becomes a folder name below the config home. An empty id, a dot name or one with a
  // slash would lead to some other folder.
  for (const char* id : {"", ".", "..", "a/b", "../escape"}) {
    CHfcPreferences prefs;
    EXPECT_FALSE(prefs.Open(id)) << "'" << id << "'";
  }
  CHfcPreferences prefs;
  EXPECT_FALSE(prefs.Open(nullptr));
}

TEST_F(PreferencesTest, ARelativeConfigHomeFallsBackToTheHomeFolder) {
  TempFolder home;
  // Copied before setenv replaces it. TearDown restores XDG_CONFIG_HOME but knows nothing of HOME,
  // so the test puts HOME back itself.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.Path().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);
  {
    CHfcPreferences prefs;
    ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
    prefs.WriteInteger("x", 1);
  }
  ::setenv("HOME", oldHome.c_str(), 1);
  // The base directory convention asks for absolute paths, so the relative one is passed over in
  // favour of .config below HOME.
  EXPECT_TRUE(fs::exists(home.Path() / ".config" / kHfcEditorPreferencesId / "preferences"));
}

TEST_F(PreferencesTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  {
    CHfcPreferences prefs;
    ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
    prefs.WriteString("Path", "old");
  }
  std::string before = Slurp(File());

  // The crash is played in a forked child: the hook set there exists only in the child's copy of
  // memory, so the saves made later by the parent run through to the end.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // _exit skips destructors and exit handlers, so nothing gets a chance to finish or tidy up the
    // save, just as in a real crash.
    HfcSetAtomicWriteHookForTests([](const char*) { ::_exit(0); });
    CHfcPreferences prefs;
    prefs.Open(kHfcEditorPreferencesId);
    prefs.WriteString("Path", "new");
    prefs.Close();
    ::_exit(1);  // not reached: the hook ends the process before the rename
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Status 0 comes from the hook and proves that the save got as far as the hook; 1 would mean
  // that Close returned without it.
  ASSERT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(Slurp(File()), before);
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(File().parent_path()))
    leftovers += entry.path().filename() != "preferences";
  EXPECT_EQ(leftovers, 1) << "the crashed writer's complete temporary file stays beside the old one";

  CHfcPreferences prefs;
  ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
  EXPECT_EQ(Read(prefs, "Path"), "old");
  // The file left behind must not get in the way of the next save.
  prefs.WriteString("Path", "newer");
  ASSERT_TRUE(prefs.Synchronize());
  CHfcPreferences check;
  ASSERT_TRUE(check.Open(kHfcEditorPreferencesId));
  EXPECT_EQ(Read(check, "Path"), "newer");
}

// A dotfiles folder links the preferences file: the link stays, and the file it leads to takes the values, also when
// that file does not exist yet.
TEST_F(PreferencesTest, WritesGoThroughALinkInPlaceOfTheFile) {
  const fs::path dotfiles = m_home.Path() / "dotfiles";
  fs::create_directories(dotfiles / "deeper");
  fs::create_directories(File().parent_path());
  // The target of this link is relative, so it resolves from the dotfiles folder that holds the
  // link, not from the folder of the preferences file that leads to it.
  fs::create_symlink("absolute-prefs", dotfiles / "hop");
  struct Case {
    const char* name;
    std::string link;  // what the preferences file links to
    fs::path file;     // where the values land
    bool exists;
  } cases[] = {
      {"relative", "../dotfiles/relative-prefs", dotfiles / "relative-prefs", true},
      {"absolute", (dotfiles / "absolute-prefs").string(), dotfiles / "absolute-prefs", true},
      {"through another link", "../dotfiles/hop", dotfiles / "absolute-prefs", true},
      {"to a file not made yet", "../dotfiles/deeper/new-prefs", dotfiles / "deeper" / "new-prefs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link of the last round and not the file it led to, which makes room for the next
    // link.
    fs::remove(File());
    // Opening truncates the file, so the third case, which shares absolute-prefs with the second,
    // starts again without the Path value written before.
    if (c.exists) std::ofstream(c.file, std::ios::binary) << "Kept=1\n";
    fs::create_symlink(c.link, File());
    {
      CHfcPreferences prefs;
      ASSERT_TRUE(prefs.Open(kHfcEditorPreferencesId));
      prefs.WriteString("Path", c.name);
      EXPECT_TRUE(prefs.Synchronize());
    }
    EXPECT_TRUE(fs::is_symlink(File())) << "the link was replaced by a file";
    const std::string text = Slurp(c.file);
    EXPECT_NE(text.find(std::string("Path=") + c.name), std::string::npos) << text;
    // "Kept=1" must survive where the file was there before, which shows that its values were read
    // through the link and merged. In the last case there was nothing to keep.
    EXPECT_EQ(text.find("Kept=1") != std::string::npos, c.exists) << text;
    CHfcPreferences check;
    ASSERT_TRUE(check.Open(kHfcEditorPreferencesId));
    EXPECT_EQ(Read(check, "Path"), c.name);
  }
}

// A FIFO in the file's place (a tool's pipe): the preferences open as empty ones without waiting for a writer, and
// what could not be read is not written over.
TEST_F(PreferencesTest, AFifoInPlaceOfTheFileIsNeitherWaitedOnNorReplaced) {
  fs::create_directories(File().parent_path());
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  // Runs on a second thread so that the test can notice when opening or reading blocks. The
  // outcome comes back as a string and is checked on the test thread.
  auto run = std::async(std::launch::async, [] {
    CHfcPreferences prefs;
    if (!prefs.Open(kHfcEditorPreferencesId)) return std::string("not opened");
    // Getting the default 5 back means that the key is absent, so the preferences opened as empty
    // ones.
    const std::string seen = prefs.ReadInteger("x", 5) == 5 ? "empty" : "values";
    prefs.WriteString("Path", "x");
    return seen + (prefs.Synchronize() ? ", written" : ", kept");
  });
  // Only a guard against a hang: a reader that waits is released by writers and fails the test.
  if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the preferences wait for a writer";
    while (run.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      // With O_NONBLOCK this open fails as long as no reader has the pipe open. Once it succeeds,
      // closing it again gives the reader its end of file. It repeats because the reader may open
      // the pipe more than once, and run.get() would wait for it forever.
      const int writer = ::open(File().c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
  }
  EXPECT_EQ(run.get(), "empty, kept");
  EXPECT_TRUE(fs::is_fifo(File()));
}

TEST(PreferencesFileFormat, DamagedLinesCostOnlyThemselves) {
  HfcPreferenceMap values = HfcParsePreferences(
      "# comment\n"
      "good=1\n"
      "no separator\n"
      "bad\\qescape=2\n"
      "badhex=\\x4\n"
      "also\\=good=x\\=y\n"
      "last=no newline");
  // Three lines drop out: the one without '=', the one with the unknown escape \q, and the one
  // whose hex escape stops after a single digit. An escaped '=' belongs to the key, so
  // "also\=good=x\=y" splits at its second '='. The last line counts even without a line feed.
  HfcPreferenceMap expected{{"good", "1"}, {"also=good", "x=y"}, {"last", "no newline"}};
  EXPECT_EQ(values, expected);
}

}  // namespace
