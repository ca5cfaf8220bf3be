#pragma once
// What tells the two builds apart. One source builds both; each shared object picks its row.

#include <cstdint>

struct SZ62VstIdentity {
  bool instrument;  // J7Editor: an instrument (synth flag, category 2)
  int32_t numInputs;
  int32_t numOutputs;
  int32_t uniqueId;
  const char* effectName;  // also the pin label and the product string outside the standalone host
};

extern const SZ62VstIdentity kJ7EditorIdentity;
extern const SZ62VstIdentity kJ7FxIdentity;

// The product string of both builds inside the standalone host.
inline constexpr const char* kZ62VstStandaloneProduct = "J7 Editor";
inline constexpr const char* kZ62VstVendor = "VELD";
inline constexpr int32_t kZ62VstVendorVersion = 0x01060000;
