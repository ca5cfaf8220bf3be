// The parameter browsers' lists.

#include "editor/browsers/ParamBrowsers.h"

#include <algorithm>
#include <cstdint>

#include "editor/controls/CMMPCtrlList.h"
#include "model/AMSValidList.h"
#include "sections/ToneAdjustUtil.h"

void ParamBrowser::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (GetParamDesc(&desc, GetTargetMode(), GetParamId())) {
    for (int v = desc.minValue; v <= desc.maxValue; ++v) AddListItem(ConverterText(desc, v), v);
  }
  FinishListFill();
}

void ParamBrowserForToneAdjustAssign::InitListControl() {
  ParamBrowser::InitListControl();
  const int pid = GetParamId();
  std::int16_t taken[kSlotCount] = {};
  for (int k = 0; k < kSlotCount; ++k) {
    const int sid = Z6200::CToneAdjustUtil::GetAssignSId(k);
    // The browser's own slot keeps 0, which disables nothing.
    if (sid == (pid & 0xFF)) continue;
    taken[k] = static_cast<std::int16_t>(GetParamValue(GetTargetMode(), (pid & 0xFF00) | sid));
  }
  CMMPCtrlList* list = GetList();
  if (!list) return;
  // Found by value, not by position, so that a range not starting at 0 disables the right items.
  for (int i = 0; i < list->GetNumItems(); ++i) {
    CHfcCtrlListItem* item = list->GetItem(i);
    const int v = item->GetValue();
    if (v > 0 && std::find(std::begin(taken), std::end(taken), v) != std::end(taken)) list->SetItemEnabled(i, false);
  }
}

void ParamBrowserForAMSSource::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (GetParamDesc(&desc, GetTargetMode(), GetParamId())) {
    // The validity rows are kept for program edit whatever mode the browser targets.
    const Z6200::SAMSValidRow* row = Z6200::GetAMSSRCList(Z6200::eModeProgEdit, GetParamId());
    for (int v = desc.minValue; v <= desc.maxValue; ++v) {
      const bool allowed = !row || (v >= 0 && v < static_cast<int>(Z6200::kAMSSourceCount) && row->valid[v] == 1);
      CHfcCtrlListItem* item = AddListItem(ConverterText(desc, v), allowed ? v : 0);
      if (item && !allowed) item->SetEnabled(false);
    }
  }
  FinishListFill();
}
