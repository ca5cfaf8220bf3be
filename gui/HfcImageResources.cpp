#include "gui/HfcImageResources.h"

#include <utility>

namespace {
HfcImageResolver& Resolver() {
  static HfcImageResolver resolver;
  return resolver;
}
}  // namespace

HfcImageResolver HfcSetImageResolver(HfcImageResolver resolver) {
  return std::exchange(Resolver(), std::move(resolver));
}

bool HfcFindImageResource(const char* fileName, tagHfcImageResource* out) {
  if (!fileName || !out || !Resolver()) return false;
  *out = tagHfcImageResource{};
  return Resolver()(fileName, out);
}
