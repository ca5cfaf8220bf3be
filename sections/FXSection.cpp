#include "sections/FXSection.h"

#include <algorithm>

#include "model/tables/EffectDirectory.h"
#include "sections/FXTimeOver.h"

namespace Z6200 {

namespace {

constexpr unsigned kGraphicEQ = 7;
constexpr int kEQType = 0;
constexpr int kEQFirstBand = 2;
constexpr int kEQLastBand = 8;

constexpr unsigned kAutoReverse = 62;
constexpr int kRecMode = 0;
constexpr int kRecModeMulti = 1;
constexpr int kReverseTime = 8;
constexpr int kReverseTimeMaxMulti = 222;   // 1320 ms
constexpr int kReverseTimeMaxSingle = 354;  // 2640 ms

// Types whose indicators are recomputed on reinitialisation as well as on their triggers.
constexpr bool RecomputesOnReinit(unsigned type) { return type == 64 || type == 65; }

constexpr int kFollowTempoBelow = 4000;                   // "BPM" values below this read "MIDI"
constexpr std::int64_t kMsPerFourBeatsAt1Bpm = 24000000;  // 4 beats x 60,000 ms x 100 (hundredths)
constexpr std::int64_t kSamplesPerMs = 48;

// Band names by equaliser "Type" (rows) and band.
constexpr const char* SGEQ7LABELS[12][7] = {
    {"80Hz", "220Hz", "500Hz", "1kHz", "2.5kHz", "6.3kHz", "16kHz"},
    {"120Hz", "320Hz", "630Hz", "1.2kHz", "3.2kHz", "8kHz", "18kHz"},
    {"63Hz", "180Hz", "550Hz", "1.2kHz", "3.2kHz", "7.5kHz", "18kHz"},
    {"80Hz", "120Hz", "420Hz", "1.5kHz", "3kHz", "6.5kHz", "10kHz"},
    {"160Hz", "320Hz", "750Hz", "1.5kHz", "3kHz", "6kHz", "12kHz"},
    {"120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz", "8kHz"},
    {"80Hz", "120Hz", "160Hz", "250Hz", "320Hz", "500Hz", "630Hz"},
    {"63Hz", "120Hz", "250Hz", "500Hz", "1kHz", "2kHz", "4kHz"},
    {"800Hz", "1kHz", "1.2kHz", "1.6kHz", "2.5kHz", "3.2kHz", "4kHz"},
    {"320Hz", "500Hz", "800Hz", "1.2kHz", "2kHz", "3.2kHz", "5kHz"},
    {"5kHz", "6.3kHz", "8kHz", "10kHz", "12.5kHz", "16kHz", "18kHz"},
    {"1kHz", "2kHz", "4kHz", "6.3kHz", "8kHz", "12.5kHz", "16kHz"},
};

unsigned ClampType(unsigned type) { return std::min(type, CMIDIFXUtil::get_NumOfFX() - 1); }

}  // namespace

void CFXSectionImpl::Init(IHostProxy* host, unsigned type, eMode section, int idBase, void* data) {
  m_type = ClampType(type);
  Bind(host, EffectTable(m_type), section, idBase, data, kBlockSize, EffectInitBlock(m_type));
}

void CFXSectionImpl::InitFXType(unsigned type) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_type = ClampType(type);
  if (m_pHostProxy == nullptr) return;
  Bind(m_pHostProxy, EffectTable(m_type), m_sysExSection, m_pidBase, m_pData, m_dataSize, EffectInitBlock(m_type));
}

bool CFXSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* out) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, out)) return false;
  if (out->id == -1) return true;
  const int p = out->id & 0xFF;
  if (m_type == kGraphicEQ && p >= kEQFirstBand && p <= kEQLastBand) {
    const int row = std::clamp(GetParamI(Pid(kEQType)), 0, 11);
    out->name = SGEQ7LABELS[row][p - kEQFirstBand];
  } else if (m_type == kAutoReverse && p == kReverseTime) {
    out->maxValue = GetParamI(Pid(kRecMode)) == kRecModeMulti ? kReverseTimeMaxMulti : kReverseTimeMaxSingle;
  } else if (const STimeOverRule* rule = FindTimeOverRule(m_type); rule != nullptr && rule->IsIndicator(p)) {
    // Shown, never edited: the section writes it.
    out->flags |= kParamFlagDisabled;
  }
  return true;
}

void CFXSectionImpl::OnParamChanged(int id, eChgSource /*source*/) {
  Post(kSectionEventParamChanged, id);
  const int p = id & 0xFF;
  if (m_type == kGraphicEQ && p == kEQType) {
    // The band names follow the type: pages re-read every description.
    OnReinitialized(nullptr);
  } else if (m_type == kAutoReverse && p == kRecMode) {
    Post(kSectionEventPropsChanged, Pid(kReverseTime));
  } else if (const STimeOverRule* rule = FindTimeOverRule(m_type); rule != nullptr && rule->IsTrigger(p)) {
    updatetimeoverhelper();
  }
}

void CFXSectionImpl::OnReinitialized(SModeChangeInfo* /*info*/) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  Post(kSectionEventReinitialized, 0);
  if (RecomputesOnReinit(m_type)) updatetimeoverhelper();
}

bool CFXSectionImpl::timeoverhelper(int limit, int currentTempo, int bpm, int note, int times, int adjust) {
  const std::int64_t tempo = bpm >= kFollowTempoBelow ? bpm : currentTempo;
  const std::int64_t notes = lengthtbl[std::clamp(note, 0, int(std::size(lengthtbl)) - 1)];
  // A tempo of 0 would divide by zero; the tempo parameters never go that low, a host might.
  if (tempo <= 0) return false;
  const std::int64_t ms = std::int64_t(times) * kMsPerFourBeatsAt1Bpm / (notes * tempo);
  // 64-bit: adjust x ms x 48 passes 2^31 for long notes at slow tempi.
  const std::int64_t samples = ms * kSamplesPerMs + std::int64_t(adjust) * ms * kSamplesPerMs / 10000;
  return samples > limit;
}

void CFXSectionImpl::updatetimeoverhelper() {
  const STimeOverRule* rule = FindTimeOverRule(m_type);
  if (rule == nullptr || m_pHostProxy == nullptr) return;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int currentTempo = m_pHostProxy->GetRemoteTempo();
  for (const STimeOverIndicator& indicator : rule->Indicators()) {
    bool over = false;
    for (unsigned i = 0; i < indicator.delayCount; ++i) {
      const STimeOverDelay& d = indicator.delays[i];
      const int adjust = d.adjust >= 0 ? GetParamI(Pid(d.adjust)) : 0;
      over = timeoverhelper(rule->limit, currentTempo, GetParamI(Pid(d.bpm)), GetParamI(Pid(d.note)),
                            GetParamI(Pid(d.times)), adjust) ||
             over;
    }
    // Written only when it differs: a reinitialisation (a mode switch, a page's refresh) that finds the indicator
    // right changes nothing and tells no one.
    const int value = over ? 1 : 0;
    if (GetParamI_AvoidToCallISectionsPrepareParamDesc(Pid(indicator.id)) == value) continue;
    PutParamIEx(Pid(indicator.id), value, kPutForce | kPutNotify, eChgSourceEditor);
  }
}

}  // namespace Z6200
