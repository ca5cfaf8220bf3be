#pragma once
// The rules that keep key break points in order whenever one of them is edited, here or on the
// synthesizer. Two zone ends (bottom, top) are always written back; the three break points of a
// key track (low, centre, high) only when the rule changes a value, so that a rule run from a
// change notification does not answer every change with a write of its own.
//
// Main (GUI) thread only.

#include "remote/synth/IRemoteSynth.h"

class XESynthLayer;

namespace KeyRangeRules {

// A new bottom is at most the top; a new top at least the bottom.
int PairValue(bool isTop, int value, int bottom, int top);
// which: 0 low, 1 centre, 2 high. A new low is at most the centre; a new centre lies in low..high;
// a new high is at least the centre.
int ThreePointValue(int which, int value, int low, int centre, int high);

// Writes the pair rule's value for id (one of bottomId, topId); other ids change nothing.
void ApplyPair(XESynthLayer& page, Z6200::eMode mode, int bottomId, int topId, int id, int value);
// Writes the three-point rule's value for id (one of ids) when it differs from the parameter's
// current value; true when it wrote. Other ids change nothing.
bool ApplyThreePoint(XESynthLayer& page, Z6200::eMode mode, const int (&ids)[3], int id, int value);

}  // namespace KeyRangeRules
