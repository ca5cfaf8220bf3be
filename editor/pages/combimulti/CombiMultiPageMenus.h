#pragma once
// The utility-menu lists of the combination and multi edit pages: the write entry, the copy
// entries of the mode, file, import and conversion entries, then the transfer entries of the mode.
// Pages differ only in whether the arpeggiator copy is offered and whether the drum-pattern name
// synchronisation closes the list.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/MenuItemInfo.h"
#include "remote/IRemoteSynth.h"

namespace CombiMultiPageMenus {

void AppendCombinationList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy);
void AppendMultiList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy);
// A separator and the drum-pattern name synchronisation, only when the synthesizer keeps names.
void AppendDrumPatternNameSync(std::list<MenuItemInfo>& list, Z6200::IRemoteSynth* synth);

}  // namespace CombiMultiPageMenus
