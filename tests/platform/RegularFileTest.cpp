// Opening a file to read it whole by its path: only a regular file opens, nothing waits (a FIFO's writer), and what
// does not open says why in words the user can be shown.

#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <tuple>

namespace {

namespace fs = std::filesystem;

class RegularFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "j7-regular-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(m_folder / "data.J7all", std::ios::binary) << "the data";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }
  fs::path m_folder;
};

TEST_F(RegularFile, OnlyARegularFileOpensAndTheOthersSayWhy) {
  fs::create_symlink("data.J7all", m_folder / "link.J7all");
  fs::create_symlink("gone.J7all", m_folder / "dangling.J7all");
  fs::create_directory(m_folder / "folder.J7all");
  ASSERT_EQ(mkfifo((m_folder / "pipe.J7all").c_str(), 0600), 0);
  struct Case {
    std::string path;
    int error;  // 0: opens
    const char* reason;
  } cases[] = {
      {(m_folder / "data.J7all").string(), 0, ""},
      {(m_folder / "link.J7all").string(), 0, ""},
      {(m_folder / "missing.J7all").string(), ENOENT, "No such file or directory"},
      {(m_folder / "dangling.J7all").string(), ENOENT, "No such file or directory"},
      {(m_folder / "folder.J7all").string(), EISDIR, "Is a directory"},
      {(m_folder / "pipe.J7all").string(), EINVAL, "Not a regular file"},
      {"/dev/zero", EINVAL, "Not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto opened = std::async(std::launch::async, [&] {
      std::string reason;
      const int fd = HfcOpenRegularFile(c.path.c_str(), &reason);
      const int error = fd < 0 ? errno : 0;
      if (fd >= 0) close(fd);
      CHfcRegularFileStream stream(c.path.c_str());
      EXPECT_EQ(stream.IsOpen(), fd >= 0);
      EXPECT_EQ(stream.Reason(), reason);
      return std::make_tuple(error, reason, std::string(std::istreambuf_iterator<char>(stream), {}));
    });
    // Only a guard against a hang: an open that waits is released by a writer and fails the test.
    if (opened.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the open waits for a writer";
      const int writer = open((m_folder / "pipe.J7all").c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    const auto [error, reason, content] = opened.get();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(content, c.error == 0 ? "the data" : "");
  }
}

// Root reads every file, so the refusal is seen in a child that is not root.
TEST_F(RegularFile, AFileWithoutReadPermissionSaysSo) {
  const fs::path locked = m_folder / "data.J7all";
  fs::permissions(locked, fs::perms::none);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    std::string reason;
    const int fd = HfcOpenRegularFile(locked.c_str(), &reason);
    _exit(fd < 0 && errno == EACCES && reason == "Permission denied" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 2 ? "the child cannot drop root" : "not refused");
}

}  // namespace
