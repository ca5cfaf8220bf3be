#pragma once
// A host's bank chunk read into an image as the editor reads its files, and written again after an edit: the
// product tests' projects that differ from what the synthesizer holds.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "model/ImageRecordFlags.h"
#include "model/RemoteImage.h"

// Null when the chunk cannot be read; *read (when given) gets what the reader found, the records' origins into
// read->origins when it points somewhere.
inline std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> ImageOfChunk(const std::vector<uint8_t>& chunk,
                                                              Z6200::PERSISTPARAMS* read = nullptr) {
  auto image = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
  std::memset(image.get(), 0, sizeof *image);
  Z6200::PERSISTPARAMS params{};
  params.pChunk = image.get();
  params.origins = read ? read->origins : nullptr;
  CDirtyFlagSet dirty;
  Z6200::ePCMSET found{};
  std::istringstream stream(std::string(chunk.begin(), chunk.end()), std::ios::binary);
  if (!Z6200::PersistLoadStream(stream, 0, &params, dirty, Z6200::ePCMSET(1), &found)) return nullptr;
  if (read) *read = params;
  return image;
}

// The chunk with edit applied to its image, as a bank chunk; empty when it cannot be read or written. Written again
// with the records' origins it carried, or with origins when given.
inline std::vector<uint8_t> EditedChunk(const std::vector<uint8_t>& chunk,
                                        const std::function<void(Z6200::CHUNK_REMOTESYNTH&)>& edit,
                                        const Z6200::SImageRecordFlags* origins = nullptr) {
  Z6200::SImageRecordFlags carried;
  Z6200::PERSISTPARAMS params{};
  params.origins = &carried;
  auto image = ImageOfChunk(chunk, &params);
  if (!image) return {};
  edit(*image);
  if (origins != nullptr) carried = *origins;
  params.type = Z6200::kFTypeBankChunk;
  params.pChunk = image.get();
  if (!params.originsRead) params.origins = nullptr;
  std::ostringstream stream(std::ios::binary);
  if (!Z6200::PersistSaveStream(stream, 0, &params, Z6200::ePCMSET(1))) return {};
  const std::string bytes = stream.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The project with every program and combination bank changed: its restore sends all of them.
inline std::vector<uint8_t> EveryBankChanged(const std::vector<uint8_t>& project, std::uint8_t mark) {
  return EditedChunk(project, [mark](Z6200::CHUNK_REMOTESYNTH& image) {
    for (auto& bank : image.programs)
      for (Z6200::CHUNK_PROG& program : bank) program.raw[100] = mark;
    for (auto& bank : image.combis)
      for (auto& combi : bank) combi[100] = mark;
  });
}
