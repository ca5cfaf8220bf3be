#pragma once
// Accessors whose value depends on the expansion sample banks: a bank field (value 0/1 a ROM bank,
// 2 + i the bank at list position i, stored as that bank's id) and a sample-number field (value =
// position in the selected bank's entries, stored as the entry's sample number). Until a bank list
// is bound they behave as their plain bit-field class.
//
// Inside a section operation the list and bank index come from the calling thread's CExBankBinding,
// so each remote synthesizer's sections see their own list. InitBankList and SetBankIndex outside
// any binding set the pooled object's own fallback, for callers that use an accessor on its own.

#include "model/AccessorBitField.h"

namespace Z6200 {

class CExBankList;

// Bank translation shared by the two bank-field classes.
template <class TBase>
class TAccessorExBankT : public TBase {
public:
  using TBase::TBase;

  int Get(const void* data, unsigned offset) const override;
  int Put(void* data, unsigned offset, int value) const override;
  CExBankList* InitBankList(CExBankList* list) { return m_pBankList = list; }

protected:
  CExBankList* BankList() const;

  CExBankList* m_pBankList = nullptr;
};

// Sample-number translation shared by the two sample-number classes; negative raw values and
// values pass through untranslated when kPassNegative is set.
template <class TBase, bool kPassNegative>
class TAccessorExBankSampleNumT : public TBase {
public:
  using TBase::TBase;

  int Get(const void* data, unsigned offset) const override;
  int Put(void* data, unsigned offset, int value) const override;
  CExBankList* InitBankList(CExBankList* list) { return m_pBankList = list; }
  // Inside a section operation this selects the bank for the rest of that operation only.
  int SetBankIndex(int bankIndex);

protected:
  CExBankList* BankList() const;
  int BankIndex() const;

  int m_bankIndex = 0;
  CExBankList* m_pBankList = nullptr;
};

class CAccessorU8ExBank : public TAccessorExBankT<CAccessorUBF8> {
public:
  using TAccessorExBankT<CAccessorUBF8>::TAccessorExBankT;
};

class CAccessorSI16ExBankForToneAdjust : public TAccessorExBankT<CAccessorSBF16> {
public:
  using TAccessorExBankT<CAccessorSBF16>::TAccessorExBankT;
};

class CAcccessorU16ExBankSampleNum : public TAccessorExBankSampleNumT<CAccessorUBF16, false> {
public:
  using TAccessorExBankSampleNumT<CAccessorUBF16, false>::TAccessorExBankSampleNumT;
};

class CAcccessorS16ExBankSampleNumForToneAdjust : public TAccessorExBankSampleNumT<CAccessorSBF16, true> {
public:
  using TAccessorExBankSampleNumT<CAccessorSBF16, true>::TAccessorExBankSampleNumT;
};

}  // namespace Z6200
