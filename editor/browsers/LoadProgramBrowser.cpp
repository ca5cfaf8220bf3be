// The load-program browser: programs of every bank, filtered by category and bank.

#include "editor/browsers/LoadProgramBrowser.h"

#include <algorithm>
#include <cstdint>

#include "editor/controls/CMMPCtrlList.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/shell/XEUtils.h"
#include "model/Sound.h"
#include "remote/synth/IRemoteSynth.h"

namespace {
// Offers two drop-downs and a list of stored programs, and writes the chosen program to the
// parameter as one number. OnCreate builds the drop-downs; a change in either one stores the new
// filter in a member and requests a rebuild, which a later idle carries out through
// InitListControl. The fill reads those members, not the controls, and -1 in either means no
// restriction. One bank test decides both which bank entries are enabled and which listed programs
// can be picked.
constexpr int kProgramMode = 2;

// Without a synthesizer no bank counts as choosable.
bool BankChoosable(Z6200::IRemoteSynth* synth, int bank) {
  return synth && synth->IsEnableProgramChangeBank(kProgramMode, static_cast<Z6200::eBankID>(bank));
}
}  // namespace

LoadProgramBrowser::LoadProgramBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption,
                                       bool drumPrograms)
    : RedBrowserBase(synth, mode, paramId, std::move(caption), true), m_bDrumPrograms(drumPrograms) {
  std::fill(std::begin(m_abBankEnabled), std::end(m_abBankEnabled), true);
}

int LoadProgramBrowser::GetCategory(int mode, Z6200::ISound* sound) {
  if (!sound || (mode != 0 && mode != kProgramMode)) return -1;
  std::uint8_t byte = 0;
  if (sound->RawGet(&byte, mode == kProgramMode ? kProgramCategoryOffset : kCombiCategoryOffset, 1) != 1) return -1;
  // A byte of 0x2F gives 0x0F, category 15; 0x1F gives 31 and is capped to 17, so the result
  // always has an entry in the category drop-down.
  return std::min(byte & 0x1F, kLastCategory);
}

bool LoadProgramBrowser::OnCreate() {
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  AddFilterLabel(13, "CATEGORY");
  AddFilterLabel(123, "BANK");
  m_pCategoryMenu = AddFilterDropdown(10, kCategoryMenuId);
  if (m_pCategoryMenu) {
    m_pCategoryMenu->AddItem("ALL", false);
    for (int c = 0; c <= kLastCategory; ++c) {
      std::string name;
      XEUtils::GetCategoryName(name, synth, kProgramMode, c, true);
      m_pCategoryMenu->AddItem(name.c_str(), false);
    }
    // ALL is the first item and stands for -1, so the items after it carry the category numbers 0
    // to 17 unchanged.
    m_pCategoryMenu->SetMinIntValue(-1, false);
    m_pCategoryMenu->SetMaxIntValue(kLastCategory, false);
    m_pCategoryMenu->SetIntValue(-1, false);
  }
  std::fill(std::begin(m_abBankEnabled), std::end(m_abBankEnabled), true);
  m_pBankMenu = AddFilterDropdown(120, kBankMenuId);
  if (m_pBankMenu) {
    m_pBankMenu->AddItem("ALL", false);
    Z6200::IBankList* banks = synth ? synth->GetAllSounds(kProgramMode) : nullptr;
    const int count = banks ? static_cast<int>(banks->GetCount()) : 0;
    for (int b = 0; b < count; ++b) {
      Z6200::IBank* bank = banks->GetAt(static_cast<unsigned>(b));
      m_pBankMenu->AddItem(bank ? bank->GetName().c_str() : "", false);
      // Entry 0 belongs to ALL, so bank 3 is entry 4. The bound on b keeps the last write at entry
      // 24, the end of the array.
      if (b < kMaxBanks && !BankChoosable(synth, b)) m_abBankEnabled[b + 1] = false;
    }
    m_pBankMenu->SetEnableParameterList(m_abBankEnabled, kMaxBanks + 1);
    m_pBankMenu->SetMinIntValue(-1, false);
    m_pBankMenu->SetMaxIntValue(count - 1, false);
    m_pBankMenu->SetIntValue(-1, false);
  }
  if (m_bDrumPrograms) {
    // The fill reads this member, so locking the drop-down alone would not narrow the list.
    m_iCategoryFilter = kDrumCategory;
    if (m_pCategoryMenu) {
      m_pCategoryMenu->SetIntValue(kDrumCategory, false);
      m_pCategoryMenu->Disable(false);
    }
    if (m_pBankMenu) m_pBankMenu->Disable(false);
  }
  return RedBrowserBase::OnCreate();
}

void LoadProgramBrowser::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && (control == m_pCategoryMenu || control == m_pBankMenu)) {
    // The control takes the value first and the filter is then read back from it, so the two
    // agree.
    control->SetIntValue(value, true);
    if (control == m_pCategoryMenu)
      m_iCategoryFilter = control->GetIntValue();
    else
      m_iBankFilter = control->GetIntValue();
    RequestInitListControl();
  }
  RedBrowserBase::OnHfcCtrlIntValueChanged(control, value);
}

void LoadProgramBrowser::InitListControl() {
  Z6200::IRemoteSynth* synth = GetRemoteSynth();
  Z6200::IBankList* banks = synth ? synth->GetAllSounds(kProgramMode) : nullptr;
  if (!banks) return;
  if (CMMPCtrlList* list = GetList()) list->ClearItems();
  const int count = static_cast<int>(banks->GetCount());
  for (int b = 0; b < count; ++b) {
    Z6200::IBank* bank = banks->GetAt(static_cast<unsigned>(b));
    if (!bank) continue;
    const bool choosable = BankChoosable(synth, b);
    const int programs = static_cast<int>(bank->GetCount());
    for (int n = 0; n < programs; ++n) {
      Z6200::ISound* sound = bank->GetAt(static_cast<unsigned>(n));
      const int category = GetCategory(kProgramMode, sound);
      // A missing sound has category -1: it is listed under ALL but drops out once a category is
      // picked.
      if (m_iCategoryFilter != -1 && category != m_iCategoryFilter) continue;
      if (m_iBankFilter != -1 && m_iBankFilter != b) continue;
      std::string caption = XEUtils::GetBankProgNumberAsString(synth, kProgramMode, b, n);
      if (!choosable) {
        // Shown for orientation only: it can be neither selected nor activated.
        if (CHfcCtrlListItem* item = AddListItem(caption, 0)) item->SetEnabled(false);
        continue;
      }
      caption += ' ';
      caption += sound ? sound->GetName() : std::string();
      // The address packs bank and number: a converted bank of 2 and program 5 give 2 * 128 + 5 =
      // 261. The list index b has to be converted to the parameter's bank numbering first.
      AddListItem(caption, XEUtils::ConvertToParamBank(b) * 128 + n);
    }
  }
  FinishListFill();
}
