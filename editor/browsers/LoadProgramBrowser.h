#pragma once
// The value browser of a parameter holding a program address (bank x 128 + number): every stored
// program under its bank and number with its name, narrowed by program category and by bank. Banks
// the synthesizer refuses for program changes are listed greyed, without names, and cannot be
// chosen. The drum form shows only drum programs (category 15) and locks both drop-downs.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

namespace Z6200 {
class ISound;
}

class LoadProgramBrowser : public RedBrowserBase {
public:
  static constexpr int kCategoryMenuId = 256, kBankMenuId = 257;
  static constexpr int kLastCategory = 17, kDrumCategory = 15;
  static constexpr int kMaxBanks = 24;
  // Where a stored program and combination keep their category in the low five bits.
  static constexpr unsigned kProgramCategoryOffset = 3266, kCombiCategoryOffset = 5608;

  LoadProgramBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption,
                     bool drumPrograms);

  // Low five bits of the category byte, capped at 17; -1 for a mode other than 0 and 2 or no sound.
  static int GetCategory(int mode, Z6200::ISound* sound);

  bool OnCreate() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}

  int GetCategoryFilter() const { return m_iCategoryFilter; }
  int GetBankFilter() const { return m_iBankFilter; }
  XEDropdownList* GetCategoryMenu() const { return m_pCategoryMenu; }
  XEDropdownList* GetBankMenu() const { return m_pBankMenu; }

private:
  int m_iCategoryFilter = -1;
  int m_iBankFilter = -1;
  bool m_bDrumPrograms;
  XEDropdownList* m_pCategoryMenu = nullptr;
  XEDropdownList* m_pBankMenu = nullptr;
  // Entry 0 for "ALL", b + 1 for bank b; the bank drop-down reads it while it lives.
  bool m_abBankEnabled[kMaxBanks + 1];
};
