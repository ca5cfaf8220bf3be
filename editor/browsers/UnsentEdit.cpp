#include "editor/browsers/UnsentEdit.h"

#include "remote/synth/IRemoteSynth.h"

namespace UnsentEdit {

std::string Explanation(Z6200::IRemoteSynth* synth, const std::string& kept, const std::string& brings) {
  const bool linked = synth != nullptr && synth->GetMIDIConnectionState(nullptr, nullptr, nullptr, nullptr, nullptr);
  // A lost link is let go for good: no command reaches the synthesizer before the project is opened again.
  if (!linked)
    return "\n" + kept +
           ".\nThe link to the synthesizer was lost: it comes back when the project is saved and reopened.";
  return "\n" + kept + (brings.empty() ? "." : ":\n" + brings);
}

}  // namespace UnsentEdit
