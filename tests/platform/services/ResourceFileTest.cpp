// The read-only resource file: the bundle's installed file or the module's blob, read through the
// framework's file class.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/services/CHfcResourceFile.h"
#include "platform/services/HfcBundle.h"
#include "platform/services/HfcEmbeddedResources.h"
#include "platform/services/TempFolder.h"

namespace {

// Plain bytes without a terminator, so the length comes from sizeof alone: 8.
const unsigned char kBlob[] = {'b', 'u', 'i', 'l', 't', '-', 'i', 'n'};
const tagHfcEmbeddedResource kResources[] = {{"song.mid", kBlob, sizeof kBlob}, {"both.txt", kBlob, sizeof kBlob}};
// Registration happens while the program's statics are initialised, before a test runs; SetUp
// checks the result.
const bool kRegistered = HfcRegisterEmbeddedResources(kResources, std::size(kResources));

std::string ReadAll(CHfcResourceFile& file) {
  std::string text;
  // Deliberately small, so that reading takes several calls, each going on where the last one
  // stopped. "installed" has 9 bytes and comes in three reads; a fourth returns 0 and ends the
  // loop.
  char buffer[3];
  for (long n; (n = file.Read(buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  return text;
}

class ResourceFile : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    std::ofstream(m_folder.Path() / "both.txt", std::ios::binary) << "installed";
    std::filesystem::create_directory(m_folder.Path() / "DLOG");
    std::ofstream(m_folder.Path() / "DLOG" / "128", std::ios::binary) << "dialog";
    // The bundle is shared by the whole program, so the earlier one is kept for TearDown to put
    // back.
    m_previous = HfcMacGetBundle();
    HfcMacSetBundle(std::make_shared<CHfcBundle>(std::string(), m_folder.Path().string()));
  }
  void TearDown() override { HfcMacSetBundle(m_previous); }

  TempFolder m_folder;
  HfcBundleRef m_previous;
};

TEST_F(ResourceFile, OpensTheInstalledFileBeforeTheBuiltInOne) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // "both.txt" exists as a file and as a blob, and the file wins. "song.mid" is only a blob, and
  // "DLOG/128" is a file in a subfolder.
  const Case cases[] = {{"both.txt", "installed"}, {"song.mid", "built-in"}, {"DLOG/128", "dialog"}};
  for (const Case& c : cases) {
    CHfcResourceFile file;
    ASSERT_TRUE(file.Open(nullptr, c.name, CHfcFile::kModeRead)) << c.name;
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(ReadAll(file), c.expected) << c.name;
    // Positions work on either kind.
    ASSERT_TRUE(file.SetPos(-2, CHfcFile::kFromEnd));
    int64_t at = 0;
    ASSERT_TRUE(file.GetPos(&at));
    // Two bytes before the end: position 7 for "installed", 6 for "built-in" and 4 for "dialog".
    EXPECT_EQ(at, static_cast<int64_t>(std::string(c.expected).size()) - 2) << c.name;
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpened());
  }
}

TEST_F(ResourceFile, RefusesNamesItCannotOpen) {
  CHfcResourceFile file;
  // A null or empty name is refused like a missing one, and so is one with characters outside
  // ASCII.
  for (const char* name : {static_cast<const char*>(nullptr), "", "missing.txt", "b\xC3\xB6th.txt"})
    EXPECT_FALSE(file.Open("ignored", name, CHfcFile::kModeRead)) << (name ? name : "null");
  EXPECT_FALSE(file.IsOpened());
  // A failed open leaves no file open from before either.
  ASSERT_TRUE(file.Open(nullptr, "song.mid", CHfcFile::kModeRead));
  EXPECT_FALSE(file.Open(nullptr, "missing.txt", CHfcFile::kModeRead));
  EXPECT_FALSE(file.IsOpened());
}

TEST_F(ResourceFile, NeverWritesAndAClosedFileReadsNothing) {
  CHfcResourceFile file;
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  EXPECT_FALSE(file.SetPos(0, CHfcFile::kFromStart));
  EXPECT_FALSE(file.Close());

  // Whatever permission is asked for, the installed file is not changed.
  for (long permission : {CHfcFile::kModeWrite, CHfcFile::kModeReadWrite}) {
    // The second round opens again without a Close. Write takes 0 bytes and does not move the
    // position, so the read after it still starts at the first byte.
    ASSERT_TRUE(file.Open(nullptr, "both.txt", static_cast<int>(permission)));
    EXPECT_EQ(file.Write("changed", 7), 0);
    EXPECT_EQ(ReadAll(file), "installed");
  }
  file.Close();
  std::ifstream in(m_folder.Path() / "both.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "installed");
}

}  // namespace
