// Where the sliders and switches of the real-time controls point, and how received controllers
// reach the knobs and the timbres or tracks.

#include "sections/RTCSection.h"
#include "sections/RTCTables.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

using STarget = CRTCSectionImpl::STarget;

constexpr int kTimbreCount = 16;

// A null section gives the empty target with id -1. Keeping the id would make it look like the
// result of OwnKnob, whose section is null too.
STarget To(ISection* section, int id, bool raw = false) {
  STarget t;
  t.section = section;
  t.id = id;
  t.raw = raw;
  return section != nullptr ? t : STarget{};
}

// This section's own knob: no target section, an id.
STarget OwnKnob(int k) {
  // With k from 0 to 7, the first four sliders reach knobs A (0x8001-0x8004) and the last four
  // knobs B (0x8005-0x8008).
  STarget t;
  t.id = CRTCSectionImpl::kIdKnobA1 + k;
  return t;
}

ISection* Child(ISoundSection* sound, int id) {
  ISection* child = nullptr;
  return sound != nullptr && sound->FindSectionByPID(id, &child) ? child : nullptr;
}

// Without a section the answer is 0; callers pass the same null section on to To or Child, so the
// target still ends up empty.
int Raw(ISection* section, int id) {
  return section != nullptr ? section->GetParamI_AvoidToCallISectionsPrepareParamDesc(id) : 0;
}

// Effect switches: insert effects 1-5, master effects 1-2, total effect.
STarget EffectSwitch(ISection* section, int k, int ifx, int mfx, int tfx) {
  if (k <= 4) return To(section, ifx + k);
  if (k <= 6) return To(section, mfx + k - 5);
  return To(section, tfx);
}

// Audio inputs: the global ones when the sound follows the global setting, else its own.
STarget AudioInput(ISection* global, ISection* sound, bool useGlobal, int ownBase, int k, bool slider) {
  if (k > 5) return {};
  // Inputs lie 0x100 apart and an input's switch id is 7 above its slider id: for k = 2 the global
  // slider is 0x600 and the switch 0x607.
  const int add = slider ? 0 : 7;
  return useGlobal ? To(global, 0x400 + 0x100 * k + add) : To(sound, ownBase + 0x100 * k + add);
}

// The Plexa module's controls: module i's current page m.
STarget Plexa(ISection* sound, int k, bool slider, int selectorId, const int (&pageIds)[5], const int (&bases)[5]) {
  const int i = Raw(sound, selectorId);
  // The selector indexes both five-entry arrays below, so any other value must stop here.
  if (i < 0 || i > 4) return {};
  const int m = Raw(sound, pageIds[i]);
  // Each page holds eight ids, with the sliders 0x40 above the switches. In a combination with i =
  // 1, m = 2 and slider k = 3 this gives 0x1300 + 0x40 + 16 + 3 = 0x1353.
  return To(sound, bases[i] + (slider ? 0x40 : 0) + 8 * m + k);
}

}  // namespace

// The remote mode picks the sound section and t the group of parameters within it. Several groups
// also depend on page or selector parameters read here, so a target holds only until one of those
// changes and should be asked for again before use.
STarget CRTCSectionImpl::GetTargetSectionAndPId(int t, int k, bool slider) const {
  if (m_pHostProxy == nullptr || k < 0 || k > 7) return {};
  switch (m_pHostProxy->GetRemoteMode()) {
    case 2:
    case 3: {
      ISoundSection* p = m_pProgPlay;
      switch (t) {
        case 0: {
          if (k > 2) return {};
          static constexpr int kSliders[] = {0x15, 0x16, 0x1A01};
          static constexpr int kSwitches[] = {0x17, 0x18, 0x1A02};
          return To(p, slider ? kSliders[k] : kSwitches[k]);
        }
        case 1: return AudioInput(m_pGlobal, p, p != nullptr && p->GetParamI(0x14) == 1, 0x200, k, slider);
        case 2: return slider ? OwnKnob(k) : EffectSwitch(p, k, 0x1C05, 0x2202, 0x2501);
        case 4: return To(Child(p, 0x100), slider ? 0x119 + 2 * k : 0x101 + 3 * k, true);
        case 5: {
          const int m = Raw(p, 0x1102);
          return To(p, (slider ? 0x1340 : 0x1300) + 8 * m + k);
        }
        default: return {};
      }
    }
    case 0:
    case 1: {
      ISoundSection* c = m_pCombiPlay;
      switch (t) {
        // Panel mode 0 covers the first eight timbres and mode 1 the next eight, which start 0x800
        // higher: 0x2402 + 0x800 = 0x2C02.
        case 0: return To(Child(c, 0x2402 + 0x100 * k), (slider ? 0x2402 : 0x2429) + 0x100 * k);
        case 1: return To(Child(c, 0x2C02 + 0x100 * k), (slider ? 0x2C02 : 0x2C29) + 0x100 * k);
        case 2: return AudioInput(m_pGlobal, c, c != nullptr && c->GetParamI(0x120) == 1, 0x4400, k, slider);
        case 3: return slider ? OwnKnob(k) : EffectSwitch(c, k, 0x4A05, 0x5002, 0x5301);
        case 5: {
          // The page picks the child section and shifts the id by the same 0x100 steps. Sliders
          // are 2 ids apart and switches 3, so page 2 with slider k = 3 gives 0x3419 + 6 + 0x200 =
          // 0x361F.
          const int m = Raw(c, 0x11E);
          return To(Child(c, 0x3400 + 0x100 * m), (slider ? 0x3419 + 2 * k : 0x3401 + 3 * k) + 0x100 * m, true);
        }
        case 6: {
          static constexpr int kPages[] = {0xD02, 0x1063, 0x1463, 0x1863, 0x1C63};
          static constexpr int kBases[] = {0xF00, 0x1300, 0x1700, 0x1B00, 0x1F00};
          return Plexa(c, k, slider, 0xD05, kPages, kBases);
        }
        default: return {};
      }
    }
    case 4: {
      ISoundSection* m = m_pMulti;
      switch (t) {
        // In multi mode the track panel modes 0 and 1 have targets for sliders only; their
        // switches point nowhere.
        case 0: return slider ? To(Child(m, 0x2302 + 0x100 * k), 0x2302 + 0x100 * k) : STarget{};
        case 1: return slider ? To(Child(m, 0x2B02 + 0x100 * k), 0x2B02 + 0x100 * k) : STarget{};
        case 2: return AudioInput(m_pGlobal, m, m != nullptr && m->GetParamI(0x1D) == 1, 0x5300, k, slider);
        case 3: return slider ? OwnKnob(k) : EffectSwitch(m, k, 0x8305, 0x8902, 0x8C01);
        case 5: {
          const int page = Raw(m, 0x1B);
          return To(Child(m, 0x4300 + 0x100 * page), (slider ? 0x4319 + 2 * k : 0x4301 + 3 * k) + 0x100 * page, true);
        }
        case 6: {
          static constexpr int kPages[] = {0xC02, 0xF63, 0x1363, 0x1763, 0x1B63};
          static constexpr int kBases[] = {0xE00, 0x1200, 0x1600, 0x1A00, 0x1E00};
          return Plexa(m, k, slider, 0xC05, kPages, kBases);
        }
        default: return {};
      }
    }
    default: return {};
  }
}

// The knobs follow only messages on the current channel, while the timbres are tried for every
// message, since each is matched by its own channel.
void CRTCSectionImpl::OnRcvMIDICC(unsigned char status, unsigned char control, unsigned char value, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int channel = status & 0x0F;
  if (channel == GetMIDIChannelHelper()) {
    for (int knob = 0; knob < 4; ++knob) {
      if (RTCKNOBTABLE_PAGEA_CC[knob] == control) PutParamIEx(kIdKnobA1 + knob, value, kPutNotify, source);
    }
    for (int knob = 0; knob < 4; ++knob) {
      // Two knobs with the same assignment both move. The markers 0xFE and 0xFF lie above the MIDI
      // controller range 0-127, so knobs set to master volume or to nothing stay put.
      if (RTCKnobBTarget(GetCurKnobBAssign(knob)) == control) PutParamIEx(kIdKnobB1 + knob, value, kPutNotify, source);
    }
  }
  RouteToTimbres(status, control, value, source);
}

void CRTCSectionImpl::RouteToTimbres(unsigned char status, unsigned char control, unsigned char value,
                                     eChgSource source) {
  if (m_pHostProxy == nullptr) return;
  const int mode = m_pHostProxy->GetRemoteVirtualMode();
  const bool multi = mode == 4;
  if (!multi && mode != 0 && mode != 1) return;
  ISoundSection* sound = multi ? m_pMulti : m_pCombiPlay;
  if (sound == nullptr) return;
  const int base = multi ? 0x2300 : 0x2400;
  // Controller 8 goes to the insert effects' pan, not to a timbre parameter, so it leaves before
  // the table below.
  if (control == 8) {
    PostIFXPan(status, value, sound, base, multi ? 0x832F : 0x4A2F, multi ? 0x830A : 0x4A0A);
    return;
  }
  int p = -1;
  switch (control) {
    case 5: p = 0x0A; break;
    // Volume is passed on to tracks but not to the timbres of a combination, where p stays -1 and
    // the message ends here.
    case 7: p = multi ? 0x02 : -1; break;
    case 10: p = 0x01; break;
    case 91: p = 0x44; break;
    case 93: p = 0x43; break;
    default: break;
  }
  if (p < 0) return;
  // A received pan of 0 is stored as 1, so this path does not write pan 0.
  const int v = control == 10 && value < 1 ? 1 : value;
  const int channel = status & 0x0F;
  for (int n = 0; n < kTimbreCount; ++n) {
    const int timbre = base + 0x100 * n;
    const int state = sound->GetParamI(timbre + 3);
    if (multi ? (state != 1 && state != 2) : state != 1) continue;
    int timbreChannel = sound->GetParamI(timbre + 4);
    // In a combination, channel value 16 stands for the global channel and must be resolved before
    // the comparison, as a message carries only 0-15.
    if (!multi && timbreChannel == 16) timbreChannel = GlobalChannel();
    if (timbreChannel != channel) continue;
    // A timbre whose parameter 0x0A currently reads -1 keeps that value instead of taking the
    // received one.
    if (control == 5 && sound->GetParamI(timbre + 0x0A) == -1) continue;
    ISection* child = nullptr;
    if (sound->FindSectionByPID(timbre, &child) && child != nullptr) {
      const auto* filter = dynamic_cast<const IControlChangeFilter*>(child);
      if (filter != nullptr && !filter->IsEnableControlChange(control)) continue;
    }
    // The child is only asked for permission; the value is put through the sound section with the
    // full id, for example 0x2400 + 0x300 + 0x01 = 0x2701 for pan on the fourth timbre.
    sound->PutParamIEx(timbre + p, v, kPutNotify, source);
  }
}

// Sets the pan of each of the five insert effects that listens on the message's channel. The
// caller has already checked that section is not null.
void CRTCSectionImpl::PostIFXPan(unsigned char status, unsigned char value, ISection* section, int timbreBase,
                                 int channelBase, int panBase) {
  const int channel = status & 0x0F;
  for (int i = 0; i < 5; ++i) {
    const int c = section->GetParamI(channelBase + i);
    bool match = false;
    // Value 17 makes the effect listen on the channel of any timbre, whatever that timbre's state;
    // 16 means the global channel and lower values a fixed one. The timbre loop ends at the first
    // match, so an effect is written at most once per message.
    if (c == 17) {
      for (int n = 0; n < kTimbreCount && !match; ++n) {
        int timbreChannel = section->GetParamI(timbreBase + 4 + 0x100 * n);
        if (timbreChannel == 16) timbreChannel = GlobalChannel();
        match = timbreChannel == channel;
      }
    } else {
      match = (c == 16 ? GlobalChannel() : c) == channel;
    }
    if (match) section->PutParamIEx(panBase + i, value, kPutForce | kPutNotify, eChgSourceRTC);
  }
}

void CRTCSectionImpl::OnRcvMasterVolume(unsigned volume) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  for (int knob = 0; knob < 4; ++knob) {
    if (RTCKnobBTarget(GetCurKnobBAssign(knob)) == kRTCAssignMasterVolume) {
      // Knobs hold 7 bits, so only the low ones are kept: 200 becomes 72.
      PutParamIEx(kIdKnobB1 + knob, int(volume & 0x7F), kPutNotify, eChgSourceEditor);
    }
  }
}

}  // namespace Z6200
