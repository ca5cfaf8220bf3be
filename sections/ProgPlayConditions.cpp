// Descriptions of the program play section: solo and local rows, drum-track routing and patterns,
// the conditions between rows, the effect routing around wide effect types, and the Plexa rows.

#include "model/StringConverterEnumLive.h"
#include "model/UserPatternName.h"
#include "sections/PlexaRules.h"
#include "sections/ProgramLoan.h"
#include "sections/ProgPlaySection.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

constexpr int kSeed = std::int32_t(0xFFFF0002u);
constexpr std::uint32_t kFirstDrumKitFX = 0xFFFF0003u;
constexpr std::uint32_t kLastDrumKitFX = 0xFFFF0007u;
constexpr int kLastNarrowType = 153;
constexpr std::uint32_t kReadOnlyHidden = kParamFlagReadOnly | kParamFlagHidden;
constexpr std::uint32_t kAllOff = kParamFlagsLocked | kParamFlagHidden;

void Disable(PARAMDESC* desc) { desc->flags |= kParamFlagsLocked; }

bool OneOf(int id, std::initializer_list<int> ids) {
  for (int i : ids) {
    if (i == id) return true;
  }
  return false;
}

}  // namespace

bool CProgPlaySectionImpl::DrumKitRoutesToEffect(int effect) const {
  if (m_pPartner == nullptr || m_pImage == nullptr) return false;
  const std::uint8_t* kit = program_lookup::DrumKit(m_pImage, m_pHostProxy, m_pPartner->GetParamI(0x302));
  return program_lookup::DrumKitUsesBus(kit, effect);
}

void CProgPlaySectionImpl::DisableIFXParamByChainTo(int chainTo, PARAMDESC* desc) const {
  if (chainTo < 2 || chainTo > 5) return;
  // The chain ends in an ordinary slot: the chained slot's own routing is not used.
  if (Raw(0x1BFE + chainTo) <= kLastNarrowType) Disable(desc);
}

bool CProgPlaySectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (desc->flags & 0x10) desc->data = &m_solo[(desc->id >> 8) >= 2 && (desc->id >> 8) <= 7 ? 1 : 0];
  const int id = desc->id;
  if (id >= 0x1A0C && id <= 0x1A14) {
    const int v = GetParamI(0x1A0B);
    if (v != 0 && id >= 0x1A10) Disable(desc);
    if (v >= 2 && v <= 12 && (id == 0x1A0E || id == 0x1A0F)) Disable(desc);
    if (v == 0 && id == 0x1A0C) Disable(desc);
  }
  if (id == 0x1901) {
    desc->ptype = 6;
    if (desc->converter != nullptr) desc->minValue = desc->converter->Range().first;
    if (GetParamI(0x1900) == 0) {
      desc->converter = const_cast<CStringConverterEnumPresetDrumPattern*>(&m_presetPatterns);
      desc->maxValue = 671;
    } else if (CUserPatternNameHolder::theInstance.load() != nullptr) {
      desc->converter = const_cast<CStringConverterEnumUserDrumPattern*>(&m_userPatterns);
      desc->maxValue = 999;
    }
  }
  PrepareConditions(desc);
  PrepareRouting(desc);
  PreparePlexa(desc);
  return true;
}

void CProgPlaySectionImpl::PrepareConditions(PARAMDESC* desc) const {
  const int id = desc->id;
  const int block = id & 0xFF00;
  if (id == 0x3 || id == 0x4) {
    if (OscMode() == 2 && GetParamI(0x5) != 0) Disable(desc);
  } else if (id == 0x5) {
    if (OscMode() != 2) Disable(desc);
  } else if (id == 0x9 || id == 0xA) {
    if (GetParamI(id + 2) == 1) Disable(desc);
  } else if (OneOf(id, {0x16, 0x18, 0x1A})) {
    if (OscMode() != 1) Disable(desc);
  } else if (block >= 0x200 && block <= 0x700 && (id & 0xFF) <= 8) {
    ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
    const bool fireWire = block >= 0x600;
    if (GetParamI(0x14) != 0 || (fireWire && (midi == nullptr || !midi->HasOPBFireWire()))) Disable(desc);
  } else if (id == 0x1702 || id == 0x1802) {
    if (GetParamI(id - 1) == 0) Disable(desc);
  } else if (OneOf(id, {0x1704, 0x1705, 0x1707, 0x1804, 0x1805, 0x1807})) {
    if (GetParamI(block + 6) == 0) Disable(desc);
  } else if (id == 0x1903) {
    if (Raw(0x1902) == 0) Disable(desc);
  } else if (id >= 0x1905 && id <= 0x1908) {
    if (Raw(0x1902) == 0) Disable(desc);
    // Each zone edge is bounded by the other.
    if (id == 0x1905) desc->maxValue = Raw(0x1906);
    if (id == 0x1906) desc->minValue = Raw(0x1905);
    if (id == 0x1907) desc->maxValue = Raw(0x1908);
    if (id == 0x1908) desc->minValue = Raw(0x1907);
  } else if (id == 0x1B02) {
    if (GetParamI(0x1B01) != 0) Disable(desc);
  } else if (id == 0x1B03) {
    const bool editSingle = m_pPartner != nullptr && m_pPartner->GetParamI(0) == 0;
    if (GetParamI(0x1B01) != 0 || editSingle || OscMode() != 1) Disable(desc);
  } else if (id == 0x1B06 || id == 0x1B07 || id == 0x1B09 || id == 0x1B0A) {
    const int mode = GetParamI(id < 0x1B09 ? 0x1B05 : 0x1B08);
    if (mode == ((id == 0x1B06 || id == 0x1B09) ? 1 : 0)) Disable(desc);
  } else if (id == kSeed) {
    desc->data = &m_seed;
  } else if (std::uint32_t(id) >= kFirstDrumKitFX && std::uint32_t(id) <= kLastDrumKitFX) {
    desc->data = &m_drumKitFXSwitch;
    const int effect = int(std::uint32_t(id) - 0xFFFF0002u);
    const bool drums = m_pPartner != nullptr && m_pPartner->GetParamI(0) == 2;
    if (!drums || GetParamI(0x5) == 0 || !DrumKitRoutesToEffect(effect)) Disable(desc);
  }
}

void CProgPlaySectionImpl::PrepareRouting(PARAMDESC* desc) const {
  const int id = desc->id;
  if (id == 0x1C00) {
    if (Wide(0x1C01)) desc->maxValue = kLastNarrowType;
  } else if (id >= 0x1C01 && id <= 0x1C03) {
    if (Wide(id - 1)) {
      desc->flags |= kReadOnlyHidden;
    } else if (Wide(id + 1)) {
      desc->maxValue = kLastNarrowType;
    }
  } else if (id == 0x1C04) {
    if (Wide(0x1C03)) desc->flags |= kReadOnlyHidden;
    desc->maxValue = kLastNarrowType;
  } else if (id >= 0x1C06 && id <= 0x1C09) {
    if (Wide(id - 6)) desc->flags |= kReadOnlyHidden;
  } else if (OneOf(id, {0x1C0A, 0x1C0F, 0x1C14, 0x1C19, 0x1C23})) {
    if (Raw(0x1C28) == 1) DisableIFXParamByChainTo(Raw(0x1C2C), desc);
  } else if (OneOf(id, {0x1C0B, 0x1C10, 0x1C15, 0x1C1A, 0x1C24})) {
    if (Wide(0x1C00)) {
      desc->flags |= kAllOff;
    } else if (Raw(0x1C29) == 1) {
      DisableIFXParamByChainTo(Raw(0x1C2D), desc);
    }
  } else if (OneOf(id, {0x1C0C, 0x1C11, 0x1C16, 0x1C1B, 0x1C25})) {
    if (Wide(0x1C01)) {
      desc->flags |= kAllOff;
    } else if (Raw(0x1C2A) == 1) {
      DisableIFXParamByChainTo(Raw(0x1C2E), desc);
    }
  } else if (OneOf(id, {0x1C0D, 0x1C12, 0x1C17, 0x1C1C, 0x1C26})) {
    if (Wide(0x1C02)) {
      desc->flags |= kAllOff;
    } else if (Raw(0x1C2B) == 1 && Raw(0x1C03) <= kLastNarrowType) {
      Disable(desc);
    }
  } else if (OneOf(id, {0x1C0E, 0x1C13, 0x1C18, 0x1C1D, 0x1C22, 0x1C27})) {
    if (Wide(0x1C03)) desc->flags |= kAllOff;
  } else if (OneOf(id, {0x1C1F, 0x1C29, 0x1C2D})) {
    if (Wide(0x1C00)) desc->flags |= kAllOff;
  } else if (OneOf(id, {0x1C20, 0x1C2A, 0x1C2E})) {
    if (Wide(0x1C01)) desc->flags |= kAllOff;
  } else if (id == 0x1C21 || id == 0x1C2B) {
    if (Wide(0x1C02)) desc->flags |= kAllOff;
  } else if (id == 0x2201) {
    if (Wide(0x2200)) desc->flags |= kReadOnlyHidden;
    desc->maxValue = kLastNarrowType;
  } else if (id == 0x2203) {
    if (Wide(0x2200)) desc->flags |= kReadOnlyHidden;
  } else if (id == 0x2205) {
    if (Wide(0x2200)) desc->flags |= kAllOff;
  } else if (id >= 0x2206 && id <= 0x2208) {
    if (Wide(0x2200)) Disable(desc);
  } else if (id == 0x2500) {
    desc->maxValue = kLastNarrowType;
  }
}

void CProgPlaySectionImpl::PreparePlexa(PARAMDESC* desc) const {
  auto* self = const_cast<CProgPlaySectionImpl*>(this);
  const int id = desc->id;
  const int block = id & 0xFF00;
  if (id == kSeed) {
    // The seed word is described like its most significant byte.
    desc->id = 0x144D;
    PrepareParamDesc_PlexaModule(self, desc, 0x1100, 0, 1, m_pPlexaRTCName);
    desc->id = id;
  } else if (block == 0x1400) {
    PrepareParamDesc_PlexaModule(self, desc, 0x1100, 0, 1, m_pPlexaRTCName);
  } else if (block == 0x1500) {
    PrepareParamDesc_PlexaModule_GEfor1Module(ePCMSET(CPCMVersionHolder::m_version.load()), self, desc, Raw(0x1400));
  } else if (block == 0x1100) {
    PrepareParamDesc_PlexaCommon(self, desc, 1, m_pPlexaRTCName);
  }
}

}  // namespace Z6200
