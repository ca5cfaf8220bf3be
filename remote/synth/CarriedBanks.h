#pragma once
// The banks that the next bank chunk keeps whatever the setup's switches select: those a host's restored project
// or a file the user loaded brought into the image, and those edited while no synthesizer was connected. The switches
// choose what a receive or a send moves, and what a project stores of banks it never carried; a project opened under
// switches that select less must not lose the rest at its next save, nor a project made offline its edits, which the
// editor alone holds. Guarded by the owner's model lock.

#include <cstdint>
#include <optional>

#include "files/PersistParams.h"
#include "model/ImageBanks.h"

namespace Z6200 {

class CCarriedBanks {
public:
  // The image was reset to its initial records: nothing in it came from a project or a file.
  void Reset();
  // A host's project was applied: its chunk carried what its filter selects, in place of what an earlier project
  // or file did. word: the set its trailer recorded (PERSISTPARAMS::heldBanks as read), kept for the banks it did
  // not carry; flagged: the banks it carried a record of set to the initial one on purpose in.
  void Restored(const FXBFILTERINFO& filter, std::uint32_t word, ImageBankSet flagged);
  // The banks the restored project flagged records in: its data, though the word leaves them out.
  ImageBankSet Flagged() const { return m_flagged; }
  // A file brought these banks, or an edit made offline changed them. True when a bank was not carried so before.
  bool Loaded(ImageBankSet banks);
  // The filter of the next bank chunk: selected (the switches'), widened by what was carried.
  FXBFILTERINFO ChunkFilter(const FXBFILTERINFO& selected) const;
  // The set a bank chunk of filter records in its trailer, of an image whose banks held hold data: for a bank the
  // chunk does not carry, the restored project's word, so that a project reads back as it was restored.
  std::uint32_t RecordedSet(const FXBFILTERINFO& filter, ImageBankSet held) const;
  // The restored project's word as RecordedSet uses it; beyond 32 bits when there is none.
  std::uint64_t RecordedWord() const { return m_word ? *m_word : std::uint64_t{1} << 32; }

private:
  std::optional<FXBFILTERINFO> m_restored;  // the restored project's filter
  std::optional<std::uint32_t> m_word;
  ImageBankSet m_loaded = 0;
  ImageBankSet m_flagged = 0;
};

}  // namespace Z6200
