#pragma once
// The computer's real MIDI: every port of every ALSA sequencer client. Endpoint references
// carry the ALSA address {client, port}; maker and model come from the card's USB strings.
// Without a sequencer device the system lists no endpoints and cannot make clients; it tries again
// only once that device has changed, and ALSA's own error lines never reach standard error.

#include <memory>

#include "platform/midi/MidiSystem.h"

std::shared_ptr<IMidiSystem> CreateAlsaMidiSystem();
