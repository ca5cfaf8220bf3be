#pragma once
// The key by which the ports name one endpoint of the synthesizer.

#include <cstdint>
#include <string>
#include <vector>

enum eDevType : std::int32_t {
  kDevTypeNone = 0,   // not the synthesizer's (left by a failed classification)
  kDevTypeSynth = 1,  // the synthesizer itself
  kDevTypeMaker = 2,  // another device of the synthesizer's maker
  kDevTypeAVC = 3,    // a port reached over an AV/C link
};

struct MIDIDevKey {
  // A null name gives the empty text; the bytes are copied only when present and count > 0.
  MIDIDevKey(eDevType type, const char* displayName, const void* bytes, int count);
  MIDIDevKey(const MIDIDevKey& other) = default;
  MIDIDevKey& operator=(const MIDIDevKey& other) = default;
  // Same type, same name and the same endpoint bytes.
  bool operator==(const MIDIDevKey& other) const = default;

  eDevType devType;
  std::string name;                // "<device name>:<endpoint name>"
  std::vector<std::uint8_t> inst;  // the endpoint reference, 4 bytes in machine byte order
};
