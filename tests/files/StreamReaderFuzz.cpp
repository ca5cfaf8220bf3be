// libFuzzer target for everything that reads a file the user opens: the first byte chooses the native loader
// (with its foreign branches), the type probe or the PCG importer; the second is the loader's bank or item
// index; the rest is the stream. The sanitizers see any access outside the data image.
#include "files/CDirtyFlagSet.h"
#include "files/CImportPcg.h"
#include "files/PersistErrors.h"
#include "files/NativeStreamReader.h"
#include "files/StreamTypeDetection.h"
#include "model/UserPatternName.h"
#include "model/RemoteImage.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<Z6200::CHUNK_REMOTESYNTH> image = std::make_unique<Z6200::CHUNK_REMOTESYNTH>();
  // A name holder, so that the names' chunk is read too.
  static std::vector<Z6200::CUserPatternName> names(1000);
  Z6200::CUserPatternNameHolder::theInstance = names.data();
  if (size < 2) return 0;
  std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  CDirtyFlagSet dirty;
  switch (data[0] % 3) {
    case 0: {
      Z6200::PERSISTPARAMS params{};
      params.pChunk = image.get();
      params.index = data[1];
      Z6200::ePCMSET stored{};
      // The second PCM set, so that version-1 data runs through the upgrade as well.
      Z6200::PersistLoadStream(stream, 0, &params, dirty, static_cast<Z6200::ePCMSET>(1), &stored);
      break;
    }
    case 1: {
      Z6200::FTYPE type{};
      unsigned char kind = 0;
      Z6200::PersistFindStreamType(stream, &type, &kind);
      break;
    }
    default:
      try {
        CImportPcg importer(image.get(), data[1] & 1 ? kPcmSet2 : kPcmSet1, dirty);
        importer.import(stream);
      } catch (const ImportPcgError&) {
        // Refusing bad input is the expected outcome; any other exception escapes and is a finding.
      }
      break;
  }
  return 0;
}
