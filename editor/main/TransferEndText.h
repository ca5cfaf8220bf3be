#pragma once
// The words the editor adds when one of its transfers with the synthesizer ended early: what the synthesizer may now
// hold, and what brings it and the editor together, which depends on whether the link to the synthesizer survived.

#include <string>

namespace Z6200 {
class IRemoteSynth;
}

namespace TransferEnd {

// Whether the link to the synthesizer is up now.
bool LinkUp(Z6200::IRemoteSynth* synth);
// The lines after a transfer's heading: the synthesizer may hold part of what (the data, the file) when partly is
// set, and, when the link went down during the transfer, what brings the synthesizer back; else, when partly is set,
// the commands that bring the two together. Empty when neither applies.
std::string Explanation(const char* what, bool partly, bool linkLost);
// What the synthesizer did not take of the transfer (a song it has not, its dumps refused meanwhile), as a line after
// heading within an alert's room; empty when nothing is to be said. Taken once.
std::string NotTakenWords(Z6200::IRemoteSynth* synth, const std::string& heading);

}  // namespace TransferEnd
