/*
 * Binds the external-control rows to the global data and, each time a row without flag 0x40 is
 * described, points it at the set selected at that moment, so a new selection needs no rebinding.
 */
#include "sections/ExternalControlSection.h"

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/GlobalSection.h"

namespace Z6200 {

void CExternalControlSectionImpl::Init(IHostProxy* host, void* data, CGlobalSectionImpl* global) {
  m_pGlobal = global;
  Bind(host, TABLEDESC_EXTCONTROL, 6, 0, data, kSetCount * kSetSize,
       INITCHUNK_GLOBAL + CGlobalSectionImpl::kExtControlOffset);
  InitItems("Ext.Controls", kSetCount, kSetSize);
}

bool CExternalControlSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if ((desc->flags & 0x40) == 0) {
    // With set 5 selected this is 5 * 120 = 600 bytes past the first set.
    desc->data = CurrentItem();
  } else if (desc->id == 0 && m_pGlobal != nullptr) {
    // Whatever offset the row carries, it lands on the stored current-set number.
    desc->data = m_pGlobal->GetGlobalData() + kCurrentSetOffset - desc->offset;
  }
  return true;
}

}  // namespace Z6200
