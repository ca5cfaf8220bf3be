#pragma once
// The PCM program's filter page. Target mode 3. For each oscillator: the filter routing (a list and
// a drawn diagram), the filter EG as an editable envelope, and the response graphs of filters A and
// B, which the page keeps in step with their frequency and resonance itself; eight form sub-pages
// hold the rest. Filter B is off for the routings that use one filter, and the OSC2 column is off
// unless the program has two oscillators. The key-track break points are put back in order
// whenever one of them changes, wherever it was edited.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/ProgEditLayer.h"

class CXBCtrlFilterGraph;
class XEControlCreater;

class ProgFilterLayer : public ProgEditLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(3);

  // The page's own control ids: the filter EGs (+ oscillator) and the filter graphs (+ 2 x
  // oscillator + filter).
  static constexpr int kFilterEGId = 0x19500;
  static constexpr int kFilterGraphId = 0x19502;
  static constexpr int kOscModeId = 0x0;
  static constexpr int kRoutingIds[2] = {0x700, 0x1700};
  static constexpr int kTypeIds[4] = {0x800, 0x900, 0x1800, 0x1900};
  static constexpr int kFreqIds[4] = {0x806, 0x906, 0x1806, 0x1906};
  static constexpr int kResoIds[4] = {0x807, 0x907, 0x1807, 0x1907};
  static constexpr int kOsc2StatusIds[6] = {0x19501, 0x1700, 0x1800, 0x1900, 0x19504, 0x19505};
  static constexpr int kSubPageForms[8] = {1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052};
  static constexpr int kKeyTrackIds[2][3] = {{0xB00, 0xB01, 0xB02}, {0x1B00, 0x1B01, 0x1B02}};
  // Column adjustments per oscillator, in pixels.
  static constexpr int kPreX[2] = {0, 1};
  static constexpr int kPostX[2] = {2, 1};
  static constexpr unsigned kFilterColours[2] = {0xFF0000FF, 0xFF307F20};
  static constexpr const char* kRoutingImage = "Image_FilterRouting";
  static constexpr int kRoutingFrames = 4;
  static constexpr int kRoutingX[2] = {166, 566};
  static constexpr int kRoutingY = 5;
  static constexpr float kDisabledRoutingAlpha = 0.3f;

  explicit ProgFilterLayer(Z6200::IRemoteSynth* synth);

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

  CXBCtrlFilterGraph* GetFilterGraph(int index) const;

private:
  void CreateControls();
  void CreateSublevelTab();
  void CreateFilterEGControl(int osc, int x, int y, XEControlCreater& creater);
  void CreateFilterControls(int osc, int x, int y, int step, XEControlCreater& creater);
  void UpdateControls(int id);
  void UpdateRouting(int id);
  void UpdateFilterType(int id);
  void UpdateFreqReso(int graph);
  void RedrawRoutingGraph(bool osc2);
  void ApplyKeyValueChange(int id, int value);
  // The routing diagram's frame and opacity for an oscillator.
  void DrawRouting(CHfcOffscreenContext* context, int osc);
  float RoutingAlpha(int osc);
  void EnableControl(int id, bool enable);

  int m_lastOsc = -1;
  CXBCtrlFilterGraph* m_graphs[4] = {};
};
