// The drum-sample and effect browsers: a category drop-down over the base's list.

#include "editor/browsers/CategoryValueBrowsers.h"

#include <iterator>

#include "editor/browsers/CategoryTables.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/XEDropdownList.h"
#include "model/StringConverterEnumLive.h"

// --- Drum samples ----------------------------------------------------------------------------------

DrumSampleBrowser::DrumSampleBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption)
    : RedBrowserBase(synth, mode, paramId, std::move(caption), true) {
  // Read once here, so the category menu, the table and the filter all keep to this bank while the
  // browser is open.
  m_iSampleBank = GetParamValue(mode, paramId - 1);
}

int DrumSampleBrowser::getDrumsampleCategory(int bank, int value) const {
  using namespace CategoryTables;
  // The version is loaded on each call, so the table is chosen at lookup time and not when the
  // browser is built.
  if (bank == 0)
    return CategoryOf(Z6200::CPCMVersionHolder::m_version.load() == 0 ? dscatnumitems_mono_v1 : dscatnumitems_mono_v2,
                      value);
  if (bank == 1) return CategoryOf(dscatnumitems_stereo, value);
  return -1;
}

// The drop-down is built before the base's OnCreate because that call already fills the list, and
// the fill reads the filter control. Other banks get no menu and list everything.
bool DrumSampleBrowser::OnCreate() {
  if (isCategoryMenuAvailable()) {
    AddFilterLabel(13, "CATEGORY");
    if (XEDropdownList* menu = AddFilterDropdown(10, kFilterId)) {
      FillCategoryMenu(menu, CategoryTables::dscatlist, static_cast<int>(std::size(CategoryTables::dscatlist)));
      SetFilterControl(menu);
    }
  }
  return RedBrowserBase::OnCreate();
}

void DrumSampleBrowser::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (!GetParamDesc(&desc, GetTargetMode(), GetParamId())) return;
  // -1 stands for ALL, and also covers a bank without categories or a drop-down that could not be
  // made.
  const int filter = isCategoryMenuAvailable() && GetFilterControl() ? GetFilterControl()->GetIntValue() : -1;
  for (int v = desc.minValue; v <= desc.maxValue; ++v) {
    // Tests each value of the parameter's range. Filter 2 on the stereo bank keeps 18 to 73; a
    // value without a category shows only under ALL.
    if (filter != -1 && getDrumsampleCategory(m_iSampleBank, v) != filter) continue;
    AddListItem(ConverterCaption(desc, v), v);
  }
  FinishListFill();
}

// --- Effects ---------------------------------------------------------------------------------------

bool EffectBrowser::OnCreate() {
  Z6200::PARAMDESC desc{};
  const bool known = GetParamDesc(&desc, GetTargetMode(), GetParamId());
  // Nine names leave out "Double Size", whose values start at 154. When the descriptor cannot be
  // read, all ten are offered.
  const int names = (!known || desc.maxValue > kLastSingleSizeEffect) ? 10 : 9;
  AddFilterLabel(13, "CATEGORY");
  if (XEDropdownList* menu = AddFilterDropdown(10, kFilterId)) {
    FillCategoryMenu(menu, CategoryTables::sTheFxCatList, names);
    SetFilterControl(menu);
  }
  return RedBrowserBase::OnCreate();
}

void EffectBrowser::InitListControl() {
  const int category = GetFilterControl() ? GetFilterControl()->GetIntValue() : -1;
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (!GetParamDesc(&desc, GetTargetMode(), GetParamId())) return;
  int first = desc.minValue, last = desc.maxValue;
  if (category >= 0 && category < static_cast<int>(std::size(CategoryTables::numCategoryItems))) {
    // A chosen category lists its whole span, whatever the parameter's range.
    first = CategoryTables::StartOf(CategoryTables::numCategoryItems, category);
    // Category 1 starts at 6 and holds 12 effects, so it lists 6 to 17; category 9 lists 154 to
    // 170.
    last = first + CategoryTables::numCategoryItems[category] - 1;
  }
  for (int v = first; v <= last; ++v) AddListItem(ConverterCaption(desc, v), v);
  FinishListFill();
}
