/*
 * Hands out one shared converter per description key, building it on the first request. The map
 * owns the objects and nothing removes them, so a returned pointer stays valid as long as the
 * pool. Lookup and insertion happen under one lock, so two threads asking for the same new key get
 * the same object.
 */
#include "model/StringConverterPool.h"

#include <cstdio>

#include "model/StringConverterCont.h"
#include "model/StringConverterEnum.h"
#include "model/StringConverterStr.h"

namespace Z6200 {

// The format text comes last, after four numbers each closed by a comma, so commas inside it
// cannot make two different keys equal.
std::string CStringConverterPool::SCDESC::tostring() const {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%u,%u,%d,%d,", static_cast<unsigned>(pmid), static_cast<unsigned>(ptype),
                minValue, maxValue);
  return std::string(numbers) + (format != nullptr ? format : "");
}

IStringConverter* CStringConverterPool::Get(PMID pmid, PTYPE ptype, std::int32_t minValue, std::int32_t maxValue,
                                            const char* format) {
  const bool continuous = IsContinuousPType(ptype);
  const bool enumeration = IsEnumPType(ptype);
  if (!continuous && !enumeration && ptype != kPTypeText) return nullptr;
  if (format == nullptr) format = "";

  const std::string key = SCDESC{pmid, ptype, minValue, maxValue, format}.tostring();
  std::lock_guard<std::mutex> lock(m_mutex);
  auto found = m_converters.find(key);
  if (found != m_converters.end()) return found->second.get();

  std::unique_ptr<IStringConverter> converter;
  if (continuous)
    converter = std::make_unique<CStringConverterCont>(pmid, minValue, maxValue, format);
  else if (enumeration)
    converter = std::make_unique<CStringConverterEnum>(pmid, minValue, maxValue, format);
  else
    converter = std::make_unique<CStringConverterStr>();
  return m_converters.emplace(key, std::move(converter)).first->second.get();
}

std::size_t CStringConverterPool::Size() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_converters.size();
}

}  // namespace Z6200
