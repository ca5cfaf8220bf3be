#pragma once
// The base of every tone-adjust sub-page (program, combination and sequence timbres): sixteen slots,
// eight switches and eight sliders, each assigning one sound parameter. The ids of a slot's
// parameters are a selector (the block: 1 for the program's own, one per timbre elsewhere) in the
// second byte and the slot's sub id in the low byte; which oscillator mode decides the kind of an
// assignment is the variant's to say.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CToneAdjustTabPageLayer : public CTabPageLayer {
public:
  // Written like an edit (clamped, sent, notified) and through read-only and disabled flags.
  static constexpr unsigned kForceFlags = 0x80FF;

  CToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption);

  // (selector << 8) | (subId & 0xFF).
  virtual int GetParameterId(int selector, int subId) const;
  // The oscillator mode that decides assignment kinds; the base knows none and says 0.
  virtual int GetOscMode(int selector);

  void OnRefresh() override;

  // The value written to whichever section of the target mode holds the id; nothing without one.
  void PutForceValue(int id, int value);
  // The assignment of the slot that subId belongs to, in the target mode; -1 for a sub id past the
  // slots.
  int GetAssign(int selector, int subId);
};
