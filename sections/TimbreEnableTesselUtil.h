#pragma once
// Which of the sixteen timbres of one combination or song have their Tessel part enabled. The
// owner holds one set for its sixteen timbres, which keep it equal to their flags; the pages use
// the count to hold the Tessel parts to four.
//
// Threads: any thread holding the model lock.

#include <cstdint>

namespace Z6200 {

class CTimbreEnableTesselUtil {
public:
  static constexpr int kMaxEnabled = 4;

  void Initialize() { m_bits = 0; }
  void SetTimbreStatus(int timbre, bool on);
  bool GetTimbreStatus(int timbre) const;
  // Set bits among timbres 0 to 15.
  int GetNumOfEnabledParams() const;

private:
  std::uint16_t m_bits = 0;
};

}  // namespace Z6200
