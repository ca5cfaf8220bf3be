#include "model/AccessorExBank.h"

#include "model/ExBank.h"

namespace Z6200 {

template <class TBase>
int TAccessorExBankT<TBase>::Get(const void* data, unsigned offset) const {
  const int raw = this->GetRaw(data, offset);
  if (m_pBankList == nullptr || raw < NUM_OF_DEFAULTBANKS) return raw;
  const int position = m_pBankList->GetBankIndexFromExId(raw);
  return position < 0 ? 0 : NUM_OF_DEFAULTBANKS + position;
}

template <class TBase>
int TAccessorExBankT<TBase>::Put(void* data, unsigned offset, int value) const {
  int raw = value;
  if (m_pBankList != nullptr && value >= NUM_OF_DEFAULTBANKS) {
    raw = m_pBankList->GetExIdFromBankIndex(value - NUM_OF_DEFAULTBANKS);
  }
  return this->PutRaw(data, offset, raw);
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::Get(const void* data, unsigned offset) const {
  const int raw = this->GetRaw(data, offset);
  if (m_pBankList == nullptr || m_bankIndex < NUM_OF_DEFAULTBANKS || (kPassNegative && raw < 0)) {
    return raw;
  }
  const CExBank* bank = m_pBankList->GetExBankFromBankIndex(m_bankIndex - NUM_OF_DEFAULTBANKS);
  if (bank == nullptr) return raw;
  const int position = bank->GetSampleIndexFromSampleNumber(raw);
  return position < 0 ? raw : position;
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::Put(void* data, unsigned offset, int value) const {
  int raw = value;
  if (m_pBankList != nullptr && m_bankIndex >= NUM_OF_DEFAULTBANKS && !(kPassNegative && value < 0)) {
    const CExBank* bank = m_pBankList->GetExBankFromBankIndex(m_bankIndex - NUM_OF_DEFAULTBANKS);
    // A position past the entries (which the sections' clamping should prevent) is written as given.
    if (const SExBankNameEntry* entry = bank != nullptr ? bank->GetSampleNameEntry(unsigned(value)) : nullptr) {
      raw = entry->m_sampleNumber;
    }
  }
  return this->PutRaw(data, offset, raw);
}

template class TAccessorExBankT<CAccessorUBF8>;
template class TAccessorExBankT<CAccessorSBF16>;
template class TAccessorExBankSampleNumT<CAccessorUBF16, false>;
template class TAccessorExBankSampleNumT<CAccessorSBF16, true>;

}  // namespace Z6200
