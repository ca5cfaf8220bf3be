// The GE browser: the GE database filtered by category and sub-category.

#include "editor/browsers/PlexaGEBrowser.h"

#include <cstdio>

#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/XEDropdownList.h"
#include "model/Section.h"
#include "model/StringConverterEnumLive.h"
#include "remote/synth/IRemoteSynth.h"
#include "sections/PlexaGE.h"

namespace {
// Lists the entries of the GE database, narrowed by a category and a sub-category drop-down that
// depends on it. Picking a category resets the sub-category, rebuilds its menu and requests a new
// fill of the list. Counts, names and categories are looked up for the PCM set current at the time
// of each call, not one remembered from opening. OK also has the synthesizer's copy read back
// after the write, and Cancel ends by writing the initial GE.
Z6200::ePCMSET CurrentPCMSet() { return Z6200::ePCMSET(Z6200::CPCMVersionHolder::m_version.load()); }
}  // namespace

// Parameter id of the first sub-category name of each category; the names that follow have
// consecutive ids. Category 2, sub-category 3 is 0x90000230 + 3 = 0x90000233. Rows are 8 ids
// apart, so a ninth name would run into the next category.
const int PlexaGEBrowser::cattable[kCategoryCount] = {
    static_cast<int>(0x90000220u), static_cast<int>(0x90000228u), static_cast<int>(0x90000230u),
    static_cast<int>(0x90000238u), static_cast<int>(0x90000240u), static_cast<int>(0x90000248u),
    static_cast<int>(0x90000250u), static_cast<int>(0x90000258u), static_cast<int>(0x90000260u),
    static_cast<int>(0x90000268u), static_cast<int>(0x90000270u), static_cast<int>(0x90000278u),
    static_cast<int>(0x90000280u), static_cast<int>(0x90000288u), static_cast<int>(0x90000290u),
    static_cast<int>(0x90000298u), static_cast<int>(0x900002A0u), static_cast<int>(0x900002A8u)};

bool PlexaGEBrowser::OnCreate() {
  AddFilterLabel(13, "CATEGORY");
  AddFilterLabel(123, "SUB CATEGORY");
  m_pCategoryMenu = AddFilterDropdown(10, kCategoryMenuId);
  if (m_pCategoryMenu) {
    m_pCategoryMenu->AddItem("ALL", false);
    // Stays 0 without a global section; the maximum set below is then -1 and ALL is the only
    // choice.
    int count = 0;
    Z6200::IRemoteSynth* synth = GetRemoteSynth();
    if (Z6200::ISection* global = synth ? synth->GetGlobal() : nullptr) {
      count = Z6200::PlexaGE::GetNumberOfGECatgory(CurrentPCMSet());
      for (int c = 0; c < count; ++c) m_pCategoryMenu->AddItem(global->GetParamS(kCategoryNameId + c).c_str(), false);
    }
    m_pCategoryMenu->SetMinIntValue(-1, false);
    m_pCategoryMenu->SetMaxIntValue(count - 1, false);
    m_pCategoryMenu->SetIntValue(-1, false);
  }
  m_pSubCategoryMenu = AddFilterDropdown(120, kSubCategoryMenuId);
  BuildSubCategoryMenu();
  return RedBrowserBase::OnCreate();
}

// Called on creation and after every category change. It reads m_iCategoryFilter, which must be
// set beforehand; with ALL (-1) the menu holds nothing but its own ALL entry.
void PlexaGEBrowser::BuildSubCategoryMenu() {
  if (!m_pSubCategoryMenu) return;
  m_pSubCategoryMenu->DeleteAllItems();
  m_pSubCategoryMenu->AddItem("ALL", false);
  int count = 0;
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  Z6200::ISection* global = synth ? synth->GetGlobal() : nullptr;
  if (global && m_iCategoryFilter >= 0 && m_iCategoryFilter < kCategoryCount) {
    count = Z6200::PlexaGE::GetNumberOfGESubCatgory(CurrentPCMSet(), m_iCategoryFilter);
    for (int s = 0; s < count; ++s)
      m_pSubCategoryMenu->AddItem(global->GetParamS(cattable[m_iCategoryFilter] + s).c_str(), false);
  }
  m_pSubCategoryMenu->SetMinIntValue(-1, false);
  m_pSubCategoryMenu->SetMaxIntValue(count - 1, false);
  m_pSubCategoryMenu->SetIntValue(m_iSubCategoryFilter, true);
}

void PlexaGEBrowser::InitListControl() {
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  const Z6200::ePCMSET set = CurrentPCMSet();
  const int count = Z6200::PlexaGE::GetNumberOfGE();
  for (int i = 0; i < count; ++i) {
    int category = 0, subCategory = 0;
    Z6200::PlexaGE::GetGECategory(set, i, category, subCategory);
    // The sub-category counts only together with a category, because its numbers start again at 0
    // within each one.
    const bool listed =
        m_iCategoryFilter == -1 ||
        (category == m_iCategoryFilter && (m_iSubCategoryFilter == -1 || subCategory == m_iSubCategoryFilter));
    if (!listed) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%04d:", i);
    std::string name;
    Z6200::PlexaGE::GetGEName(set, i, name);
    // The item's value is the database index i, not its position in the filtered list, so a choice
    // means the same GE under any filter.
    AddListItem(number + name, i);
  }
  FinishListFill();
}

void PlexaGEBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && (control == m_pCategoryMenu || control == m_pSubCategoryMenu)) {
    control->SetIntValue(value, true);
    if (control == m_pCategoryMenu) {
      m_iCategoryFilter = control->GetIntValue();
      // The old sub-category number would mean something else in the new category. It is reset
      // before the rebuild, which selects this value in the new menu.
      m_iSubCategoryFilter = -1;
      BuildSubCategoryMenu();
    } else {
      m_iSubCategoryFilter = control->GetIntValue();
    }
    RequestInitListControl();
  }
  RedBrowserBase::OnHfcCtrlIntValueChanged(control, value);
}

bool PlexaGEBrowser::OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* item) {
  return RedBrowserBase::OnHfcCtrlEvent(control, event, value, item);
}

void PlexaGEBrowser::DoOK() {
  CMMPCtrlList* list = GetList();
  // The selected GE is written before the base ends the audition and closes.
  if (CHfcCtrlListItem* selected = list ? list->GetSelectedItem() : nullptr)
    PutParamValue(GetTargetMode(), GetParamId(), selected->GetValue());
  RedBrowserBase::DoOK();
  // The GE changes the whole sound: the synthesizer's copy is read back, and when that fails the
  // parameter goes back to its GE from before.
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  if (!synth || !synth->ReceiveCurrentPlexa()) PutParamValue(GetTargetMode(), GetParamId(), GetInitialValue());
}

void PlexaGEBrowser::DoCancel() {
  // The write-back is declined here because the next line writes the initial GE in every case,
  // with or without a snapshot. Coming after the restore, that write has the last word.
  CancelAndClose(false);
  PutParamValue(GetTargetMode(), GetParamId(), GetInitialValue());
}
