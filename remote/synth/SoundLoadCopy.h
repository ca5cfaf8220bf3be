#pragma once
// The image copy that a stream of one sound (a program, a combination, a song, a drum kit, a formant motion) is read
// into before it is sent and applied. It is made at the first such load and kept, and each load gives it only the
// parts of the image that a stream of its type is read over and sent from: a preset costs what its own data costs,
// not a copy of the whole image in a fresh mapping. Any thread: a load takes the kept copy and gives it back at its
// end; a load that finds it taken (another one under way meanwhile) makes one of its own.

#include <atomic>
#include <memory>

#include "files/PersistParams.h"
#include "model/RemoteImage.h"

namespace Z6200 {

// Whether a stream of the type carries one sound, which alone is read into the kept copy.
bool CarriesOneSound(FTYPE type);

class CSoundLoadCopy {
public:
  // Gives a taken copy back: kept when no other is kept by then, else freed.
  struct SGiveBack {
    CSoundLoadCopy* owner = nullptr;
    void operator()(CHUNK_REMOTESYNTH* copy) const;
  };
  using TCopy = std::unique_ptr<CHUNK_REMOTESYNTH, SGiveBack>;

  CSoundLoadCopy() = default;
  ~CSoundLoadCopy();
  CSoundLoadCopy(const CSoundLoadCopy&) = delete;
  CSoundLoadCopy& operator=(const CSoundLoadCopy&) = delete;

  // The kept copy, made when there is none. Only the parts Fill gave it hold the image's data.
  TCopy Take();
  // The parts of image that a stream of the type (CarriesOneSound) with index is read over, into copy; the caller
  // holds the model lock. The selected song's record is not among them: the send builds it from the image's.
  static void Fill(FTYPE type, unsigned index, const CHUNK_REMOTESYNTH& image, CHUNK_REMOTESYNTH& copy);

private:
  std::atomic<CHUNK_REMOTESYNTH*> m_kept{nullptr};
};

}  // namespace Z6200
