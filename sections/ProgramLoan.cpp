/*
 * Finds program and drum kit records by number and lets a stored program stand in for the current
 * one for a while. CProgramLoan swaps bytes inside the image, then has the oscillator section
 * retyped to match, and undoes both when it goes out of scope, so nested loans unwind in reverse
 * order.
 */
#include "sections/ProgramLoan.h"

#include <cstring>

#include "model/HostProxy.h"
#include "model/Section.h"
#include "sections/ProgEditOSCSection.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace program_lookup {

namespace {
constexpr unsigned kDrumKitOffset = 27452;
constexpr unsigned kDrumKitSize = 12824;
constexpr int kImageKits = 144;
constexpr int kPresetKits = 9;
}  // namespace

const std::uint8_t* Record(const std::uint8_t* image, IHostProxy* host, int program) {
  if (image == nullptr) return nullptr;
  // Program 300 splits into bank 2 and number 44.
  const int bank = program >> 7;
  const int number = program & 0x7F;
  if (bank == image[kSelectionOffset] && number == image[kSelectionOffset + 1]) {
    // The selected program is read from the image, so edits made there are seen.
    return image + kCurrentProgramOffset;
  }
  auto* services = dynamic_cast<IRemoteSynthServices*>(host);
  return services != nullptr ? static_cast<const std::uint8_t*>(services->GetProgramFromStorage(bank, number))
                             : nullptr;
}

int OscMode(const std::uint8_t* record) { return record != nullptr ? record[kOscModeOffset] & 7 : 0; }

const std::uint8_t* DrumKit(const std::uint8_t* image, IHostProxy* host, int kit) {
  // Tested before the image, so preset kits can be found without one. Kit 150 asks the host for
  // preset 6.
  if (kit >= kImageKits && kit < kImageKits + kPresetKits) {
    auto* services = dynamic_cast<IRemoteSynthServices*>(host);
    return services != nullptr ? static_cast<const std::uint8_t*>(services->GetPresetDrumKit(kit - kImageKits))
                               : nullptr;
  }
  if (image == nullptr || kit < 0 || kit >= kImageKits) return nullptr;
  return image + kDrumKitOffset + unsigned(kit) * kDrumKitSize;
}

bool DrumKitUsesBus(const std::uint8_t* kit, int bus) {
  if (kit == nullptr) return false;
  for (unsigned key = 0; key < 128; ++key) {
    // The bus is the low four bits of one byte per key; key 127 reads byte 12817, still inside the
    // 12824-byte kit.
    if ((kit[117 + 100 * key] & 0x0F) == bus) return true;
  }
  return false;
}

}  // namespace program_lookup

CProgramLoan::CProgramLoan(std::uint8_t* image, const std::uint8_t* program, ISection* progEdit, bool resetTrace)
    : m_pProgEdit(progEdit), m_resetTrace(resetTrace) {
  // Leaving here keeps m_pCurrent null, which tells the destructor there is nothing to write back.
  if (image == nullptr || program == nullptr) return;
  m_pCurrent = image + program_lookup::kCurrentProgramOffset;
  std::memcpy(m_saved.data(), m_pCurrent, m_saved.size());
  // The program may be the current one itself: copying it onto itself changes nothing.
  if (program != m_pCurrent) std::memcpy(m_pCurrent, program, m_saved.size());
  Retype();
}

CProgramLoan::~CProgramLoan() {
  if (m_pCurrent == nullptr) return;
  std::memcpy(m_pCurrent, m_saved.data(), m_saved.size());
  Retype();
}

void CProgramLoan::Retype() {
  auto* sound = dynamic_cast<ISoundSection*>(m_pProgEdit);
  auto* osc = sound != nullptr ? dynamic_cast<CProgEditOSCSectionImpl*>(sound->GetOSC()) : nullptr;
  if (osc == nullptr) return;
  // The mode is read from the record now in place, so this has to follow the copy in both
  // directions.
  osc->UpdateOSCType(program_lookup::OscMode(m_pCurrent));
  if (m_resetTrace) osc->ResetTesselTraceParams();
}

}  // namespace Z6200
