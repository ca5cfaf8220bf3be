// The single-instance lock: one holder among all instances that share the lock folder, in one
// process or across processes; a refused instance leaves the holder's file alone.

#include "plugin/CAtomicInstance.h"

#include "PrivateLockFolder.h"
#include "tests/platform/PrivateTmpfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Without a runtime folder the lock lies in a folder of the user's own, never in the shared
// temporary folder where another user could take the name first; a folder that others could
// write to, or a link in its place, refuses the lock rather than trust it.
TEST(SingleInstanceLock, LockFileIsInTheRuntimeFolderElseInAFolderOnlyThisUserCanWrite) {
  EXPECT_EQ(CAtomicInstance::LockFilePath(), CPrivateLockFolder::Folder() + "/j7-editor.lock");
  const std::string saved = CPrivateLockFolder::Folder();
  const char* savedHome = std::getenv("HOME");
  const std::string oldHome = savedHome ? savedHome : "";
  const bool hadHome = savedHome != nullptr;
  const std::string home = saved + "/home";
  const std::string folder = home + "/.cache/j7";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  setenv("HOME", home.c_str(), 1);
  setenv("TMPDIR", saved.c_str(), 1);

  for (const char* runtime : {static_cast<const char*>(nullptr), "relative/dir"}) {  // relative: ignored
    SCOPED_TRACE(runtime ? runtime : "unset");
    if (runtime)
      setenv("XDG_RUNTIME_DIR", runtime, 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(CAtomicInstance::LockFilePath(), folder + "/j7-editor.lock");
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    CAtomicInstance instance;
    EXPECT_TRUE(instance.Validate());
  }

  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(CAtomicInstance::LockFilePath(), "");
  EXPECT_FALSE(CAtomicInstance().Validate());
  ASSERT_EQ(rmdir(folder.c_str()), 0);
  ASSERT_EQ(mkdir((home + "/elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(symlink((home + "/elsewhere").c_str(), folder.c_str()), 0);
  EXPECT_EQ(CAtomicInstance::LockFilePath(), "");

  unsetenv("TMPDIR");
  if (hadHome)
    setenv("HOME", oldHome.c_str(), 1);
  else
    unsetenv("HOME");
  setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// Points HOME at a fresh folder of the test's lock folder for the length of a test; XDG_RUNTIME_DIR comes back too.
class HomeInLockFolder {
public:
  explicit HomeInLockFolder(const std::string& name) : m_home(CPrivateLockFolder::Folder() + "/" + name) {
    const char* home = std::getenv("HOME");
    m_hadHome = home != nullptr;
    if (home) m_oldHome = home;
    EXPECT_EQ(mkdir(m_home.c_str(), 0755), 0);
    setenv("HOME", m_home.c_str(), 1);
  }
  ~HomeInLockFolder() {
    if (m_hadHome)
      setenv("HOME", m_oldHome.c_str(), 1);
    else
      unsetenv("HOME");
    setenv("XDG_RUNTIME_DIR", CPrivateLockFolder::Folder().c_str(), 1);
  }
  std::string LockFile() const { return m_home + "/.cache/j7/j7-editor.lock"; }

private:
  std::string m_home;
  std::string m_oldHome;
  bool m_hadHome = false;
};

// A runtime folder that is set but cannot be used (missing, or not a folder) gives way to the folder used without
// it, and stderr says so once for each value of the variable.
TEST(SingleInstanceLock, AnUnusableRuntimeFolderGivesWayToTheHomeFolderAndSaysSoOnce) {
  HomeInLockFolder home("unusable-home");
  const std::string file = CPrivateLockFolder::Folder() + "/plain-file";
  std::FILE* plain = std::fopen(file.c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  struct Case {
    const char* name;
    std::string runtime;
  } cases[] = {
      {"missing", CPrivateLockFolder::Folder() + "/no/such/folder"},
      {"a file", file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CAtomicInstance::LockFilePath(), home.LockFile());
    {
      CAtomicInstance instance;
      EXPECT_TRUE(instance.Validate()) << instance.Refusal();
      EXPECT_EQ(instance.Path(), home.LockFile());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.runtime), std::string::npos) << said;
  }
}

// A read-only runtime folder, as a shell after su may name one (root may write into any folder of its own, so the
// test mounts a read-only file system).
TEST(SingleInstanceLock, AReadOnlyRuntimeFolderGivesWayToTheHomeFolder) {
  HomeInLockFolder home("read-only-home");
  const std::string runtime = CPrivateLockFolder::Folder() + "/read-only";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  const std::string reason = j7test::RunOnPrivateTmpfs(runtime, MS_RDONLY, "size=64k", [&] {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    CAtomicInstance instance;
    EXPECT_TRUE(instance.Validate()) << instance.Refusal();
    EXPECT_EQ(instance.Path(), home.LockFile());
  });
  if (!reason.empty()) GTEST_SKIP() << "no read-only file system: " << reason;
}

TEST(SingleInstanceLock, SecondInstanceIsRefusedUntilTheFirstIsGone) {
  auto first = std::make_unique<CAtomicInstance>();
  ASSERT_TRUE(first->Validate());
  std::string path = first->Path();
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  {
    CAtomicInstance second;
    EXPECT_FALSE(second.Validate());
  }
  // The refused instance neither closed nor removed the holder's file.
  EXPECT_TRUE(fs::exists(path));
  CAtomicInstance third;
  EXPECT_FALSE(third.Validate());

  first.reset();
  EXPECT_FALSE(fs::exists(path));
  CAtomicInstance fourth;
  EXPECT_TRUE(fourth.Validate());
}

TEST(SingleInstanceLock, HoldsAgainstAnotherProcess) {
  CAtomicInstance holder;
  ASSERT_TRUE(holder.Validate());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CAtomicInstance other;
    _exit(other.Validate() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process took the lock";
}

TEST(SingleInstanceLock, FileLeftBehindByACrashedHolderIsTakenAgain) {
  std::string path = CAtomicInstance::LockFilePath();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* leaked = new CAtomicInstance;  // ends without its destructor, like a crash
    _exit(leaked->Validate() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(fs::exists(path));
  CAtomicInstance next;
  EXPECT_TRUE(next.Validate());
}

TEST(SingleInstanceLock, ASymlinkInPlaceOfTheFileIsNotFollowed) {
  std::string path = CAtomicInstance::LockFilePath();
  std::string target = CPrivateLockFolder::Folder() + "/target";
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  {
    CAtomicInstance instance;
    EXPECT_FALSE(instance.Validate());
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(path));  // a refused instance removes nothing
  fs::remove(path);
}

TEST(SingleInstanceLock, NoLockWithoutAUsableFolder) {
  CAtomicInstance missing(CPrivateLockFolder::Folder() + "/no/such/folder/j7.lock");
  EXPECT_FALSE(missing.Validate());
  CAtomicInstance empty(std::string{});
  EXPECT_FALSE(empty.Validate());
}

}  // namespace
