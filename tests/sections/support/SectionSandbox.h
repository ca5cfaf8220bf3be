#pragma once
// A temporary configuration folder for preference tests, and a data image holding the global side
// (global data, drum kits, formant motions) filled from the init images.

#include <cstdint>
#include <string>
#include <vector>

namespace Z6200::test {

// Points XDG_CONFIG_HOME at a fresh temporary folder for its lifetime, then restores the variable
// and removes the folder. Main thread.
class CTempConfigHome {
public:
  CTempConfigHome();
  ~CTempConfigHome();
  CTempConfigHome(const CTempConfigHome&) = delete;
  CTempConfigHome& operator=(const CTempConfigHome&) = delete;
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
  bool m_hadOld = false;
  std::string m_old;
};

// Bytes 0 to 2,070,715 of the data image: global data, 144 kits, 16 formant motions.
inline constexpr unsigned kGlobalSideImageSize = 2070716;
std::vector<std::uint8_t> MakeGlobalSideImage();

}  // namespace Z6200::test
