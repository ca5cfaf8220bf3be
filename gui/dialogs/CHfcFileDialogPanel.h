#pragma once
// The window of CHfcFileDialogWindow. Main (GUI) thread only.

#include <optional>
#include <string>
#include <vector>

#include "gui/controls/CHfcControlListener.h"
#include "gui/dialogs/CHfcFileDialogWindow.h"
#include "gui/dialogs/CHfcFileListControl.h"
#include "gui/menus/CHfcPanel.h"
#include "platform/MessageThread.h"

class CHfcFileDialogPanel : public CHfcPanel, public IHfcNavDialogView, private CHfcControlListener {
public:
  struct Entry {
    std::string name;
    bool isFolder;
  };

  CHfcFileDialogPanel(CHfcFileDialogWindow* owner, CHfcNavDialog* dialog, std::string folder);
  ~CHfcFileDialogPanel() override;

  bool Open();
  // Lists the folder again through the dialog's filter.
  void Relist();
  void EnterFolder(const std::string& folder);

  const std::string& Folder() const { return m_folder; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  bool RowRect(int row, tagHfcRect* rect);
  tagHfcRect ButtonRect(CHfcFileDialogWindow::EButton button) const;
  const std::string& SaveName() const { return m_saveName; }

  void OnSaveFileNameChanged() override;
  void OnPopupEntryChanged() override;

  int OnSystemMouse(const tagHfcMouseEvent& event) override;
  int OnSystemKey(const tagHfcKeyEvent& event) override;
  bool OnSystemClose() override;

protected:
  void Paint(CHfcDrawContext& dc) override;
  void EndNow() override;

private:
  bool IsSave() const;
  // The list's events: selection, execution (double click), scrolling.
  bool OnHfcCtrlEvent(CHfcControl* control, int code, int value, void* pointer) override;
  void Execute(int row);
  void PressDefault();
  void ChooseType();
  // The user's action and the dialog's end, run from the loop rather than from inside an event
  // handler of this window, which the end deletes; the window goes before the action is told.
  void Finish(int userAction, std::vector<std::string> selection, std::string saveName);
  std::string Path(const Entry& entry) const;

  // For as long as it stands, also as a sheet without a run of its own: a Load or Save would be of what the host's
  // write had changed meanwhile. Ended with its window once the user's answer is taken.
  std::optional<CMessageThread::CModalHold> m_hold{std::in_place};
  CHfcFileDialogWindow* m_owner;
  CHfcNavDialog* m_dialog;
  std::string m_folder;
  std::vector<Entry> m_entries;
  CHfcFileListControl m_list;
  bool m_listPressed = false;  // a press went to the list: so does its release
  std::string m_saveName;
  int m_pressed = -1;  // the button held down
  bool m_finishing = false;
};
