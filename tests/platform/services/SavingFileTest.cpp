// Saving over a file that has other hard links writes into the file itself: a disk too full for the new content
// refuses the save with the old content whole under every name, and a copy that fails part-way keeps the saved data
// where later saves leave it, and says where.

#include "platform/services/SavingFile.h"
#include "TempFolder.h"
#include "tests/platform/FileSizeLimit.h"
#include "tests/platform/PrivateTmpfs.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using j7test::FileSizeLimit;

TEST(SavingAHardLinkedFile, AFullDiskRefusesTheSaveAndKeepsTheOldContentUnderEveryName) {
  TempFolder folder;
  const fs::path file = folder.Path() / "bank.J7all";
  const fs::path other = folder.Path() / "hard.J7all";
  const std::string reason = j7test::RunOnPrivateTmpfs(folder.Path(), 0, "size=1m", [&] {
    const std::string old(300 * 1024, 'o');
    const std::string saved(500 * 1024, 'n');
    Write(file, old);
    fs::create_hard_link(file, other);
    {
      CHfcSavingFile saving;
      ASSERT_TRUE(saving.Begin(file));
      Write(saving.TemporaryPath(), saved);
      // What is left of the disk cannot hold the new content beside the old.
      const int filler = ::open((folder.Path() / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      ASSERT_GE(filler, 0);
      const std::string block(4096, 'f');
      while (::write(filler, block.data(), block.size()) > 0) {
      }
      ::close(filler);

      EXPECT_FALSE(saving.Commit());
      EXPECT_EQ(saving.Problem(), "") << "the old file is whole: nothing to tell beyond the failure";
      EXPECT_EQ(saving.Reason(), std::strerror(ENOSPC));
    }
    EXPECT_TRUE(Read(file) == old) << "the old content is gone";
    EXPECT_TRUE(Read(other) == old);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"bank.J7all", "filler", "hard.J7all"}));

    // With room again, the save goes through under both names.
    fs::remove(folder.Path() / "filler");
    CHfcSavingFile saving;
    ASSERT_TRUE(saving.Begin(other));
    Write(saving.TemporaryPath(), saved);
    EXPECT_TRUE(saving.Commit());
    EXPECT_TRUE(Read(file) == saved);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
  });
  if (!reason.empty()) GTEST_SKIP() << "no small file system to fill: " << reason;
}

TEST(SavingAHardLinkedFile, ACopyThatFailsPartWayKeepsTheSavedDataAndSaysWhere) {
  TempFolder folder;
  const fs::path file = folder.Path() / "bank.J7all";
  const fs::path other = folder.Path() / "hard.J7all";
  const std::string saved(128 * 1024, 'n');
  Write(file, std::string(256 * 1024, 'o'));
  fs::create_hard_link(file, other);
  {
    CHfcSavingFile saving;
    ASSERT_TRUE(saving.Begin(file));
    Write(saving.TemporaryPath(), saved);
    {
      FileSizeLimit limit(64 * 1024);
      EXPECT_FALSE(saving.Commit());
    }
    const std::string problem = saving.Problem();
    EXPECT_NE(problem.find(file.string() + " may be incomplete"), std::string::npos) << problem;
    const std::size_t at = problem.find("kept in ");
    ASSERT_NE(at, std::string::npos) << problem;
    const fs::path where = problem.substr(at + 8);
    EXPECT_EQ(where.parent_path(), folder.Path());
    EXPECT_FALSE(CHfcSavingFile::IsTemporaryName(where.filename().string(), nullptr))
        << "a later save in the folder would remove it once this process has ended";
  }
  // The saving is gone, its data stays.
  std::vector<std::string> names = Names(folder.Path());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "bank.J7all");
  EXPECT_EQ(names[1].rfind("bank.J7all.saving-", 0), 0u) << names[1];
  EXPECT_TRUE(Read(folder.Path() / names[1]) == saved);
  EXPECT_EQ(names[2], "hard.J7all");
}

}  // namespace
