/*
 * Converts the bank ids and sample numbers held in stored data into list positions on Get, and
 * back on Put, on top of the base class's GetRaw and PutRaw. Each call first picks its bank list,
 * and for sample numbers also the bank index, from the thread's current binding or else from the
 * object's own members. A sample number means something only within a bank, so the bank index has
 * to be set before a sample-number Get or Put.
 */
#include "model/AccessorExBank.h"

#include "model/ExBank.h"
#include "model/ExBankBinding.h"

namespace Z6200 {

template <class TBase>
CExBankList* TAccessorExBankT<TBase>::BankList() const {
  const CExBankBinding* binding = CExBankBinding::Current();
  // A binding wins even when its list is null: the call then works without a list and does not
  // fall back to m_pBankList.
  return binding != nullptr ? binding->m_pList : m_pBankList;
}

template <class TBase, bool kPassNegative>
CExBankList* TAccessorExBankSampleNumT<TBase, kPassNegative>::BankList() const {
  const CExBankBinding* binding = CExBankBinding::Current();
  return binding != nullptr ? binding->m_pList : m_pBankList;
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::BankIndex() const {
  const CExBankBinding* binding = CExBankBinding::Current();
  return binding != nullptr ? binding->m_bankIndex : m_bankIndex;
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::SetBankIndex(int bankIndex) {
  // With a binding present the shared object's own m_bankIndex stays untouched, so operations
  // under different bindings do not change each other's bank.
  if (CExBankBinding* binding = CExBankBinding::Current()) return binding->m_bankIndex = bankIndex;
  return m_bankIndex = bankIndex;
}

template <class TBase>
int TAccessorExBankT<TBase>::Get(const void* data, unsigned offset) const {
  const int raw = this->GetRaw(data, offset);
  const CExBankList* list = BankList();
  if (list == nullptr || raw < NUM_OF_DEFAULTBANKS) return raw;
  const int position = list->GetBankIndexFromExId(raw);
  // With listed ids 5 and 9, raw 9 is at position 1 and reads as 3. An id that is not listed reads
  // as 0, the same as a stored 0.
  return position < 0 ? 0 : NUM_OF_DEFAULTBANKS + position;
}

template <class TBase>
int TAccessorExBankT<TBase>::Put(void* data, unsigned offset, int value) const {
  int raw = value;
  const CExBankList* list = BankList();
  if (list != nullptr && value >= NUM_OF_DEFAULTBANKS) {
    raw = list->GetExIdFromBankIndex(value - NUM_OF_DEFAULTBANKS);
  }
  return this->PutRaw(data, offset, raw);
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::Get(const void* data, unsigned offset) const {
  const int raw = this->GetRaw(data, offset);
  const CExBankList* list = BankList();
  const int bankIndex = BankIndex();
  // Put tests the same three conditions, so what passes through on reading also passes through on
  // writing.
  if (list == nullptr || bankIndex < NUM_OF_DEFAULTBANKS || (kPassNegative && raw < 0)) return raw;
  const CExBank* bank = list->GetExBankFromBankIndex(bankIndex - NUM_OF_DEFAULTBANKS);
  if (bank == nullptr) return raw;
  const int position = bank->GetSampleIndexFromSampleNumber(raw);
  // Unlike a bank id, an unlisted sample number comes back unchanged. With entries numbered 100
  // and 101, raw 101 reads as 1 and raw 300 as 300.
  return position < 0 ? raw : position;
}

template <class TBase, bool kPassNegative>
int TAccessorExBankSampleNumT<TBase, kPassNegative>::Put(void* data, unsigned offset, int value) const {
  int raw = value;
  const CExBankList* list = BankList();
  const int bankIndex = BankIndex();
  if (list != nullptr && bankIndex >= NUM_OF_DEFAULTBANKS && !(kPassNegative && value < 0)) {
    const CExBank* bank = list->GetExBankFromBankIndex(bankIndex - NUM_OF_DEFAULTBANKS);
    // A position past the entries (which the sections' clamping should prevent) is written as given.
    if (const SExBankNameEntry* entry = bank != nullptr ? bank->GetSampleNameEntry(unsigned(value)) : nullptr) {
      raw = entry->m_sampleNumber;
    }
  }
  return this->PutRaw(data, offset, raw);
}

// The method bodies are visible only in this source file, so each base and flag combination used
// elsewhere needs its instantiation here to link.
template class TAccessorExBankT<CAccessorUBF8>;
template class TAccessorExBankT<CAccessorSBF16>;
template class TAccessorExBankSampleNumT<CAccessorUBF16, false>;
template class TAccessorExBankSampleNumT<CAccessorSBF16, true>;

}  // namespace Z6200
