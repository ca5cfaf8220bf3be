// The rules of the program oscillator section that serve Tessel programs only.

#include <initializer_list>

#include "sections/ProgEditOSCSection.h"

namespace Z6200 {

namespace {

constexpr int kTessel = 3;
constexpr int kWaveType = 0x2600;
constexpr int kModType = 0x2601;
constexpr int kControl1 = 0x2603;
constexpr int kControl2 = 0x2604;
constexpr int kVTRXSelect = std::int32_t(0xFC000000u);
constexpr std::uint32_t kCollectedIdBase = 0xFEFF0000u;
constexpr int kWaveVTRX = 6;
constexpr int kWaveAudioIn = 7;
constexpr int kSeqOn = 0x3A00;
constexpr int kSeqSteps = 0x3A01;
constexpr int kLanes[] = {0x3B00, 0x3C00, 0x3D00};

void Disable(PARAMDESC* desc) { desc->flags |= kParamFlagsLocked; }
void Hide(PARAMDESC* desc) { desc->flags |= kParamFlagHidden; }

}  // namespace

void CProgEditOSCSectionImpl::TesselParamDescCollection() {
  if (m_collected) return;
  for (unsigned i = 0; i < m_collection.size(); ++i) {
    if (!GetParamDesc(std::int32_t(kCollectedIdBase + i), &m_collection[i])) m_collection[i] = PARAMDESC{};
  }
  m_collected = true;
}

int CProgEditOSCSectionImpl::TesselMemoryIndex() const {
  const int w = Val(kWaveType);
  const int m = Val(kModType);
  const int k = w <= 4 ? 4 * w + m : w + 12;
  return k >= 0 && k < kCtrlMemoryCount ? k : -1;
}

int CProgEditOSCSectionImpl::TesselCollectionEntry(bool control2) const {
  const int w = Val(kWaveType);
  const int entry = w >= 4 ? w : Val(kModType);
  return entry + (control2 ? 8 : 0);
}

void CProgEditOSCSectionImpl::CopyCollected(const PARAMDESC& from, PARAMDESC* desc) const {
  // An entry never filled leaves the control's own description.
  if (std::uint32_t(from.id) < kCollectedIdBase) return;
  desc->ptype = from.ptype;
  desc->atype = from.atype;
  desc->defaultValue = from.defaultValue;
  desc->minValue = from.minValue;
  desc->maxValue = from.maxValue;
  desc->value = from.value;
  desc->flags = from.flags;
  desc->format = from.format;
  desc->accessor = from.accessor;
  desc->converter = from.converter;
  desc->data = from.data;
}

void CProgEditOSCSectionImpl::UpdateTesselCtrlParamDesc(int id, PARAMDESC* desc) const {
  if (m_oscType != kTessel) return;
  const int entry = TesselCollectionEntry(id != kControl1);
  if (entry >= 0 && entry < int(m_collection.size())) CopyCollected(m_collection[size_t(entry)], desc);
}

void CProgEditOSCSectionImpl::ResetTesselTraceParams() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  for (STesselCtrl& c : m_ctrlMemory) {
    c.current1 = c.initial1;
    c.current2 = c.initial2;
  }
  for (STesselMod& p : m_modMemory) p.current = p.initial;
  const int w = Val(kWaveType);
  const int k = TesselMemoryIndex();
  if (w >= 0 && w < kWaveCount) m_modMemory[size_t(w)].current = Val(kModType);
  if (k >= 0) {
    m_ctrlMemory[size_t(k)].current1 = Val(kControl1);
    m_ctrlMemory[size_t(k)].current2 = Val(kControl2);
  }
}

void CProgEditOSCSectionImpl::OnParamChangedForTesselOSC(int id, eChgSource source) {
  auto post = [this](std::initializer_list<int> ids) {
    for (int p : ids) Post(kSectionEventPropsChanged, p);
  };
  const int w = Val(kWaveType);
  switch (id) {
    case 0x2400: return post({0x2401, 0x2402});
    case kWaveType:
      if (w >= 0 && w < kWaveCount) {
        PutParamIEx(kModType, m_modMemory[size_t(w)].current, kPutForce | kPutAll, eChgSourceEditor);
      }
      post({kModType, 0x2602, kVTRXSelect});
      return OnParamChangedForTesselOSC(kModType, source);
    case kModType: {
      const int k = TesselMemoryIndex();
      if (k >= 0) {
        // Copies first: the puts below run the control rules, which store into the same entry.
        const STesselCtrl remembered = m_ctrlMemory[size_t(k)];
        PutParamI(kControl1, remembered.current1);
        PutParamI(kControl2, remembered.current2);
      }
      if (w >= 0 && w < kWaveCount) m_modMemory[size_t(w)].current = Val(kModType);
      return post({kControl1, kControl2});
    }
    case kControl1:
      if (const int k = TesselMemoryIndex(); k >= 0) m_ctrlMemory[size_t(k)].current1 = Val(kControl1);
      return;
    case kControl2:
      if (const int k = TesselMemoryIndex(); k >= 0) m_ctrlMemory[size_t(k)].current2 = Val(kControl2);
      if (w == kWaveVTRX) post({kVTRXSelect});
      return;
    case kVTRXSelect:
      if (w == kWaveVTRX) PutParamI(kControl2, Val(kVTRXSelect));
      return;
    case 0x2900: post({0x2901}); return OnParamChangedForTesselOSC(0x2901, source);
    case 0x2901: return post({0x2B01, 0x2B00, 0x2B02, 0x2B03, 0x2B04});
    case 0x2C00: return post({0x2C01, 0x2C02, 0x2C03});
    case 0x3000:
    case 0x3100: return post({id + 2});
    case 0x3005:
    case 0x3105: return post({id + 1, id - 1});
    case kSeqOn:
    case kSeqSteps:
      for (int i = 0x3B00; i <= 0x3B11; ++i) post({i, i + 0x100, i + 0x200});
      return;
    case 0x3A04: return post({0x3A03});
    case 0x3B00:
    case 0x3C00:
    case 0x3D00:
      for (int i = id + 2; i <= id + 0x11; ++i) Post(kSectionEventPropsChanged, i);
      return;
    case 0x3E05: return post({0x3E06, 0x3E07, 0x3E08});
    default: return;
  }
}

void CProgEditOSCSectionImpl::PrepareParamDescForTesselOSC(unsigned /*index*/, PARAMDESC* desc) const {
  const int id = desc->id;
  // Read on demand: the wave row's own description must not ask for its value.
  auto wave = [this] { return Val(kWaveType); };
  switch (id) {
    case 0x2401:
    case 0x2402:
      if (Val(0x2400) == 1) Disable(desc);
      return;
    case kModType:
      if (wave() > 3) {
        Disable(desc);
        desc->maxValue = desc->minValue;
      }
      return;
    case 0x2602:
      if (wave() != kWaveAudioIn) Disable(desc);
      return;
    case kControl1:
      UpdateTesselCtrlParamDesc(id, desc);
      if (wave() == kWaveVTRX) desc->flags |= kParamFlagsLocked | kParamFlagHidden;
      return;
    case kControl2:
      UpdateTesselCtrlParamDesc(id, desc);
      if (wave() == kWaveVTRX) Hide(desc);
      return;
    case 0x2901:
      if (Val(0x2900) == 0) Disable(desc);
      return;
    case 0x2C01:
    case 0x2C02:
      if (Val(0x2C00) == 0) Disable(desc);
      return;
    case 0x2C03:
      if (Val(0x2C00) != 2) Disable(desc);
      return;
    case 0x3002:
    case 0x3102:
      if (Val(id - 2) == 3) Disable(desc);
      return;
    case 0x3004:
    case 0x3104:
      if (Val(id + 1) == 1) Disable(desc);
      return;
    case 0x3006:
    case 0x3106:
      if (Val(id - 1) == 0) Disable(desc);
      return;
    case 0x3A03:
      if (Val(0x3A04) == 0) Disable(desc);
      return;
    case 0x3E06:
      if (Val(0x3E05) != 0) Disable(desc);
      return;
    case 0x3E07:
    case 0x3E08:
      if (Val(0x3E05) == 0) Disable(desc);
      return;
    case kVTRXSelect:
      if (wave() != kWaveVTRX) Hide(desc);
      return;
    default: break;
  }
  if (id >= 0x2B00 && id <= 0x2B04) {
    if (Val(0x2900) == 0 || Val(0x2901) == 1) Disable(desc);
    return;
  }
  if (id >= 0x3201 && id <= 0x3901 && (id & 0xFF) == 0x01) {
    // Destinations beyond 14 exist only with the board's newer firmware.
    ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
    desc->maxValue = midi != nullptr && midi->HasOPBTessel() == 2 ? 41 : 14;
    return;
  }
  for (int lane : kLanes) {
    if (id == lane || id == lane + 1) {
      if (Val(kSeqOn) == 0) Disable(desc);
      return;
    }
    if (id >= lane + 2 && id <= lane + 0x11) {
      const int destination = Val(lane);
      if (destination == 1 || destination == 5) {
        desc->minValue = -24;
        desc->maxValue = 24;
        desc->format = "-63~-25\t-24\n25~63\t24\n%+.0f,v";
      }
      const int steps = Val(kSeqSteps);
      if (Val(kSeqOn) == 0 || destination == 0 || !(steps > 14 || id < lane + 3 + steps)) Disable(desc);
      return;
    }
  }
}

}  // namespace Z6200
