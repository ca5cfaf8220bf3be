#include "sections/ProgPlaySection.h"

#include <cstring>
#include <initializer_list>

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/PlexaRemote.h"
#include "sections/PlexaRules.h"
#include "sections/ProgramLoan.h"
#include "sections/RTCSection.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

constexpr int kTypeRows[8] = {0x1C00, 0x1C01, 0x1C02, 0x1C03, 0x1C04, 0x2200, 0x2201, 0x2500};
constexpr int kBlocks[8] = {0x1D00, 0x1E00, 0x1F00, 0x2000, 0x2100, 0x2300, 0x2400, 0x2600};
constexpr unsigned kSlotOffsets[8] = {24, 100, 176, 252, 328, 404, 472, 544};
constexpr unsigned kLastFXType = 170;
constexpr int kSeed = std::int32_t(0xFFFF0002u);
constexpr int kChainTargetFirst = 0x1C2C;
constexpr int kChainTargetLast = 0x1C2E;

bool IsChainTarget(int id) { return id >= kChainTargetFirst && id <= kChainTargetLast; }
// Slot k's chain target (1-3) stores the target slot number from k + 1 up; the wire counts from 0.
int ChainTargetBias(int id) { return id - kChainTargetFirst + 2; }

}  // namespace

void CProgPlaySectionImpl::Init(IHostProxy* host, CRTCSectionImpl* rtc, ISection* editSection, void* image) {
  auto* plexa = dynamic_cast<IPlexaRemoteSynth*>(host);
  m_pPlexaRTCName = plexa != nullptr ? plexa->GetPlexaRTCName() : nullptr;
  m_pRTC = rtc;
  m_pPartner = editSection;
  m_solo = {};
  m_drumKitFXSwitch = 0;
  m_presetPatterns.Init();
  m_userPatterns.Init();
  m_pImage = static_cast<std::uint8_t*>(image);
  std::uint8_t* program = m_pImage + kCurrentProgramOffset;
  for (unsigned i = 0; i < m_fx.size(); ++i)
    m_fx[i].Init(host, 0, eModeProgPlay, kBlocks[i], program + kSlotOffsets[i]);
  m_toneAdjust.Init(host, TABLEDESC_PROGPLAY, eModeProgPlay, 0, program, kProgramSize, INITCHUNK_PROG, editSection);
  Bind(host, TABLEDESC_PROGPLAY, eModeProgPlay, 0, program, kProgramSize, INITCHUNK_PROG);
}

int CProgPlaySectionImpl::OscMode() const {
  return m_pImage != nullptr ? m_pImage[kCurrentProgramOffset + 3256] & 7 : 0;
}

int CProgPlaySectionImpl::GetOSCMode() { return OscMode(); }

void CProgPlaySectionImpl::InitSolo() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_solo = {};
}

int CProgPlaySectionImpl::FXChildOfType(int typeId) {
  for (int i = 0; i < 8; ++i) {
    if (kTypeRows[i] == typeId) return i;
  }
  return -1;
}

int CProgPlaySectionImpl::FXChildOfBlock(int block) {
  for (int i = 0; i < 8; ++i) {
    if (kBlocks[i] == block) return i;
  }
  return -1;
}

bool CProgPlaySectionImpl::FindSectionByPID(int id, ISection** out) {
  if (out == nullptr) return true;
  *out = this;
  const int block = id & 0xFF00;
  if (block == 0x100) {
    *out = &m_toneAdjust;
  } else if (const int child = FXChildOfBlock(block); child >= 0) {
    *out = &m_fx[size_t(child)];
  }
  return true;
}

// ---- values ----

bool CProgPlaySectionImpl::IsDrumTrackProgramDrums() const {
  // A program the storage cannot supply is taken as no Drums program.
  const std::uint8_t* record = program_lookup::Record(m_pImage, m_pHostProxy, CSectionImplBaseT::GetParamI(0x1A00));
  return program_lookup::OscMode(record) == 2;
}

int CProgPlaySectionImpl::GetParamI(int id) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int value = CSectionImplBaseT::GetParamI(id);
  if (id != 0x1A0B || value != 0) return value;
  // "DKit" routes the kit's own buses, which only a Drums program has: others play on "L/R".
  return IsDrumTrackProgramDrums() ? 0 : 1;
}

void CProgPlaySectionImpl::UpdatePLEXARandomSeedStorage() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const std::uint32_t seed = std::uint32_t(GetParamI(0x1450)) | std::uint32_t(GetParamI(0x144F)) << 8 |
                             std::uint32_t(GetParamI(0x144E)) << 16 | std::uint32_t(GetParamI(0x144D)) << 24;
  PutParamIEx(kSeed, std::int32_t(seed), 0, eChgSourceEditor);
}

void CProgPlaySectionImpl::UpdateFXType() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  for (unsigned i = 0; i < m_fx.size(); ++i) m_fx[i].InitFXType(unsigned(GetParamI(kTypeRows[i])));
}

// ---- the wire ----

void CProgPlaySectionImpl::SendMIDIParam(const PARAMDESC& desc) const {
  if (!IsChainTarget(desc.id)) return CSectionImplBaseT::SendMIDIParam(desc);
  if (m_sysExSection == 255 || m_pHostProxy == nullptr || desc.accessor == nullptr || desc.data == nullptr) return;
  ISectionMIDI* midi = m_pHostProxy->GetRemoteMidi();
  if (midi == nullptr) return;
  const int raw = static_cast<const IAccessorI*>(desc.accessor)->GetRaw(desc.data, unsigned(desc.offset));
  midi->SendParamChange(static_cast<unsigned char>(m_sysExSection), desc.id, raw - ChainTargetBias(desc.id));
}

void CProgPlaySectionImpl::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int block = id & 0xFF00;
  if (block == 0x100) return m_toneAdjust.OnRcvMIDIParam(id, raw, source);
  if (const int child = FXChildOfBlock(block); child >= 0) return m_fx[size_t(child)].OnRcvMIDIParam(id, raw, source);
  if ((id >= 0x1C06 && id <= 0x1C09) || id == 0x2203) {
    // The synthesizer switches a slot that a wide neighbour made read-only: follow it.
    PARAMDESC desc{};
    if (!GetParamDesc(id, &desc) || (desc.flags & kParamFlagDisabled) != 0) return;
    if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText || desc.accessor == nullptr || desc.data == nullptr)
      return;
    static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, unsigned(desc.offset), raw);
    return OnParamChanged(id, source);
  }
  if (IsChainTarget(id)) return CSectionImplBaseT::OnRcvMIDIParam(id, raw + ChainTargetBias(id), source);
  CSectionImplBaseT::OnRcvMIDIParam(id, raw, source);
}

// ---- changes ----

void CProgPlaySectionImpl::ChangeFXType(int child, int typeId) {
  CFXSectionImpl& fx = m_fx[size_t(child)];
  unsigned type = unsigned(GetParamI(typeId));
  if (type > kLastFXType) type = kLastFXType;
  // A new type starts from its initial parameters; the synthesizer does the same on its side.
  std::memcpy(static_cast<std::uint8_t*>(m_pData) + kSlotOffsets[child],
              VINITCHUNK_FX + CFXSectionImpl::kBlockSize * type, CFXSectionImpl::kBlockSize);
  fx.InitFXType(type);
  fx.OnReinitialized(nullptr);
}

void CProgPlaySectionImpl::OnParamChangedForIFX(int typeId, eChgSource /*source*/) {
  const int k = typeId - 0x1BFF;
  Post(kSectionEventPropsChanged, typeId + 0x1);
  Post(kSectionEventPropsChanged, typeId + 0x6);
  if (k <= 2) Post(kSectionEventPropsChanged, typeId + 0x2D);
  if (k <= 3) Post(kSectionEventPropsChanged, typeId + 0x29);
  for (int d : {0xB, 0x10, 0x15, 0x1A, 0x1F, 0x24}) Post(kSectionEventPropsChanged, typeId + d);
}

void CProgPlaySectionImpl::OnParamChanged(int id, eChgSource source) {
  auto post = [this](std::initializer_list<int> ids) {
    for (int p : ids) Post(kSectionEventPropsChanged, p);
  };
  Post(kSectionEventParamChanged, id);
  bool tail = false;
  if (id == 0x5) {
    post({0x3, 0x4, std::int32_t(0xFFFF0003u), std::int32_t(0xFFFF0004u), std::int32_t(0xFFFF0005u),
          std::int32_t(0xFFFF0006u), std::int32_t(0xFFFF0007u)});
  } else if (id == 0xB || id == 0xC) {
    // A switch that changes mode starts released, silently: the synthesizer resets it too.
    PutParamIEx(id - 2, 0, kPutForce, eChgSourceEditor);
    post({id - 2});
  } else if (id >= 0xD && id <= 0x10) {
    if (m_pRTC != nullptr) m_pRTC->ResetRTCKnobBValue(id - 0xD, GetParamI(id), 3);
    tail = true;
  } else if (id == 0x14) {
    for (int ch = 0x200; ch <= 0x700; ch += 0x100) {
      for (int r : {7, 8, 1, 0, 4, 5, 6, 2, 3}) Post(kSectionEventPropsChanged, ch + r);
    }
  } else if (id == 0x144D) {
    UpdatePLEXARandomSeedStorage();
    post({kSeed});
    tail = true;
  } else if (id == 0x1701 || id == 0x1801) {
    post({id + 1});
  } else if (id == 0x1706 || id == 0x1806) {
    post({id - 2, id - 1, id + 1});
  } else if (id == 0x1900) {
    post({0x1901});
  } else if (id == 0x1902) {
    post({0x1903, 0x1905, 0x1906, 0x1907, 0x1908});
  } else if (id == 0x1905 || id == 0x1907) {
    post({id + 1});
  } else if (id == 0x1906 || id == 0x1908) {
    post({id - 1});
  } else if (id == 0x1A00 || id == 0x1A0B) {
    if (id == 0x1A00) post({0x1A0B});
    post({0x1A0C, 0x1A0E, 0x1A0F, 0x1A10, 0x1A11, 0x1A12, 0x1A13, 0x1A14});
    tail = true;
  } else if (id == 0x1B01) {
    post({0x1B02, 0x1B03});
  } else if (id == 0x1B05 || id == 0x1B08) {
    post({id + 1, id + 2});
  } else if (id >= 0x1C00 && id <= 0x1C04) {
    ChangeFXType(FXChildOfType(id), id);
    OnParamChangedForIFX(id, source);
  } else if ((id >= 0x1C28 && id <= 0x1C2B) || IsChainTarget(id)) {
    const int slot = id >= kChainTargetFirst ? id - kChainTargetFirst : id - 0x1C28;
    const int t = 0x1C00 + slot;
    post({t + 0xA, t + 0xF, t + 0x23, t + 0x14, t + 0x19});
    tail = id != 0x1C2B;
  } else if (id == 0x2200) {
    post({0x2201, 0x2203, 0x2205, 0x2206, 0x2207, 0x2208});
    ChangeFXType(5, id);
  } else if (id == 0x2201) {
    ChangeFXType(6, id);
  } else if (id == 0x2500) {
    ChangeFXType(7, id);
  } else if (id == kSeed) {
    const std::uint32_t v = std::uint32_t(GetParamI(kSeed));
    PutParamIEx(0x1450, int(v & 0xFF), kPutSend, eChgSourceEditor);
    PutParamIEx(0x144F, int((v >> 8) & 0xFF), kPutSend, eChgSourceEditor);
    PutParamIEx(0x144E, int((v >> 16) & 0xFF), kPutSend, eChgSourceEditor);
    PutParamIEx(0x144D, int(v >> 24), kPutSend, eChgSourceEditor);
  } else {
    tail = true;
  }
  if (!tail) return;
  const int block = id & 0xFF00;
  if (block == 0x1500) {
    const int low = id & 0xFF;
    const int cls = low & 0xE0;
    if (cls == 0x20 || cls == 0x40 || cls == 0x60) Post(kSectionEventPropsChanged, 0x1500 + (low - cls));
  } else if (block == 0x1400) {
    OnParamChanged_PlexaModule(this, id, {0x1500});
  } else if (block == 0x1100) {
    OnParamChanged_PlexaCommon(this, id, {0x1400});
  }
}

void CProgPlaySectionImpl::OnReinitialized(SModeChangeInfo* info) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  UpdatePLEXARandomSeedStorage();
  UpdateFXType();
  for (CFXSectionImpl& fx : m_fx) fx.OnReinitialized(info);
  Post(kSectionEventReinitialized, 0);
  if (m_pRTC != nullptr) m_pRTC->OnReinitialized(info);
  if (m_pHostProxy != nullptr) {
    if (IAsyncDispatch* dispatch = m_pHostProxy->GetDisp()) {
      dispatch->NotifyEvent(&m_toneAdjust, kSectionEventReinitialized, 0, false);
    }
  }
}

}  // namespace Z6200
