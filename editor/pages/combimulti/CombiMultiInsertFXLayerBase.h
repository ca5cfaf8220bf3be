#pragma once
// The insert-effect page of a combination (target mode 0) or a multi setup (target mode 4). The
// upper part draws how the timbres, the audio inputs and the five insert effects are routed, with
// one row per insert effect (on/off switch and effect-type selector) over the routing graph; the
// lower part is a sub-level strip with the timbre routing, the insert-effect routing, one effect
// slot editor per insert effect and the common effect LFOs.
//
// A new type in insert effect n rebuilds its editor and the next one (whose slot a double-size type
// takes over); a new sound rebuilds all five. Both requests are made on the notification itself,
// before the page's queue replays it, so the editors never show a table that no longer applies.
// Both modes' type ids are watched whatever the page's mode: a page only hears its own sections.
//
// The specialisations pass the mode and answer the ids and the menu.
//
// Main (GUI) thread only.

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class EffectEditLayer;

class CombiMultiInsertFXLayerBase : public CombiMultiLayerBase {
public:
  static constexpr int kEffectCount = 5;
  static constexpr int kGraphWidth = 650;
  static constexpr int kCombiGraphId = 0x14831;
  static constexpr int kMultiGraphId = 0x14832;
  static constexpr int kCombiFirstTypeId = 0x4A00;
  static constexpr int kMultiFirstTypeId = 0x8300;
  // GetParamId's types.
  static constexpr int kParamEffectType = 0;
  static constexpr int kParamEffectOnOff = 1;
  static constexpr int kParamTimbreBase = 2;

  CombiMultiInsertFXLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);

  // The first id of a kind of the mode's parameters: IFX1's effect type, IFX1's on/off or timbre
  // 1's base; -1 for any other type.
  virtual int GetParamId(int type) const = 0;
  // The routing graph's control id, which names no parameter: its contents come from its manager.
  int GetRoutingGraphId() const { return GetTargetMode() == 0 ? kCombiGraphId : kMultiGraphId; }

  bool OnCreate() override;
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  // A reinitialised section repaints the whole page once the queue replays it.
  void OnSectionReinitialized(Z6200::ISection* section) override;

  // The editor of insert effect n + 1 (0 to 4), null before the page is created.
  EffectEditLayer* GetEffectEditor(int n) const;

private:
  void CreateSetupControls();
  void CreateSublevelTab();
  void RequestRebuild(int n);

  EffectEditLayer* m_editors[kEffectCount] = {};
};
