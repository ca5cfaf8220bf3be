/*
 * Keeps the state of one running file dialog and carries events from its presenter to its owner. A
 * presenter's report changes the state first and then reaches the owner's callback through Send,
 * so the callback reads the new entry or reply. The owner's own changes go to the view instead and
 * raise no callback. The choice of presenter is kept here too, shared by all dialogs.
 */
#include "gui/dialogs/CHfcNavDialog.h"

#include "gui/dialogs/CHfcFileDialogWindow.h"
#include "gui/window/IHfcWindowSystem.h"

namespace {

IHfcFileDialogPresenter* g_presenter = nullptr;

}  // namespace

IHfcFileDialogPresenter* HfcSetFileDialogPresenter(IHfcFileDialogPresenter* presenter) {
  IHfcFileDialogPresenter* previous = g_presenter;
  g_presenter = presenter;
  return previous;
}

IHfcFileDialogPresenter* HfcGetFileDialogPresenter() {
  if (g_presenter) return g_presenter;
  if (!HfcGetWindowSystem()) return nullptr;
  // Made on the first call that needs it and never deleted, so its last folder carries over from
  // one dialog to the next.
  static CHfcFileDialogWindow* const window = new CHfcFileDialogWindow();
  return window;
}

CHfcNavDialog::CHfcNavDialog(EKind kind, const tagHfcNavOptions& options, std::vector<uint32_t> types,
                             HfcNavEventProc events, HfcNavObjectFilterProc filter, void* clientData)
    : m_kind(kind),
      m_options(options),
      m_types(std::move(types)),
      m_events(events),
      m_filter(filter),
      m_clientData(clientData),
      m_saveFileName(options.saveFileName.value_or("")) {}

// Members go in reverse order of declaration: m_alive expires before m_view deletes the window, so
// the view's destructor already finds the dialog's token expired.
CHfcNavDialog::~CHfcNavDialog() = default;

void CHfcNavDialog::SelectPopupEntry(int index) {
  // With three entries 0 to 2 pass; -1 and 3 leave the selection as it was.
  if (index < 0 || index >= static_cast<int>(m_options.popupEntries.size())) return;
  m_selectedEntry = index;
  if (m_view) m_view->OnPopupEntryChanged();
}

void CHfcNavDialog::SetSaveFileName(const std::string& name) {
  m_saveFileName = name;
  if (m_view) m_view->OnSaveFileNameChanged();
}

bool CHfcNavDialog::ShowsItem(const std::string& path, bool isFolder) {
  if (!m_filter) return true;
  const tagHfcFileRef item{path};
  return m_filter(&item, isFolder, EHfcNavFilterMode::kBrowserList, m_clientData);
}

void CHfcNavDialog::Send(uint32_t selector, int userAction, int popupType) {
  if (!m_events) return;
  // The record lives on the stack, so its address is good only during the callback.
  NavCBRec record;
  record.context = this;
  record.userAction = userAction;
  record.popupType = popupType;
  m_events(selector, &record, m_clientData);
}

void CHfcNavDialog::Start() { Send(kHfcNavCBStart, kHfcNavUserActionNone, -1); }

// The view is not told, since the pick came from the presenter; the owner is, with the index as
// popupType.
void CHfcNavDialog::ChoosePopupEntry(int index) {
  if (index < 0 || index >= static_cast<int>(m_options.popupEntries.size())) return;
  m_selectedEntry = index;
  Send(kHfcNavCBPopupMenuSelect, kHfcNavUserActionNone, index);
}

void CHfcNavDialog::Act(int userAction, const std::vector<std::string>& selection, const std::string& saveName) {
  // Cleared first, so a cancel after an earlier action does not leave the old selection in the
  // reply.
  m_reply = {};
  if (userAction == kHfcNavUserActionOpen || userAction == kHfcNavUserActionChoose ||
      userAction == kHfcNavUserActionSaveAs) {
    m_reply.valid = true;
    for (const std::string& path : selection) m_reply.selection.push_back({path});
    m_reply.saveFileName = saveName;
  }
  // Sent last, because the owner reads GetReply from inside the callback.
  Send(kHfcNavCBUserAction, userAction, -1);
}

void CHfcNavDialog::Terminate() {
  // The owner disposes of this object here: the call is the last thing that touches it.
  Send(kHfcNavCBTerminate, kHfcNavUserActionNone, -1);
}

// Setting another view, or null, deletes the one held before.
void CHfcNavDialog::SetView(std::unique_ptr<IHfcNavDialogView> view) { m_view = std::move(view); }
