/*
 * Builds recognisable records and takes their names apart again for comparison. NamedRecord is the
 * base: NamedProgram copies one into a CHUNK_PROG, and InitRecords keeps one buffer per kind and
 * passes out pointers to them. NameOf reads the name field back, and Padded gives the text to
 * expect there.
 */
#pragma once
// Small stand-ins for the data image's initial records: each record carries its name and a fill byte, so a test sees
// which record landed where.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/RemoteImage.h"

namespace Z6200::test {

inline std::vector<std::uint8_t> NamedRecord(std::size_t size, const char* name, std::uint8_t fill) {
  std::vector<std::uint8_t> record(size, fill);
  // Blanks the name field before the name goes in, so a short name is followed by spaces and not
  // by fill bytes. The record must hold at least kNameSize bytes.
  std::memset(record.data(), ' ', kNameSize);
  std::memcpy(record.data(), name, std::strlen(name));
  return record;
}

inline std::string NameOf(const std::uint8_t* record) {
  return std::string(reinterpret_cast<const char*>(record), kNameSize);
}

// The name may not exceed kNameSize, or the unsigned difference wraps.
inline std::string Padded(const std::string& name) { return name + std::string(kNameSize - name.size(), ' '); }

inline CHUNK_PROG NamedProgram(const char* name, std::uint8_t fill, int category) {
  CHUNK_PROG program;
  const auto record = NamedRecord(kProgSize, name, fill);
  std::memcpy(program.raw, record.data(), kProgSize);
  // Set after the copy, which would overwrite it.
  program.raw[kProgCategory] = static_cast<std::uint8_t>(category);
  return program;
}

struct InitRecords {
  std::vector<std::uint8_t> global = std::vector<std::uint8_t>(kGlobalSize, 0x11);
  std::vector<std::uint8_t> drumKit = NamedRecord(kDrumKitSize, "Drumkit00", 0x22);
  std::vector<std::uint8_t> formantMotion = NamedRecord(kFormantMotionSize, "Formant Motion 00", 0x23);
  std::vector<std::uint8_t> program = NamedRecord(kProgSize, "InitProgramUA000", 0x33);
  std::vector<std::uint8_t> tesselOsc = std::vector<std::uint8_t>(kTesselOscSize, 0x44);
  std::vector<std::uint8_t> combi = NamedRecord(kCombiSize, "InitCombi  UA000", 0x55);
  std::vector<std::uint8_t> songTimbre = NamedRecord(kCombiSize, "", 0x66);

  // The pointers stay owned by this object, which must outlive their use.
  SImageInitRecords Records() const {
    return {global.data(),    drumKit.data(), formantMotion.data(), program.data(),
            tesselOsc.data(), combi.data(),   songTimbre.data()};
  }
};

}  // namespace Z6200::test
