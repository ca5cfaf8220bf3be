#include "remote/synth/CarriedBanks.h"

#include "files/BankFilter.h"

namespace Z6200 {

void CCarriedBanks::Reset() {
  m_restored.reset();
  m_word.reset();
  m_loaded = 0;
  m_flagged = 0;
}

void CCarriedBanks::Restored(const FXBFILTERINFO& filter, std::uint32_t word, ImageBankSet flagged) {
  m_restored = filter;
  m_flagged = flagged & kAllImageBanks;
  // A chunk written before sets were kept says nothing of the banks it left out.
  if ((word & kImageBankSetRecorded) != 0)
    m_word = word;
  else
    m_word.reset();
  m_loaded = 0;
}

bool CCarriedBanks::Loaded(ImageBankSet banks) {
  // The global data is the synthesizer's setting, which the switches never put into a chunk.
  const ImageBankSet before = m_loaded;
  m_loaded |= banks & kAllImageBanks & ~ImageBankBit(kImageBankGlobal);
  return m_loaded != before;
}

// The project's filter first: a project that carries all the switches select is written with its own bytes.
FXBFILTERINFO CCarriedBanks::ChunkFilter(const FXBFILTERINFO& selected) const {
  FXBFILTERINFO filter = m_restored ? WidenedFilter(*m_restored, selected) : selected;
  if (m_loaded != 0) filter = WidenedFilter(filter, FilterOfBanks(m_loaded));
  return filter;
}

std::uint32_t CCarriedBanks::RecordedSet(const FXBFILTERINFO& filter, ImageBankSet held) const {
  const ImageBankSet carried = CarriedBanks(filter);
  const ImageBankSet others = m_word ? *m_word : held;
  return kImageBankSetRecorded | (held & carried & kAllImageBanks) | (others & ~carried & kAllImageBanks);
}

}  // namespace Z6200
