#pragma once
// The master-effect page of the combination and multi strips (the last page of each): the routing
// panel of the two master effects and the total effect (on/off, type, return or master level) over
// a diagram drawn from the chain settings, and a sub-level strip with the chain and control-channel
// settings and one effect slot editor per effect. Unlike the strips' other pages it has no track
// groups and no MIDI lights. The mode classes give the parameter ids and the menu.
//
// Main (GUI) thread only.

#include "editor/pages/program/MasterFXPanels.h"
#include "editor/shell/EditTabPageLayerBase.h"

class EffectEditLayer;

class CombiMultiMasterFXLayer : public EditTabPageLayerBase {
public:
  // GetParamId's indexes.
  enum ParamIndex : int {
    kMFX1Type = 0,
    kMFX2Type = 1,
    kTFXType = 2,
    kMFX1OnOff = 3,
    kMFX2OnOff = 4,
    kTFXOnOff = 5,
    kReturn1 = 6,
    kReturn2 = 7,
    kMasterLevel = 8,
    kChain = 9,
    kChainDirection = 10,
    kMFX2Label = 11,
    kReturn2Label = 12,
    kParamCount = 13,
  };
  // The chain sub-page's forms.
  static constexpr int kCombiChainForm = 1115;
  static constexpr int kMultiChainForm = 1143;

  CombiMultiMasterFXLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  // Direct notifications: the editors' rebuild requests and the diagram's redraw, then queued as
  // usual.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;

  // The id of index 0-12 (see ParamIndex) in the page's mode; -1 for any other index.
  virtual int GetParamId(int index) const = 0;
  // The editor of effect i (0 master effect 1, 1 master effect 2, 2 total effect).
  EffectEditLayer* GetEffectEditor(int i) const;

private:
  MasterFXPanels::Ids Ids() const;

  MasterFXPanels::Editors m_editors = {};
};
