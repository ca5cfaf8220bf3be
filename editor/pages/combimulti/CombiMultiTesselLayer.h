#pragma once
// The Tessel page of the combination and multi strips: which timbres (tracks) play their Tessel
// part, the audio-input sources of the Tessel oscillators, and the vocoder (switch, carrier input,
// modulator, filter, output mix, formant hold data, and each channel's pan and level), on one page
// of panels. The mode classes give the parameter ids and the page menu.
//
// The carrier "Source 1" list offers its item t + 1 only while timbre t plays its Tessel part, and
// only when the synthesizer has the Tessel option board: without it only the first item is ever
// offered. The page keeps the 17 enable flags; the list reads them whenever it opens, so they live
// as long as the page.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/combimulti/CombiMultiLayerBase.h"

class XEDropdownList;

class CombiMultiTesselLayer : public CombiMultiLayerBase {
public:
  // GetParamId's types, in the page's own order (see the mode classes for the ids).
  enum ParamType : int {
    kTesselSwitch = 0,  // of timbre (track) index
    kAudioInputs,
    kAuxBus,
    kVocoderSwitch,
    kSource1,
    kSource1Level,
    kSource2,
    kSource2Level,
    kModulator,
    kModulatorSource,
    kFormant,
    kPlayMode,
    kGateSens,
    kThreshold,
    kFormantShift,
    kResonance,
    kFollowerSens,
    kFreqOffset,
    kModSource,
    kModIntensity,
    kVocoderOutput,
    kHPFGate,
    kDirectMix,
    kHighMix,
    kChannelPan,    // of vocoder channel index
    kChannelLevel,  // of vocoder channel index
    kFormantHold,   // of channel index; the page shows channel 0's
    kTypes
  };
  // Entry 0 for the list's first item, entries 1-16 for timbres (tracks) 1-16.
  static constexpr int kEnableEntries = 17;

  CombiMultiTesselLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);
  ~CombiMultiTesselLayer() override;

  // Every panel and control, then the base's creation.
  bool OnCreate() override;
  void OnRefresh() override;
  void OnActivate() override {}
  void OnDeactivate() override {}
  // A switch's press toggles its parameter; its release writes nothing.
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // A timbre's Tessel switch updates the carrier list's flags at once.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void UpdateControlStatus() override;

  // The id of a setting by type and timbre or channel index; -1 for any other type.
  virtual int GetParamId(int type, int index) const = 0;

  // Recomputes the flags of timbres 1-16 from their Tessel switches; nothing without the board.
  void UpdateEnableCarriorInputSrc();
  // Back to the state at construction: only the first item offered.
  void ClearCarriorInputSrcDropdownList();
  const bool* GetEnableCarriorInputSrc() const { return m_enableCarriorInputSrc; }
  XEDropdownList* GetCarriorInputSrcDropdownList() const { return m_pCarriorInputSrc; }

  // Timbre index's MIDI light at (x, y) of its container, as the base makes it.
  void CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int index, int x, int y);

private:
  void CreateSetupControls();

  XEDropdownList* m_pCarriorInputSrc = nullptr;  // owned by the page's layer
  bool m_enableCarriorInputSrc[kEnableEntries];
  int m_mode;
};
