#pragma once
// Resources addressed by a four-character type and a 16-bit id, as older data (standard MIDI files among them)
// is addressed. Such a resource is the bundle resource named "<type>/<id>", e.g. "SMF /128": the type's four
// characters in the order written, the id as a signed decimal number of its low 16 bits.

#include "platform/services/HfcBundle.h"

#include <cstddef>
#include <string>

struct tagHfcResource {
  const unsigned char* data;
  std::size_t size;
  int lockCount;
};

// "<type>/<id>" as above; empty when the type has fewer than four characters.
std::string HfcResourceName(const char* type, long id);

// The resource, loaded once and kept for the life of the process; null when there is none. Main thread.
tagHfcResource* HfcGetResource(const char* type, long id);
// Its bytes (null for a null handle); every lock wants an unlock. Main thread.
const unsigned char* HfcLockResource(tagHfcResource* handle);
void HfcUnlockResource(tagHfcResource* handle);
