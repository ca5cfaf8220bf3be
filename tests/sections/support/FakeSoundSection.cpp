#include "FakeSoundSection.h"

#include <algorithm>
#include <string>

#include "model/TextHelpers.h"

namespace Z6200::test {

void CFakeSoundSection::Set(int id, int value) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_values[id] = value;
}

void CFakeSoundSection::AddChild(int first, int last, ISection* child) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_children.push_back({first, last, child});
}

std::vector<SPut> CFakeSoundSection::Puts() const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_puts;
}

void CFakeSoundSection::ClearPuts() {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_puts.clear();
}

bool CFakeSoundSection::GetParamDesc(int id, PARAMDESC* out) const {
  if (out == nullptr) return false;
  *out = PARAMDESC{"", "", id, 5, 2, 0, 0, 6, 0, 0, 127, GetParamI(id), 0, "", nullptr, nullptr, nullptr};
  return true;
}

int CFakeSoundSection::GetParamI(int id) const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto it = m_values.find(id);
  return it != m_values.end() ? it->second : 0;
}

int CFakeSoundSection::PutParamIEx(int id, int value, unsigned flags, eChgSource source) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_puts.push_back({id, value, flags, int(source)});
  m_values[id] = value;
  return value;
}

std::string CFakeSoundSection::GetParamS(int id) const { return makemultisz(std::to_string(GetParamI(id))); }

bool CFakeSoundSection::FindSectionByPID(int id, ISection** out) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (out == nullptr) return false;
  for (const SChild& c : m_children) {
    if (id >= c.first && id <= c.last) {
      *out = c.section;
      return true;
    }
  }
  *out = this;
  return true;
}

bool CFakeSoundSection::IsEnableControlChange(unsigned cc) const {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return std::find(m_refusedCC.begin(), m_refusedCC.end(), cc) == m_refusedCC.end();
}

}  // namespace Z6200::test
