#pragma once
// The MIDI ports through which the remote link talks to the synthesizer: an output that sends
// short messages and system exclusive to one destination, and an input that splits what one
// source sends into short messages and system-exclusive messages.

#include <cstdint>
#include <vector>

#include "platform/midi/MIDIDevKey.h"

class IMIDIIn;

class IMIDIInCallback {
public:
  virtual ~IMIDIInCallback() = default;
  // MIDI read thread. One complete short message (status and data bytes); time is always 0.
  virtual void OnMIDIShort(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) = 0;
  // MIDI read thread. A system-exclusive message from its F0 to its F7; a message still open
  // with more than 4,096 bytes pending at the end of a packet list comes in pieces, the first
  // starting with F0 and the last ending with F7. Time is always 0.
  virtual void OnMIDILong(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) = 0;
  // A MIDI system thread, once per opening: the source has left the system (its device unplugged, the program
  // serving it ended); nothing more comes from it.
  virtual void OnMIDISourceGone(IMIDIIn* /*port*/) {}
};

// The caller serialises AppendEnumDevices, Open and Close; deleting a port closes it.
class IMIDIIn {
public:
  virtual ~IMIDIIn() = default;
  // Appends the synthesizer's sources, its own endpoints first, without clearing the vector.
  virtual void AppendEnumDevices(std::vector<MIDIDevKey>* keys) = 0;
  // Closes first, then connects the key's source; the two sizes have no effect.
  virtual bool Open(const MIDIDevKey* key, IMIDIInCallback* callback, int, int) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
};

class IMIDIOut {
public:
  virtual ~IMIDIOut() = default;
  // Appends the synthesizer's destinations, its own endpoints first, without clearing the vector.
  virtual void AppendEnumDevices(std::vector<MIDIDevKey>* keys) = 0;
  // Closes first, then takes the key's destination; the two sizes have no effect.
  virtual bool Open(const MIDIDevKey* key, int, int) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  // Any thread. Sends one packet of at most 256 bytes now.
  virtual bool SendShort(const void* bytes, unsigned length) = 0;
  // Any one thread at a time (the remote link's sender thread). Sends a system-exclusive block and waits up to
  // timeoutMs (0xFFFFFFFF: for ever) for it to go out; true when it did in time.
  virtual bool SendLong(const void* bytes, unsigned length, unsigned timeoutMs) = 0;
};

// Ports on the process's MIDI system (GetMidiSystem); the caller owns them.
IMIDIOut* MIDIOutCreate();
IMIDIIn* MIDIInCreate();
