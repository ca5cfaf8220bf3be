#pragma once
// Finding the synthesizer among a MIDI system's endpoints, shared by both ports.

#include <string>
#include <vector>

#include "platform/midi/MIDIDevKey.h"
#include "platform/midi/MidiSystem.h"

// The order in which the ports list endpoints: the synthesizer's own first.
inline constexpr eDevType devTypeOrderList[] = {kDevTypeSynth, kDevTypeMaker};

// Appends a key per endpoint of the synthesizer, all type-1 endpoints in index order, then all
// of type 2. An exception ends the listing; keys appended before it stay.
void AppendSynthEndpoints(IMidiSystem& system, bool destinations, std::vector<MIDIDevKey>* keys);

// Type 1: maker "VELD INC.", model "J7"; type 2: maker "VELD", model beginning with 'J' or '7'.
bool isJ7sEndpoint(IMidiSystem& system, MidiEndpointRef endpoint, eDevType* type);
// "<device name>:<endpoint name>", or what was built before a lookup failed.
std::string getEndPointString(IMidiSystem& system, MidiEndpointRef endpoint);
// Throws ZWTMacOSException with the system's status when the property cannot be read.
std::string getPropertyName(IMidiSystem& system, MidiObjectRef object, EMidiProperty property);

// The endpoint a key names; 0 for a null reference. Throws ZWTNullException for a null key and
// ZWTIfNotException for a key of fewer than 4 bytes.
MidiEndpointRef EndpointFromKey(const MIDIDevKey* key);
