/*
 * Exercises a file class on real files in a scratch directory that is made for each test and
 * removed afterwards. Put and Get use standard streams instead of the class, so its results are
 * checked by independent means. A file being created stays out of sight until Close puts it in
 * place, and destroying the object without Close discards it. The extension functions work only on
 * character buffers and need no file.
 */
#include "platform/CHfcFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and is
    // copied to m_dir only afterwards.
    char pattern[] = "/tmp/j7-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

  std::string Path(const char* name) const { return m_dir + "/" + name; }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the test opens it.
  void Put(const char* name, const std::string& data) const { std::ofstream(Path(name), std::ios::binary) << data; }
  std::string Get(const char* name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts everything except "." and "..", including hidden names such as ".x" or "..a", so a
  // leftover temporary file shows up whatever it is called.
  int EntryCount() const {
    int count = 0;
    DIR* d = opendir(m_dir.c_str());
    while (dirent* e = readdir(d))
      count += e->d_name[0] != '.' || (e->d_name[1] && (e->d_name[1] != '.' || e->d_name[2]));
    closedir(d);
    return count;
  }

  std::string m_dir;
};

}  // namespace

TEST_F(FileTest, ModesDecideWhatTheOpenFilePermits) {
  Put("data", "0123456789");
  struct Case {
    long mode;
    bool canRead, canWrite;
  };
  // Mode 1 reads, 2 writes and 3 does both; 0 behaves like 1. Adding 4 or 8 changes nothing that
  // is checked here.
  for (Case c : {Case{0, true, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true},
                 Case{4 | 1, true, false}, Case{8 | 3, true, true}}) {
    CHfcFile f;
    ASSERT_TRUE(f.Open(Path("data").c_str(), c.mode)) << c.mode;
    char b[4];
    EXPECT_EQ(f.Read(b, 1) == 1, c.canRead) << c.mode;
    EXPECT_EQ(f.Write("x", 1) == 1, c.canWrite) << c.mode;
  }
  CHfcFile missing;
  EXPECT_FALSE(missing.Open(Path("nothing").c_str(), 3));  // opening never creates
  EXPECT_FALSE(missing.IsOpened());
}

TEST_F(FileTest, ShortReadAtEndIsACountNotAnError) {
  Put("data", "0123456789");
  CHfcFile f;
  char b[32] = {};
  EXPECT_EQ(f.Read(b, 4), 0);  // nothing open
  ASSERT_TRUE(f.Open(Path("data").c_str(), 1));
  EXPECT_EQ(f.Read(b, 4), 4);
  // Four of the ten bytes are already consumed, so a request for 32 returns the remaining 6, and
  // the next one returns 0.
  EXPECT_EQ(f.Read(b, 32), 6);
  EXPECT_EQ(std::string(b, 6), "456789");
  EXPECT_EQ(f.Read(b, 32), 0);
}

TEST_F(FileTest, SetPosOriginsAreCurrentEndStart) {
  Put("data", "0123456789");
  CHfcFile f;
  EXPECT_FALSE(f.SetPos(0, 2));
  int64_t pos = -1;
  EXPECT_FALSE(f.GetPos(&pos));
  ASSERT_TRUE(f.Open(Path("data").c_str(), 1));
  struct Case {
    int64_t offset;
    long origin;
    int64_t expected;
  };
  // Origin 0 is the current position, 1 the end and 2 the start. The rows share one open file, so
  // each begins where the last ended: 4, then 4 + 2 = 6, then 10 - 3 = 7, then 0. The unknown
  // origin 5 is accepted and leaves the position at 0. The last row would go before the start, so
  // it is refused and the position stays.
  for (Case c : {Case{4, 2, 4}, Case{2, 0, 6}, Case{-3, 1, 7}, Case{0, 2, 0}, Case{5, 5, 0}, Case{-1, 0, 0}}) {
    bool accepted = f.SetPos(c.offset, c.origin);
    EXPECT_EQ(accepted, !(c.offset == -1 && c.origin == 0));
    ASSERT_TRUE(f.GetPos(&pos));
    EXPECT_EQ(pos, c.expected) << c.offset << "," << c.origin;
  }
}

TEST_F(FileTest, CloseAndDestructorReleaseTheDescriptor) {
  Put("data", "x");
  CHfcFile f;
  EXPECT_FALSE(f.Close());
  ASSERT_TRUE(f.Open(Path("data").c_str(), 1));
  EXPECT_TRUE(f.Close());
  EXPECT_FALSE(f.IsOpened());
  EXPECT_FALSE(f.Close());

  int fd = open(Path("data").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    CHfcFile attached;
    // Attaching hands the descriptor over: the object now closes it, and the test must not.
    EXPECT_TRUE(attached.MacAttach(fd));
    EXPECT_TRUE(attached.IsOpened());
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);  // closed by the destructor

  // The count includes ".", ".." and the descriptor opendir itself uses. These are the same in
  // both calls, so only the difference means anything.
  auto openDescriptors = [] {
    int count = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d)) ++count;
    closedir(d);
    return count;
  };
  CHfcFile reopened;
  ASSERT_TRUE(reopened.Open(Path("data").c_str(), 1));
  const int before = openDescriptors();
  ASSERT_TRUE(reopened.Open(Path("data").c_str(), 1));
  EXPECT_EQ(openDescriptors(), before);  // a second Open closes the first file instead of leaking it
}

TEST_F(FileTest, CreatingOverAFileReplacesItOnlyWhenComplete) {
  Put("song.mid", "old contents");
  // 0640 is unlike the 0600 mkstemp gives and the 0644 that is usual for a new file, so kept
  // permissions can be told from default ones.
  chmod(Path("song.mid").c_str(), 0640);
  {
    CHfcFile f;
    ASSERT_TRUE(f.MacCreateOpen(m_dir.c_str(), "song.mid", 3, 'VELD', 'J7al'));
    EXPECT_EQ(f.Write("new", 3), 3);
    EXPECT_EQ(Get("song.mid"), "old contents");  // untouched while writing
    EXPECT_TRUE(f.Close());
  }
  EXPECT_EQ(Get("song.mid"), "new");
  struct stat info {};
  ASSERT_EQ(stat(Path("song.mid").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file's permissions are kept
  EXPECT_EQ(EntryCount(), 1);

  {
    CHfcFile interrupted;  // e.g. an exception unwinds before Close
    // The folder may end in a slash; it still designates the same song.mid.
    ASSERT_TRUE(interrupted.MacCreateOpen((m_dir + "/").c_str(), "song.mid", 2, 0, 0));
    interrupted.Write("partial", 7);
  }
  EXPECT_EQ(Get("song.mid"), "new");
  EXPECT_EQ(EntryCount(), 1);  // no temporary file left behind

  CHfcFile fresh;
  ASSERT_TRUE(fresh.MacCreateOpen(m_dir.c_str(), "fresh.bin", 3, 0, 0));
  // Closing without a single write still produces the file, with size 0.
  EXPECT_TRUE(fresh.Close());
  uint64_t size = 99;
  EXPECT_TRUE(CHfcFile::GetFileSize(Path("fresh.bin").c_str(), &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(FileTest, CreateRefusesBadNames) {
  CHfcFile f;
  // Linux file systems commonly limit a name to 255 bytes, so 256 is the first length refused.
  EXPECT_FALSE(f.MacCreateOpen(m_dir.c_str(), std::string(256, 'n').c_str(), 3, 0, 0));
  EXPECT_FALSE(f.MacCreateOpen(m_dir.c_str(), "", 3, 0, 0));
  EXPECT_FALSE(f.MacCreateOpen((m_dir + "/missing-folder").c_str(), "a", 3, 0, 0));
  mkdir(Path("sub").c_str(), 0700);
  EXPECT_FALSE(f.MacCreateOpen(m_dir.c_str(), "sub", 3, 0, 0));
  EXPECT_FALSE(f.IsOpened());
  // The one entry is "sub" itself: the refused calls left no temporary file.
  EXPECT_EQ(EntryCount(), 1);
}

TEST_F(FileTest, FileSizeAndCodesNeedAnExistingFile) {
  Put("ten", "0123456789");
  uint64_t size = 0;
  EXPECT_TRUE(CHfcFile::GetFileSize(Path("ten").c_str(), &size));
  EXPECT_EQ(size, 10u);
  EXPECT_FALSE(CHfcFile::GetFileSize(m_dir.c_str(), &size));  // a directory
  EXPECT_FALSE(CHfcFile::GetFileSize(Path("none").c_str(), &size));
  // Creator and type changes succeed for an existing file and fail for a missing one.
  EXPECT_TRUE(CHfcFile::MacChangeCreator(Path("ten").c_str(), 'VELD'));
  EXPECT_TRUE(CHfcFile::MacChangeType(Path("ten").c_str(), 'J7al'));
  EXPECT_FALSE(CHfcFile::MacChangeType(Path("none").c_str(), 'J7al'));
}

// The extension includes its dot, so "x." has the extension "." while "noext" has none.
TEST(FileExtension, OnlyALastDotAfterTheFirstCharacterCounts) {
  struct Case {
    const char* path;
    const char* extension;  // null: none
  };
  const Case cases[] = {
      {"a.b.png", ".png"},
      {"song.mid", ".mid"},
      {"noext", nullptr},
      {".hidden", nullptr},
      {"x.", "."},
      {"", nullptr},
      // Only the last path component counts: a dot in a folder's name is no extension.
      {"~/my.sets/song", nullptr},
      {"~/my.sets/song.PCG", ".PCG"},
      {"/tmp/a.b/.hidden", nullptr},
      {"dir.x/", nullptr},
  };
  for (const Case& c : cases) {
    char out[16] = "unchanged";
    EXPECT_EQ(CHfcFile::GetExtension(c.path, out, sizeof out), c.extension != nullptr) << c.path;
    if (c.extension) {
      EXPECT_STREQ(out, c.extension);
    }
    char path[32];
    std::strcpy(path, c.path);
    EXPECT_EQ(CHfcFile::RemoveExtension(path), c.extension != nullptr);
    // Exactly the extension must be gone: "a.b.png" has 7 characters, of which 3 remain and 4 were
    // removed.
    EXPECT_EQ(std::strlen(path) + (c.extension ? std::strlen(c.extension) : 0), std::strlen(c.path));
  }
  // Room for three characters and the terminator. A long extension is cut to fit and still
  // reported as found.
  char cut[4];
  EXPECT_TRUE(CHfcFile::GetExtension("a.longext", cut, sizeof cut));
  EXPECT_STREQ(cut, ".lo");
}

TEST(FileExtension, ReplaceAndAddStayInsideTheBuffer) {
  char path[12] = "song.mid";
  EXPECT_TRUE(CHfcFile::ReplaceExtension(path, sizeof path, ".txt"));
  EXPECT_STREQ(path, "song.txt");
  // "song.toolong" is 12 characters and needs 13 bytes with its terminator, one too many, so the
  // path is left as it was.
  EXPECT_FALSE(CHfcFile::ReplaceExtension(path, sizeof path, ".toolong"));
  EXPECT_STREQ(path, "song.txt");
  // The result would fit, at 21 of 24 bytes. The refusal comes from the last component having no
  // extension to replace.
  char folder[24] = "~/my.sets/song";
  EXPECT_FALSE(CHfcFile::ReplaceExtension(folder, sizeof folder, ".J7all"));
  EXPECT_STREQ(folder, "~/my.sets/song");
  char bare[12] = "song";
  EXPECT_FALSE(CHfcFile::ReplaceExtension(bare, sizeof bare, ".txt"));
  EXPECT_STREQ(bare, "song");
  // "song.J7all" takes 11 of the 12 bytes. A further ".x" would need 13 and is refused without
  // changing the buffer.
  EXPECT_TRUE(CHfcFile::AddExtension(bare, sizeof bare, ".J7all"));
  EXPECT_STREQ(bare, "song.J7all");
  EXPECT_FALSE(CHfcFile::AddExtension(bare, sizeof bare, ".x"));
  EXPECT_STREQ(bare, "song.J7all");
}
