#pragma once
// The utility-menu lists of the combination and multi edit pages: the write entry, the page's copy
// entries, file, import and conversion entries, then the transfer entries of the mode. Most pages
// differ only in whether the arpeggiator copy is offered and whether the drum-pattern name
// synchronisation closes the list; the master-effect pages give copy entries of their own.
//
// Main (GUI) thread only.

#include <initializer_list>
#include <list>

#include "editor/shell/MenuItemInfo.h"
#include "remote/synth/IRemoteSynth.h"

namespace CombiMultiPageMenus {

// "Write Combination..." (or "Write SEQ...", "Copy From Combination"), the arpeggiator copy when
// asked, then the mode's shared entries.
void AppendCombinationList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy);
void AppendMultiList(std::list<MenuItemInfo>& list, bool arpeggiatorCopy);
// The write entry of the mode, the page's own copy entries, then the mode's shared entries.
void AppendCombination(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries);
void AppendMulti(std::list<MenuItemInfo>& list, std::initializer_list<MenuItemInfo> pageEntries);
// A separator and the drum-pattern name synchronisation, only when the synthesizer keeps names.
void AppendDrumPatternNameSync(std::list<MenuItemInfo>& list, Z6200::IRemoteSynth* synth);

}  // namespace CombiMultiPageMenus
