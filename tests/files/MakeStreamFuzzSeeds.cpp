// Writes a seed corpus for the stream reader's fuzz target: small native streams of our writer, PCG files of
// both models and the head of a sibling all-data file, each behind the target's two selector bytes.
#include "FilesTestSupport.h"
#include "PcgFixture.h"

#include "files/NativeStreamWriter.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace PcgFixture;

namespace {
// Main fills the shared image with a pattern, has the native writer serialise parts of it, and
// adds two PCG files built from fixture records plus a bare header. Each of these streams is
// written out once per value of the leading mode byte. The native helper reads the shared image,
// so the pattern must be in place before the list of streams is built.
std::string native(Z6200::FTYPE type, std::uint32_t index, const Z6200::FXBFILTERINFO& filter = {}) {
  Z6200::PERSISTPARAMS params{};
  params.type = type;
  params.index = index;
  params.pChunk = &FilesTest::SharedImage();
  params.filter = filter;
  std::ostringstream out;
  Z6200::PersistSaveStream(out, 0, &params, static_cast<Z6200::ePCMSET>(1));
  return out.str();
}

// Overwrites the big-endian version field at offset 8, which fits bare native streams only: in a
// wrapped one the native header starts further in. The stream is taken by value, so the caller's
// copy keeps its version.
std::string versionOne(std::string stream) {
  Z6200::WriteBE32(reinterpret_cast<unsigned char*>(&stream[8]), 1);
  return stream;
}

std::string ownPcg() {
  Bytes body = chunk("PRG1", bank("PBK1", 16, 1, 4208, 0x8000, records(1, 4208, 1)), 0);
  append(body, chunk("PRG1", bank("MBK1", 16, 1, 3672, 0x20001, records(1, 3672, 2)), 0));
  append(body, chunk("CMB1", bank("CBK1", 16, 1, 7492, 3, records(1, 7492, 3)), 16));
  append(body, chunk("DKT1", bank("DBK1", 16, 1, 12824, 0x20002, records(1, 12824, 4)), 16));
  append(body, chunk("GLB1", records(1, 27452, 5), 16));
  Bytes motions = be32(1);
  append(motions, be32(12288));
  append(motions, be32(0));
  append(motions, records(1, 12288, 6));
  append(body, chunk("FRM1", motions, 0));
  Bytes list = be32(2);
  append(list, Bytes(8, 0));
  append(list, {0, 4, 0, 0, 0x03, 0xE7, 0, 0});
  Bytes names = be32(2);
  append(names, Bytes(8, 0));
  append(names, records(2, 32, 'A'));
  // DPI1 encloses both inner chunks, so they are joined in a buffer of their own before being
  // wrapped.
  Bytes patterns = chunk("DPN1", list, 0);
  append(patterns, chunk("DPD1", names, 0));
  append(body, chunk("DPI1", patterns, 0));
  return file({}, body);
}

// Same nesting as ownPcg, but with programs of 1788 bytes, combinations of 2628 and a global of
// 17344; drum kits keep 12824.
std::string siblingPcg() {
  Bytes body = chunk("PRG1", bank("PBK1", 32, 1, 1788, 1, records(1, 1788, 1)), 0);
  append(body, chunk("CMB1", bank("CBK1", 32, 1, 2628, 2, records(1, 2628, 2)), 32));
  append(body, chunk("DKT1", bank("DBK1", 32, 1, 12824, 0, records(1, 12824, 3)), 32));
  append(body, chunk("GLB1", records(1, 17344, 4), 32));
  return file(h47(), body);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  FilesTest::FillImagePattern();
  Z6200::FXBFILTERINFO filter{};
  // Bit 1 selects combination bank 1; progSlotsHigh continues after six low slots, so its bit 0 is
  // slot 6.
  filter.combiBanksLow = 0x02;
  filter.combiCount = 1;
  filter.songCount = 1;
  filter.progSlotsHigh = 0x01;
  filter.progCount = 1;
  filter.drumKitCount = 1;
  filter.formantMotionCount = 1;
  filter.global = 1;
  std::string h47Head(32, '\0');
  std::memcpy(&h47Head[0], "tra ", 4);
  // Low byte of the big-endian version at offset 8, giving 2; the length at offset 4 stays zero.
  h47Head[11] = 2;
  std::memcpy(&h47Head[16], "VH47", 4);
  const std::vector<std::string> streams = {
      native(Z6200::kFTypeProgram, 0),
      versionOne(native(Z6200::kFTypeCombination, 0)),
      native(Z6200::kFTypeSong, 0),
      native(Z6200::kFTypeDrumKit, 3),
      native(Z6200::kFTypeFormantMotion, 2),
      native(Z6200::kFTypeWrappedProgram, 0),
      native(Z6200::kFTypeBankChunk, 0, filter),
      versionOne(native(Z6200::kFTypeBankChunk, 0, filter)),
      native(Z6200::kFTypeWrappedBankChunk, 0, filter),
      ownPcg(),
      siblingPcg(),
      h47Head,
  };
  int index = 0;
  for (const std::string& stream : streams)
    for (char mode = 0; mode < 3; ++mode) {
      const std::string seed = std::string(1, mode) + std::string(1, 3) + stream;
      // The index runs on across both loops: the third stream with mode 1 becomes seed7.bin, and
      // twelve streams give 36 files.
      const std::string path = std::string(argv[1]) + "/seed" + std::to_string(index++) + ".bin";
      std::FILE* f = std::fopen(path.c_str(), "wb");
      // Closing is checked too, because buffered data may fail to reach the disk only then.
      if (!f || std::fwrite(seed.data(), 1, seed.size(), f) != seed.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        return 1;
      }
    }
  return 0;
}
