#pragma once
// The sound browser the editor opens from its browse switch: a column of 19 category switches, a
// grid of 25 bank switches (a column of 19 and one of 6), the sound list in three columns of 23
// rows with its horizontal scroll bar, the chosen sound's name and category, OK and Cancel.
// Switch 0 of each group is "ALL"; switch k stands for category or bank k - 1. The switches and
// the filters follow the current sound mode: categories exist only for combinations and programs,
// and banks the synthesizer refuses cannot be chosen.
//
// Main (GUI) thread only.

#include "editor/browsers/BlueBrowserBase.h"

class CHfcCtrlTextSwitch;
class XEStaticText;

class BigBlueBrowserLayer : public BlueBrowserBase {
public:
  enum : int { kIdCategorySwitch = 1001, kIdBankSwitch = 1002, kIdSelectionText = 1007, kIdCategoryText = 1008 };
  static constexpr int kCategorySwitches = 19;
  static constexpr int kBankSwitches = 25;
  // Bank switches per column.
  static constexpr int kBankSwitchRows = 19;
  static constexpr int kListRows = 23;
  static constexpr int kListColumns = 3;

  // The main window passes an empty caption.
  BigBlueBrowserLayer(Z6200::IRemoteSynth* synth, BlueBrowserData* data, const std::string& caption,
                      UnsentEdit::Teller teller = {});

  // Builds the layout, clears the shared state's sound and filters and fills the browser.
  bool OnCreate() override;
  // A still running audition ends with the previous sound put back.
  bool OnDestroy() override;
  // Rebuilds the list when a refresh asked for it.
  void OnIdle(unsigned long elapsedMs) override;
  // Category and bank switch presses; the rest as the base.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void UpdateBrowser(bool full) override;
  // The base's, then the chosen sound's name and category below the switches.
  void OnUpdateSelection() override;
  void UpdateCategorySwitch() override;
  void UpdateBankSwitch() override;

  CHfcCtrlTextSwitch* GetCategorySwitch(int k) const { return m_apCategorySwitch[k]; }
  CHfcCtrlTextSwitch* GetBankSwitch(int k) const { return m_apBankSwitch[k]; }
  XEStaticText* GetSelectionText() const { return m_pSelectionText; }
  XEStaticText* GetCategoryText() const { return m_pCategoryText; }

private:
  void CreateSwitchGroups();
  // Each switch of the group lit exactly when it stands for the filter.
  static void LightFilter(CHfcCtrlTextSwitch* const* switches, int count, int filter);
  static void SetCaption(CHfcCtrlTextSwitch* control, const std::string& caption, bool enabled);

  CHfcCtrlTextSwitch* m_apCategorySwitch[kCategorySwitches] = {};
  CHfcCtrlTextSwitch* m_apBankSwitch[kBankSwitches] = {};
  XEStaticText* m_pSelectionText = nullptr;
  XEStaticText* m_pCategoryText = nullptr;
};
