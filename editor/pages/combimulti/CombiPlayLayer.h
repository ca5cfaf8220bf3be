#pragma once
// The combination play page, target mode 0: the overview of the current combination. For each of
// the 16 timbres its MIDI light, program, pan and volume; the GEs of the four Plexa modules; the
// effects with their switches; and the mixer, audio-input, tone-adjust and Plexa RTC sub-pages. A
// press on the Plexa box or the effect box in Combination play mode opens the edit page behind it
// in Combination edit mode. The box controls only show their parameters.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class CombiPlayLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(0);
  static constexpr int kSubPageForms[4] = {1088, 1089, 1090, 1091};

  explicit CombiPlayLayer(Z6200::IRemoteSynth* synth);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // The id of a track's, an effect slot's or a label's parameter by type (0-10, see PlayPage);
  // -1 for any other type.
  virtual int GetParamId(int type, int index);

  void CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* container, int track, int x, int y);

private:
  void CreateTimbreProg();
  void CreatePlexaGeNameBox();
  void CreateFxNameBox();
  void CreateSublevelTab();
};
