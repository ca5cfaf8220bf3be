/*
 * Looks for broken links between a page, its form and the model, and returns them as readable
 * lines instead of failing a test itself. Check starts from the live controls and sorts each by
 * the range of its id: label, own id or parameter. CheckForm starts from the form's items and asks
 * whether the page's target mode can resolve them. Both consult ownIds for the exceptions and
 * carry on after a fault, so one run lists them all.
 */
#include "BindingAudit.h"

#include <cstdio>

#include "editor/shell/UIFormInfo.h"
#include "editor/shell/UIFormUtils.h"
#include "gui/controls/CHfcControl.h"
#include "model/Section.h"

namespace Z6200::test {

namespace {

// Ids below this are taken for parameter ids.
constexpr int kOwnIdStart = 0x10000;

std::string Hex(int id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(id));
  return text;
}

}  // namespace

std::vector<std::string> BindingAudit::Check(CTabPageLayer& page) const {
  std::vector<std::string> faults;
  std::vector<CHfcControl*> controls;
  page.GetControlVec(controls);
  // All ids are gathered before the checks, because a label may come before its partner in the
  // list.
  std::set<int> ids;
  for (CHfcControl* control : controls) ids.insert(control->GetControlId());
  for (CHfcControl* control : controls) {
    const int id = control->GetControlId();
    if (id < 0) continue;
    // A label id less the offset is its partner's id: 0x28906 - 0x26D00 = 0x1C06. A listed id in
    // this range skips the partner test and passes the next one.
    if (id >= XESynthLayer::kLabelIdOffset && !ownIds.count(id)) {
      if (!ids.count(id - XESynthLayer::kLabelIdOffset)) faults.push_back("label " + Hex(id) + " without its partner");
      continue;
    }
    if (id >= kOwnIdStart) {
      if (!ownIds.count(id)) faults.push_back("id " + Hex(id) + " is not one of the page's own");
      continue;
    }
    const SParamIdInfo info = page.GetParameterIdByControl(control);
    PARAMDESC desc{};
    // The tests run from the basic to the particular, and the first that fails gives the one fault
    // for this control. The section is not used until Counts() has held. A section other than the
    // one the page resolves is accepted as long as it describes the id.
    if (!info.Counts())
      faults.push_back("control " + Hex(id) + " is not bound");
    else if (info.paramId != id)
      faults.push_back("control " + Hex(id) + " is bound to " + Hex(info.paramId));
    else if (info.section != page.GetParamSection(page.GetTargetMode(), id) &&
             info.section->GetParamDesc(id, &desc) == false)
      faults.push_back("control " + Hex(id) + " is bound to a section without it");
    else if (!info.section->GetParamDesc(id, &desc))
      faults.push_back("control " + Hex(id) + "'s section does not describe it");
  }
  return faults;
}

// Works on the form's data, so an item is checked even if no control was made from it. A label
// item needs a parameter that resolves, not a partner item in the form.
std::vector<std::string> BindingAudit::CheckForm(CTabPageLayer& page, const UI_FORMINFO& form) const {
  std::vector<std::string> faults;
  for (int i = 0; i < form.childCount; ++i) {
    const UI_FORMINFO& item = form.children[i];
    if (item.paramId < 0) continue;
    const int n = UI_FORM_Utils::GetItemClassInt(item);
    // Items of these three classes carry a graph id in paramId, which no section could resolve.
    const bool graph =
        n == UI_FORM_Utils::kClassKeyTrk || n == UI_FORM_Utils::kClassVeloZone || n == UI_FORM_Utils::kClassXYSetup;
    if (graph) {
      if (!ownIds.count(item.paramId)) faults.push_back("graph item " + Hex(item.paramId) + " is not listed");
      continue;
    }
    // A label names its parameter by the label id; a page's own texts are listed.
    if (n == UI_FORM_Utils::kClassText && item.paramId >= XESynthLayer::kLabelIdOffset) {
      if (!ownIds.count(item.paramId) &&
          !page.GetParamSection(page.GetTargetMode(), item.paramId - XESynthLayer::kLabelIdOffset))
        faults.push_back("label item " + std::to_string(i) + " id " + Hex(item.paramId) + " names no parameter");
      continue;
    }
    if (!page.GetParamSection(page.GetTargetMode(), item.paramId))
      faults.push_back("item " + std::to_string(i) + " id " + Hex(item.paramId) + " resolves to no section");
  }
  return faults;
}

}  // namespace Z6200::test
