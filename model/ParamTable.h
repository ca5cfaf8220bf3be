#pragma once
// The table registry: the completed copy of one description table for one model variant, built on
// the first request and shared by every section and plug-in instance in the process.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/ParamDesc.h"

namespace Z6200 {

class CParamTable {
public:
  // The completed table of this TABLEDESC address and PMID; the same object for every caller and
  // never null. Any thread: building is serialised by one lock, and completed tables never change.
  static CParamTable* GetInstance(const TABLEDESC& table, PMID pmid);

  // Completes one row in place: accessor, converter, range from the converter, value := default;
  // labels lose their id and are disabled. A row that has both objects already is left alone.
  // Any thread.
  static void SetupEntry(PARAMDESC& row, PMID pmid);

  // The piece of a form-feed separated format text that serves the PMID ("pmid\fformat\f..."), the
  // whole text when it has one piece, empty when no piece is listed for the PMID. Any thread.
  static std::string extractformatforpmid(const char* format, PMID pmid);

  CParamTable(const TABLEDESC& table, PMID pmid);
  CParamTable(const CParamTable&) = delete;
  CParamTable& operator=(const CParamTable&) = delete;

  // Row index of a table-relative id, 0xFFFFFFFF when absent. Any thread.
  unsigned IndexOf(std::int32_t id) const {
    const auto it = m_idToIndex.find(id);
    return it == m_idToIndex.end() ? 0xFFFFFFFFu : it->second;
  }

  std::vector<PARAMDESC> m_rows;
  // Rows that are parameters (id not -1, PTYPE and ATYPE not 0); a later duplicate id wins.
  std::map<std::int32_t, unsigned> m_idToIndex;
};

}  // namespace Z6200
