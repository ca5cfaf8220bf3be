#include "gui/HfcImageResources.h"

#include "platform/services/HfcBundle.h"

#include <utility>

namespace {

// The plug-in's bundle: a file in its resource folder, else the blob embedded in the shared object.
bool FindInBundle(const char* fileName, tagHfcImageResource* out) {
  std::optional<CHfcResourceData> found = HfcFindBundleResource(fileName);
  if (!found) return false;
  auto owner = std::make_shared<const CHfcResourceData>(std::move(*found));
  out->data = owner->Data();
  out->size = owner->Size();
  out->owner = std::move(owner);
  return true;
}

// Never destroyed: a plug-in's editor may still load images while the process exits.
HfcImageResolver& Resolver() {
  static HfcImageResolver& resolver = *new HfcImageResolver(FindInBundle);
  return resolver;
}

}  // namespace

HfcImageResolver HfcSetImageResolver(HfcImageResolver resolver) {
  if (!resolver) resolver = FindInBundle;
  return std::exchange(Resolver(), std::move(resolver));
}

bool HfcFindImageResource(const char* fileName, tagHfcImageResource* out) {
  if (!fileName || !out) return false;
  *out = tagHfcImageResource{};
  return Resolver()(fileName, out);
}
