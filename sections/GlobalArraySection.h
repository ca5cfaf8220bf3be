#pragma once
// What the three sections over an array of stored items share: the selection {item, sub}, the
// names list over the items and the default answers of the item-data queries. Each concrete
// section binds the base and the names list in its Init and may replace Select.

#include <cstdint>

#include "model/Sound.h"
#include "model/SectionImplBase.h"

namespace Z6200 {

// A selection as one number: the item in the low half, the sub-item in the high half.
inline std::uint64_t MakeSelection(unsigned item, unsigned sub) { return std::uint64_t(sub) << 32 | item; }
inline unsigned SelectionItem(std::uint64_t selection) { return unsigned(selection & 0xFFFFFFFFu); }
inline unsigned SelectionSub(std::uint64_t selection) { return unsigned(selection >> 32); }

template <class TImpl>
class CGlobalArraySectionT : public CSectionImplBaseT<TImpl, IGlobalArraySection> {
  using Base = CSectionImplBaseT<TImpl, IGlobalArraySection>;

public:
  // Unsigned comparison: a negative item selects the last one. Main thread.
  std::uint64_t Select(unsigned item, unsigned /*subItem*/) override {
    {
      CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
      m_item = item < m_itemCount ? item : m_itemCount - 1;
      m_sub = 0;
    }
    this->Post(kSectionEventReinitialized, 0);
    return GetSelection();
  }
  std::uint64_t GetSelection() const override {
    CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
    return MakeSelection(m_item, m_sub);
  }
  unsigned GetCurSel() const override { return SelectionItem(GetSelection()); }
  std::uint64_t PutCurSel(unsigned item) override { return this->Select(item, 0); }
  IBank* GetNames() override { return &m_names; }
  unsigned GetCurrentDataSize() override { return 0; }
  void* GetCurrentData() override { return nullptr; }

protected:
  // Main thread, from Init: item count and size, and the names over all items.
  void InitItems(const char* name, unsigned count, unsigned itemSize) {
    m_item = 0;
    m_sub = 0;
    m_itemCount = count;
    m_itemSize = itemSize;
    m_names.clear();
    m_names.Init(name, count, this->m_pData, count * itemSize);
  }
  // The current item's record; null before Init. Model lock held.
  std::uint8_t* CurrentItem() const {
    return this->m_pData != nullptr ? static_cast<std::uint8_t*>(this->m_pData) + std::size_t(m_itemSize) * m_item
                                    : nullptr;
  }

  unsigned m_item = 0;
  unsigned m_sub = 0;
  unsigned m_itemCount = 1;
  unsigned m_itemSize = 0;
  CBankImpl m_names;
};

}  // namespace Z6200
