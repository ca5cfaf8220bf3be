// Writes a seed corpus for the archive decoder's fuzz target: archives of varied data made by our encoder.
#include "files/ArchiveTestData.h"
#include "files/CVeldArchiver.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace ArchiveTestData;

// Compresses six buffers of 300 to 20000 bytes, from a single repeated byte to random data, and
// stores each archive unchanged as seed0.veld to seed5.veld, stopping with status 1 at the first
// file error.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  // A failure here does not throw; it shows up when the first file cannot be opened.
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  const Bytes seeds[] = {Bytes(1000, 0x5A), textLike(3000, 1),   runs(5000, 2),
                         sparse(9000, 3),   randomBytes(300, 4), textLike(20000, 5)};
  int index = 0;
  for (const Bytes& data : seeds) {
    std::size_t length = 0;
    // The caller owns the returned array, and length receives the archive's size.
    std::unique_ptr<unsigned char[]> archive(CVeldArchiver::compressData(data.data(), data.size(), length));
    const std::string path = std::string(argv[1]) + "/seed" + std::to_string(index++) + ".veld";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(archive.get(), 1, length, f) != length || std::fclose(f) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
