/*
 * Tries the given MIDI system by making a client and disposing of it at once, and falls back to a
 * virtual system when that fails.
 */
#include "host/HostMidiSystem.h"

#include "platform/midi/VirtualMidiSystem.h"

std::shared_ptr<IMidiSystem> OpenHostMidiSystem(std::shared_ptr<IMidiSystem> sequencer,
                                                const std::function<void(const std::string& key)>& notice) {
  MidiClientRef probe = 0;
  if (sequencer && sequencer->CreateClient("J7FxHost", &probe) == kMidiNoError) {
    sequencer->DisposeClient(probe);
    return sequencer;
  }
  if (notice) notice(kNoMIDISequencerKey);
  return std::make_shared<CVirtualMidiSystem>();
}
