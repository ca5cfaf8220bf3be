/*
 * Keeps a per-thread stack of bindings linked through m_pOuter, so scopes must end in reverse
 * order, on their thread.
 */
#include "model/ExBankBinding.h"

namespace Z6200 {

namespace {
thread_local CExBankBinding* tCurrent = nullptr;
}

CExBankBinding::CExBankBinding(const void* owner, CExBankList* list)
    : m_pOwner(owner), m_pList(list), m_pOuter(tCurrent) {
  tCurrent = this;
}

CExBankBinding::~CExBankBinding() { tCurrent = m_pOuter; }

CExBankBinding* CExBankBinding::Current() { return tCurrent; }

}  // namespace Z6200
