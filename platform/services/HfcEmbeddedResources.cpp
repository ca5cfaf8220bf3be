#include "platform/services/HfcEmbeddedResources.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, const tagHfcEmbeddedResource*, std::less<>> byName;
};

// Built on first use, so that registration from other static initialisers never meets an unconstructed map; never
// destroyed, so that a plug-in's threads still find resources while the process exits.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

}  // namespace

bool HfcRegisterEmbeddedResources(const tagHfcEmbeddedResource* table, std::size_t count) {
  if (!table) return true;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].name && (table[i].data || table[i].size == 0)) registry.byName[table[i].name] = &table[i];
  }
  return true;
}

const tagHfcEmbeddedResource* HfcFindEmbeddedResource(const char* name) {
  if (!name) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  auto it = registry.byName.find(std::string_view(name));
  return it == registry.byName.end() ? nullptr : it->second;
}
