/*
 * Shows the page again on each sequencer state change, whether it started or stopped.
 */
#include "editor/pages/combimulti/CMultiTrackParamTabPageLayer.h"

CMultiTrackParamTabPageLayer::CMultiTrackParamTabPageLayer(Z6200::IRemoteSynth* synth, std::string name)
    : CTabPageLayer(synth, std::move(name)) {}

void CMultiTrackParamTabPageLayer::OnIdleRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) { Show(true); }
