// Which browser class, title and arguments each kind opens.

#include "editor/browsers/RedBrowserFactory.h"

#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/MultisampleBrowser.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/PlainValueBrowsers.h"
#include "editor/browsers/PlexaGEBrowser.h"
#include "sections/ToneAdjustUtil.h"

#include <string>

namespace {
// Parameter 0 of a program is its oscillator mode; this value is the drums setting.
constexpr int kOscillatorModeDrums = 2;

// The value browser class of a kind (0 to 10) with the title and form chosen by the caller: drumForm
// is the drum programs of kinds 0 and 7 and the drum-kit form of kind 2.
CTabPageLayer* NewValueBrowserPage(Z6200::IRemoteSynth* synth, int kind, Z6200::eMode mode, int pid,
                                   const std::string& title, bool drumForm) {
  // Kinds 0 and 7 open the same class and differ in drumForm: MakeRedBrowser passes false for 0
  // and true for 7. Apart from kind 2, the other cases drop the flag.
  switch (kind) {
    case 0:
    case 7: return new LoadProgramBrowser(synth, mode, pid, title, drumForm);
    case 1: return new EffectBrowser(synth, mode, pid, title);
    case 2: return new MultisampleBrowser(synth, mode, pid, title, drumForm);
    case 3: return new DrumSampleBrowser(synth, mode, pid, title);
    case 4: return new DrumKitBrowser(synth, mode, pid, title);
    case 5: return new PlexaGEBrowser(synth, mode, pid, title);
    case 6: return new FormantMotionBrowser(synth, mode, pid, title);
    case 8: return new DrumPatternBrowser(synth, mode, pid, title);
    case 9: return new PlexaRTCBrowser(synth, mode, pid, title);
    case 10: return new ExtCtrlBrowser(synth, mode, pid, title);
    default: return nullptr;
  }
}

// Chosen by MakeParamBrowser from the kind, the mode and the parameter, then turned into a class
// by NewParamBrowserPage.
enum class ParamBrowserKind { kGlobal, kExtCtrl, kToneAdjustAssign, kParam, kAMSSource };

// Global and external-control browsers take their own mode whatever mode is given.
CTabPageLayer* NewParamBrowserPage(Z6200::IRemoteSynth* synth, ParamBrowserKind cls, Z6200::eMode mode, int pid,
                                   const std::string& title) {
  // The switch has no default, so a compiler that checks enum switches can report an enumerator
  // added without a case.
  switch (cls) {
    case ParamBrowserKind::kGlobal: return new GlobalParamBrowser(synth, pid, title);
    case ParamBrowserKind::kExtCtrl: return new ExtCtrlParamBrowser(synth, pid, title);
    case ParamBrowserKind::kToneAdjustAssign: return new ParamBrowserForToneAdjustAssign(synth, mode, pid, title);
    case ParamBrowserKind::kParam: return new ParamBrowser(synth, mode, pid, title);
    case ParamBrowserKind::kAMSSource: return new ParamBrowserForAMSSource(synth, mode, pid, title);
  }
  // Reached just for a value that is none of the enumerators; the callers then get null, as for an
  // unknown kind.
  return nullptr;
}

}  // namespace

// Settles the title, the mode and the drum form here, so that NewValueBrowserPage has nothing left
// to decide but the class.
CTabPageLayer* MakeRedBrowser(Z6200::IRemoteSynth* synth, XESynthLayer& pages, int kind, Z6200::eMode mode, int pid) {
  // Indexed by kind: the order must follow the cases of NewValueBrowserPage, and a new kind needs
  // an entry here as well as a wider range check below.
  static const char* const kTitles[] = {
      "Select Program",      "Select Effect", "Select Multisample",          "Select DrumSample",
      "Select Drum Kit",     "Select GE",     "Select Formant Motion",       "Select Drum Program",
      "Select Drum Pattern", "Select RTC",    "Select External Controllers "};
  // Has to come before kTitles is read: the table ends at index 10, so kind 11 would read past it.
  if (kind < 0 || kind > 10) return nullptr;
  // The oscillator mode is read for kind 2 alone. With parameter 0 at 2 the page is titled "Select
  // Drumkit" and takes the drum form; with any other value it is "Select Multisample" without it.
  const bool drumKits = kind == 2 && pages.GetParamValue(mode, 0) == kOscillatorModeDrums;
  // Kind 10 replaces the caller's mode with the external-control one.
  return NewValueBrowserPage(synth, kind, kind == 10 ? ExtCtrlBrowser::kExtCtrlMode : mode, pid,
                             drumKits ? "Select Drumkit" : kTitles[kind], drumKits || kind == 7);
}

// Kind 12 is settled before the mode is looked at, so an AMS source browser opens even in the
// global or external-control mode.
CTabPageLayer* MakeParamBrowser(Z6200::IRemoteSynth* synth, XESynthLayer&, int kind, Z6200::eMode mode, int pid) {
  if (kind == 12) return NewParamBrowserPage(synth, ParamBrowserKind::kAMSSource, mode, pid, "Select AMS Source");
  if (kind != 11) return nullptr;
  // These two modes are tested first, so their parameters don't reach the tone-adjust test below.
  if (mode == GlobalParamBrowser::kGlobalMode)
    return NewParamBrowserPage(synth, ParamBrowserKind::kGlobal, mode, pid, "Global Parameter");
  if (mode == ExtCtrlParamBrowser::kExtCtrlMode)
    return NewParamBrowserPage(synth, ParamBrowserKind::kExtCtrl, mode, pid, "ExtCtrl Parameter");
  const ParamBrowserKind cls = Z6200::CToneAdjustUtil::IsToneAdjustAssignParameter(mode, pid)
                                   ? ParamBrowserKind::kToneAdjustAssign
                                   : ParamBrowserKind::kParam;
  return NewParamBrowserPage(synth, cls, mode, pid, "Select Parameter");
}
