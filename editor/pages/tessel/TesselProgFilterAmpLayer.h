#pragma once
// The Tessel program's filter and amplifier page. Target mode 3; the program EQ is bound in program
// play (mode 2). Filter A morphs its type with a knob, filter B has a type list and can follow A.
// The page keeps its own rules on top of the bindings: the routing turns filter B's type list and
// graph on or off and picks the routing picture; the link makes both response graphs show filter A
// and locks graph B; every frequency or resonance change moves the graph points, and a drag on a
// graph writes both back.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class CXBCtrlFilterGraph;
class XEControlContainer;
class XEControlCreater;

class TesselProgFilterAmpLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);
  static constexpr Z6200::eMode kEQMode = Z6200::eMode(2);

  // The graphs' own control ids, filter A then B.
  static constexpr int kGraphIds[2] = {0x10002, 0x10003};
  static constexpr int kRoutingId = 0x2900;
  static constexpr int kLinkId = 0x2901;
  static constexpr int kTypeIds[2] = {0x2902, 0x2903};
  static constexpr int kCutoffIds[2] = {0x2A00, 0x2B00};
  static constexpr int kResonanceIds[2] = {0x2A01, 0x2B01};
  // Filter B's value rows, which follow filter A while linked.
  static constexpr int kFilterBRowIds[5] = {0x2B00, 0x2B01, 0x2B02, 0x2B03, 0x2B04};
  // A graph point lies on a doubled scale: value2 = cutoff x 2, value1 = resonance + 127.
  static constexpr int kResonanceFloor = 127;
  static constexpr const char* kRoutingImage = "Image_FilterRouting_Tessel";
  static constexpr int kRoutingFrames = 4;
  static constexpr int kRoutingX = 528;
  static constexpr int kRoutingY = 74;

  explicit TesselProgFilterAmpLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                    const Z6200::SOUNDINDEX& sound) override;
  void UpdateControlStatus() override;
  void OnSectionReinitialized(Z6200::ISection* section) override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;

  // 0 filter A, 1 filter B; null for other indexes or a graph that could not be made.
  CXBCtrlFilterGraph* GetFilterGraph(int index) const;

private:
  void CreateControls();
  void CreateFilterRows(int firstId, XEControlContainer* group, XEControlCreater& creater);
  void CreateFilterControls(int x, int y, int dy, XEControlCreater& creater);
  void UpdateControls(int id);
  void UpdateRouting(int id);
  void UpdateFilterType(int id);
  void UpdateFilterLink();
  // Graph B locked exactly while the link is on.
  void LockGraphB();
  void UpdateFreqReso(int index);
  void RedrawRoutingGraph();
  void EnableControl(int id, bool enable);

  CXBCtrlFilterGraph* m_graphs[2] = {};
};
