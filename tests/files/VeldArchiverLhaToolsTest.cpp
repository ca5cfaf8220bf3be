// The archive body is standard -lh5-: independent LHA tools must read what we write, and we must read what
// they write. The tools are found at configure time (J7_LHASA, J7_JLHA); a test is skipped without them.
#include "files/ArchiveTestData.h"
#include "files/CVeldArchiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace ArchiveTestData;
namespace fs = std::filesystem;

namespace {
// coded is the form a test expects compressData() to choose; wrapInLha() checks it against the
// sizes in the header.
struct Member {
  std::string name;
  Bytes data;
  bool coded = true;  // else stored
};

// The names go unquoted into a shell command in WeExtractJlhaArchives, so they must stay free of
// spaces and shell characters.
std::vector<Member> members() {
  return {{"text.bin", textLike(200000, 31)},
          {"run.bin", Bytes(1000, 'Z')},
          {"sparse.bin", sparse(70000, 32)},
          {"runs.bin", runs(100000, 33)}};
}

// Inputs whose coded body would be exactly as long as themselves: stored.
std::vector<Member> equalLengthMembers() {
  std::vector<Member> list;
  for (const EqualLengthInput& input : equalLengthInputs())
    list.push_back({"equal" + std::to_string(list.size()) + ".bin", input.data, false});
  return list;
}

class LhaTools : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "j7-lha-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable string, and pattern
    // holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // With an error code remove_all() reports failure instead of throwing, so a failed clean-up
    // does not fail the test.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  // An unset variable and an empty one both give an empty string, which the tests take as a reason
  // to skip.
  static std::string tool(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? path : "";
  }

  // Runs the tool with the given arguments inside dir.
  static void run(const std::string& tool, const std::string& arguments, const fs::path& dir) {
    const std::string command = "cd '" + dir.string() + "' && '" + tool + "' " + arguments + " >/dev/null 2>&1";
    // A failed assertion leaves only this function, not the calling test, which goes on and has to
    // notice the absent result itself.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  static Bytes readFile(const fs::path& path) {
    // A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void writeFile(const fs::path& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }

  fs::path m_dir;
};

// Writes the lowest byte first: 0x00210000 in 4 bytes becomes 00 00 21 00. getLE() is the inverse.
void putLE(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

uint32_t getLE(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// An LHA archive of level-0 headers whose members are our archive bodies, told apart as our header does: equal
// sizes are a stored body (-lh0-), others a coded one (-lh5-).
Bytes wrapInLha(const std::vector<Member>& list) {
  Bytes lzh;
  for (const Member& m : list) {
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(m.data.data(), m.data.size(), length));
    uint32_t compressed = 0, uncompressed = 0;
    uint16_t crc = 0;
    CVeldArchiver::getHeaderInfo(archive.get(), compressed, uncompressed, crc);
    // Without this check a change in the choice between coding and storing would go unnoticed,
    // since the method below is derived from the same sizes and the tool would still extract the
    // member.
    EXPECT_EQ(compressed < uncompressed, m.coded) << m.name;
    EXPECT_LE(compressed, uncompressed) << m.name;

    const unsigned char method = compressed == uncompressed ? '0' : '5';
    // h leaves out the size and checksum bytes that precede it in the file, so offsets here are 2
    // lower than those in WeExtractJlhaArchives.
    Bytes h = {'-', 'l', 'h', method, '-'};
    putLE(h, compressed, 4);
    putLE(h, uncompressed, 4);
    putLE(h, 0x00210000, 4);  // MS-DOS time stamp 1980-01-01 00:00
    h.push_back(0x20);        // attribute: archive
    h.push_back(0);           // header level 0
    h.push_back(static_cast<unsigned char>(m.name.size()));
    h.insert(h.end(), m.name.begin(), m.name.end());
    putLE(h, crc, 2);
    unsigned sum = 0;
    for (unsigned char b : h) sum += b;
    // The size must fit one byte. The fixed fields and CRC take 22 bytes, so text.bin gives 30 and
    // a name may have at most 233 characters.
    lzh.push_back(static_cast<unsigned char>(h.size()));
    // The checksum is the sum of the header bytes after these first two, cut to its low 8 bits.
    lzh.push_back(static_cast<unsigned char>(sum));
    lzh.insert(lzh.end(), h.begin(), h.end());
    // Our own header is dropped; the body goes in unchanged, which is what puts its format to the
    // test.
    lzh.insert(lzh.end(), archive.get() + CVeldArchiver::kHeaderSize, archive.get() + length);
  }
  // A header size of zero marks the end of the archive.
  lzh.push_back(0);
  return lzh;
}

void expectToolExtracts(const std::string& tool, const std::string& arguments, const fs::path& dir,
                        const std::vector<Member>& list = members()) {
  const fs::path lzh = dir / "ours.lzh";
  {
    // The inner scope closes the stream, so the archive is fully written before the tool opens it.
    std::ofstream out(lzh, std::ios::binary);
    const Bytes bytes = wrapInLha(list);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The tool runs in a directory of its own, so the files found there are the ones it extracted.
  const fs::path into = dir / "out";
  fs::create_directory(into);
  const std::string command =
      "cd '" + into.string() + "' && '" + tool + "' " + arguments + " '" + lzh.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const Member& m : list) {
    std::ifstream in(into / m.name, std::ios::binary);
    const Bytes got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A member the tool did not produce reads as empty and so fails here. Comparing inside
    // EXPECT_TRUE keeps whole files out of the failure message.
    EXPECT_TRUE(got == m.data) << m.name << " differs";
  }
}

TEST_F(LhaTools, LhasaExtractsOurArchives) {
  const std::string lhasa = tool("J7_LHASA");
  if (lhasa.empty()) GTEST_SKIP() << "lhasa not installed";
  expectToolExtracts(lhasa, "xq", m_dir);
}

// A reader that goes by the sizes alone reads data whose coded body would have been as long as itself.
TEST_F(LhaTools, LhasaExtractsDataThatCodesToItsOwnLengthAsStored) {
  const std::string lhasa = tool("J7_LHASA");
  if (lhasa.empty()) GTEST_SKIP() << "lhasa not installed";
  expectToolExtracts(lhasa, "xq", m_dir, equalLengthMembers());
}

TEST_F(LhaTools, JlhaExtractsOurArchives) {
  const std::string jlha = tool("J7_JLHA");
  if (jlha.empty()) GTEST_SKIP() << "jlha not installed";
  expectToolExtracts(jlha, "xq", m_dir);
}

TEST_F(LhaTools, WeExtractJlhaArchives) {
  const std::string jlha = tool("J7_JLHA");
  if (jlha.empty()) GTEST_SKIP() << "jlha not installed";
  const auto list = members();
  std::string names;
  for (const Member& m : list) {
    writeFile(m_dir / m.name, m.data);
    names += " " + m.name;
  }
  run(jlha, "a0o5q theirs.lzh" + names, m_dir);  // level-0 headers, method -lh5-

  const Bytes lzh = readFile(m_dir / "theirs.lzh");
  std::size_t at = 0;
  std::size_t found = 0;
  // Stops at the zero end mark, or at the end of the data if there is none.
  while (at < lzh.size() && lzh[at] != 0) {
    const unsigned char* h = &lzh[at];
    const std::size_t headerSize = h[0];
    // The size byte does not count itself or the checksum, hence the 2 added here and in body.
    ASSERT_LE(at + 2 + headerSize, lzh.size());
    ASSERT_EQ(std::string(h + 2, h + 7), "-lh5-");
    ASSERT_EQ(h[20], 0) << "header level";
    const uint32_t compressed = getLE(h + 7, 4);
    const uint32_t uncompressed = getLE(h + 11, 4);
    // The name starts at offset 22 with its length just before it, and the CRC follows directly,
    // so its position depends on the name.
    const std::string name(h + 22, h + 22 + h[21]);
    const auto crc = static_cast<uint16_t>(getLE(h + 22 + h[21], 2));
    const std::size_t body = at + 2 + headerSize;
    ASSERT_LE(body + compressed, lzh.size());

    // Putting our header in front of the foreign body, with the size and CRC the tool recorded,
    // lets extractData() check its output against the tool's own checksum.
    const Bytes archive = makeArchive(Bytes(lzh.begin() + static_cast<std::ptrdiff_t>(body),
                                            lzh.begin() + static_cast<std::ptrdiff_t>(body + compressed)),
                                      uncompressed, crc);
    Bytes out(uncompressed);
    EXPECT_EQ(CVeldArchiver::extractData(archive.data(), archive.size(), out.data(), out.size()), uncompressed) << name;
    bool matched = false;
    // Name and contents must match in the same member, so swapped files are caught.
    for (const Member& m : list) matched = matched || (m.name == name && m.data == out);
    EXPECT_TRUE(matched) << name;
    ++found;
    at = body + compressed;
  }
  // An empty or cut-off archive would end the loop early without a failure; the count catches
  // that.
  EXPECT_EQ(found, list.size());
}
}  // namespace
