#pragma once
// The parameter browsers: every value of one parameter by its display text, in the parameter colour
// scheme and without a filter row. Variants fix the target to the global section or to the
// external-control set, keep a tone-adjust assign slot from taking a target another slot already
// uses, and offer an AMS source parameter only the sources it allows.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

class ParamBrowser : public ParamBrowserBase {
public:
  ParamBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption)
      : ParamBrowserBase(synth, mode, paramId, std::move(caption), false) {}
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}
};

// Global mode; records no audition, so Cancel writes the value from before.
class GlobalParamBrowser : public ParamBrowser {
public:
  static constexpr Z6200::eMode kGlobalMode = Z6200::eMode(6);
  GlobalParamBrowser(Z6200::IRemoteSynth* synth, int paramId, std::string caption)
      : ParamBrowser(synth, kGlobalMode, paramId, std::move(caption)) {}
  Z6200::AUDCTX GetAuditionContex() const override { return Z6200::kAudNone; }
};

// The external-control set's mode; its audition keeps the set only in Global mode.
class ExtCtrlParamBrowser : public ParamBrowser {
public:
  static constexpr Z6200::eMode kExtCtrlMode = Z6200::eMode(10);
  ExtCtrlParamBrowser(Z6200::IRemoteSynth* synth, int paramId, std::string caption)
      : ParamBrowser(synth, kExtCtrlMode, paramId, std::move(caption)) {}
  Z6200::AUDCTX GetAuditionContex() const override { return Z6200::kAudExtControl; }
};

// Targets that another assign slot of the same timbre holds are shown disabled (0, "off", never).
class ParamBrowserForToneAdjustAssign : public ParamBrowser {
public:
  static constexpr int kSlotCount = 16;
  using ParamBrowser::ParamBrowser;
  void InitListControl() override;
};

// Sources the parameter's validity row forbids (and all above 50) are disabled with value 0; a
// parameter without a row allows every value.
class ParamBrowserForAMSSource : public ParamBrowser {
public:
  using ParamBrowser::ParamBrowser;
  void InitListControl() override;
};
