#pragma once
// The value browser of a GE parameter: every GE of the database ("0007:" and its name), narrowed by
// GE category and sub-category, whose names are text parameters of the global section. OK asks the
// synthesizer for the current sound once the GE is kept, and Cancel writes the GE from before the
// browser opened, since changing a GE reaches further than the one parameter the audition covers.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

class PlexaGEBrowser : public RedBrowserBase {
public:
  static constexpr int kCategoryMenuId = 256, kSubCategoryMenuId = 257;
  static constexpr int kCategoryCount = 18, kSubCategoriesPerCategory = 8;
  // Global text parameters: the category names, and per category the name of its first sub-category.
  static constexpr int kCategoryNameId = static_cast<int>(0x90000200u);
  static const int cattable[kCategoryCount];

  PlexaGEBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption)
      : RedBrowserBase(synth, mode, paramId, std::move(caption), true) {}

  bool OnCreate() override;
  // Refills the sub-category menu for the category filter.
  void BuildSubCategoryMenu();
  void InitListControl() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  bool OnHfcCtrlEvent(CHfcControl* control, int event, int value, void* item) override;
  void DoOK() override;
  void DoCancel() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}

  int GetCategoryFilter() const { return m_iCategoryFilter; }
  int GetSubCategoryFilter() const { return m_iSubCategoryFilter; }
  XEDropdownList* GetCategoryMenu() const { return m_pCategoryMenu; }
  XEDropdownList* GetSubCategoryMenu() const { return m_pSubCategoryMenu; }

private:
  int m_iCategoryFilter = -1;
  int m_iSubCategoryFilter = -1;
  XEDropdownList* m_pCategoryMenu = nullptr;
  XEDropdownList* m_pSubCategoryMenu = nullptr;
};
