#pragma once
// The MIDI system the host runs on: the sequencer's when a client can be made there, else an
// empty in-process system, so that everything else runs on with no MIDI; the notice then gets
// the key of the text that tells the user so. Main thread, at start-up.

#include <functional>
#include <memory>
#include <string>

#include "platform/midi/MidiSystem.h"

inline constexpr const char* kNoMIDISequencerKey = "NoMIDISequencer";

std::shared_ptr<IMidiSystem> OpenHostMidiSystem(std::shared_ptr<IMidiSystem> sequencer,
                                                const std::function<void(const std::string& key)>& notice);
