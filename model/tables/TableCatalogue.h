#pragma once
// Every description table the generators produce, with the size of the data slice its offsets
// address. The table validator walks this list, so a table joins the checks by being generated.

#include <cstdint>

#include "model/ParamDesc.h"

namespace Z6200 {

struct STableEntry {
  const char* name;  // "TABLE_GLOBAL"
  const TABLEDESC* table;
  std::uint32_t dataSize;         // bytes of the section's slice; 0 when the section has no data of its own
  const std::int32_t* sharedIds;  // parameter ids that are documented to occur more than once
  std::uint32_t sharedIdCount;
};

extern const STableEntry kTableCatalogue[];
extern const unsigned kTableCatalogueSize;

}  // namespace Z6200
