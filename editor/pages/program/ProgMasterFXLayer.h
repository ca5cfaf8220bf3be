#pragma once
// The program's master-effect page; each program strip has its own. Target mode 2. A routing panel
// with the two master effects and the total effect (on/off, type, return or master level) over a
// diagram drawn from the chain settings, and a sub-level strip with the chain settings and one
// effect slot editor per effect.
//
// A new type of master effect 1 rebuilds both master editors (master effect 2's slot is taken over
// by a double-size type) and redraws the diagram; a new type of master effect 2 or of the total
// effect rebuilds only its own editor.
//
// Main (GUI) thread only.

#include "editor/pages/program/MasterFXPanels.h"
#include "editor/shell/EditTabPageLayerBase.h"

class EffectEditLayer;

class ProgMasterFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);
  static constexpr int kEffectCount = MasterFXPanels::kEffectCount;  // master effects 1 and 2, total effect
  static constexpr int kTypeIds[kEffectCount] = {0x2200, 0x2201, 0x2500};
  static constexpr int kOnOffIds[kEffectCount] = {0x2202, 0x2203, 0x2501};
  static constexpr int kLevelIds[kEffectCount] = {0x2204, 0x2205, 0x2502};
  static constexpr int kChainId = 0x2206;
  static constexpr int kChainDirectionId = 0x2207;
  static constexpr int kChainForm = 1077;

  explicit ProgMasterFXLayer(Z6200::IRemoteSynth* synth);

  bool OnCreate() override;
  void OnPostDrawBackground(CHfcOffscreenContext* context) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // Direct notifications: the editors' rebuild requests and the diagram's redraw, then queued as
  // usual.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;

  // The editor of effect i (0 master effect 1, 1 master effect 2, 2 total effect).
  EffectEditLayer* GetEffectEditor(int i) const;

private:
  static const MasterFXPanels::Ids kIds;

  MasterFXPanels::Editors m_editors = {};
};
