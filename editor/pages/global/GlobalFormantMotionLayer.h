#pragma once
// The synthesizer's 16 formant motions: one chosen by number or name, its duration, its 16 band
// levels drawn as a graph, and four one-shot transformations of its frames (normalise, auto-trim
// below a threshold, reverse, stretch or compress in time). The transformations change the motion
// in the data image only; the menu transmits it. Every change of choice, duration or frames is
// marked and shown on the next idle, so the graph is refreshed once per idle at most. The motions
// need the Tessel board: without it the editing controls are disabled. Target mode 9: the
// formant-motion section.
//
// Main (GUI) thread only.

#include "editor/controls/CHfcCtrlFormantGraph.h"
#include "editor/pages/global/GlobalPageLayerBase.h"

class CCustomFormantGraph;

class GlobalFormantMotionLayer : public GlobalPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(9);
  // The section's parameters: the motion chosen (0 to 15) and its length in frames (0 to 750).
  static constexpr int kMotionId = -65535, kSizeId = -65534;
  // The page's own controls.
  static constexpr int kNameListId = -65533, kNormalizeId = -65532, kAutoTrimId = -65531, kThresholdId = -65530;
  static constexpr int kReverseId = -65529, kScaleFieldId = -65528, kScaleId = -65527;
  static constexpr int kGraphId = 0;
  static constexpr int kMotionCount = 16;
  static constexpr int kBands = 16, kMaxFrames = 750;
  static constexpr int kDefaultThreshold = 40;
  static constexpr const char* kGraphImage = "Container_GraphFormant";
  // The graph's record; its background is the graph container's image, read when the page is built.
  static const tagHfcCtrlFormantGraphParam sm_mFormantParam;

  explicit GlobalFormantMotionLayer(Z6200::IRemoteSynth* synth);

  // The controls, then the chosen motion shown.
  bool OnCreate() override;
  // A marked change is shown first.
  void OnIdle(unsigned long elapsedMs) override;
  // The four actions run on the switch's release; the fields keep the page's threshold and scale.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  // The names may have changed: the list refilled, the motion shown again.
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  // Answered at once: the editing controls follow the Tessel board.
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool attempted) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;

  // The transformations of the section's chosen motion, in place; true when it changed. Nothing
  // (false) without a section or data, or with fewer frames than the operation needs.
  // Levels scaled so that the highest becomes 255.
  static bool NormalizeFormantMotion(Z6200::IGlobalArraySection* section);
  // The leading frames whose every level lies below the threshold (1 to 255) removed.
  static bool AutoTrimFormantMotion(Z6200::IGlobalArraySection* section, int threshold);
  // The frames in reverse order.
  static bool ReverseFormantMotion(Z6200::IGlobalArraySection* section);
  // The motion resampled to its length times the factor (at most 750 frames), interpolated through
  // three neighbouring frames; the frames past the new end read the old motion's end as silence.
  static bool ScaleFormantMotion(Z6200::IGlobalArraySection* section, double factor);
  // Every level of the motion set to 0.
  static bool ClearFormantMotion(Z6200::IGlobalArraySection* section);

  int GetThreshold() const { return m_threshold; }
  double GetScale() const { return m_scale; }
  CCustomFormantGraph* GetFormantGraph() const { return m_pFormantGraph; }

private:
  void CreateFormantControls();
  // Shows the section's chosen motion: number, name and graph.
  void OnChangeSelectedFMotion();
  void ChangeSelectedFMotion(int index);
  void RequestChangeFMotion(int index);
  // The seven editing controls enabled while the synthesizer has the Tessel board.
  void UpdateControlStatus();
  void FillNameList(bool redraw);
  // The fields' texts: the threshold in decimal, the scale with three decimals.
  static void SetThresholdText(CHfcControl* control, int threshold);
  static void SetScaleText(CHfcControl* control, double scale);
  int SelectedMotion();
  // The four switches: shown pressed while held; the operation on the release.
  void RunAction(CHfcControl* control, int value);

  CCustomFormantGraph* m_pFormantGraph = nullptr;  // a control of the page
  bool m_changePending = false;
  int m_pendingMotion = 0;
  int m_threshold = kDefaultThreshold;
  double m_scale = 1.0;
};
