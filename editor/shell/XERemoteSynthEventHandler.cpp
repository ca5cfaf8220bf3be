/*
 * Turns notifications into records and replays them later. Each notification packs the notifying
 * object and up to three integers into one PostEvent call; ProcessEventQueue takes records out
 * under the lock and hands them to ProcessEvent, which unpacks them into the matching OnIdle call.
 * The queue and the set of waiting changes share one lock and must change together. A poster and
 * its replay case must agree on which slot holds what.
 */
#include "editor/shell/XERemoteSynthEventHandler.h"

#include "remote/link/CriticalSectionLock.h"

using Z6200::IRemoteSynth;
using Z6200::ISection;

namespace {

// The object travels as a bare address, which keeps nothing alive: it must still exist at the
// replay.
std::intptr_t Object(const void* object) { return reinterpret_cast<std::intptr_t>(object); }
IRemoteSynth* SynthOf(const XERemoteSynthEventHandler::EventInfo& e) { return reinterpret_cast<IRemoteSynth*>(e.a1); }
// The record type decides which cast applies: types 0 to 14 carry a synthesizer, 15 to 17 a
// section.
ISection* SectionOf(const XERemoteSynthEventHandler::EventInfo& e) { return reinterpret_cast<ISection*>(e.a1); }

}  // namespace

void XERemoteSynthEventHandler::OnRemoteSynthConnectionStateChanged(IRemoteSynth* synth, bool connected,
                                                                    bool attempted) {
  PostEvent(kConnectionState, Object(synth), connected, attempted, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthExtCtlStateChanged(IRemoteSynth* synth, const Z6200::EXTCTLSTATE& state) {
  // Only two members travel; the replay rebuilds the state with 0 in the third.
  PostEvent(kExtCtlState, Object(synth), state.active, state.state, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthMasterVolumeChanged(IRemoteSynth* synth, unsigned volume) {
  PostEvent(kMasterVolume, Object(synth), static_cast<int>(volume), 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthModeChanged(IRemoteSynth* synth, int mode) {
  PostEvent(kMode, Object(synth), mode, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  PostEvent(kCurSound, Object(synth), sound.bank, sound.number, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthBankListChanged(IRemoteSynth* synth, Z6200::eMode mode,
                                                             const Z6200::SOUNDINDEX& sound) {
  // The one record that fills all three integers: mode, bank, number.
  PostEvent(kBankList, Object(synth), mode, sound.bank, sound.number);
}
void XERemoteSynthEventHandler::OnRemoteSynthAuditionStateChanged(IRemoteSynth* synth, bool auditioning) {
  PostEvent(kAuditionState, Object(synth), auditioning, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthMIDIBroken(IRemoteSynth* synth) {
  PostEvent(kMIDIBroken, Object(synth), 0, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthProgOSCModeChanged(IRemoteSynth* synth, int oscMode) {
  PostEvent(kProgOSCMode, Object(synth), oscMode, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthBeginUIUtility(IRemoteSynth* synth) {
  PostEvent(kBeginUIUtility, Object(synth), 0, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthEndUIUtility(IRemoteSynth* synth, bool succeeded) {
  PostEvent(kEndUIUtility, Object(synth), succeeded, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthSeqStateChanged(IRemoteSynth* synth, bool running) {
  PostEvent(kSeqState, Object(synth), running, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthAudioConnectionStateChanged(IRemoteSynth* synth, bool connected) {
  PostEvent(kAudioConnectionState, Object(synth), connected, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthPLEXAUserGEChanged(IRemoteSynth* synth, int index) {
  PostEvent(kPLEXAUserGE, Object(synth), index, 0, 0);
}
void XERemoteSynthEventHandler::OnRemoteSynthPCMVersionChanged(IRemoteSynth* synth, int version) {
  PostEvent(kPCMVersion, Object(synth), version, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionReinitialized(ISection* section) {
  PostEvent(kSectionReinitialized, Object(section), 0, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionParamPropsChanged(ISection* section, int id) {
  PostEvent(kSectionParamPropsChanged, Object(section), id, 0, 0);
}
void XERemoteSynthEventHandler::OnSectionParamChanged(ISection* section, int id) {
  // The record names the parameter but not its value, so a replay that needs the value has to read
  // it then.
  PostEvent(kSectionParamChanged, Object(section), id, 0, 0);
}

void XERemoteSynthEventHandler::PostEvent(int type, std::intptr_t a1, int a2, int a3, int a4) {
  Z6200::CCriticalSectionLock guard(m_queueLock);
  // The insertion both tests and reserves the key. Three changes of parameter 12 in one section
  // before an idle leave one record, at the place of the first. Slots a3 and a4 are not part of
  // the key, so a deduplicated type must not carry data there.
  if (IsDeduplicated(type) && !m_pending.insert(PendingKey(type, a1, a2)).second) return;
  m_queue.push_back(EventInfo{type, a1, a2, a3, a4});
}

void XERemoteSynthEventHandler::ProcessEventQueue() {
  for (;;) {
    EventInfo event;
    {
      // The lock covers only taking the record out; it is released before ProcessEvent so that
      // posting threads do not wait for a page's work.
      Z6200::CCriticalSectionLock guard(m_queueLock);
      if (m_queue.empty()) return;
      event = m_queue.front();
      m_queue.pop_front();
      // A run of current-sound changes, or of reinitialisations, counts as its last record.
      while ((event.type == kCurSound || event.type == kSectionReinitialized) && !m_queue.empty() &&
             m_queue.front().type == event.type) {
        // Sounds A and B followed by a mode change replay as B, then the mode; sound A, mode,
        // sound B stay three records because only neighbours collapse.
        event = m_queue.front();
        m_queue.pop_front();
      }
      // Forgotten before the replay, so a change of the same parameter made during it is queued
      // again instead of dropped.
      if (IsDeduplicated(event.type)) m_pending.erase(PendingKey(event.type, event.a1, event.a2));
    }
    // The loop ends only on an empty queue, so an override that posts on every replay would keep
    // the main thread here.
    ProcessEvent(event);
  }
}

void XERemoteSynthEventHandler::ProcessEvent(const EventInfo& e) {
  switch (e.type) {
    case kConnectionState: OnIdleRemoteSynthConnectionStateChanged(SynthOf(e), e.a2 != 0, e.a3 != 0); break;
    case kExtCtlState: {
      const Z6200::EXTCTLSTATE state{static_cast<std::uint8_t>(e.a2 != 0 ? 1 : 0), static_cast<std::uint8_t>(e.a3), 0};
      OnIdleRemoteSynthExtCtlStateChanged(SynthOf(e), state);
      break;
    }
    case kMasterVolume: OnIdleRemoteSynthMasterVolumeChanged(SynthOf(e), static_cast<unsigned>(e.a2)); break;
    case kMode: OnIdleRemoteSynthModeChanged(SynthOf(e), e.a2); break;
    case kCurSound:
      // Brace initialisation rejects an implicit conversion from int to eight bits, so the casts
      // are needed; a value of 300 would come back as 44.
      OnIdleRemoteSynthCurSoundChanged(
          SynthOf(e), Z6200::SOUNDINDEX{static_cast<std::uint8_t>(e.a2), static_cast<std::uint8_t>(e.a3)});
      break;
    case kBankList:
      OnIdleRemoteSynthBankListChanged(
          SynthOf(e), static_cast<Z6200::eMode>(e.a2),
          Z6200::SOUNDINDEX{static_cast<std::uint8_t>(e.a3), static_cast<std::uint8_t>(e.a4)});
      break;
    case kAuditionState: OnIdleRemoteSynthAuditionStateChanged(SynthOf(e), e.a2 != 0); break;
    case kMIDIBroken: OnIdleRemoteSynthMIDIBroken(SynthOf(e)); break;
    case kProgOSCMode: OnIdleRemoteSynthProgOSCModeChanged(SynthOf(e), e.a2); break;
    case kSeqState: OnIdleRemoteSynthSeqStateChanged(SynthOf(e), e.a2 != 0); break;
    case kAudioConnectionState: OnIdleRemoteSynthAudioConnectionStateChanged(SynthOf(e), e.a2 != 0); break;
    case kPLEXAUserGE: OnIdleRemoteSynthPLEXAUserGEChanged(SynthOf(e), e.a2); break;
    case kPCMVersion: OnIdleRemoteSynthPCMVersionChanged(SynthOf(e), e.a2); break;
    case kSectionReinitialized: OnIdleSectionReinitialized(SectionOf(e)); break;
    case kSectionParamPropsChanged: OnIdleSectionParamPropsChanged(SectionOf(e), e.a2); break;
    case kSectionParamChanged: OnIdleSectionParamChanged(SectionOf(e), e.a2); break;
    default:  // the begin and end of a utility, and anything unknown
      break;
  }
}
