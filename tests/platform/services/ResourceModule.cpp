// A stand-in for the plug-in: a shared object with embedded resources that looks them up from its own code.

#include "platform/services/HfcBundle.h"
#include "platform/services/HfcEmbeddedResources.h"
#include "platform/services/HfcResource.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const unsigned char kEmbedded[] = {'E', 'M', 'B'};
const unsigned char kBoth[] = {'e', 'm', 'b', 'e', 'd', 'd', 'e', 'd'};
const unsigned char kSmf[] = {'M', 'T', 'h', 'd'};

const tagHfcEmbeddedResource kTable[] = {
    {"embedded.png", kEmbedded, sizeof kEmbedded},
    {"both.png", kBoth, sizeof kBoth},
    {"SMF /128", kSmf, sizeof kSmf},
};
const bool kRegistered = HfcRegisterEmbeddedResources(kTable, std::size(kTable));

}  // namespace

extern "C" {

bool j7test_registered() { return kRegistered; }

// Looks the name up in this module's own bundle and copies the bytes; -1 when not found. The path is empty for an
// embedded blob.
long j7test_find(const char* name, unsigned char* bytes, long capacity, char* path, int pathSize) {
  HfcBundleRef bundle = HfcMacBundleCreateForPlugin();
  auto found = bundle ? bundle->FindResource(name) : std::nullopt;
  if (!found) return -1;
  long n = static_cast<long>(found->Size());
  std::memcpy(bytes, found->Data(), static_cast<size_t>(std::min(n, capacity)));
  std::strncpy(path, found->Path().c_str(), static_cast<size_t>(pathSize - 1));
  path[pathSize - 1] = '\0';
  return n;
}

bool j7test_folders(char* resources, char* folder, int size) {
  return HfcMacGetBundleResourceDirectory(resources, size) && HfcMacGetBundleDirectory(folder, size);
}

const unsigned char* j7test_get_resource(const char* type, long id, size_t* size) {
  tagHfcResource* handle = HfcGetResource(type, id);
  if (!handle) return nullptr;
  const unsigned char* data = HfcLockResource(handle);
  *size = handle->size;
  HfcUnlockResource(handle);
  return data;
}
}
