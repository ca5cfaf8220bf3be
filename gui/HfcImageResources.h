#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// Where `CHfcBmp::LoadPNG` finds the interface image of a file name such as "Knob.png".
//
// By default images come from the plug-in's bundle (platform/services/HfcBundle.h): a file in the
// resource folder beside the shared object overrides the blob embedded in it. A resolver can take
// its place (tests, tools): it answers a file name with the image's bytes in memory or with a path
// to read.
struct tagHfcImageResource {
  const unsigned char* data = nullptr;  // in-memory image, or null
  std::size_t size = 0;
  std::shared_ptr<const void> owner;  // keeps `data` alive while it is decoded, when it is not static
  std::string path;                   // file to read when data is null
};

// Returns false when there is no resource of that file name. Main (GUI) thread only.
using HfcImageResolver = std::function<bool(const char* fileName, tagHfcImageResource* out)>;

// Installs the resolver (an empty one restores the bundle lookup) and returns the previous one.
HfcImageResolver HfcSetImageResolver(HfcImageResolver resolver);

// Looks a file name up through the installed resolver.
bool HfcFindImageResource(const char* fileName, tagHfcImageResource* out);
