#include "editor/main/TransferEndText.h"

#include "remote/synth/IRemoteSynth.h"

namespace TransferEnd {

bool LinkUp(Z6200::IRemoteSynth* synth) {
  return synth != nullptr && synth->GetMIDIConnectionState(nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string Explanation(const char* what, bool partly, bool linkLost) {
  // A lost link is let go for good: an instance finds the synthesizer only when it starts, so neither Transmit All nor
  // Receive All can reach it before the project is opened again.
  if (linkLost)
    return std::string(partly ? "\nThe synthesizer may now hold part of the " + std::string(what) + "." : "") +
           "\nThe link to the synthesizer was lost: it comes back when the project is saved and reopened.";
  if (partly)
    return "\nThe synthesizer may now hold part of the " + std::string(what) +
           ":\nTransmit All or Receive All brings the two together.";
  return {};
}

}  // namespace TransferEnd
