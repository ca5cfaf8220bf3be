#pragma once
// The multi play page, target mode 4: the combination play page's twin for the 16 tracks of the
// current multi setup. Its tracks form two track-shift groups, the current track's container is
// framed in red, and a press on a box jumps in Multi mode.
//
// Main (GUI) thread only.

#include <list>

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class MultiPlayLayer : public CombiMultiLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(4);
  static constexpr int kSubPageForms[4] = {1116, 1117, 1118, 1119};

  explicit MultiPlayLayer(Z6200::IRemoteSynth* synth);

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // The id of a track's, an effect slot's or a label's parameter by type (0-10, see PlayPage);
  // -1 for any other type.
  virtual int GetParamId(int type, int index) const;

  void CreateTrackNumbers(XEControlCreater* creater, XEControlContainer* container, int track, int x, int y);

private:
  void CreateSeqTrackProg();
  void CreatePlexaGeNameBox();
  void CreateFxNameBox();
  void CreateSublevelTab();
};
