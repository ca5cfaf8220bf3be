#pragma once
// Checks a page's controls against the model and the page's own id list, and says what is wrong:
// - a control whose id is a parameter id (below 0x10000) is bound, in the page's target mode or the
//   mode given, to that id of a section that describes it;
// - a label id (a parameter id + 0x26D00) has its partner control on the page;
// - every other id from 0x10000 on is one the page lists as its own;
// - every form item that carries a parameter id names one the page's mode resolves (labels by
//   their label id; graph items carry graph ids, which must be listed).
// Negative ids (the editor's own setup values) and -1 are not checked.

#include <set>
#include <string>
#include <vector>

#include "editor/shell/CTabPageLayer.h"

struct UI_FORMINFO;

namespace Z6200::test {

struct BindingAudit {
  std::set<int> ownIds;  // the page's own ids from 0x10000

  // One line per fault, empty when the page is sound.
  std::vector<std::string> Check(CTabPageLayer& page) const;
  std::vector<std::string> CheckForm(CTabPageLayer& page, const UI_FORMINFO& form) const;
};

}  // namespace Z6200::test
