/*
 * Recognises a stream's format by running header probes one after another, and loads the foreign
 * formats among them. A probe may move the stream or leave it in a failed state, so rewind goes
 * back to the remembered start before the next one; a stream that cannot tell its position is
 * refused. PersistFindStreamType turns exceptions from the probes into "not found", whereas
 * LoadForeignStream throws when a recognised format does not load.
 */
#include "files/StreamTypeDetection.h"

#include "files/BigEndian.h"
#include "files/CImportPcg.h"
#include "files/CImportTessel.h"
#include "files/NativeStreamReader.h"
#include "files/PersistErrors.h"
#include "files/RecordTypes.h"
#include "files/VstChunk.h"
#include "files/W25880AllData.h"
#include "platform/RegularFile.h"

#include <cstring>
#include <istream>

namespace Z6200 {
namespace {
void rewind(std::istream& stream, std::streampos start) {
  // The flags are cleared first, as seekg does nothing while failbit is set, and a read that ran
  // into the end leaves it set.
  stream.clear();
  stream.seekg(start);
}

void report(FTYPE* type, unsigned char* kind, FTYPE foundType, unsigned char foundKind) {
  if (type) *type = foundType;
  if (kind) *kind = foundKind;
}

// Probes in the loader's order; the stream stands where the recognising probe left it.
bool findType(std::istream& stream, FTYPE& type, unsigned char& kind) {
  const std::streampos start = stream.tellg();
  if (start == std::streampos(-1)) return false;
  if (ParseStreamNativeHeader(stream, &type, &kind, nullptr, nullptr)) return true;
  rewind(stream, start);
  // The native header is expected right behind the wrapper, so there is no rewind between these
  // two probes.
  if (ParseStreamVSTHeader(stream) && ParseStreamNativeHeader(stream, &type, &kind, nullptr, nullptr)) return true;
  rewind(stream, start);
  int pcgKind = -1;
  if (CImportPcg::getPcgStreamInfoEx(stream, &pcgKind) && (pcgKind == 0 || pcgKind == 1)) {
    type = pcgKind == 0 ? kFTypePcg : kFTypeH47Pcg;
    kind = pcgKind == 0 ? kDataKindOwn : kDataKindH47;
    return true;
  }
  rewind(stream, start);
  int libraryKind = -1;
  if (CImportTessel::getTesselStreamInfoEx(stream, &libraryKind) && (libraryKind == 0 || libraryKind == 1)) {
    type = libraryKind == 0 ? kFTypeTesselLibrary : kFTypeY4Library;
    kind = kDataKindLibrary;
    return true;
  }
  rewind(stream, start);
  if (ParseStreamW25880NativeHeader(stream, &type, &kind, nullptr, nullptr)) return true;
  rewind(stream, start);
  // The failed probes were given these same variables and may have written to them.
  type = kFTypeNone;
  kind = 0;
  return false;
}
}  // namespace

bool ParseStreamW25880NativeHeader(std::istream& stream, FTYPE* type, unsigned char* kind, int* version, ePCMSET* set) {
  report(type, kind, kFTypeNone, 0);
  if (version) *version = 0;
  if (set) *set = static_cast<ePCMSET>(0);
  unsigned char header[32];
  stream.read(reinterpret_cast<char*>(header), sizeof header);
  // The count is tested first because a short read leaves part of header unset.
  if (stream.gcount() != static_cast<std::streamsize>(sizeof header) || std::memcmp(header, "tra ", 4) != 0 ||
      std::memcmp(header + 16, "VH47", 4) != 0 || ReadBE32(header + 8) != 2)
    return false;
  report(type, kind, kFTypeH47AllData, kDataKindH47);
  if (version) *version = 2;
  if (set) *set = static_cast<ePCMSET>(static_cast<std::int32_t>(ReadBE32(header + 24)));
  return true;
}

bool PersistFindStreamType(std::istream& stream, FTYPE* type, unsigned char* kind) {
  report(type, kind, kFTypeNone, 0);
  std::ios::iostate mask = stream.exceptions();
  FTYPE foundType = kFTypeNone;
  unsigned char foundKind = 0;
  bool found = false;
  try {
    // With an empty mask a short read only sets flags instead of throwing, whatever mask the
    // caller had chosen.
    stream.exceptions(std::ios::goodbit);
    stream.clear();
    found = findType(stream, foundType, foundKind);
  } catch (...) {
    found = false;
  }
  try {
    // Putting the mask back throws at once if the stream already has one of its bits set; the mask
    // is in place by then, so the exception can be dropped.
    stream.exceptions(mask);
  } catch (...) {
  }
  if (found) report(type, kind, foundType, foundKind);
  return found;
}

bool PersistFindStreamType(const char* path, FTYPE* type, unsigned char* kind) {
  report(type, kind, kFTypeNone, 0);
  if (!path) return false;
  // Only a regular file is read: opening a FIFO waits for a writer, and a device may never end.
  CHfcRegularFileStream file(path);
  return file.IsOpen() && PersistFindStreamType(file, type, kind);
}

bool LoadForeignStream(std::istream& stream, PERSISTPARAMS* params, CDirtyFlagSet& dirty, ePCMSET current,
                       ePCMSET& stored) {
  stored = static_cast<ePCMSET>(0);
  const std::streampos start = stream.tellg();
  if (start == std::streampos(-1)) return false;
  const EPcmSet target = PcmSetOf(current);
  int kind = -1;
  if (CImportPcg::getPcgStreamInfoEx(stream, &kind) && (kind == 0 || kind == 1)) {
    // The importer gets the stream from its start, not from where the probe stopped.
    rewind(stream, start);
    params->type = kind == 0 ? kFTypePcg : kFTypeH47Pcg;
    // Failure throws rather than returning false, so a recognised stream is not tried as another
    // format.
    if (!CImportPcg::importPcgData(stream, params->pChunk, target, dirty, params->namesLock))
      throw fileioerror("load PCG failed");
    return true;
  }
  rewind(stream, start);
  kind = -1;
  if (CImportTessel::getTesselStreamInfoEx(stream, &kind) && (kind == 0 || kind == 1)) {
    params->type = kind == 0 ? kFTypeTesselLibrary : kFTypeY4Library;
    rewind(stream, start);
    if (!CImportTessel::importTesselData(stream, params->pChunk, dirty)) throw fileioerror("load PCG failed");
    return true;
  }
  rewind(stream, start);
  ePCMSET headerSet = static_cast<ePCMSET>(0);
  if (ParseStreamW25880NativeHeader(stream, nullptr, nullptr, nullptr, &headerSet)) {
    params->type = kFTypeH47AllData;
    stored = headerSet;
    // From here a body that ends early throws. There is no rewind before the body loader, which
    // goes on right behind the 32 header bytes, and the caller's exception mask is not put back
    // here.
    stream.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit);
    LoadStreamW25880AllDataBody(stream, params->pChunk, dirty, target);
    return true;
  }
  rewind(stream, start);
  return false;
}
}  // namespace Z6200
