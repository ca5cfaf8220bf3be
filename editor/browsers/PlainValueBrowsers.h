#pragma once
// The value browsers that list every value of their parameter without a filter and differ only in
// the caption of each value and in the audition they begin: drum kit, drum pattern, RTC,
// external-control set and formant motion.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

// Every value captioned by the parameter's converter; writes the chosen value.
class PlainValueBrowser : public RedBrowserBase {
public:
  PlainValueBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption)
      : RedBrowserBase(synth, mode, paramId, std::move(caption), false) {}
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}

protected:
  // The caption of value v; the converter's text by default.
  virtual std::string ItemCaption(const Z6200::PARAMDESC& desc, int value) { return ConverterCaption(desc, value); }
};

// Auditions the selected drum kit (Global mode only).
class DrumKitBrowser : public PlainValueBrowser {
public:
  using PlainValueBrowser::PlainValueBrowser;
  Z6200::AUDCTX GetAuditionContex() const override { return Z6200::kAudDrumKit; }
};

class DrumPatternBrowser : public PlainValueBrowser {
public:
  using PlainValueBrowser::PlainValueBrowser;
};

class PlexaRTCBrowser : public PlainValueBrowser {
public:
  using PlainValueBrowser::PlainValueBrowser;
};

// Always the external-control set's own mode; auditions the selected set (Global mode only).
class ExtCtrlBrowser : public PlainValueBrowser {
public:
  static constexpr Z6200::eMode kExtCtrlMode = Z6200::eMode(10);
  ExtCtrlBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption);
  Z6200::AUDCTX GetAuditionContex() const override { return Z6200::kAudExtControl; }

protected:
  // The set's name, its first ":" as two blanks.
  std::string ItemCaption(const Z6200::PARAMDESC& desc, int value) override;
};

// "007 " and the motion's name.
class FormantMotionBrowser : public PlainValueBrowser {
public:
  using PlainValueBrowser::PlainValueBrowser;

protected:
  std::string ItemCaption(const Z6200::PARAMDESC& desc, int value) override;
};
