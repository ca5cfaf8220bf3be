#pragma once
// The file dialogs: pick one file to open, or name one file to save. A dialog offers a pop-up
// list of file types, lets its listener filter what the browser lists, and reports the user's
// choice, the change of type and its end to the listener. It is shown by the file dialog
// presenter (CHfcNavDialog.h): our own dialog window, or a script in tests.
//
// Lifecycle: construct, Create, configure, GetOneFile; then Start, type changes, the user action
// (1 for open, save or choose, else 0; the listener reads the choice through GetItemPath) and at
// last Terminate, whose default handling destroys and deletes the dialog.
//
// Main (GUI) thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/dialogs/HfcNavTypes.h"

class CHfcFileDialog;
class CHfcNavDialog;
class CHfcWindow;

class CHfcFileDialogListener {
public:
  virtual ~CHfcFileDialogListener() = default;
  virtual void OnHfcFileDialogAction(CHfcFileDialog*, int /*action*/, void* /*userData*/) {}
  // Destroys and deletes the dialog (made with new).
  virtual void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData);
  virtual void OnHfcFileDialogFileTypeChanged(CHfcFileDialog*, int /*index*/, void* /*userData*/) {}
  // True shows the item in the browser.
  virtual bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog*, const tagHfcFileRef*, bool /*isFolder*/,
                                                void* /*userData*/) {
    return true;
  }
  virtual bool OnHfcFileDialogBrowseFilterFSSpec(CHfcFileDialog*, const tagHfcFileRef*, bool /*isFolder*/,
                                                 void* /*userData*/) {
    return true;
  }
};

class CHfcFileDialog {
public:
  CHfcFileDialog() = default;
  virtual ~CHfcFileDialog();
  CHfcFileDialog(const CHfcFileDialog&) = delete;
  CHfcFileDialog& operator=(const CHfcFileDialog&) = delete;

  virtual bool Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData);
  // Forgets the reply, the pop-up entries and the types, both callbacks and the listener; does not
  // end a running dialog. 0.
  virtual int Destroy();

  virtual void OnMacNavCBEvent(NavCBRec*) {}
  virtual void OnMacNavCBCustomize(NavCBRec*) {}
  virtual void OnMacNavCBStart(NavCBRec* record);
  virtual void OnMacNavCBTerminate(NavCBRec* record);
  virtual void OnMacNavCBAdjustRect(NavCBRec*) {}
  virtual void OnMacNavCBNewLocation(NavCBRec*) {}
  virtual void OnMacNavCBShowDesktop(NavCBRec*) {}
  virtual void OnMacNavCBSelectEntry(NavCBRec*) {}
  virtual void OnMacNavCBPopupMenuSelect(NavCBRec* record);
  virtual void OnMacNavCBAccept(NavCBRec*) {}
  virtual void OnMacNavCBCancel(NavCBRec*) {}
  virtual void OnMacNavCBAdjustPreview(NavCBRec*) {}
  virtual void OnMacNavCBUserAction(NavCBRec* record);
  virtual void OnMacNavCBOpenSelection(NavCBRec*) {}

  // UTF-8 texts for a dialog made afterwards; false for text that is not UTF-8. The getters fail
  // before their setter ("CFString = 0.") and when the text and its zero do not fit.
  bool SetTitle(const char* text);
  bool GetTitle(char* buffer, int size);
  bool SetClientName(const char* text);
  bool GetClientName(char* buffer, int size);
  bool SetMessage(const char* text);
  bool GetMessage(char* buffer, int size);

  // Appends the file type (a four-character code; the text is not used).
  bool AddFilterType(uint32_t type, const char* text);
  // Appends an entry of the type pop-up; the pattern is for the listener to match. True.
  bool AddFileType(const char* description, const char* pattern);
  // The entry selected when the dialog starts; below 0 none.
  void SetFileTypeIndex(int index) { m_iFileTypeIndex = index; }
  int GetFileTypeIndex() const { return m_iFileTypeIndex; }
  // The name a save dialog proposes. 0.
  int SetFilePath(const char* text);
  // The proposed name in the running dialog.
  void SetSaveFileNameToDialog(const char* text);

  // The path of item index of the reply; false when the reply holds no such item or the path and
  // its zero do not fit.
  bool GetItemPath(int index, char* buffer, int size);
  bool GetItemPath(char* buffer, int size) { return GetItemPath(0, buffer, size); }
  // -50 when the reply holds no such item, else 0.
  int MacGetItemFSRef(int index, tagHfcFileRef* ref);
  int MacGetItemFSSpec(int index, tagHfcFileRef* ref);
  const char* GetFullPath() { return nullptr; }
  int MacSetLocationWithFSSpec(const tagHfcFileRef*) { return 0; }

  int GetSelectedCount() const { return m_iSelectedCount; }
  const tagHfcNavReply& GetReply() const { return m_reply; }
  const tagHfcNavOptions& GetOptions() const { return m_options; }
  const std::vector<uint32_t>& GetFilterTypes() const { return m_types; }
  CHfcNavDialog* GetNavDialog() const { return m_pNavDialog; }
  void SetSheet(bool sheet) { m_bSheet = sheet; }

  static void MacNavEventProc(uint32_t selector, NavCBRec* record, void* clientData);
  static bool MacNavObjectFilterProc(const tagHfcFileRef* item, bool isFolder, EHfcNavFilterMode mode,
                                     void* clientData);
  bool MacNavObjectFilterBrowserList(const tagHfcFileRef* item, bool isFolder);
  bool MacNavObjectFilterFavorites(const tagHfcFileRef*, bool) { return true; }
  bool MacNavObjectFilterRecents(const tagHfcFileRef*, bool) { return true; }
  bool MacNavObjectFilterShortCutVolumes(const tagHfcFileRef*, bool) { return true; }
  bool MacNavObjectFilterLocationPopup(const tagHfcFileRef*, bool) { return true; }

protected:
  // Makes the running dialog of this kind and shows it; false (with the failure printed under
  // the operation's name) when it cannot be shown.
  // kind 0 opens, 1 saves; an open dialog may start on the custom type entry.
  bool RunNavDialog(int kind, const std::vector<uint32_t>& types, bool selectCustomType, const char* operation);

  int m_iSelectedCount = 0;
  CHfcFileDialogListener* m_pListener = nullptr;
  int m_iFileTypeIndex = -1;
  void* m_pUserData = nullptr;
  HfcNavEventProc m_pEventProc = nullptr;
  HfcNavObjectFilterProc m_pFilterProc = nullptr;
  tagHfcNavOptions m_options;
  tagHfcNavReply m_reply;
  std::vector<uint32_t> m_types;
  bool m_bTypesMade = false;
  CHfcNavDialog* m_pNavDialog = nullptr;  // owned while it runs
  bool m_bSheet = true;
  // Where DoModal's result goes while it runs.
  std::shared_ptr<int> m_modalResult;
  // Expires with the object: the end of a dialog may delete it while DoModal still waits.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class CHfcOpenFileDialog : public CHfcFileDialog {
public:
  // One file; the pop-up starts on entry 2 until Start selects the file-type index.
  bool GetOneFile();
  // Shows the dialog, waits for its end, and returns 1 when files were chosen, else 2.
  int DoModal();
  int GetFiles() { return 0; }
};

class CHfcSaveFileDialog : public CHfcFileDialog {
public:
  bool GetOneFile();
  void SetFileCreator(uint32_t creator) { m_fileCreator = creator; }
  void SetFileType(uint32_t type, const char*) { m_fileType = type; }
  uint32_t GetFileType() const { return m_fileType; }

private:
  uint32_t m_fileCreator = 0x20202020;  // four blanks
  uint32_t m_fileType = 0x20202020;
};
