#pragma once
// An edit the editor keeps that the synthesizer did not take (a rename or a write whose send failed): who tells it,
// and the words that say what each side holds. The main window tells it as it tells the end of one of its own
// transfers, on standard output too and, when the host closed the window meanwhile, at the window's next open.

#include <functional>
#include <string>

namespace Z6200 {
class IRemoteSynth;
}

namespace UnsentEdit {

// Tells the text in an alert of the icon under the heading (the product's name when empty); without one the dialog
// shows the alert on its own window.
using Teller = std::function<void(const std::string& told, long icon, const std::string& heading)>;

// The lines after an error's heading: what the editor kept and the synthesizer does not hold (kept, a sentence
// without its stop), then, with the link to the synthesizer up, the command that brings it there (brings, when
// not empty), else what brings the synthesizer back.
std::string Explanation(Z6200::IRemoteSynth* synth, const std::string& kept, const std::string& brings);

}  // namespace UnsentEdit
