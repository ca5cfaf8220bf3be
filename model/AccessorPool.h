#pragma once
// Hands out one shared accessor per distinct field layout. The key keeps PMID, PTYPE, ATYPE, the bit
// range and, for enumerations, the list of raw values as separate elements, so no two layouts can
// meet on one key (a packed key would let ATYPE bit 4 fall onto PTYPE bit 0 and hand rows of
// different kinds one object). Safe to call from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/Accessor.h"
#include "model/ParamDesc.h"

namespace Z6200 {

class CAccessorPool {
public:
  CAccessorPool() = default;
  ~CAccessorPool();
  CAccessorPool(const CAccessorPool&) = delete;
  CAccessorPool& operator=(const CAccessorPool&) = delete;

  // The accessor of a row, or null when the row gets none. The caller does not own it. The format
  // text is the piece already chosen for the PMID; enumerations take their raw values from it.
  // Any thread.
  IAccessor* Get(PMID pmid, PTYPE ptype, ATYPE atype, unsigned first, unsigned last, const char* format);

private:
  std::mutex m_lock;
  std::map<std::vector<int32_t>, std::unique_ptr<IAccessor>> m_accessors;
};

}  // namespace Z6200
