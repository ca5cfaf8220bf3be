#pragma once

// Process-wide pool of the converters of description rows: one object per key
// (model variant, kind, bounds, format text), shared by every row, section
// and plug-in instance with that key, living until the process ends.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "model/ParamDesc.h"
#include "model/StringConverter.h"

namespace Z6200 {

class CStringConverterPool {
public:
  // The key of a row's converter.
  struct SCDESC {
    PMID pmid;
    PTYPE ptype;
    // The full 32-bit bounds: keying on their low 16 bits would hand a row
    // the converter (and so the range) built for another row.
    std::int32_t minValue;
    std::int32_t maxValue;
    const char* format;

    // "pmid,ptype,min,max," followed by the format text.
    std::string tostring() const;
  };

  CStringConverterPool() = default;
  CStringConverterPool(const CStringConverterPool&) = delete;
  CStringConverterPool& operator=(const CStringConverterPool&) = delete;

  // The converter of the key, built on the first request: continuous for
  // kinds 5, 9, 10, enumeration for 6-8, text for 4; null (and nothing
  // stored) for every other kind. A null format counts as "". Any thread.
  IStringConverter* Get(PMID pmid, PTYPE ptype, std::int32_t minValue, std::int32_t maxValue, const char* format);

  // Number of pooled converters. Any thread.
  std::size_t Size() const;

private:
  mutable std::mutex m_mutex;
  std::map<std::string, std::unique_ptr<IStringConverter>> m_converters;
};

}  // namespace Z6200
