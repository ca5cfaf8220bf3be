#pragma once
// The rename dialog: gives the selected drum kit, formant motion or external-control set a new
// name, stores it in the model and, connected, transmits the item with its new name to the
// synthesizer. A modal page on the main window's overlay; OK and Cancel end it, and the main window
// removes it on its next idle. The name stays changed in the model, and shown, even when the
// transmission fails, which the teller then tells; a locked item keeps its name. While it stands the
// host's writes wait, as under a question: a restore run meanwhile would close it with what the user
// typed, and one run after the OK would put the old name back; OK runs them before it renames.
//
// Main (GUI) thread only; the transmission runs synchronously.

#include <optional>
#include <string>

#include "editor/browsers/UnsentEdit.h"
#include "editor/shell/CTabPageLayer.h"
#include "platform/MessageThread.h"

class CHfcControl;

namespace Z6200 {
class IGlobalArraySection;
}

class RenameBrowser : public CTabPageLayer {
public:
  enum : int { kDrumKit = 0, kFormantMotion = 1, kExtControls = 2 };
  enum : int { kIdName = 0, kIdOK = 1010, kIdCancel = 1011 };
  static constexpr std::size_t kNameLength = 24;

  // teller tells a failed transmission; without one the dialog's alert does.
  RenameBrowser(Z6200::IRemoteSynth* synth, int kind, const std::string& caption, UnsentEdit::Teller teller = {});

  // Builds the controls and shows the selected item's current name.
  bool OnCreate() override;
  // OK renames and transmits, Cancel ends; never consumed.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  // A committed name longer than a name is cut back.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  // A new name is being typed, or was entered since the dialog opened: a press beside the dialog keeps it.
  bool HoldsTypedText() override;
  void OnOK();
  void OnCancel();

  int GetKind() const { return m_kind; }
  // The text cut or padded with zero bytes to exactly a name's length.
  static std::string FixedName(const char* text);

private:
  // The item's name in its section.
  static constexpr int kIdItemName = static_cast<int>(0xFFFF0000u);

  Z6200::IGlobalArraySection* Section();
  // The transmit command of the kind: the item's dump, or the whole global dump for the
  // external-control sets.
  int TransmitCommand() const;
  // The Utility menu's entry that transmits the renamed item.
  const char* TransmitCommandName() const;
  // A stop alert, through the teller when there is one.
  void Tell(const std::string& text);
  static constexpr long kStopIcon = 4;

  int m_kind;
  UnsentEdit::Teller m_teller;
  CHfcControl* m_pOKSwitch = nullptr;
  CHfcControl* m_pCancelSwitch = nullptr;
  std::optional<CMessageThread::CModalHold> m_hold{std::in_place};
  std::string m_openedName;  // the name field's text as the dialog opened
};
