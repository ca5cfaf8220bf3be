/*
 * Puts a file dialog on the window system and answers queries about the one that is up. Run builds
 * the panel, gives it to the dialog as its view, starts the dialog and only then lists and shows.
 * The queries read the panel through m_open and give null, empty or false without one.
 */
#include "gui/dialogs/CHfcFileDialogWindow.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "gui/dialogs/CHfcFileDialogPanel.h"
#include "platform/RunLoop.h"

std::string CHfcFileDialogWindow::GetStartFolder(bool defaultLocation) const {
  std::error_code error;
  // The folder used last may have been removed since, so it is checked; the error_code form
  // returns false instead of throwing.
  if (!defaultLocation && !m_lastFolder.empty() && std::filesystem::is_directory(m_lastFolder, error))
    return m_lastFolder;
  if (!m_defaultFolder.empty()) return m_defaultFolder;
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return std::filesystem::current_path(error).string();
}

bool CHfcFileDialogWindow::Run(CHfcNavDialog* dialog) {
  if (!dialog || !HfcGetWindowSystem() || !RunLoop::Current() || m_open) return false;
  const bool defaultLocation = (dialog->GetOptions().flags & kHfcNavSelectDefaultLocation) != 0;
  auto owned = std::make_unique<CHfcFileDialogPanel>(this, dialog, GetStartFolder(defaultLocation));
  CHfcFileDialogPanel* panel = owned.get();
  // On failure owned deletes the panel, and the dialog's owner has heard no event.
  if (!panel->Open()) return false;
  dialog->SetView(std::move(owned));
  // Taken before Start, whose callback may dispose of the dialog and, with it, the panel it now
  // owns.
  const std::weak_ptr<int> alive = dialog->Alive();
  dialog->Start();
  if (alive.expired()) return true;
  // Listed after Start, since the callback may have selected the type the filter goes by.
  panel->Relist();
  panel->SetModal(true);
  panel->Show();
  panel->FocusWhenShown();
  // The token is tested before the panel is touched, as the panel does not outlive the dialog. A
  // window-modal dialog skips the loop and is still up when this returns.
  if (dialog->GetOptions().modality == EHfcNavModality::kApplicationModal)
    HfcRunModal([&alive, panel] {
      if (alive.expired()) return true;
      panel->FocusWhenShown();
      return false;
    });
  return true;
}

IHfcSystemWindow* CHfcFileDialogWindow::GetOpenWindow() const { return m_open ? m_open->GetSystemWindow() : nullptr; }

bool CHfcFileDialogWindow::GetWindowSize(int* width, int* height) const {
  if (!m_open) return false;
  *width = m_open->GetWidth();
  *height = m_open->GetHeight();
  return true;
}

std::string CHfcFileDialogWindow::GetFolder() const { return m_open ? m_open->Folder() : std::string(); }

std::vector<std::string> CHfcFileDialogWindow::GetListed() const {
  std::vector<std::string> names;
  if (m_open)
    for (const auto& entry : m_open->Entries()) names.push_back(entry.name);
  return names;
}

bool CHfcFileDialogWindow::GetItemRect(const std::string& name, tagHfcRect* rect) const {
  if (!m_open) return false;
  const auto& entries = m_open->Entries();
  for (size_t row = 0; row < entries.size(); ++row)
    if (entries[row].name == name) return m_open->RowRect(static_cast<int>(row), rect);
  return false;
}

bool CHfcFileDialogWindow::GetButtonRect(EButton button, tagHfcRect* rect) const {
  if (!m_open) return false;
  *rect = m_open->ButtonRect(button);
  return true;
}

std::string CHfcFileDialogWindow::GetSaveName() const { return m_open ? m_open->SaveName() : std::string(); }
