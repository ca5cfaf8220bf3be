#pragma once
// The program's insert-effect page; each program strip has its own. Target mode 2. A routing panel
// (the five insert effects' on/off and types over a routing graph), the oscillators' sends to the
// master effects, and a sub-level strip with the bus settings, the routing of each insert effect,
// one effect slot editor per insert effect and the common effect LFOs.
//
// A new type in insert effect k rebuilds its editor and the next one (whose slot a double-size type
// takes over); a new program rebuilds all five. Both requests are made on the notification itself,
// before the page's queue replays it, so the editors never show a table that no longer applies.
//
// Main (GUI) thread only.

#include "editor/shell/EditTabPageLayerBase.h"

class EffectEditLayer;

class ProgInsertFXLayer : public EditTabPageLayerBase {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(2);
  static constexpr int kEffectCount = 5;
  static constexpr int kRoutingGraphId = 0x14830;
  static constexpr int kRoutingGraphWidth = 440;
  static constexpr int kFirstTypeId = 0x1C00;
  static constexpr int kFirstOnOffId = 0x1C05;
  // Program play parameters.
  static constexpr int kBusSelectId = 3;
  static constexpr int kUseDrumKitId = 5;
  // Program edit (mode 3) parameters: the oscillator mode and the oscillators' sends, in the order
  // the status rules walk them (OSC2's need two oscillators).
  static constexpr Z6200::eMode kEditMode = Z6200::eMode(3);
  static constexpr int kOscModeId = 0;
  static constexpr int kSendIds[4] = {0xF03, 0xF04, 0x1F03, 0x1F04};
  static constexpr int kTesselSendIds[2] = {0x2302, 0x2303};
  static constexpr int kSubPageForms[2] = {1074, 1075};
  static constexpr int kCommonLFOForm = 1076;

  explicit ProgInsertFXLayer(Z6200::IRemoteSynth* synth);

  // True on the PCM program strip, false on the Tessel one; set by the strip right after
  // construction. When true the page follows the oscillator settings in its bus-routing controls.
  bool mPCMMode = false;

  bool OnCreate() override;
  bool Show(bool now) override;
  void OnPostDrawBackground(CHfcOffscreenContext*) override {}
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // Direct notifications: the editors' rebuild requests, then queued as usual.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;
  // The send bars are usable only while the program's own bus routing reaches the master effects
  // through them: bus select L/R or Off, not a drum program that follows its kit; OSC2's bars only
  // with two oscillators. Nothing on the Tessel strip.
  virtual void UpdateControlStatus();

  // The editor of insert effect k + 1 (0 to 4), null before the page is created.
  EffectEditLayer* GetEffectEditor(int k) const;

private:
  void CreateIFXControls();
  void CreateBusControls();
  void CreateSublevelTab();
  void AddFormPage(int formId);

  EffectEditLayer* m_editors[kEffectCount] = {};
};
