#pragma once
// The value browsers whose list a category drop-down above it narrows: drum samples (for the two
// ROM banks only) and effect types. "ALL" (-1) lists the parameter's whole range.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

class DrumSampleBrowser : public RedBrowserBase {
public:
  // Reads the sample bank: the value of the parameter one below this one.
  DrumSampleBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption);

  // Banks 0 (mono) and 1 (stereo) have categories.
  bool isCategoryMenuAvailable() const { return m_iSampleBank == 0 || m_iSampleBank == 1; }
  // -1 for another bank or a value beyond the bank's total. The mono table follows the PCM version
  // read now.
  int getDrumsampleCategory(int bank, int value) const;
  int GetSampleBank() const { return m_iSampleBank; }

  bool OnCreate() override;
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}
  Z6200::AUDCTX GetAuditionContex() const override { return Z6200::kAudDrumKit; }

private:
  int m_iSampleBank;
};

class EffectBrowser : public RedBrowserBase {
public:
  // The double-size category only for parameters that reach it.
  static constexpr int kLastSingleSizeEffect = 153;

  EffectBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption)
      : RedBrowserBase(synth, mode, paramId, std::move(caption), true) {}

  bool OnCreate() override;
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}
};
