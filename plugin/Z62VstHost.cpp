// Host detection: which kind of host runs the plug-in, told apart once by its product string.

#include "plugin/Z62Vst.h"

#include <cstring>
#include <string>

namespace {

// Hosts whose program changes after a chunk transfer are skipped; the first matching row wins.
struct SpecialHost {
  const char* product;  // found anywhere in the host's product string
  int32_t versionThreshold;
  int32_t setChunkBelow;
  int32_t setChunkAtOrAbove;
  int32_t getChunkBelow;
  int32_t getChunkAtOrAbove;
};

constexpr SpecialHost kSpecialHosts[] = {
    {"Cubase VST", 8200, 1, 2, 0, 0},
    {"Live", 0, 0, 2, 0, 0},
};

const SpecialHost* FindSpecialHost(const char* product) {
  if (!product) return nullptr;
  for (const SpecialHost& row : kSpecialHosts)
    if (std::strstr(product, row.product)) return &row;
  return nullptr;
}

}  // namespace

int32_t Z62Vst::CheckHostSetChunkBaseCount(const char* product, int32_t vendorVersion) {
  const SpecialHost* row = FindSpecialHost(product);
  if (!row) return 0;
  return vendorVersion < row->versionThreshold ? row->setChunkBelow : row->setChunkAtOrAbove;
}

int32_t Z62Vst::CheckHostGetChunkBaseCount(const char* product, int32_t vendorVersion) {
  const SpecialHost* row = FindSpecialHost(product);
  if (!row) return 0;
  return vendorVersion < row->versionThreshold ? row->getChunkBelow : row->getChunkAtOrAbove;
}

bool Z62Vst::isStandalone() {
  char product[64] = {};
  getHostProductString(product);
  product[63] = 0;
  return std::string(product) == std::string(m_identity.effectName) + "Host";
}

void Z62Vst::CheckHost() {
  if (m_hostChecked) return;
  char product[64] = {};
  getHostProductString(product);
  product[63] = 0;  // a host that fills the whole buffer still gives a text
  int32_t vendorVersion = getHostVendorVersion();
  std::string effectName(m_identity.effectName);

  m_hostIsStandalone = isStandalone();
  if (!m_hostIsStandalone) {
    m_setChunkBaseCount = CheckHostSetChunkBaseCount(product, vendorVersion);
    m_getChunkBaseCount = CheckHostGetChunkBaseCount(product, vendorVersion);
    if (product == (effectName + "RTAS").substr(0, 63))
      m_hostIsRTASWrapper = true;
    else if (product == (effectName + "AU").substr(0, 63))
      m_hostIsAUWrapper = true;
  }
  m_hostChecked = true;
}

bool Z62Vst::IsHostStandalone() {
  CheckHost();
  return m_hostIsStandalone;
}

bool Z62Vst::IsHostAUWrapper() {
  CheckHost();
  return m_hostIsAUWrapper;
}

bool Z62Vst::IsHostRTASWrapper() {
  CheckHost();
  return m_hostIsRTASWrapper;
}
