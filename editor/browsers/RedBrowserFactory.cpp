// Which browser class, title and arguments each kind opens.

#include "editor/browsers/RedBrowserFactory.h"

#include "editor/browsers/CategoryValueBrowsers.h"
#include "editor/browsers/LoadProgramBrowser.h"
#include "editor/browsers/MultisampleBrowser.h"
#include "editor/browsers/ParamBrowsers.h"
#include "editor/browsers/PlainValueBrowsers.h"
#include "editor/browsers/PlexaGEBrowser.h"
#include "sections/ToneAdjustUtil.h"

namespace {
// Parameter 0 of a program is its oscillator mode; this value is the drums setting.
constexpr int kOscillatorModeDrums = 2;
}  // namespace

CTabPageLayer* MakeRedBrowser(Z6200::IRemoteSynth* synth, XESynthLayer& pages, int kind, Z6200::eMode mode, int pid) {
  switch (kind) {
    case 0: return new LoadProgramBrowser(synth, mode, pid, "Select Program", false);
    case 1: return new EffectBrowser(synth, mode, pid, "Select Effect");
    case 2: {
      const bool drums = pages.GetParamValue(mode, 0) == kOscillatorModeDrums;
      return new MultisampleBrowser(synth, mode, pid, drums ? "Select Drumkit" : "Select Multisample", drums);
    }
    case 3: return new DrumSampleBrowser(synth, mode, pid, "Select DrumSample");
    case 4: return new DrumKitBrowser(synth, mode, pid, "Select Drum Kit");
    case 5: return new PlexaGEBrowser(synth, mode, pid, "Select GE");
    case 6: return new FormantMotionBrowser(synth, mode, pid, "Select Formant Motion");
    case 7: return new LoadProgramBrowser(synth, mode, pid, "Select Drum Program", true);
    case 8: return new DrumPatternBrowser(synth, mode, pid, "Select Drum Pattern");
    case 9: return new PlexaRTCBrowser(synth, mode, pid, "Select RTC");
    case 10: return new ExtCtrlBrowser(synth, ExtCtrlBrowser::kExtCtrlMode, pid, "Select External Controllers ");
    default: return nullptr;
  }
}

CTabPageLayer* MakeParamBrowser(Z6200::IRemoteSynth* synth, XESynthLayer&, int kind, Z6200::eMode mode, int pid) {
  if (kind == 12) return new ParamBrowserForAMSSource(synth, mode, pid, "Select AMS Source");
  if (kind != 11) return nullptr;
  if (mode == GlobalParamBrowser::kGlobalMode) return new GlobalParamBrowser(synth, pid, "Global Parameter");
  if (mode == ExtCtrlParamBrowser::kExtCtrlMode) return new ExtCtrlParamBrowser(synth, pid, "ExtCtrl Parameter");
  if (Z6200::CToneAdjustUtil::IsToneAdjustAssignParameter(mode, pid))
    return new ParamBrowserForToneAdjustAssign(synth, mode, pid, "Select Parameter");
  return new ParamBrowser(synth, mode, pid, "Select Parameter");
}
