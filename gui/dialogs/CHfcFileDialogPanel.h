#pragma once
// The window of CHfcFileDialogWindow. Main (GUI) thread only.

#include <string>
#include <vector>

#include "gui/dialogs/CHfcFileDialogWindow.h"
#include "gui/menus/CHfcPanel.h"

class CHfcFileDialogPanel : public CHfcPanel, public IHfcNavDialogView {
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
  bool RowRect(int row, tagHfcRect* rect) const;
  tagHfcRect ButtonRect(CHfcFileDialogWindow::EButton button) const;
  const std::string& SaveName() const { return m_saveName; }

  void OnSaveFileNameChanged() override;
  void OnPopupEntryChanged() override;

  int OnSystemMouse(const tagHfcMouseEvent& event) override;
  int OnSystemKey(const tagHfcKeyEvent& event) override;
  bool OnSystemClose() override;

protected:
  void Paint(CHfcDrawContext& dc) override;

private:
  bool IsSave() const;
  int RowAt(int x, int y) const;
  int VisibleRows() const;
  void Select(int row, bool toggle);
  void ScrollTo(int row);
  void PressDefault();
  void ChooseType();
  // The user's action and the dialog's end, run from the loop rather than from inside an event
  // handler of this window, which the end deletes.
  void Finish(int userAction, std::vector<std::string> selection, std::string saveName);
  std::string Path(const Entry& entry) const;

  CHfcFileDialogWindow* m_owner;
  CHfcNavDialog* m_dialog;
  std::string m_folder;
  std::vector<Entry> m_entries;
  std::vector<bool> m_selected;
  int m_anchor = -1;  // the row the keys move from
  int m_scroll = 0;   // the first row shown
  std::string m_saveName;
  int m_pressed = -1;  // the button held down
  bool m_finishing = false;
};
