#pragma once
// The development MIDI backend: one port pair of a MIDI device served by another program over a
// UNIX-domain stream socket, so that the plug-ins reach a simulated synthesizer where there is no
// sequencer. Chosen by setting J7_MIDI_SOCKET to the socket's path.
//
// On the socket each packet travels as a frame: its length as four bytes, least significant
// first, then its bytes. The serving side's first frame names the device:
// "J7MIDI" NUL maker NUL model NUL device NUL.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/midi/MidiSystem.h"

inline constexpr const char* kMidiSocketVariable = "J7_MIDI_SOCKET";
inline constexpr const char kMidiSocketHello[] = "J7MIDI";

// Frames on a connected stream socket. Any thread; writes are serialised.
namespace MidiSocketFrames {
// False when the socket failed or was shut down.
bool Write(int fd, std::span<const std::uint8_t> bytes);
// One whole frame; false at the end of the stream or on a frame over the limit.
bool Read(int fd, std::vector<std::uint8_t>* bytes);
}  // namespace MidiSocketFrames

// The system over the socket at path: a source and a destination of the serving device, or no
// endpoints at all when nothing serves there (the message says why on the standard error). The
// endpoints leave the lists when the link ends, as an unplugged device's do.
std::shared_ptr<IMidiSystem> CreateSocketMidiSystem(const std::string& path);
