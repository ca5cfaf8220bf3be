#pragma once
// The file dialog presenter on the window system: a titled window of our own listing the folders
// and the files the dialog's filter lets through, a line to go up a folder, the type pop-up, for a
// save the name field, and Cancel and Open (or Save). A click selects, a double click opens a
// folder (or, in an open dialog, chooses the file); the arrow keys move the selection, Return
// presses the default button, Escape and the close box cancel. Our other windows get no mouse
// input while it is up. An application-modal dialog runs the thread's loop nested until it ends;
// a window-modal one returns at once.
//
// Option flags: 0x80 lets Ctrl-click choose several files; 0x400 starts in the default folder
// (otherwise in the folder used last); 0x20000 gives a typed save name without an extension the
// proposed name's extension; previews (0x40) are never shown.
//
// Main (GUI) thread only.

#include <string>
#include <vector>

#include "gui/dialogs/CHfcNavDialog.h"
#include "platform/HfcGeometry.h"

class CHfcFileDialogPanel;
class IHfcSystemWindow;

class CHfcFileDialogWindow : public IHfcFileDialogPresenter {
public:
  enum class EButton { kUp, kType, kCancel, kDefault };

  bool Run(CHfcNavDialog* dialog) override;

  // Where dialogs with 0x400 start (empty: $HOME, else the working folder).
  void SetDefaultFolder(const std::string& folder) { m_defaultFolder = folder; }
  std::string GetStartFolder(bool defaultLocation) const;
  void SetLastFolder(const std::string& folder) { m_lastFolder = folder; }

  // The dialog up now, for tests and screenshots.
  IHfcSystemWindow* GetOpenWindow() const;
  bool GetWindowSize(int* width, int* height) const;
  std::string GetFolder() const;
  // The names listed, folders first, in their order.
  std::vector<std::string> GetListed() const;
  // Where a listed name's row or a button is, in window coordinates; false when it is not shown.
  bool GetItemRect(const std::string& name, tagHfcRect* rect) const;
  bool GetButtonRect(EButton button, tagHfcRect* rect) const;
  std::string GetSaveName() const;

private:
  friend class CHfcFileDialogPanel;
  CHfcFileDialogPanel* m_open = nullptr;
  std::string m_defaultFolder;
  std::string m_lastFolder;
};
