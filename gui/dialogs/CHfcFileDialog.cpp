/*
 * Carries one file dialog from its settings to the user's choice and tells a listener about it.
 * Create resets the options, the setters fill them, and RunNavDialog hands them to a new
 * CHfcNavDialog, which the presenter shows. Events return through the static MacNavEventProc to
 * virtual handlers, which store the reply or the type index before they call the listener. The
 * terminate event may delete the object, so code that follows a successful run checks a weak
 * pointer to m_alive or touches no member.
 */
#include "gui/dialogs/CHfcFileDialog.h"

#include <cstring>

#include "gui/dialogs/CHfcNavDialog.h"
#include "gui/menus/CHfcPanel.h"
#include "gui/window/CHfcWindow.h"
#include "platform/HfcSystem.h"

namespace {

constexpr int kParamErr = -50;

// Text the dialog can show: well-formed UTF-8.
bool IsUtf8(const char* text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2. A
    // continuation byte in the lead position, or 0xF8 and above, gives -1. 0xC0 and 0xC1 match the
    // two-byte pattern but could only encode ASCII a second time, so they are refused too.
    int extra = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || (extra == 1 && *p < 0xC2)) return false;
    ++p;
    // The closing zero fails the continuation test as well, so a sequence cut short by the end of
    // the text returns false before p passes the end.
    for (; extra > 0; --extra, ++p)
      if ((*p & 0xC0) != 0x80) return false;
  }
  return true;
}

// On failure the field keeps its former value, so a refused text does not clear an earlier good
// one.
bool SetText(std::optional<std::string>* field, const char* text, const char* operation) {
  if (!text || !IsUtf8(text)) {
    HfcDebugPrintf("%s - %s\n", operation, "Failed to call CFStringCreateWithCString().");
    return false;
  }
  *field = text;
  return true;
}

// An unset field fails, while one set to "" succeeds and yields just the zero. The size counts the
// zero: "Open" needs 5, and with 4 the buffer stays untouched.
bool GetText(const std::optional<std::string>& field, char* buffer, int size, const char* operation) {
  const char* failure = nullptr;
  if (!field)
    failure = "CFString = 0.";
  else if (!buffer || size <= 0 || field->size() + 1 > static_cast<size_t>(size))
    failure = "Failed to call CFStringGetCString().";
  if (failure) {
    HfcDebugPrintf("%s - %s\n", operation, failure);
    return false;
  }
  std::memcpy(buffer, field->c_str(), field->size() + 1);
  return true;
}

// Null marks a selector without a handler; MacNavEventProc drops such an event on that account, so
// a new selector needs an entry here as well as a case there.
const char* SelectorName(uint32_t selector) {
  switch (selector) {
    case kHfcNavCBEvent: return "kNavCBEvent";
    case kHfcNavCBCustomize: return "kNavCBCustomize";
    case kHfcNavCBStart: return "kNavCBStart";
    case kHfcNavCBTerminate: return "kNavCBTerminate";
    case kHfcNavCBAdjustRect: return "kNavCBAdjustRect";
    case kHfcNavCBNewLocation: return "kNavCBNewLocation";
    case kHfcNavCBShowDesktop: return "kNavCBShowDesktop";
    case kHfcNavCBSelectEntry: return "kNavCBSelectEntry";
    case kHfcNavCBPopupMenuSelect: return "kNavCBPopupMenuSelect";
    case kHfcNavCBAccept: return "kNavCBAccept";
    case kHfcNavCBCancel: return "kNavCBCancel";
    case kHfcNavCBAdjustPreview: return "kNavCBAdjustPreview";
    case kHfcNavCBUserAction: return "kNavCBUserAction";
    case kHfcNavCBOpenSelection: return "kNavCBOpenSelection";
    default: return nullptr;
  }
}

}  // namespace

// OnMacNavCBTerminate has let go of the running dialog by the time it calls this, so the delete
// does not reach it a second time.
void CHfcFileDialogListener::OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void*) {
  dialog->Destroy();
  delete dialog;
}

CHfcFileDialog::~CHfcFileDialog() {
  // A dialog deleted while it still shows takes the running dialog with it.
  delete m_pNavDialog;
}

bool CHfcFileDialog::Create(CHfcWindow* window, CHfcFileDialogListener* listener, void* userData) {
  m_iSelectedCount = 0;
  m_pListener = listener;
  m_pUserData = userData;
  m_types.clear();
  // Opens the gate that AddFilterType and RunNavDialog check; both fail before Create and again
  // after Destroy.
  m_bTypesMade = true;
  m_pEventProc = &CHfcFileDialog::MacNavEventProc;
  m_pFilterProc = &CHfcFileDialog::MacNavObjectFilterProc;
  // Titles, pop-up entries and the proposed name set earlier are lost here, so the setters belong
  // after Create. The file-type index lives outside the options and survives.
  m_options = tagHfcNavOptions();
  m_options.flags |= kHfcNavSelectDefaultLocation;
  // The exclusive or flips the bit rather than clearing it. Because the options were made afresh
  // just above, repeated calls to Create still end with the same flags.
  m_options.flags ^= kHfcNavAllowPreviews;
  m_options.parentWindow = window;
  // A sheet needs both a parent window and m_bSheet. The modality is settled here, so SetSheet has
  // an effect only when it is called before Create.
  m_options.modality = window && m_bSheet ? EHfcNavModality::kWindowModal : EHfcNavModality::kApplicationModal;
  return true;
}

int CHfcFileDialog::Destroy() {
  m_reply = tagHfcNavReply();
  // Only the entries go from the options; the texts and flags stay until the next Create.
  m_options.popupEntries.clear();
  m_types.clear();
  m_bTypesMade = false;
  m_pEventProc = nullptr;
  m_pFilterProc = nullptr;
  m_pListener = nullptr;
  return 0;
}

bool CHfcFileDialog::SetTitle(const char* text) {
  return SetText(&m_options.windowTitle, text, "CHfcOpenFileDialog::SetTitle()");
}
bool CHfcFileDialog::GetTitle(char* buffer, int size) {
  return GetText(m_options.windowTitle, buffer, size, "CHfcOpenFileDialog::GetTitle()");
}
bool CHfcFileDialog::SetClientName(const char* text) {
  return SetText(&m_options.clientName, text, "CHfcOpenFileDialog::SetClientName()");
}
bool CHfcFileDialog::GetClientName(char* buffer, int size) {
  return GetText(m_options.clientName, buffer, size, "CHfcOpenFileDialog::GetClientName()");
}
bool CHfcFileDialog::SetMessage(const char* text) {
  return SetText(&m_options.message, text, "CHfcOpenFileDialog::SetMessage()");
}
bool CHfcFileDialog::GetMessage(char* buffer, int size) {
  return GetText(m_options.message, buffer, size, "CHfcOpenFileDialog::GetMessage()");
}

bool CHfcFileDialog::AddFilterType(uint32_t type, const char*) {
  if (!m_bTypesMade) {
    HfcDebugPrintf("CHfcFileDialog::AddFilterType() - %s\n", "Failed to allocate memory.");
    return false;
  }
  m_types.push_back(type);
  return true;
}

bool CHfcFileDialog::AddFileType(const char* description, const char*) {
  // A null description still takes a place, so the indexes of later entries match the order of the
  // caller's calls.
  m_options.popupEntries.push_back(description ? description : "");
  return true;
}

int CHfcFileDialog::SetFilePath(const char* text) {
  if (text) m_options.saveFileName = text;
  return 0;
}

void CHfcFileDialog::SetSaveFileNameToDialog(const char* text) {
  // Reaches only the dialog now running. The name in m_options stays, and the next dialog made
  // from this object starts from that one.
  if (m_pNavDialog && text) m_pNavDialog->SetSaveFileName(text);
}

bool CHfcFileDialog::GetItemPath(int index, char* buffer, int size) {
  tagHfcFileRef ref;
  // The reference is filled first, since the size test reads its path. "/tmp/a" needs a buffer of
  // 7 with its zero.
  if (MacGetItemFSRef(index, &ref) != 0 || !buffer || size <= 0 || ref.path.size() + 1 > static_cast<size_t>(size))
    return false;
  std::memcpy(buffer, ref.path.c_str(), ref.path.size() + 1);
  return true;
}

int CHfcFileDialog::MacGetItemFSRef(int index, tagHfcFileRef* ref) {
  if (!m_reply.valid || m_iSelectedCount <= 0 || index < 0 || index >= static_cast<int>(m_reply.selection.size()))
    return kParamErr;
  // With a null ref the call merely tells whether the item exists.
  if (ref) *ref = m_reply.selection[static_cast<size_t>(index)];
  return 0;
}

int CHfcFileDialog::MacGetItemFSSpec(int index, tagHfcFileRef* ref) { return MacGetItemFSRef(index, ref); }

void CHfcFileDialog::OnMacNavCBStart(NavCBRec* record) {
  // An index below 0 leaves the entry the dialog already has, such as the one RunNavDialog
  // selected for GetOneFile.
  if (m_iFileTypeIndex >= 0 && record->context) record->context->SelectPopupEntry(m_iFileTypeIndex);
}

void CHfcFileDialog::OnMacNavCBPopupMenuSelect(NavCBRec* record) {
  // Stored before the listener is called, so that GetFileTypeIndex already gives the new entry
  // inside the callback, and a later dialog of this object starts on it.
  m_iFileTypeIndex = record->popupType;
  HfcDebugPrintf("CHfcFileDialog::OnMacNavCBPopupMenuSelect() - FileTypeIndex = %d\n", m_iFileTypeIndex);
  if (m_pListener) m_pListener->OnHfcFileDialogFileTypeChanged(this, m_iFileTypeIndex, m_pUserData);
}

void CHfcFileDialog::OnMacNavCBUserAction(NavCBRec* record) {
  int action = 0;
  const int user = record->userAction;
  if (user == kHfcNavUserActionOpen || user == kHfcNavUserActionSaveAs || user == kHfcNavUserActionChoose) {
    if (!m_pNavDialog) {
      HfcDebugPrintf("CHfcFileDialog::OnMacNavCBAccept() - %s\n", "Failed to call NavDialogGetReply().");
    } else {
      // The reply is copied now because the listener reads it through GetItemPath during the
      // action call below, and because the running dialog is deleted at its end.
      m_reply = m_pNavDialog->GetReply();
      if (m_reply.valid) m_iSelectedCount = static_cast<int>(m_reply.selection.size());
      HfcDebugPrintf("Selected items = %d\n", m_iSelectedCount);
      if (user == kHfcNavUserActionSaveAs) HfcDebugPrintf("Filename = %s\n", m_reply.saveFileName.c_str());
    }
    // Action 1 says which button was used, not that files were obtained.
    action = 1;
  }
  // Two chosen files in a valid reply give 1. A cancel leaves action at 0 and gives 2, whatever an
  // earlier reply still holds.
  if (m_modalResult) *m_modalResult = m_reply.valid && m_iSelectedCount > 0 && action == 1 ? 1 : 2;
  if (m_pListener) m_pListener->OnHfcFileDialogAction(this, action, m_pUserData);
}

void CHfcFileDialog::OnMacNavCBTerminate(NavCBRec* record) {
  CHfcNavDialog* nav = record->context;
  // Cleared before the listener runs, since its default deletes this object and the destructor
  // deletes whatever m_pNavDialog points to. The record's context dangles once nav is deleted.
  if (nav == m_pNavDialog) m_pNavDialog = nullptr;
  delete nav;
  // The default listener deletes this object: nothing may follow.
  if (m_pListener) m_pListener->OnHfcFileDialogTerminate(this, m_pUserData);
}

void CHfcFileDialog::MacNavEventProc(uint32_t selector, NavCBRec* record, void* clientData) {
  // RunNavDialog passes the object itself as client data.
  auto* dialog = static_cast<CHfcFileDialog*>(clientData);
  const char* name = SelectorName(selector);
  if (!dialog || !record || !name) return;
  HfcDebugPrintf("%s\n", name);
  // Nothing may use dialog after the switch, because the terminate case can delete it.
  switch (selector) {
    case kHfcNavCBEvent: dialog->OnMacNavCBEvent(record); break;
    case kHfcNavCBCustomize: dialog->OnMacNavCBCustomize(record); break;
    case kHfcNavCBStart: dialog->OnMacNavCBStart(record); break;
    case kHfcNavCBTerminate: dialog->OnMacNavCBTerminate(record); break;
    case kHfcNavCBAdjustRect: dialog->OnMacNavCBAdjustRect(record); break;
    case kHfcNavCBNewLocation: dialog->OnMacNavCBNewLocation(record); break;
    case kHfcNavCBShowDesktop: dialog->OnMacNavCBShowDesktop(record); break;
    case kHfcNavCBSelectEntry: dialog->OnMacNavCBSelectEntry(record); break;
    case kHfcNavCBPopupMenuSelect: dialog->OnMacNavCBPopupMenuSelect(record); break;
    case kHfcNavCBAccept: dialog->OnMacNavCBAccept(record); break;
    case kHfcNavCBCancel: dialog->OnMacNavCBCancel(record); break;
    case kHfcNavCBAdjustPreview: dialog->OnMacNavCBAdjustPreview(record); break;
    case kHfcNavCBUserAction: dialog->OnMacNavCBUserAction(record); break;
    case kHfcNavCBOpenSelection: dialog->OnMacNavCBOpenSelection(record); break;
    default: break;
  }
}

bool CHfcFileDialog::MacNavObjectFilterProc(const tagHfcFileRef* item, bool isFolder, EHfcNavFilterMode mode,
                                            void* clientData) {
  auto* dialog = static_cast<CHfcFileDialog*>(clientData);
  // Lists other than the browser's show everything without asking the listener.
  if (!dialog || mode != EHfcNavFilterMode::kBrowserList) return true;
  return dialog->MacNavObjectFilterBrowserList(item, isFolder);
}

bool CHfcFileDialog::MacNavObjectFilterBrowserList(const tagHfcFileRef* item, bool isFolder) {
  if (!m_pListener || !item) return true;
  return m_pListener->OnHfcFileDialogBrowseFilterFSRef(this, item, isFolder, m_pUserData);
}

bool CHfcFileDialog::RunNavDialog(int kind, const std::vector<uint32_t>& types, bool selectCustomType,
                                  const char* operation) {
  const char* failure =
      kind == 0 ? "Failed to call NavCreateChooseFileDialog()." : "Failed to call NavCreatePutFileDialog().";
  IHfcFileDialogPresenter* presenter = HfcGetFileDialogPresenter();
  // One running dialog per object.
  if (!presenter || m_pNavDialog || !m_bTypesMade) {
    HfcDebugPrintf("%s - %s\n", operation, failure);
    return false;
  }
  const auto navKind = kind == 0 ? CHfcNavDialog::EKind::kChooseFile : CHfcNavDialog::EKind::kPutFile;
  // The member is set before Run because the presenter may take the dialog through to its end
  // inside that call, and the action handler fetches the reply through it.
  m_pNavDialog = new CHfcNavDialog(navKind, m_options, types, m_pEventProc, m_pFilterProc, this);
  // Entries count from 0, so this is the third one; a file-type index of 0 or more replaces it at
  // the start event.
  if (selectCustomType) m_pNavDialog->SelectPopupEntry(2);
  CHfcNavDialog* nav = m_pNavDialog;
  // A presenter that answers false must have left the dialog alive, since nav is deleted here and
  // this object is still used.
  if (!presenter->Run(nav)) {
    HfcDebugPrintf("%s - %s\n", operation, "Failed to call NavDialogRun().");
    if (m_pNavDialog == nav) m_pNavDialog = nullptr;
    delete nav;
    return false;
  }
  // The dialog may have ended already, and this object with it.
  return true;
}

bool CHfcOpenFileDialog::GetOneFile() {
  // Clears just this flag, and for good: a later DoModal on the same object takes single files
  // too. True means that the dialog was shown; the choice itself reaches the listener.
  m_options.flags &= ~kHfcNavAllowMultipleFiles;
  return RunNavDialog(0, m_types, true, "CHfcOpenFileDialog::GetOneFile()");
}

int CHfcOpenFileDialog::DoModal() {
  // The result outlives this object, which the end of the dialog may delete.
  auto result = std::make_shared<int>(2);
  m_modalResult = result;
  // Taken before the run, for afterwards m_alive itself may be gone.
  const std::weak_ptr<int> self = m_alive;
  if (!RunNavDialog(0, m_types, false, "CHfcOpenFileDialog::DoModal()")) {
    m_modalResult.reset();
    return 2;
  }
  // The order matters: m_pNavDialog may be read only once self shows that the object still exists.
  if (!self.expired() && m_pNavDialog) {
    // A dialog on a parent window returns at once: wait for its end here.
    const std::weak_ptr<int> running = m_pNavDialog->Alive();
    HfcRunModal([&running] { return running.expired(); });
  }
  HfcDebugPrintf("NavDialogRun() successful.\n");
  if (!self.expired()) m_modalResult.reset();
  // The value starts at 2 and only a user action writes it, so a dialog that ends without one
  // counts as cancelled.
  return *result;
}

bool CHfcSaveFileDialog::GetOneFile() {
  // With this flag a typed "Take" gets the extension of a proposed "Song.mid" and becomes
  // "Take.mid".
  m_options.flags |= kHfcNavPreserveSaveFileExtension;
  // The type the file is saved as; the creator is the generic one.
  return RunNavDialog(1, {m_fileType}, false, "CHfcSaveFileDialog::GetOneFile()");
}
