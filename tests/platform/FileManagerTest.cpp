// The file routines on a scratch directory: references as canonical paths, queries, transfers,
// name conversion, and the moving, exchanging, copying, deleting and iterating operations with
// their status codes.

#include "platform/HfcFileManager.h"

#include "platform/HfcMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::u16string U(const char16_t* s) { return s; }
// The pointer borrows the string's storage, so callers keep the string in a variable that outlives
// the call.
const uint16_t* Units(const std::u16string& s) { return reinterpret_cast<const uint16_t*>(s.data()); }
std::string Utf8(const HFSUniStr255& n) {
  std::string out;
  for (unsigned i = 0; i < n.length; ++i) out += char(n.unicode[i]);  // ASCII names only in these checks
  return out;
}

class FileManager : public ::testing::Test {
protected:
  std::string root;
  void SetUp() override {
    char dir[] = "/tmp/j7-fsm-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(dir, &ref, nullptr), 0);
    // The path is taken from the reference, not from dir, because references hold canonical paths.
    // Comparisons would otherwise fail wherever /tmp is itself a symbolic link.
    root = ref.path;
  }
  void TearDown() override {
    FSRef ref{root};
    // Cleanup relies on one of the routines under test, which also has to remove the read-only
    // file that the first test leaves behind.
    FSDeleteContainer(&ref);
  }
  std::string P(const std::string& rel) const { return root + "/" + rel; }
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(P(rel)) << text; }
  std::string Read(const std::string& rel) const {
    std::ifstream in(P(rel));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& rel) const { return access(P(rel).c_str(), F_OK) == 0; }
  FSRef Ref(const std::string& rel) const {
    FSRef ref;
    // EXPECT is used because ASSERT needs a function returning void. After a failure the test goes
    // on with whatever the reference holds.
    EXPECT_EQ(FSPathMakeRef(P(rel).c_str(), &ref, nullptr), 0) << rel;
    return ref;
  }
};

TEST_F(FileManager, ReferencesAndQueriesOfOneObject) {
  mkdir(P("d").c_str(), 0755);
  Write("d/f.txt", "hello");
  // A relative link target is resolved from the link's own directory, so this leads to root/d.
  symlink("d", P("link").c_str());

  FSRef ref;
  bool isDir = false;
  // The link is followed before ".." is applied: link is d, its parent is root, and d/./f.txt then
  // gives d/f.txt.
  EXPECT_EQ(FSPathMakeRef(P("link/../d/./f.txt").c_str(), &ref, &isDir), 0);
  EXPECT_EQ(ref.path, P("d/f.txt"));
  EXPECT_FALSE(isDir);
  EXPECT_EQ(FSPathMakeRef(P("missing").c_str(), &ref, nullptr), kFsErrNotFound);
  // The path and the output reference are required; the directory flag may be null, as in the call
  // above.
  EXPECT_EQ(FSPathMakeRef(nullptr, &ref, nullptr), kFsErrParam);
  EXPECT_EQ(FSPathMakeRef(P("d").c_str(), nullptr, nullptr), kFsErrParam);

  const FSRef file = Ref("d/f.txt"), dir = Ref("d");
  char small[4], big[4096];
  // A buffer that is too small gives an error, not a shortened path.
  EXPECT_NE(FSRefMakePath(&file, small, sizeof small), 0);
  EXPECT_EQ(FSRefMakePath(&file, big, sizeof big), 0);
  EXPECT_EQ(std::string(big), P("d/f.txt"));
  EXPECT_TRUE(FSRefValid(&file));
  // Built directly from a string, since FSPathMakeRef refuses a path that does not exist.
  const FSRef gone{P("nothing")};
  EXPECT_FALSE(FSRefValid(&gone));

  FSRef parent;
  EXPECT_EQ(FSGetParentRef(&file, &parent), 0);
  EXPECT_EQ(parent.path, P("d"));
  const FSRef top{"/"};
  // A non-empty start value proves that the call really clears the output.
  parent.path = "x";
  EXPECT_EQ(FSGetParentRef(&top, &parent), 0);
  EXPECT_TRUE(parent.path.empty()) << "the root's parent is the empty reference";
  EXPECT_EQ(FSGetParentRef(&file, nullptr), kFsErrParam);

  HFSUniStr255 name;
  EXPECT_EQ(FSGetFileDirName(&file, &name), 0);
  EXPECT_EQ(Utf8(name), "f.txt");
  EXPECT_EQ(FSGetFileDirName(&file, nullptr), kFsErrParam);

  long node = 0;
  EXPECT_EQ(FSGetNodeID(&dir, &node, &isDir), 0);
  EXPECT_TRUE(isDir);
  struct stat st;
  stat(P("d").c_str(), &st);
  // The node id is the inode number that stat reports for the same directory.
  EXPECT_EQ(node, long(st.st_ino));
  EXPECT_EQ(FSGetNodeID(&dir, nullptr, nullptr), 0);

  // rsrc starts at 9 so that the 0 expected later must have been written. "hello" gives 5 bytes of
  // data in a single fork.
  uint64_t data = 0, rsrc = 9, logical = 0, physical = 0;
  unsigned forks = 0;
  EXPECT_EQ(FSGetForkSizes(&file, &data, &rsrc), 0);
  EXPECT_EQ(data, 5u);
  EXPECT_EQ(rsrc, 0u);
  // A directory has no forks, so asking for their sizes is an error.
  EXPECT_EQ(FSGetForkSizes(&dir, &data, nullptr), kFsErrNotAFile);
  EXPECT_EQ(FSGetTotalForkSizes(&file, &logical, &physical, &forks), 0);
  EXPECT_EQ(logical, 5u);
  EXPECT_EQ(forks, 1u);

  uint32_t perms[4];
  unsigned char privileges = 0;
  EXPECT_EQ(FSGetUserPrivilegesPermissions(&file, &privileges, perms), 0);
  // st describes the directory, not the file, but this process created both, so the owner is the
  // same.
  EXPECT_EQ(perms[0], st.st_uid);
  EXPECT_TRUE(privileges & 0x01);

  EXPECT_EQ(FSCheckLock(&file), 0);
  // A file without any write permission counts as locked.
  chmod(P("d/f.txt").c_str(), 0444);
  EXPECT_EQ(FSCheckLock(&file), kFsErrFileLocked);

  int fd = open(P("d/f.txt").c_str(), O_RDONLY);
  FSRef fromFd;
  // An open descriptor leads back to the same canonical path. Once closed, its number refers to
  // nothing and is refused.
  EXPECT_EQ(FileRefNumGetFSRef(fd, &fromFd), 0);
  EXPECT_EQ(fromFd.path, file.path);
  close(fd);
  EXPECT_EQ(FileRefNumGetFSRef(fd, &fromFd), kFsErrParam);
}

TEST_F(FileManager, ForkCopiesMoveWholePagesAtATime) {
  // A buffer of at least 4096 bytes is rounded down to whole pages, so 10000 becomes 8192. A
  // smaller one is used in full, so 2000 stays 2000.
  const std::pair<size_t, size_t> sizes[] = {{10000, 8192}, {4096, 4096}, {2000, 2000}, {8192, 8192}, {1, 1}};
  for (auto [buffer, transfer] : sizes) EXPECT_EQ(HfcForkTransferSize(buffer), transfer) << buffer;

  // With 8192-byte transfers this takes three full ones and a rest of 5424. The 26-letter pattern
  // does not divide 8192, so a repeated or misplaced block would change the text.
  std::string text(30000, 0);
  for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
  Write("src", text);
  Write("dst", std::string(50000, 'z'));  // longer: the copy must not keep its tail
  const int in = open(P("src").c_str(), O_RDONLY), out = open(P("dst").c_str(), O_RDWR);
  std::vector<char> buffer(10000);
  // The source is moved away from its start to show that the copy begins at byte 0 regardless of
  // the current position.
  lseek(in, 123, SEEK_SET);
  EXPECT_EQ(FSCopyFork(in, out, buffer.data(), buffer.size()), 0);
  EXPECT_EQ(FSCopyFork(in, out, nullptr, 100), kFsErrParam);
  EXPECT_EQ(FSCopyFork(in, out, buffer.data(), 0), kFsErrParam);
  close(in);
  close(out);
  EXPECT_EQ(Read("dst"), text);

  size_t actual = 1;
  // The size obtained differs from the one asked for in both directions: 100 is raised to 4096,
  // while 10000 falls to 8192. Callers must therefore work with the actual size, and a call
  // without a place to store it returns null.
  void* block = GetTempBuffer(100, &actual);
  EXPECT_EQ(actual, 4096u);
  HfcMemFree(block);
  block = GetTempBuffer(10000, &actual);
  EXPECT_EQ(actual, 8192u);
  HfcMemFree(block);
  EXPECT_EQ(GetTempBuffer(100, nullptr), nullptr);

  const int a = open(P("src").c_str(), O_RDWR);
  EXPECT_EQ(FSLockRangeCompat(a, 10, 0), 0);
  EXPECT_EQ(FSUnlockRangeCompat(a, 10, 0), 0);
  close(a);
}

TEST_F(FileManager, NamesConvertBetweenUnicodeAndShortNames) {
  struct Case {
    std::u16string name;
    bool volume;
    OSErr status;
    std::string bytes;
  };
  // Limits apply to the encoded bytes: 31 for ordinary names and 27 for volumes. Sixteen
  // characters of two bytes each make 32 and are refused, as is a lone surrogate, which has no
  // UTF-8 form. The expected bytes of the second row are split into two literals because the "e"
  // would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {U(u"Song.mid"), false, 0, "Song.mid"},
      {U(u"Größe"), false, 0,
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {U(u""), false, 0, ""},
      {std::u16string(31, u'x'), false, 0, std::string(31, 'x')},
      {std::u16string(32, u'x'), false, kFsErrBadName, ""},
      {std::u16string(27, u'x'), true, 0, std::string(27, 'x')},
      {std::u16string(28, u'x'), true, kFsErrBadName, ""},
      {std::u16string(16, u'\u00E9'), false, kFsErrBadName, ""},  // 32 bytes once encoded
      {std::u16string(1, char16_t(0xD800)), false, kFsErrBadName, ""},
  };
  for (const Case& c : cases) {
    Str31 hfs;
    // The length byte starts at 99, so a refused name must actively reset it to 0 to match the
    // empty string expected.
    hfs[0] = 99;
    EXPECT_EQ(UnicodeNameGetHFSName(c.name.size(), Units(c.name), 0xFFFF, c.volume, hfs), c.status);
    // Byte 0 holds the length and the text starts at byte 1, with no terminator to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(hfs + 1), hfs[0]), c.bytes);
    // An accepted name must also convert back to exactly the same UTF-16 units.
    if (c.status == 0) {
      HFSUniStr255 back;
      EXPECT_EQ(HFSNameGetUnicodeName(hfs, 0xFFFF, &back), 0);
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(back.unicode), back.length), c.name);
    }
  }
  const std::u16string n = U(u"a");
  EXPECT_EQ(UnicodeNameGetHFSName(1, Units(n), 0, false, nullptr), kFsErrParam);
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one, so these two bytes are not
  // valid text.
  Str31 bad = {2, 0xC3, 0x28};
  HFSUniStr255 out;
  EXPECT_EQ(HFSNameGetUnicodeName(bad, 0, &out), kFsErrBadName);
  EXPECT_EQ(HFSNameGetUnicodeName(bad, 0, nullptr), kFsErrParam);
}

TEST_F(FileManager, UniqueNamesAreFreeInBothDirectoriesAndAdvanceTheSeed) {
  mkdir(P("one").c_str(), 0755);
  mkdir(P("two").c_str(), 0755);
  const FSRef one = Ref("one"), two = Ref("two");
  uint32_t seed = 42;
  HFSUniStr255 name;
  EXPECT_EQ(GenerateUniqueHFSUniStr(&seed, &one, &two, &name), 0);
  // The name is the seed as eight uppercase hexadecimal digits: 42 is 2A. The seed then moves to
  // the next number.
  EXPECT_EQ(Utf8(name), "0000002A");
  EXPECT_EQ(seed, 43u);

  // The next two candidates are each taken in a different directory: 43 (2B) in two, 44 (2C) in
  // one. The search settles on 45 (2D) and leaves the seed at 46.
  Write("two/0000002B", "");
  Write("one/0000002C", "");
  EXPECT_EQ(GenerateUniqueHFSUniStr(&seed, &one, &two, &name), 0);
  EXPECT_EQ(Utf8(name), "0000002D");
  EXPECT_EQ(seed, 46u);

  // The four characters are packed into one integer, first character highest, so the name spells
  // their codes: 54, 6F, 76, 6B.
  seed = 'Tovk';
  EXPECT_EQ(GenerateUniqueHFSUniStr(&seed, &one, &two, &name), 0);
  EXPECT_EQ(Utf8(name), "546F766B");
}

TEST_F(FileManager, MoveAndRenameNeverReplaceAndReportWhyTheyFail) {
  mkdir(P("a").c_str(), 0755);
  mkdir(P("b").c_str(), 0755);
  Write("a/x", "X");
  Write("b/taken", "T");
  Write("a/plain", "P");
  const FSRef a = Ref("a"), b = Ref("b"), notDir = Ref("a/plain");

  struct Case {
    const char* name;
    std::string from;
    const FSRef* to;
    std::u16string newName;
    OSErr status;
    std::string after;  // where the object is afterwards
  };
  // The rows form a chain: each starts from the place where the previous one left the object, so
  // their order cannot be changed. An empty new name keeps the current one.
  const Case cases[] = {
      {"rename in place", "a/x", &a, U(u"y"), 0, "a/y"},
      {"move keeping the name", "a/y", &b, U(u""), 0, "b/y"},
      {"already there: nothing to do", "b/y", &b, U(u""), 0, "b/y"},
      {"move and rename at once", "b/y", &a, U(u"z"), 0, "a/z"},
      {"an existing name is not replaced", "a/z", &b, U(u"taken"), kFsErrDuplicateName, "a/z"},
      {"destination is not a directory", "a/z", &notDir, U(u""), kFsErrNotADirectory, "a/z"},
      {"a name with a slash is refused", "a/z", &b, U(u"c/d"), kFsErrBadName, "a/z"},
  };
  for (const Case& c : cases) {
    const FSRef object = Ref(c.from);
    FSRef moved;
    EXPECT_EQ(FSMoveRenameObjectUnicode(&object, c.to, c.newName.size(), Units(c.newName), 0xFFFF, &moved), c.status)
        << c.name;
    EXPECT_TRUE(Exists(c.after)) << c.name;
    // moved starts out empty in each round, so a failing call must also fill it in, with the path
    // where the object still is.
    EXPECT_EQ(moved.path, P(c.after)) << c.name;
  }
  EXPECT_EQ(Read("b/taken"), "T");
  const FSRef object = Ref("a/z");
  // The output reference is required here, whereas FSMoveRename below accepts null and gets as far
  // as comparing the volumes.
  EXPECT_EQ(FSMoveRenameObjectUnicode(&object, &b, 0, nullptr, 0, nullptr), kFsErrParam);

  // Another file system, when this machine has one mounted at a writable place.
  struct stat here, shm;
  // Differing device numbers show that the two places are on separate file systems, which a rename
  // cannot cross. Without such a second place the check is skipped.
  if (stat("/dev/shm", &shm) == 0 && stat(root.c_str(), &here) == 0 && shm.st_dev != here.st_dev) {
    FSRef other;
    ASSERT_EQ(FSPathMakeRef("/dev/shm", &other, nullptr), 0);
    FSRef moved;
    EXPECT_EQ(FSMoveRenameObjectUnicode(&object, &other, 0, nullptr, 0, &moved), kFsErrDifferentVolumes);
    EXPECT_EQ(FSMoveRename(&object, &other, 0, nullptr, 0, nullptr), kFsErrDifferentVolumes);
  }
}

TEST_F(FileManager, ExchangeSwapsTheTwoFilesContents) {
  mkdir(P("d").c_str(), 0755);
  Write("one", "first");
  Write("d/two", "second");
  const FSRef one = Ref("one"), two = Ref("d/two"), dir = Ref("d");
  FSRef newOne, newTwo;
  // The paths stay where they are and only the contents change places, so each returned reference
  // equals the one passed in.
  EXPECT_EQ(FSExchangeObjectsCompat(&one, &two, &newOne, &newTwo), 0);
  EXPECT_EQ(Read("one"), "second");
  EXPECT_EQ(Read("d/two"), "first");
  EXPECT_EQ(newOne.path, one.path);
  EXPECT_EQ(newTwo.path, two.path);
  EXPECT_EQ(FSExchangeObjectsCompat(&one, &dir, &newOne, &newTwo), kFsErrNotAFile);
  EXPECT_EQ(FSExchangeObjectsCompat(&one, &two, nullptr, &newTwo), kFsErrParam);
  // A second exchange would have brought "first" back, so this shows that the two refused calls
  // changed nothing.
  EXPECT_EQ(Read("one"), "second");
}

TEST_F(FileManager, CopyMakesANewFileAndNeverOverwrites) {
  mkdir(P("to").c_str(), 0755);
  Write("song.mid", "MThd-bytes");
  Write("to/old", "keep");
  const FSRef source = Ref("song.mid"), to = Ref("to");
  FSRef copy;
  // A name length of 0 keeps the source's own name, and the name pointer may then be null.
  EXPECT_EQ(FSCopyFile(&source, &to, 0, nullptr, 0, &copy), 0);
  EXPECT_EQ(copy.path, P("to/song.mid")) << "the new reference designates the copy under its kept name";
  EXPECT_EQ(Read("to/song.mid"), "MThd-bytes");
  const std::u16string other = U(u"other.mid"), old = U(u"old");
  EXPECT_EQ(FSCopyFile(&source, &to, other.size(), Units(other), 0, &copy), 0);
  EXPECT_EQ(Read("to/other.mid"), "MThd-bytes");
  // A name already in use is refused before the existing file is harmed, and the output reference
  // may be null.
  EXPECT_EQ(FSCopyFile(&source, &to, old.size(), Units(old), 0, nullptr), kFsErrDuplicateName);
  EXPECT_EQ(Read("to/old"), "keep");
  // Either argument can be of the wrong kind: a directory as the source and a file as the
  // destination have separate status codes.
  EXPECT_EQ(FSCopyFile(&to, &to, 0, nullptr, 0, nullptr), kFsErrNotAFile);
  EXPECT_EQ(FSCopyFile(&source, &source, 0, nullptr, 0, nullptr), kFsErrNotADirectory);
}

TEST_F(FileManager, DeletingAContainerTakesLockedItemsAndSubdirectories) {
  mkdir(P("c").c_str(), 0755);
  mkdir(P("c/sub").c_str(), 0755);
  mkdir(P("c/sub/deeper").c_str(), 0755);
  Write("c/sub/deeper/f", "1");
  Write("c/locked", "2");
  chmod(P("c/locked").c_str(), 0444);
  // Removing f needs write permission on the directory holding it, so for an ordinary user the
  // routine has to restore that permission first.
  chmod(P("c/sub/deeper").c_str(), 0555);
  // The link points to the directory above c. Following it would reach files outside c and come
  // back to c again.
  symlink(root.c_str(), P("c/loop").c_str());  // a link is removed, never followed

  const FSRef c = Ref("c");
  // Only the contents go and c itself stays, unlike FSDeleteContainer further down, which removes
  // both.
  EXPECT_EQ(FSDeleteContainerContents(&c), 0);
  EXPECT_TRUE(Exists("c"));
  std::vector<FSRef> items;
  long count = -1;
  bool changed = true;
  EXPECT_EQ(FSGetDirectoryItems(&c, &items, &count, &changed), 0);
  EXPECT_EQ(count, 0);

  Write("c/again", "3");
  // This time the container itself is read-only, so its own permissions must be changed before
  // "again" can be removed.
  chmod(P("c").c_str(), 0555);
  EXPECT_EQ(FSDeleteContainer(&c), 0);
  EXPECT_FALSE(Exists("c"));
  Write("file", "");
  const FSRef file = Ref("file");
  // A plain file is refused with a status and left in place.
  EXPECT_EQ(FSDeleteContainer(&file), kFsErrNotADirectory);
  EXPECT_TRUE(Exists("file"));
}

TEST_F(FileManager, IterationVisitsLevelsUpToTheLimitAndStopsWhenAsked) {
  mkdir(P("t").c_str(), 0755);
  mkdir(P("t/a").c_str(), 0755);
  mkdir(P("t/a/b").c_str(), 0755);
  Write("t/1", "");
  Write("t/a/2", "");
  Write("t/a/b/3", "");
  const FSRef t = Ref("t");

  struct Seen {
    std::vector<std::pair<unsigned long, std::string>> items;
    size_t quitAfter = 0;
    bool wantName = true;
  };
  // The lambda captures nothing, so its state travels through the data pointer. Returning true
  // ends the iteration; quitAfter 0 means never.
  auto filter = [](bool, unsigned long level, const FSCatalogInfo* info, const FSRef* ref, const HFSUniStr255* name,
                   void* data) {
    auto* seen = static_cast<Seen*>(data);
    EXPECT_NE(info, nullptr);
    EXPECT_EQ(name != nullptr, seen->wantName);
    // The leaf is cut from the path because name is null when the caller did not ask for names.
    seen->items.emplace_back(level, ref->path.substr(ref->path.find_last_of('/') + 1));
    return seen->quitAfter && seen->items.size() >= seen->quitAfter;
  };
  // Each pair is a limit and the number of items expected. Level 0 holds "1" and "a", level 1
  // holds "2" and "b", level 2 holds "3". One level therefore gives 2 items, two give 4 and three
  // give 5. A limit of 0 means no limit.
  const std::pair<unsigned long, size_t> limits[] = {{0, 5}, {1, 2}, {2, 4}, {3, 5}};
  for (auto [levels, expected] : limits) {
    Seen seen;
    EXPECT_EQ(FSIterateContainer(&t, levels, true, filter, &seen), 0);
    EXPECT_EQ(seen.items.size(), expected) << "levels " << levels;
    // Only the level of each item is checked, not the order of visits, since directory order is
    // not fixed.
    for (const auto& [level, leaf] : seen.items)
      EXPECT_EQ(level, leaf == "1" || leaf == "a" ? 0u : leaf == "2" || leaf == "b" ? 1u : 2u) << leaf;
  }
  Seen seen;
  seen.quitAfter = 2;
  seen.wantName = false;
  // Stopping at the filter's request is not an error: the status is 0 and exactly two items were
  // seen.
  EXPECT_EQ(FSIterateContainer(&t, 0, false, filter, &seen), 0);
  EXPECT_EQ(seen.items.size(), 2u);
  EXPECT_EQ(FSIterateContainer(&t, 0, false, nullptr, nullptr), kFsErrParam);

  std::vector<FSRef> items;
  long count = 0;
  bool changed = true;
  EXPECT_EQ(FSGetDirectoryItems(&t, &items, &count, &changed), 0);
  // Only direct children are listed, so "1" and "a" count and the deeper items do not.
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(changed);
  EXPECT_EQ(FSGetDirectoryItems(&t, nullptr, &count, &changed), kFsErrParam);
  const FSRef file = Ref("t/1");
  EXPECT_EQ(FSGetDirectoryItems(&file, &items, &count, &changed), kFsErrNotADirectory);
}

TEST_F(FileManager, DefaultDirectoryAndVolumes) {
  const FSRef here = Ref("");
  FSRef old;
  // The previous directory is handed back because FSRestoreDefault needs it, and a call without a
  // place for it is refused.
  EXPECT_EQ(FSSetDefault(&here, &old), 0);
  char cwd[4096];
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), root);
  // Restoring matters beyond this check: TearDown deletes root, and the process would otherwise be
  // left in a removed directory.
  EXPECT_EQ(FSRestoreDefault(&old), 0);
  EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), old.path);
  EXPECT_EQ(FSSetDefault(&here, nullptr), kFsErrParam);
  Write("f", "");
  const FSRef file = Ref("f");
  EXPECT_EQ(FSSetDefault(&file, &old), kFsErrNotADirectory);

  FSVolumeRefNum volume;
  EXPECT_EQ(FSGetVRefNum(&here, &volume), 0);
  EXPECT_EQ(FSGetVRefNum(&here, nullptr), kFsErrParam);
  uint64_t freeBytes = 0, total = 0;
  HFSUniStr255 name;
  EXPECT_EQ(FSGetVInfo(volume, &name, &freeBytes, &total), 0);
  EXPECT_GT(total, 0u);
  EXPECT_LE(freeBytes, total);
  EXPECT_GT(name.length, 0u);
  // The largest signed 64-bit value stands for a volume number that is not mounted. All outputs
  // may be null in this call.
  EXPECT_EQ(FSGetVInfo(FSVolumeRefNum(~0ull >> 1), nullptr, nullptr, nullptr), kFsErrNoSuchVolume);

  std::vector<FSRef> volumes;
  long count = 0;
  EXPECT_EQ(FSGetMountedVolumes(&volumes, &count), 0);
  EXPECT_EQ(size_t(count), volumes.size());
  // A running Linux system has a file system mounted at "/", so this entry can be expected on any
  // machine.
  EXPECT_TRUE(std::any_of(volumes.begin(), volumes.end(), [](const FSRef& v) { return v.path == "/"; }));
  EXPECT_EQ(FSGetMountedVolumes(nullptr, &count), kFsErrParam);
}

TEST_F(FileManager, RoutinesWithoutALinuxMeaningAnswerTheUnsupportedStatus) {
  Write("f", "");
  const FSRef f = Ref("f");
  uint32_t id = 0;
  long l = 0;
  // Many of these calls pass null for their outputs, so a routine must answer without writing
  // through them. The status is the one used for bad parameters, so callers cannot tell the two
  // situations apart.
  const OSErr results[] = {
      FSGetFinderInfo(&f, nullptr, nullptr, nullptr),
      FSSetFinderInfo(&f, nullptr, nullptr),
      FSChangeCreatorType(&f, 0, 'TEXT'),
      FSChangeFinderFlags(&f, true, 0x4000),
      FSCreateFileIDRef(&f, &id),
      FSResolveFileIDRef(0, 1, nullptr),
      FSGetVolParms(0, 0, nullptr, nullptr),
      FSGetDirAccess(&f, &l, &l, &l),
      FSSetDirAccess(&f, 0, 0, 0),
      FSPathMakeSpec(f.path.c_str(), nullptr, nullptr),
      FSSpecMakePath(nullptr, nullptr, 0),
      FSRefMakeFSSpec(&f, nullptr),
      FSMakeFSRef(0, 2, nullptr, nullptr),
      FSMakePath(0, 2, nullptr, nullptr, 0),
      FSGetVolMountInfoSize(0, nullptr),
      FSGetVolMountInfo(0, nullptr),
      FSVolumeMount_(nullptr, nullptr),
      FSSetInvisible(&f),
      FSClearInvisible(&f),
      FSSetNameLocked(&f),
      FSClearNameLocked(&f),
      FSSetIsStationery(&f),
      FSClearIsStationery(&f),
      FSSetHasCustomIcon(&f),
      FSClearHasCustomIcon(&f),
      FSClearHasBeenInited(&f),
      FSCopyFileMgrAttributes(&f, &f, false),
  };
  for (OSErr r : results) EXPECT_EQ(r, kFsErrParam);

  // Each bump changes the date, even within one second, so that watchers see a change.
  struct stat original, first, second;
  stat(P("f").c_str(), &original);
  EXPECT_EQ(FSBumpDate(&f), 0);
  stat(P("f").c_str(), &first);
  // Whole seconds are compared, so a change in the nanoseconds alone would not pass. The second
  // bump must again differ from the first, even when both run within one second.
  EXPECT_NE(first.st_mtim.tv_sec, original.st_mtim.tv_sec);
  EXPECT_EQ(FSBumpDate(&f), 0);
  stat(P("f").c_str(), &second);
  EXPECT_NE(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
}

}  // namespace
