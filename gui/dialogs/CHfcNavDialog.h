#pragma once
// The running file dialog as its presenter sees it: the options it was made with, the type
// pop-up, the browse filter and the user's reply. A presenter (our window, or a script in tests)
// shows it and reports what the user does through Start, ChoosePopupEntry, Act and Terminate,
// which call the owner's event callback. Terminate lets the owner dispose of the dialog: nothing
// may touch it afterwards.
//
// Main (GUI) thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/HfcNavTypes.h"

class CHfcNavDialog;

// What a presenter attaches to a dialog it shows (its window); deleted with the dialog.
class IHfcNavDialogView {
public:
  virtual ~IHfcNavDialogView() = default;
  // The running dialog's proposed name changed.
  virtual void OnSaveFileNameChanged() {}
  // The selected pop-up entry changed.
  virtual void OnPopupEntryChanged() {}
};

class IHfcFileDialogPresenter {
public:
  virtual ~IHfcFileDialogPresenter() = default;
  // Shows the dialog; false when it cannot. An application-modal dialog returns once it has
  // terminated; a window-modal one may return at once and report later.
  virtual bool Run(CHfcNavDialog* dialog) = 0;
};

// The presenter dialogs use from now on (null: the default) and the previous one; the caller
// keeps ownership.
IHfcFileDialogPresenter* HfcSetFileDialogPresenter(IHfcFileDialogPresenter* presenter);
// The set presenter, else our dialog window while there is a window system, else null (a dialog
// then cannot be made, and nothing waits).
IHfcFileDialogPresenter* HfcGetFileDialogPresenter();

class CHfcNavDialog {
public:
  enum class EKind { kChooseFile, kPutFile };

  CHfcNavDialog(EKind kind, const tagHfcNavOptions& options, std::vector<uint32_t> types, HfcNavEventProc events,
                HfcNavObjectFilterProc filter, void* clientData);
  ~CHfcNavDialog();
  CHfcNavDialog(const CHfcNavDialog&) = delete;
  CHfcNavDialog& operator=(const CHfcNavDialog&) = delete;

  EKind GetKind() const { return m_kind; }
  const tagHfcNavOptions& GetOptions() const { return m_options; }
  // The file types the dialog was given (none: every file is a candidate for the filter).
  const std::vector<uint32_t>& GetTypes() const { return m_types; }

  // The owner's requests.
  // Selects the pop-up entry (nothing for an index outside the entries; no callback).
  void SelectPopupEntry(int index);
  void SetSaveFileName(const std::string& name);
  // The reply of the user's last action; invalid before any.
  const tagHfcNavReply& GetReply() const { return m_reply; }

  // What presenters read.
  int GetSelectedEntry() const { return m_selectedEntry; }
  const std::string& GetSaveFileName() const { return m_saveFileName; }
  // Asks the owner's filter whether the browser lists the item.
  bool ShowsItem(const std::string& path, bool isFolder);

  // What presenters report.
  void Start();
  // The user picked a pop-up entry.
  void ChoosePopupEntry(int index);
  // The user acted: the selection (and for a save the name) become the reply, then the owner hears
  // of the action. Cancel leaves the reply invalid.
  void Act(int userAction, const std::vector<std::string>& selection, const std::string& saveName);
  // The dialog's end: the owner disposes of it.
  void Terminate();

  void SetView(std::unique_ptr<IHfcNavDialogView> view);
  IHfcNavDialogView* GetView() const { return m_view.get(); }
  // Expires when the dialog is gone.
  std::weak_ptr<int> Alive() const { return m_alive; }

private:
  void Send(uint32_t selector, int userAction, int popupType);

  EKind m_kind;
  tagHfcNavOptions m_options;
  std::vector<uint32_t> m_types;
  HfcNavEventProc m_events;
  HfcNavObjectFilterProc m_filter;
  void* m_clientData;
  int m_selectedEntry = -1;
  std::string m_saveFileName;
  tagHfcNavReply m_reply;
  std::unique_ptr<IHfcNavDialogView> m_view;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
