#include "editor/main/TransferEndText.h"

#include "platform/services/HfcAlert.h"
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

std::string NotTakenWords(Z6200::IRemoteSynth* synth, const std::string& heading) {
  if (synth == nullptr) return {};
  const std::size_t used = heading.size() + 1;
  const std::string words = synth->TakeCommandEndWords(used < kHfcAlertTextMax ? kHfcAlertTextMax - used : 0);
  return words.empty() ? words : "\n" + words;
}

}  // namespace TransferEnd
