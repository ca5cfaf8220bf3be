#pragma once
// The common settings page of a combination (target mode 0) or a multi setup (target mode 4): what
// belongs to no single timbre or track. The drum track (pattern, shift, channels, trigger, latch,
// zone), the two panel switches with their assignments, the assignments of sliders 5-8 and the
// eight pads (channel, eight note/velocity pairs each, pad mode). Every control is bound to its
// parameter; the page handles no edit itself.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiMultiCommonLayer : public CombiMultiLayerBase {
public:
  // GetParamId's types; kPadChannel, kPadNote and kPadVelocity take the pad (track) and the note
  // slot (index), the others neither.
  enum ParamType : int {
    kPadChannel = 0,
    kPadNote = 1,
    kPadVelocity = 2,
    kPadMode = 3,
    kPatternBank = 4,
    kPatternNo = 5,
    kShift = 6,
    kMIDIInputCh = 7,
    kMIDIOutputCh = 8,
    kTriggerMode = 9,
    kSync = 10,
    kLatchMode = 11,
    kKeyboardBottom = 12,
    kKeyboardTop = 13,
    kVelocityBottom = 14,
    kVelocityTop = 15,
    kSW1 = 16,
    kSW1Assign = 17,
    kSW1Mode = 18,
    kSW2 = 19,
    kSW2Assign = 20,
    kSW2Mode = 21,
    kSlider5Assign = 22,  // to kSlider5Assign + 3 for slider 8
    kTypeCount = 26,
  };
  static constexpr int kPads = 8;
  static constexpr int kNoteSlots = 8;

  CombiMultiCommonLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode);

  // The parameter of a type (pad and slot where it has them); -1 for a type the mode lacks or any
  // type outside the table.
  virtual int GetParamId(int type, int track, int index) = 0;

  bool OnCreate() override;

protected:
  void CreateSetupControls();
};
