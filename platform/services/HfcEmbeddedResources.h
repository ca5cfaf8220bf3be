#pragma once
// Resources compiled into the shared object. A generated source holds a table of named blobs and hands it over
// from a static initialiser:
//
//     static const tagHfcEmbeddedResource kTable[] = {{"knob.png", kKnobPng, sizeof kKnobPng}, ...};
//     static const bool kRegistered = HfcRegisterEmbeddedResources(kTable, std::size(kTable));
//
// Link such a source straight into the final module (or an OBJECT library): from a static library the linker would
// drop it, since nothing refers to it by name.

#include <cstddef>

struct tagHfcEmbeddedResource {
  const char* name;           // file name as it would stand in the resource folder, e.g. "knob.png"
  const unsigned char* data;  // static storage: kept, never copied
  std::size_t size;
};

// Adds the table to this module's registry; a later table wins for a name registered twice. Returns true so that
// it can initialise a static. Any thread (static initialisers run before main or during dlopen).
bool HfcRegisterEmbeddedResources(const tagHfcEmbeddedResource* table, std::size_t count);

// The embedded blob of that name, or null. Any thread.
const tagHfcEmbeddedResource* HfcFindEmbeddedResource(const char* name);
