#pragma once
// The write dialog: stores the current sound of the current sound mode into the synthesizer's
// memory. Combinations and programs get a chosen category, sub-category and name at a chosen bank
// and number; in the Sequencer mode only the name of the current song's timbre set can be changed,
// and it is stored into the current song. The dialog is a modal page that the main window opens on
// its overlay; Save and Cancel end it, and the main window removes it on its next idle.
//
// It is built once from the current sound when it is created and is no sink of the synthesizer:
// changes of the current sound while it is open do not refresh it, and it starts no audition.
//
// A write that fails leaves the current sound with the name, category and sub-category given here;
// the teller tells it, saying so.
//
// Main (GUI) thread only; the write runs synchronously and its alerts run a nested event loop.

#include <string>

#include "editor/browsers/UnsentEdit.h"
#include "editor/shell/CTabPageLayer.h"

class CHfcControl;
class CHfcCtrlCharEditText;
class XEDropdownList;

class WriteBrowser : public CTabPageLayer {
public:
  enum : int {
    kIdCategory = 0,
    kIdSubCategory = 1,
    kIdName = 2,
    kIdBank = 3,
    kIdNumber = 4,
    kIdSave = 1010,
    kIdCancel = 1011,
  };
  static constexpr int kBankCount = 24;
  static constexpr int kNameLength = 24;
  static constexpr int kMaxNumber = 127;
  // The synthesizer's answers to a refused write.
  static constexpr unsigned long kStatusWriteProtected = 0xC0000002u;
  static constexpr unsigned long kStatusWrongBankType = 0xC0000004u;

  // The int is not used (the main window passes 0). teller tells a failed write; without one the
  // dialog's alert does.
  WriteBrowser(Z6200::IRemoteSynth* synth, int unused, const std::string& caption, UnsentEdit::Teller teller = {});

  // Builds and fills the controls from the current sound. The page framework's build is skipped on
  // purpose: the dialog registers with nobody.
  bool OnCreate() override;
  bool OnDestroy() override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  // Save and Cancel act on the press; no press is consumed.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  // Double clicks on the number field are consumed.
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int modifiers) override;
  // A new name is being typed, or was entered since the dialog opened: a press beside the dialog keeps it.
  bool HoldsTypedText() override;

  // The number field's text: the destination number and the name now stored there.
  void UpdateDestinationSound();
  // Refills the sub-category list for the chosen category, keeping the chosen index.
  void UpdateSubCategory();
  void OnSave();
  void OnCancel();
  CHfcControl* CreateSaveSwitch();
  CHfcControl* CreateCancelSwitch();

  // The number a committed text stands for: its leading decimal number (leading blanks and a sign
  // allowed, no digits give 0), kept within 0 to 127.
  static int ParseNumber(const char* text);
  const bool* GetBankEnables() const { return m_bankEnables; }

private:
  // The control added to the page, listened to unless told otherwise, and shown; null passes.
  template <class T>
  T* Attach(T* control, bool listen = true);
  XEDropdownList* List(int id);
  CHfcCtrlCharEditText* Field(int id);
  // The bank list's chosen bank, 0 when it has none.
  int ChosenBank();
  void Alert(const char* text);
  // A stop alert, through the teller when there is one.
  void Tell(const std::string& text);
  static constexpr long kStopIcon = 4;

  [[maybe_unused]] int m_unused;
  UnsentEdit::Teller m_teller;
  CHfcControl* m_pSaveSwitch = nullptr;
  CHfcControl* m_pCancelSwitch = nullptr;
  bool m_bankEnables[kBankCount] = {};
  std::string m_openedName;  // the name field's text as the dialog opened
};
