// MD5 against the test suite of RFC 1321, the block boundaries of the padding, a custom initial
// state, and the system's md5sum over data of every length around the boundaries.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/HfcMd5.h"

namespace {

std::string Hex(const void* data, size_t length, const unsigned char* initial = nullptr) {
  unsigned char digest[16];
  HfcMd5Calc(data, length, digest, initial);
  char text[33];
  EXPECT_EQ(HfcMd5ToCString(digest, text), 32);
  return text;
}

TEST(Md5, Rfc1321TestSuite) {
  struct Row {
    const char* text;
    const char* digest;
  };
  const Row rows[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Row& row : rows) {
    unsigned char digest[16];
    HfcMd5CalcFromCString(row.text, digest, nullptr);
    char text[40];
    HfcMd5ToCString(digest, text);
    EXPECT_STREQ(text, row.digest) << '"' << row.text << '"';
  }
}

TEST(Md5, PaddingBoundaries) {
  // 55 bytes leave room for the 0x80 byte and the length in one block; 56 need a second.
  struct Row {
    size_t length;
    const char* digest;
  };
  const Row rows[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"},
  };
  for (const Row& row : rows) {
    const std::string data(row.length, 'a');
    EXPECT_EQ(Hex(data.data(), data.size()), row.digest) << row.length;
  }
}

TEST(Md5, CustomInitialStateReplacesTheChainingValues) {
  // The standard values as an explicit state give the standard digest.
  const unsigned char standard[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                      0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
  EXPECT_EQ(Hex("abc", 3, standard), "900150983cd24fb0d6963f7d28e17f72");
  // Other states, from an independent implementation that takes the state as a parameter; the
  // padding's length field describes only the data given, across the 56-byte boundary too.
  unsigned char other[16];
  for (int k = 0; k < 16; ++k) other[k] = static_cast<unsigned char>(k * 17);
  const unsigned char zeros[16] = {};
  EXPECT_EQ(Hex("abc", 3, other), "c40edff9da3efd5e2bd9fec65e2a8539");
  EXPECT_EQ(Hex("", 0, zeros), "b0e641c998cc3eae6fa2f8726d98cddd");
  const std::string x56(56, 'x');
  EXPECT_EQ(Hex(x56.data(), x56.size(), other), "98fb26018497d26fd69bd7d977db491e");
}

TEST(Md5, MatchesTheSystemsMd5sum) {
  if (std::system("command -v md5sum > /dev/null 2>&1") != 0) GTEST_SKIP() << "no md5sum";
  const std::string path = ::testing::TempDir() + "j7_md5_probe.bin";
  for (size_t length : {0u, 1u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 1000u, 65537u}) {
    std::vector<unsigned char> data(length);
    for (size_t k = 0; k < length; ++k) data[k] = static_cast<unsigned char>((k * 131 + length) & 0xFF);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(length));
    FILE* pipe = popen(("md5sum '" + path + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
    pclose(pipe);
    EXPECT_EQ(Hex(data.data(), data.size()), std::string(line, 32)) << length;
  }
  std::remove(path.c_str());
}

}  // namespace
