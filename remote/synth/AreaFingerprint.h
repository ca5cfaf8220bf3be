#pragma once
// The fingerprint of an area of the image the saved-state stamp reads whole at every stamp (the global data, the
// current-state area), whose writes no count tells: the area is compared with a copy of it as last read, and only the
// segments that differ are hashed again (RemoteSynthSavedStamp.cpp).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Z6200 {

class CAreaFingerprint {
public:
  static constexpr std::size_t kSegmentSize = 1024;

  // The fingerprint of the size bytes at bytes: equal bytes, equal fingerprints. Under the owner's model lock.
  std::uint64_t Of(const unsigned char* bytes, std::size_t size);

private:
  std::vector<unsigned char> m_copy;
  std::vector<std::uint64_t> m_segments;
};

}  // namespace Z6200
