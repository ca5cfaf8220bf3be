// The multisample browser: ROM multisamples filtered by category.

#include "editor/browsers/MultisampleBrowser.h"

#include <iterator>

#include "editor/browsers/CategoryTables.h"
#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/XEDropdownList.h"
#include "model/StringConverterEnumLive.h"

// Lists the values of a multisample or drum kit parameter, narrowed by category where the bank has
// a category table. The bank is read once here, from the parameter just below, and decides whether
// OnCreate builds the drop-down at all. InitListControl then takes the filter straight from that
// drop-down on every fill, and a change of PCM version triggers a new fill because the category
// bounds may move.
MultisampleBrowser::MultisampleBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption,
                                       bool drumKit)
    : RedBrowserBase(synth, mode, paramId, std::move(caption), true), m_bDrumKit(drumKit) {
  m_iBank = GetParamValue(mode, paramId - 1);
}

int MultisampleBrowser::getMultisampleCategory(int bank, int number) const {
  using namespace CategoryTables;
  if (bank == 0)
    return CategoryOf(Z6200::CPCMVersionHolder::m_version.load() == 0 ? mscatnumitems_mono_v1 : mscatnumitems_mono_v2,
                      number);
  if (bank == 1) return CategoryOf(mscatnumitems_stereo, number);
  return -1;
}

bool MultisampleBrowser::OnCreate() {
  if (isCategoryMenuAvailable()) {
    AddFilterLabel(13, "CATEGORY");
    if (XEDropdownList* menu = AddFilterDropdown(10, kFilterId)) {
      FillCategoryMenu(menu, CategoryTables::mscatlist, static_cast<int>(std::size(CategoryTables::mscatlist)));
      // Handing the menu to the base is what lets the fill find it through GetFilterControl.
      SetFilterControl(menu);
    }
  }
  return RedBrowserBase::OnCreate();
}

void MultisampleBrowser::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  Z6200::PARAMDESC desc{};
  if (!GetParamDesc(&desc, GetTargetMode(), GetParamId())) return;
  // Without a drop-down the filter is -1, which lists the whole range.
  const int filter = isCategoryMenuAvailable() && GetFilterControl() ? GetFilterControl()->GetIntValue() : -1;
  for (int v = desc.minValue; v <= desc.maxValue; ++v) {
    // A number beyond the table has category -1, so it shows only under ALL.
    if (filter != -1 && getMultisampleCategory(m_iBank, v) != filter) continue;
    AddListItem(ConverterCaption(desc, v), v);
  }
  FinishListFill();
}

void MultisampleBrowser::OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) {
  InitListControl();
  SetRedrawFlag(true);
}

void MultisampleBrowser::OnIdleRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) {
  InitListControl();
  SetRedrawFlag(true);
}
