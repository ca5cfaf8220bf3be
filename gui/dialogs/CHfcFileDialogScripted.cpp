/*
 * Plays prepared steps against a dialog in place of a user and records what the dialog offered.
 * Run starts the dialog, works through the type changes at the head of the queue, listing again
 * after each, then reports one closing step and ends the dialog. Steps behind the closing one stay
 * queued for the next dialog.
 */
#include "gui/dialogs/CHfcFileDialogScripted.h"

void CHfcFileDialogScripted::List(CHfcNavDialog* dialog, Seen* seen) {
  std::vector<std::string> shown;
  for (const Item& item : m_listing)
    if (dialog->ShowsItem(item.path, item.isFolder)) shown.push_back(item.path);
  // Pushed even when nothing passed the filter, so listed and proposedNames keep matching indexes.
  seen->listed.push_back(shown);
  seen->proposedNames.push_back(dialog->GetSaveFileName());
}

bool CHfcFileDialogScripted::Run(CHfcNavDialog* dialog) {
  if (m_failing) return false;
  m_seen.emplace_back();
  // The record is read by index: a listener may start another dialog from a callback.
  const size_t at = m_seen.size() - 1;
  m_seen[at].kind = dialog->GetKind();
  m_seen[at].options = dialog->GetOptions();
  m_seen[at].types = dialog->GetTypes();
  m_seen[at].entryBeforeStart = dialog->GetSelectedEntry();
  const std::weak_ptr<int> alive = dialog->Alive();
  dialog->Start();
  // Differs from entryBeforeStart when the owner selects an entry from its start callback.
  m_seen[at].entryAfterStart = dialog->GetSelectedEntry();
  List(dialog, &m_seen[at]);
  while (!m_steps.empty() && m_steps.front().kind == Step::kPopup) {
    dialog->ChoosePopupEntry(m_steps.front().index);
    m_steps.pop_front();
    List(dialog, &m_seen[at]);
  }
  Step step{Step::kCancel, 0, {}};
  if (!m_steps.empty()) {
    step = m_steps.front();
    m_steps.pop_front();
  }
  switch (step.kind) {
    case Step::kOpen: dialog->Act(kHfcNavUserActionOpen, step.paths, ""); break;
    case Step::kChoose: dialog->Act(kHfcNavUserActionChoose, step.paths, ""); break;
    case Step::kSave: {
      const std::string& path = step.paths.front();
      // "out/a.txt" gives folder "out" and name "a.txt"; a bare "a.txt" gives "." and the whole
      // name.
      const size_t slash = path.find_last_of('/');
      const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
      dialog->Act(kHfcNavUserActionSaveAs, {folder}, path.substr(slash == std::string::npos ? 0 : slash + 1));
      break;
    }
    default: dialog->Act(kHfcNavUserActionCancel, {}, ""); break;
  }
  // A listener may end the dialog itself from the action.
  if (!alive.expired()) dialog->Terminate();
  return true;
}
