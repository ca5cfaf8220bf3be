/*
 * Each factory hands the current shared system to a new, unopened port.
 */
#include "platform/midi/MIDIPorts.h"

#include "platform/midi/CCoreMIDIIn.h"
#include "platform/midi/CoreMIDIOut.h"

IMIDIOut* MIDIOutCreate() { return new CoreMIDIOut(GetMidiSystem()); }

IMIDIIn* MIDIInCreate() { return new CCoreMIDIIn(GetMidiSystem()); }
