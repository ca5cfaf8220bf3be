#include "model/ParamTable.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "model/AccessorPool.h"
#include "model/StringConverterPool.h"
#include "model/TextHelpers.h"

namespace Z6200 {

namespace {

// The pools are statics of the same translation unit, created on first use: a lock of their own
// keeps each safe from any thread. Never destroyed: threads of an instance a host left running read
// them while the process exits.
CAccessorPool& Accessors() {
  static CAccessorPool& pool = *new CAccessorPool;
  return pool;
}

CStringConverterPool& Converters() {
  static CStringConverterPool& pool = *new CStringConverterPool;
  return pool;
}

}  // namespace

std::string CParamTable::extractformatforpmid(const char* format, PMID pmid) {
  // Read in place: every row of a table passes here when the table is completed, and nearly all hold one piece.
  const std::string_view text = format != nullptr ? format : "";
  constexpr auto npos = std::string_view::npos;
  const std::size_t first = text.find('\f');
  if (first == npos || first + 1 == text.size()) return std::string(text.substr(0, first));
  // Pairs of a PMID piece and its format piece; a trailing separator ends the list without a piece after it.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t keyEnd = text.find('\f', pos);
    if (keyEnd == npos || keyEnd + 1 >= text.size()) break;
    const std::size_t valueEnd = std::min(text.find('\f', keyEnd + 1), text.size());
    const std::string key(text.substr(pos, keyEnd - pos));
    if (std::strtoul(key.c_str(), nullptr, 0) == pmid)
      return std::string(text.substr(keyEnd + 1, valueEnd - keyEnd - 1));
    pos = valueEnd + 1;
  }
  return {};
}

void CParamTable::SetupEntry(PARAMDESC& row, PMID pmid) {
  if (row.accessor != nullptr && row.converter != nullptr) return;
  const std::string piece = extractformatforpmid(row.format, pmid);
  row.accessor = Accessors().Get(pmid, row.ptype, row.atype, row.firstBit, row.lastBit, piece.c_str());
  row.converter = Converters().Get(pmid, row.ptype, row.minValue, row.maxValue, piece.c_str());
  if (row.converter != nullptr) {
    const auto [lo, hi] = row.converter->Range();
    row.minValue = lo;
    row.maxValue = hi;
  }
  row.value = row.defaultValue;
  if (row.ptype == kPTypeLabel) {
    row.id = -1;
    row.flags |= kParamFlagDisabled;
  }
}

CParamTable::CParamTable(const TABLEDESC& table, PMID pmid) {
  m_rows.reserve(table.count);
  for (unsigned i = 0; i < table.count; ++i) {
    PARAMDESC& row = m_rows.emplace_back(TableRow(table, i));
    SetupEntry(row, pmid);
    if (row.id != -1 && row.ptype != 0 && row.atype != 0) m_idToIndex[row.id] = i;
  }
}

CParamTable* CParamTable::GetInstance(const TABLEDESC& table, PMID pmid) {
  // One lock for the lookup and the build: a received effect-type change may bind a table on the
  // MIDI read thread while the main thread initialises sections. Building holds no other lock that
  // a section operation could be waiting for (the pools lock only inside their own calls).
  // Never destroyed, as the pools above.
  static std::mutex lock;
  static auto& pool = *new std::map<std::pair<const TABLEDESC*, PMID>, std::unique_ptr<CParamTable>>;
  const std::lock_guard<std::mutex> guard(lock);
  std::unique_ptr<CParamTable>& slot = pool[{&table, pmid}];
  if (!slot) {
    try {
      slot = std::make_unique<CParamTable>(table, pmid);
    } catch (...) {
      pool.erase({&table, pmid});
      throw;
    }
  }
  return slot.get();
}

}  // namespace Z6200
