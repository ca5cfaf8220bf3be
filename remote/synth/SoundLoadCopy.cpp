#include "remote/synth/SoundLoadCopy.h"

#include <cstring>

#include "platform/LargeBlock.h"

namespace Z6200 {

bool CarriesOneSound(FTYPE type) {
  switch (type) {
    case kFTypeProgram:
    case kFTypeWrappedProgram:
    case kFTypeCombination:
    case kFTypeWrappedCombination:
    case kFTypeSong:
    case kFTypeWrappedSong:
    case kFTypeDrumKit:
    case kFTypeFormantMotion: return true;
    default: return false;
  }
}

void CSoundLoadCopy::SGiveBack::operator()(CHUNK_REMOTESYNTH* copy) const {
  CHUNK_REMOTESYNTH* none = nullptr;
  if (owner != nullptr && owner->m_kept.compare_exchange_strong(none, copy)) return;
  TLargeBlockDelete<CHUNK_REMOTESYNTH>()(copy);
}

CSoundLoadCopy::~CSoundLoadCopy() { TLargeBlockDelete<CHUNK_REMOTESYNTH>()(m_kept.exchange(nullptr)); }

CSoundLoadCopy::TCopy CSoundLoadCopy::Take() {
  CHUNK_REMOTESYNTH* copy = m_kept.exchange(nullptr);
  // A fresh block is zeroed and touches no memory but the parts written into it.
  if (copy == nullptr) copy = MakeLargeBlock<CHUNK_REMOTESYNTH>().release();
  return TCopy(copy, SGiveBack{this});
}

// What the reader compares a stream's record and selection with (to mark what changed), what the send and the
// apply read of the copy, and nothing else.
void CSoundLoadCopy::Fill(FTYPE type, unsigned index, const CHUNK_REMOTESYNTH& image, CHUNK_REMOTESYNTH& copy) {
  switch (type) {
    case kFTypeProgram:
    case kFTypeWrappedProgram:
      copy.currentProgram = image.currentProgram;
      copy.progSelection = image.progSelection;
      return;
    case kFTypeCombination:
    case kFTypeWrappedCombination:
      std::memcpy(copy.currentCombi, image.currentCombi, kCombiSize);
      copy.combiSelection = image.combiSelection;
      return;
    case kFTypeSong:
    case kFTypeWrappedSong:
      std::memcpy(copy.currentSongTimbre, image.currentSongTimbre, kCombiSize);
      copy.songSelection = image.songSelection;
      return;
    case kFTypeDrumKit:
      if (index < static_cast<unsigned>(kDrumKitCount))
        std::memcpy(copy.drumKits[index], image.drumKits[index], kDrumKitSize);
      return;
    case kFTypeFormantMotion:
      if (index < static_cast<unsigned>(kFormantMotionCount))
        std::memcpy(copy.formantMotions[index], image.formantMotions[index], kFormantMotionSize);
      return;
    default: return;
  }
}

}  // namespace Z6200
