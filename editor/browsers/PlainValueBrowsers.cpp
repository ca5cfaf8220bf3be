// The plain value browsers: one item per value of the parameter's range.

#include "editor/browsers/PlainValueBrowsers.h"

#include <cstdio>

#include "editor/controls/CMMPCtrlList.h"
#include "editor/shell/XEUtils.h"

// Fills the list with one item per value from the parameter's minimum to its maximum, both
// included, and leaves the wording to ItemCaption, so a subclass can change the text while the
// item still carries the raw value that DoIt writes.
void PlainValueBrowser::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (!GetParamDesc(&desc, GetTargetMode(), GetParamId())) return;
  for (int v = desc.minValue; v <= desc.maxValue; ++v) AddListItem(ItemCaption(desc, v), v);
  FinishListFill();
}

// The mode passed in is ignored, so range, reads and writes all address the external-control set.
ExtCtrlBrowser::ExtCtrlBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode, int paramId, std::string caption)
    : PlainValueBrowser(synth, kExtCtrlMode, paramId, std::move(caption)) {}

std::string ExtCtrlBrowser::ItemCaption(const Z6200::PARAMDESC&, int value) {
  std::string name = XEUtils::GetExternalControlName(GetRemoteSynth(), value);
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos) name.replace(colon, 1, "  ");
  return name;
}

std::string FormantMotionBrowser::ItemCaption(const Z6200::PARAMDESC&, int value) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d ", value);
  return number + XEUtils::GetFormantMotionName(GetRemoteSynth(), value);
}
