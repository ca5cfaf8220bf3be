#pragma once
// How the main window makes the page of a modal value or parameter browser. The main window lays the
// page into its one-page strip on the dimmed overlay, creates it, starts its modal state and, once
// the overlay is done, destroys and deletes it; the page's caption is the title its tab shows.
//
// `pages` is the main window's page layer: the multisample kind reads the mode's oscillator mode
// through it to pick the drum-kit form. The remote synthesizer is the one the browser auditions on.
//
// Main (GUI) thread only.

#include "model/Mode.h"

class CTabPageLayer;
class XESynthLayer;

namespace Z6200 {
class IRemoteSynth;
}

// A value browser, kinds 0 to 10 (program, effect, multisample or drum kit, drum sample, drum kit, GE,
// formant motion, drum program, drum pattern, RTC, external-control set). Null for any other kind.
CTabPageLayer* MakeRedBrowser(Z6200::IRemoteSynth* synth, XESynthLayer& pages, int kind, Z6200::eMode mode, int pid);

// A parameter browser: kind 11 (global, external-control, tone-adjust assign or plain, by mode and
// parameter) or 12 (AMS source). Null for any other kind.
CTabPageLayer* MakeParamBrowser(Z6200::IRemoteSynth* synth, XESynthLayer& pages, int kind, Z6200::eMode mode, int pid);
