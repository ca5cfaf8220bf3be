#pragma once
// The listener half of every page: each notification of the remote synthesizer and of a section is
// recorded as a small record in a locked queue and replayed later, on the page's idle, through one
// overridable "OnIdle..." operation per notification, so that pages never react while the model
// notifies.
//
// Runs of current-sound changes or of section reinitialisations collapse to their last record. A
// parameter change or properties change that is already waiting for the same section and id is not
// queued again: a page that is hidden for hours keeps at most one record per parameter, and its
// Show re-synchronises every control anyway.
//
// Posting: any thread, the queue lock held only for the append. Replay: main thread, outside the lock,
// so a replay may post (a write makes its section notify at once) and sees that record replayed in the
// same call.

#include <cstdint>
#include <deque>
#include <set>
#include <tuple>

#include "model/Mode.h"
#include "model/Section.h"
#include "platform/CHfcCriticalSection.h"
#include "remote/synth/IRemoteSynth.h"

class XERemoteSynthEventHandler : public Z6200::IRemoteSynthSink, public Z6200::ISectionSink {
public:
  // Record types, one per notification.
  enum : int {
    kConnectionState = 0,
    kExtCtlState = 1,
    kMasterVolume = 2,
    kMode = 3,
    kCurSound = 4,
    kBankList = 5,
    kAuditionState = 6,
    kMIDIBroken = 7,
    kProgOSCMode = 8,
    kBeginUIUtility = 9,
    kEndUIUtility = 10,
    kSeqState = 11,
    kAudioConnectionState = 12,
    kPLEXAUserGE = 13,
    kPCMVersion = 14,
    kSectionReinitialized = 15,
    kSectionParamPropsChanged = 16,
    kSectionParamChanged = 17,
  };

  // One queued notification: a1 is the notifying object (the remote synthesizer or the section).
  struct EventInfo {
    int type;
    std::intptr_t a1;
    int a2;
    int a3;
    int a4;
  };

  XERemoteSynthEventHandler() = default;
  ~XERemoteSynthEventHandler() override = default;
  XERemoteSynthEventHandler(const XERemoteSynthEventHandler&) = delete;
  XERemoteSynthEventHandler& operator=(const XERemoteSynthEventHandler&) = delete;

  // The remote synthesizer's notifications, each posting one record. Any thread.
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool attempted) override;
  void OnRemoteSynthExtCtlStateChanged(Z6200::IRemoteSynth* synth, const Z6200::EXTCTLSTATE& state) override;
  void OnRemoteSynthMasterVolumeChanged(Z6200::IRemoteSynth* synth, unsigned volume) override;
  void OnRemoteSynthModeChanged(Z6200::IRemoteSynth* synth, int mode) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                    const Z6200::SOUNDINDEX& sound) override;
  void OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth* synth, int oscMode) override;
  void OnRemoteSynthBeginUIUtility(Z6200::IRemoteSynth* synth) override;
  void OnRemoteSynthEndUIUtility(Z6200::IRemoteSynth* synth, bool succeeded) override;
  void OnRemoteSynthSeqStateChanged(Z6200::IRemoteSynth* synth, bool running) override;
  void OnRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected) override;
  void OnRemoteSynthPLEXAUserGEChanged(Z6200::IRemoteSynth* synth, int index) override;
  void OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth* synth, int version) override;
  // The handler's own: the MIDI link to the synthesizer broke. Any thread.
  virtual void OnRemoteSynthMIDIBroken(Z6200::IRemoteSynth* synth);
  // The section's notifications. Any thread.
  void OnSectionReinitialized(Z6200::ISection* section) override;
  void OnSectionParamPropsChanged(Z6200::ISection* section, int id) override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;

  // The replays; nothing here. Main thread.
  virtual void OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) {}
  virtual void OnIdleRemoteSynthExtCtlStateChanged(Z6200::IRemoteSynth*, const Z6200::EXTCTLSTATE&) {}
  virtual void OnIdleRemoteSynthMasterVolumeChanged(Z6200::IRemoteSynth*, unsigned) {}
  virtual void OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int) {}
  virtual void OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) {}
  virtual void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) {}
  virtual void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) {}
  virtual void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) {}
  virtual void OnIdleRemoteSynthMIDIBroken(Z6200::IRemoteSynth*) {}
  virtual void OnIdleRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) {}
  virtual void OnIdleRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool) {}
  virtual void OnIdleRemoteSynthPLEXAUserGEChanged(Z6200::IRemoteSynth*, int) {}
  virtual void OnIdleRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) {}
  virtual void OnIdleSectionReinitialized(Z6200::ISection*) {}
  virtual void OnIdleSectionParamPropsChanged(Z6200::ISection*, int) {}
  virtual void OnIdleSectionParamChanged(Z6200::ISection*, int) {}

  // Replays one record through its operation; types 9 and 10 and unknown types do nothing. Main
  // thread.
  virtual void ProcessEvent(const EventInfo& event);

  // Appends a record; a properties or parameter change identical to a waiting one is dropped. Any
  // thread.
  void PostEvent(int type, std::intptr_t a1, int a2, int a3, int a4);
  // Replays until the queue is empty, records posted meanwhile included. Main thread.
  void ProcessEventQueue();

private:
  // A waiting properties or parameter change: type, section, id.
  using PendingKey = std::tuple<int, std::intptr_t, int>;
  static bool IsDeduplicated(int type) { return type == kSectionParamPropsChanged || type == kSectionParamChanged; }

  std::deque<EventInfo> m_queue;
  std::set<PendingKey> m_pending;
  CHfcCriticalSection m_queueLock;
};
