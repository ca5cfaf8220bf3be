/*
 * Turns a type and id into a bundle resource name and keeps each resource found in a process-wide
 * cache, so repeated calls give the same handle. Locking only counts; reaching zero frees nothing.
 */
#include "platform/services/HfcResource.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct LoadedResource {
  tagHfcResource handle{};
  CHfcResourceData bytes;
};

struct Cache {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<LoadedResource>> byName;
};

// Never destroyed: a plug-in's threads may still load resources while the process exits.
Cache& TheCache() {
  static Cache& cache = *new Cache;
  return cache;
}

}  // namespace

std::string HfcResourceName(const char* type, long id) {
  // Reads at most four bytes, so the type needs no terminator and anything after the fourth
  // character is ignored.
  if (!type || ::strnlen(type, 4) < 4) return {};
  // The id wraps to signed 16 bits: 128 stays 128, 65535 becomes -1.
  return std::string(type, 4) + "/" + std::to_string(static_cast<int16_t>(id & 0xFFFF));
}

tagHfcResource* HfcGetResource(const char* type, long id) {
  std::string name = HfcResourceName(type, id);
  if (name.empty()) return nullptr;
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  auto it = cache.byName.find(name);
  if (it != cache.byName.end()) return &it->second->handle;
  auto bytes = HfcFindBundleResource(name.c_str());
  // A miss is not cached, so a later call looks again.
  if (!bytes) return nullptr;
  auto loaded = std::make_unique<LoadedResource>();
  loaded->bytes = std::move(*bytes);
  loaded->handle = {loaded->bytes.Data(), loaded->bytes.Size(), 0};
  // The handle lives in the heap object, so moving its owner into the map leaves this pointer
  // valid.
  tagHfcResource* handle = &loaded->handle;
  cache.byName.emplace(std::move(name), std::move(loaded));
  return handle;
}

const unsigned char* HfcLockResource(tagHfcResource* handle) {
  if (!handle) return nullptr;
  ++handle->lockCount;
  return handle->data;
}

void HfcUnlockResource(tagHfcResource* handle) {
  if (handle && handle->lockCount > 0) --handle->lockCount;
}
