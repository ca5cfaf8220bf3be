#pragma once
// The tone-adjust block of the current program, the program play section's child for ids 0x100 to
// 0x1FF. Besides the base's descriptions it keeps the program's own parameters in step with
// absolute assignments (through the program edit section), initialises the controls from a newly
// loaded program and sends the control values after a load.
//
// Threads: main thread; the change rules also on the MIDI read thread (received changes).
// SendToneAdjustValues blocks its caller for the pauses between held-back values; the model lock
// is not held across them.

#include <chrono>
#include <functional>
#include <thread>

#include "sections/ToneAdjustSection.h"

namespace Z6200 {

class CProgToneAdjustSectionImpl : public CToneAdjustSectionImpl {
public:
  using PauseFn = std::function<void(std::chrono::milliseconds)>;

  // progEdit: the program edit section (a sound section whose children hold the oscillator
  // parameters). Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data, unsigned size,
            const void* initImage, ISection* progEdit);

  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override;
  int GetOSCMode() const override;
  void OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source) override;
  int GetToneAdjustSysExPId(int subId) const override { return 0x100 + subId; }
  ISection* GetProgEditSection() const override { return m_pProgEdit; }

  // Writes an absolute assignment's value into the program: written even when read-only,
  // notified, not sent (the synthesizer applies tone adjust itself).
  void UpdateAbsoluteValue(int value, int assignment);
  void UpdateAbsoluteValueForSwitchOnOff(int onOffId, int index, int on, int assignment);
  // After a program was loaded: switches off (meta ones on), reset values captured.
  void InitToneAdjust();
  // Sends every control's on/off or value; a PCM program's multisample controls last, each after
  // a pause, so the synthesizer has settled the bank before the numbers arrive.
  void SendToneAdjustValues();

  // Replaces the pause between held-back values (tests). Main thread, before use.
  void SetPause(PauseFn pause) { m_pause = std::move(pause); }

private:
  bool m_initialising = false;
  ISection* m_pProgEdit = nullptr;
  PauseFn m_pause = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
};

}  // namespace Z6200
