#pragma once
// The expansion bank list and selected bank that the bank accessors use on the calling thread while
// a section operation runs.
//
// The bank accessors are pooled: one object serves every row of a layout in every plug-in instance.
// A list bound into the pooled object would be read by the sections of every remote synthesizer and
// would dangle once its owner is gone. Instead each section operation installs its own owner's list
// (or none) for the duration of the call, on the calling thread only, and the accessors read it
// from there; the bank index a section selects lives in the same scope.

namespace Z6200 {

class CExBankList;

class CExBankBinding {
public:
  // Installs the binding on the calling thread until destruction; bindings nest. The owner is the
  // section the binding serves.
  CExBankBinding(const void* owner, CExBankList* list);
  ~CExBankBinding();
  CExBankBinding(const CExBankBinding&) = delete;
  CExBankBinding& operator=(const CExBankBinding&) = delete;

  // The innermost binding of the calling thread, or null outside every section operation.
  static CExBankBinding* Current();

  const void* m_pOwner;
  CExBankList* m_pList;
  int m_bankIndex = 0;

private:
  CExBankBinding* m_pOuter;
};

}  // namespace Z6200
