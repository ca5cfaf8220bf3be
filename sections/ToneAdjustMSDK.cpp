// The multisample and drum-kit numbers of tone adjust: which bank a control addresses, the
// highest number of that bank, the bounds other controls set, and the range and text of a number's
// description.

#include "model/AccessorExBank.h"
#include "model/ExBank.h"
#include "model/tables/Tables.h"
#include "sections/ToneAdjustSection.h"

namespace Z6200 {

namespace {

constexpr int kBankOffset = 1;  // from a Select assignment to its "MS Bank", "Min #", "Max #"
constexpr int kMinOffset = 2;
constexpr int kMaxOffset = 3;
constexpr unsigned kSelectTemplateRow = 2;  // "MS/DKit Select" of the oscillator value template

constexpr int kHighestDrumKit = 152;  // 144 kits of the image, then the nine preset kits
constexpr int kHighestROMMonoV1 = 1031;
constexpr int kHighestROMMonoV2 = 1076;
constexpr int kHighestROMStereo = 6;
constexpr int kHighestUnknown = 999;

bool IsRAMBank(int bank) { return bank == NUM_OF_DEFAULTBANKS || bank == NUM_OF_DEFAULTBANKS + 1; }

}  // namespace

int CToneAdjustSectionImpl::BankValueFromExId(int value) const {
  if (value < NUM_OF_DEFAULTBANKS || m_pExBankList == nullptr) return value;
  const int position = m_pExBankList->GetBankIndexFromExId(value);
  // An id the list lacks stays a bank without entries (past the list), never a ROM bank.
  return NUM_OF_DEFAULTBANKS + (position >= 0 ? position : m_pExBankList->GetNumOfBanks());
}

int CToneAdjustSectionImpl::GetBankForToneAdjust(int select, int osc2) const {
  int bank = GetProgOscBank(osc2);
  const int index = GetToneAdjustAssignedIndex(select + kBankOffset);
  if (index >= 0 && IsControlActive(index)) {
    const int value = ControlValue(index);
    if (value >= 0) bank = BankValueFromExId(value);
  }
  return bank;
}

int CToneAdjustSectionImpl::GetNumOfBankMSForToneAdjust(int select, int oscMode, int osc2) const {
  if (oscMode == kOscModeDrums) return kHighestDrumKit;
  const int bank = GetBankForToneAdjust(select, osc2);
  if (bank == 0) return CPCMVersionHolder::m_version.load() != 0 ? kHighestROMMonoV2 : kHighestROMMonoV1;
  if (bank == 1) return kHighestROMStereo;
  if (bank < 0 || IsRAMBank(bank) || m_pExBankList == nullptr) return kHighestUnknown;
  const CExBank* exBank = m_pExBankList->GetExBankFromBankIndex(bank - NUM_OF_DEFAULTBANKS);
  if (exBank == nullptr || exBank->GetNumOfEntries() == 0) return kHighestUnknown;
  return int(exBank->GetNumOfEntries()) - 1;
}

int CToneAdjustSectionImpl::GetMinForToneAdjustMSDK(int select) const {
  const int index = GetToneAdjustAssignedIndex(select + kMinOffset);
  return index >= 0 && IsControlActive(index) ? ControlValue(index) : 0;
}

int CToneAdjustSectionImpl::GetMaxForToneAdjustMSDK(int select, int oscMode, int osc2) const {
  const int index = GetToneAdjustAssignedIndex(select + kMaxOffset);
  // A control's value is a stored sample number and becomes a position in the bank; the bank's
  // highest number already is one.
  if (index >= 0 && IsControlActive(index)) return GetMSIndexByBank(select, osc2, ControlValue(index));
  return GetNumOfBankMSForToneAdjust(select, oscMode, osc2);
}

int CToneAdjustSectionImpl::GetMSIndexByBank(int select, int osc2, int number) const {
  if (number < 0) return number;
  const int bank = GetBankForToneAdjust(select, osc2);
  if (bank < NUM_OF_DEFAULTBANKS || m_pExBankList == nullptr) return number;
  const CExBank* exBank = m_pExBankList->GetExBankFromBankIndex(bank - NUM_OF_DEFAULTBANKS);
  // A number the bank does not list (its names not received yet) passes unmapped, as the
  // accessor reads it: mapped to -1 it would be pulled to "PROG" and lost.
  const int position = exBank != nullptr ? exBank->GetSampleIndexFromSampleNumber(number) : -1;
  return position >= 0 ? position : number;
}

void CToneAdjustSectionImpl::ReplaceStrConvForMSDKitName(PARAMDESC* desc, int select, int oscMode, int osc2,
                                                         bool promptAtMin) const {
  CStringConverterContForToneAdjustMSDKNum* converter = m_pMSDKNum[osc2 != 0 ? 1 : 0].get();
  const int bank = oscMode == kOscModeDrums ? CStringConverterContForToneAdjustMSDKNum::kBankDrumKits
                                            : GetBankForToneAdjust(select, osc2);
  converter->SetBankKind(bank);
  converter->SetRange(desc->minValue, desc->maxValue);
  converter->SetPromptAtMin(promptAtMin);
  desc->converter = converter;
  // Selects the bank whose entries the number accessors map, for the rest of this operation.
  const PARAMDESC& row = TemplateRow(TABLEDESC_TONEADJUST_PCMOSC_VALUE_TEMPLATE, kSelectTemplateRow);
  if (auto* accessor =
          dynamic_cast<CAcccessorS16ExBankSampleNumForToneAdjust*>(static_cast<IAccessor*>(row.accessor))) {
    accessor->SetBankIndex(oscMode == kOscModeDrums ? 0 : bank);
  }
}

void CToneAdjustSectionImpl::SetupMinMaxForPCMToneAdjust(PARAMDESC* desc, int assignment) const {
  const int mode = GetOSCMode();
  const int osc2 = assignment >= kToneAdjustOsc2Select ? 1 : 0;
  const int select = osc2 != 0 ? kToneAdjustOsc2Select : kToneAdjustOsc1Select;
  int minimum = 0;
  int maximum = 0;
  switch (assignment - select) {
    case 0:  // Select: one below the lowest number is "PROG"
      maximum = GetMaxForToneAdjustMSDK(select, mode, osc2);
      minimum = GetMinForToneAdjustMSDK(select) - 1;
      if (osc2 != 0 && minimum > maximum) minimum = 0;
      break;
    case kBankOffset:
      maximum = int(m_bankNames.count()) - 1;
      minimum = 0;
      break;
    case kMinOffset:
      maximum = GetMaxForToneAdjustMSDK(select, mode, osc2);
      minimum = 0;
      break;
    case kMaxOffset:
      maximum = GetNumOfBankMSForToneAdjust(select, mode, osc2);
      minimum = GetMinForToneAdjustMSDK(select);
      if (osc2 == 0 && minimum > maximum) minimum = 0;
      break;
    default: return;  // the other oscillator values keep the template's range
  }
  // A stored number the range no longer holds stays as it is: reads show it clamped into the range, and an edit
  // writes a number of the range.
  desc->minValue = minimum;
  desc->maxValue = maximum;
  const bool isSelect = assignment == select;
  if (assignment - select == kBankOffset) {
    desc->converter = &m_bankNames;
  } else {
    ReplaceStrConvForMSDKitName(desc, select, mode, osc2, isSelect);
  }
}

}  // namespace Z6200
