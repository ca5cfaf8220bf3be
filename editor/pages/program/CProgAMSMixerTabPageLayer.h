#pragma once
// A sub-page of the AMS mixer page: one oscillator's two mixers, built from its form. Only the
// items of a mixer's type are shown (the model hides the others, their labels with them); the
// page titles each mixer by its type and shows the gate panel's title for the gate type only.
// The titles follow the first reinitialisation or type change after the page was built.
//
// Main (GUI) thread only.

#include "editor/shell/CTabPageLayer.h"

class CProgAMSMixerTabPageLayer : public CTabPageLayer {
public:
  enum eAMSMixerType : int {
    kAPlusB,
    kAmtAxB,
    kOffset,
    kSmoothing,
    kShape,
    kQuantize,
    kGateControl,
  };
  static constexpr int kTypeIds[4] = {0x1000, 0x2000, 0x1100, 0x2100};
  // A mixer's number is its type id >> 8 plus this; its title's id is the number x 256 plus
  // kTitleIdBase, the gate title's that plus kGateTitleOffset.
  static constexpr int kMixerNumberBase = 124;
  static constexpr int kTitleIdBase = 0x1F100;
  static constexpr int kGateTitleOffset = 0x1000000;

  CProgAMSMixerTabPageLayer(Z6200::IRemoteSynth* synth, const std::string& name);

  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // The title item and the gate title of a mixer, by its type id.
  static int TitleId(int typeId);
  static int GateTitleId(int typeId);
  // The title of a mixer type; empty outside 0 to 6.
  static const char* TypeTitle(int type);

private:
  void UpdateAMSMixerType(int mixer, eAMSMixerType type);
  void UpdateAMSMixerTypeAll();
};
