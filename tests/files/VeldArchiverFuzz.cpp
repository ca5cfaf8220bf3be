// libFuzzer target for the archive decoder: any bytes as an archive, extracted into a buffer of exactly the
// size its header asks for (capped), so that the sanitizers see every access past the buffers.
#include "files/CVeldArchiver.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr uint32_t kMaxOutput = 1u << 20;
  uint32_t compressed = 0, uncompressed = 0;
  uint16_t crc = 0;
  if (size < CVeldArchiver::kHeaderSize || !CVeldArchiver::getHeaderInfo(data, compressed, uncompressed, crc) ||
      uncompressed == 0 || uncompressed > kMaxOutput) {
    unsigned char out[1];
    CVeldArchiver::extractData(data, size, out, sizeof out);
    return 0;
  }
  std::unique_ptr<unsigned char[]> out(new unsigned char[uncompressed]);
  const std::size_t n = CVeldArchiver::extractData(data, size, out.get(), uncompressed);
  if (n != 0 && n != uncompressed) std::abort();
  return 0;
}
