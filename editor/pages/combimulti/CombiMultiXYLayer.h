#pragma once
// The X-Y page of the combination and multi strips (the fourth page of each): the common X-Y mode
// and hold, the volume control with its equal-amount option, the CC control with the X and Y modes
// and their four CC assignments, and for each of the 16 timbres (tracks) its X-Y assign, center
// volume, three X-Y switches, light and an X-Y setup graph that pictures the assignment. No
// sub-level strip. The mode classes give the parameter ids and the menu.
//
// Controls that a mode makes meaningless are disabled: every center volume while "Equal Amount"
// is on, and the +X/-X (+Y/-Y) CC assignment the X (Y) mode leaves unused.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CHfcBmp;

class CombiMultiXYLayer : public CombiMultiLayerBase {
public:
  // GetParamId's types: 0-8, 14 and 15 are common to the sound, 9-13 and 16 belong to timbre t.
  enum ParamType : int {
    kVolumeControl = 0,
    kEqualAmount = 1,
    kCCControl = 2,
    kXMode = 3,
    kPlusXAssign = 4,
    kMinusXAssign = 5,
    kYMode = 6,
    kPlusYAssign = 7,
    kMinusYAssign = 8,
    kXYAssign = 9,
    kCenterVolume = 10,
    kProgXYVolume = 11,
    kXYCC = 12,
    kProgXYCC = 13,
    kXYMode = 14,
    kHold = 15,
    kGraph = 16,  // the control id of timbre t's graph; no parameter
    kTypeCount = 17,
  };
  static constexpr const char* kTimbreImage = "Container_XYSetup_Timbre";
  static constexpr const char* kCommonImage = "Container_XYSetup_Common";

  CombiMultiXYLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);

  bool OnCreate() override;
  // The dependent controls follow a change of the three mode parameters at once.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void UpdateControlStatus() override;

  // The id of the type for timbre `index` (common types ignore it); -1 for any other type.
  virtual int GetParamId(int type, int index) const = 0;

  // Enables and disables the controls that depend on `id` ("Equal Amount", "X Mode" or "Y Mode");
  // -1 all of them.
  void UpdateControls(int id);

  // A mode's ids: types 0-8 in type order, X-Y mode and hold, timbre 0's X-Y assign (types 10-13
  // follow it, each timbre 256 further on) and timbre 0's graph id.
  struct IdTable {
    int common[kMinusYAssign + 1];
    int xyMode, hold;
    int timbreBase, graphBase;
  };
  static int LookUp(const IdTable& table, int type, int index);

private:
  void CreateSetupControls();
  void CreateTimbre(int t, CHfcBmp* image);
  void CreateCommon(CHfcBmp* timbreImage);
  // Timbre t's light, full size, centred at the top of its container.
  void CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int t);
};
