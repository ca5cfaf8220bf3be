#pragma once
// The stored-sound look-ups the editor's helpers share, each under the remote synthesizer's model
// lock. Main (GUI) thread.

#include <string>

namespace Z6200 {
class IBank;
class IRemoteSynth;
}  // namespace Z6200

// The bank of the mode's bank list; null without a synthesizer, list or bank.
Z6200::IBank* XEFindBank(Z6200::IRemoteSynth* synth, int mode, int bank);
// Copies count bytes of the stored sound from offset; false unless all of them were there.
bool XEReadStoredBytes(Z6200::IRemoteSynth* synth, int mode, int bank, int number, unsigned offset, void* out,
                       unsigned count);
// The name of sound number of the bank; false when the bank has no such sound.
bool XEReadStoredName(Z6200::IRemoteSynth* synth, Z6200::IBank* bank, int number, std::string* name);
