#pragma once
// The bank chunk of a whole image as the plug-in writes it: the initial image, every bank in it, with a byte of every
// program and combination set to mark (0: left initial, as an instance that never reached the synthesizer saves it),
// saved in the sound mode given (-1: the initial image's).

#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "model/ImageRecordFlags.h"
#include "model/RemoteImage.h"
#include "model/tables/InitImages.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> WholeImageChunk(std::uint8_t mark, int mode = -1) {
  using namespace Z6200;
  auto image = std::make_unique<CHUNK_REMOTESYNTH>();
  InitAllChunk(image.get(), {INITCHUNK_GLOBAL, INITCHUNK_DRUMKIT, INITCHUNK_FMOTION, INITCHUNK_PROG,
                             INITCHUNK_TESSELOSC, INITCHUNK_COMBI, INITCHUNK_SEQTIMBRE});
  if (mark != 0) {
    for (auto& bank : image->programs)
      for (CHUNK_PROG& program : bank) program.raw[100] = mark;
    for (auto& bank : image->combis)
      for (auto& combi : bank) combi[100] = mark;
  }
  if (mode >= 0) image->mode = static_cast<std::uint8_t>(mode);
  PERSISTPARAMS params{};
  params.type = kFTypeBankChunk;
  params.pChunk = image.get();
  params.filter = {0xFF, 0xFF, 0x80, 0xFF, 0x80, 0xBF, 0xFF, 0x80, 0x90, 0x10, 1, 0};
  // The marked records came from the synthesizer, as a receive leaves them.
  SImageRecordFlags origins;
  for (int bank = kImageBankProgramSlot0; mark != 0 && bank < kImageBankSongs; ++bank)
    for (int record = 0; record < kSoundsPerBank; ++record) origins.Put(bank, record, true);
  params.origins = &origins;
  std::ostringstream stream(std::ios::binary);
  if (!PersistSaveStream(stream, 0, &params, ePCMSET(1))) return {};
  const std::string bytes = stream.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
