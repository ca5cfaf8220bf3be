#pragma once
// The utility-menu lists of the program pages: the standard program list and its variants, which
// differ only in the entries between "Write Program..." and the first separator.
//
// Main (GUI) thread only.

#include <list>

#include "editor/shell/MenuItemInfo.h"

namespace PageMenus {

enum class ProgramList {
  kStandard,      // with the oscillator copy and swap entries
  kNoOscillator,  // without them
  kInsertEffect,  // the insert-effect copy in their place
  kMasterEffect,  // the master-effect copy and swap in their place
};

void AppendProgramList(std::list<MenuItemInfo>& list, ProgramList variant);

}  // namespace PageMenus
