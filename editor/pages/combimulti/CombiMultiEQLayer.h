#pragma once
// The EQ page of a combination (target mode 0) or a multi setup (target mode 4): one column per
// timbre or track with its MIDI light, the program-EQ and bypass switches, the input trim, the
// three band gains and the mid frequency. Every control is bound to its parameter. In a multi setup
// the current track's column is framed; track shift shows tracks 1-8 or 9-16.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiMultiEQLayer : public CombiMultiLayerBase {
public:
  // GetParamId's indexes, in column order.
  enum ParamIndex : int {
    kProgEQ = 0,
    kBypass = 1,
    kInputTrim = 2,
    kHighGain = 3,
    kMidFreq = 4,
    kMidGain = 5,
    kLowGain = 6,
    kIndexCount = 7,
  };
  static constexpr const char* kColumnImage = "Container_EQ_Timbre";
  static constexpr int kColumnX = 6, kColumnStep = 50, kColumnY = 5;

  CombiMultiEQLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);

  // The track's parameter at the index; -1 for an index outside 0-6.
  virtual int GetParamId(int index, int track) = 0;

  bool OnCreate() override;

protected:
  // The row of an index within a track's block of ids; -1 outside 0-6.
  static int RowOfIndex(int index);

private:
  void CreateSetupControls();
  void CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int track);
};
