/*
 * Collects the embedded images that have data into one table and hands it to the resource
 * registry, both in function-local statics, so the first call does the work and later ones return
 * its stored answer.
 */
#include "plugin/HfcEditorResources.h"

#include <vector>

#include "gui/artwork/EmbeddedArtwork.h"
#include "platform/services/HfcEmbeddedResources.h"

namespace {

// The registry keeps the table's address: it is never destroyed, as the registry.
const std::vector<tagHfcEmbeddedResource>& ArtworkTable() {
  static const auto& table = *new std::vector<tagHfcEmbeddedResource>([] {
    std::vector<tagHfcEmbeddedResource> entries;
    for (std::size_t i = 0; i < j7::artwork::ImageCount(); ++i) {
      const j7::artwork::ImageData image = j7::artwork::FindImage(j7::artwork::ImageName(i));
      // An image skipped here makes the table shorter than ImageCount().
      if (image.data) entries.push_back({j7::artwork::ImageFileName(i), image.data, image.size});
    }
    return entries;
  }());
  return table;
}

}  // namespace

bool HfcRegisterArtworkResources() {
  static const bool registered = HfcRegisterEmbeddedResources(ArtworkTable().data(), ArtworkTable().size());
  return registered;
}
