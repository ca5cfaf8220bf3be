#include "editor/main/EditorDialogWindows.h"

#include <memory>
#include <mutex>

#include "gui/dialogs/CHfcDialogWindows.h"

namespace {
std::mutex g_lock;
int g_users = 0;
std::unique_ptr<CHfcDialogWindows> g_windows;
}  // namespace

void EditorDialogWindowsAcquire() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_users++ == 0) g_windows = std::make_unique<CHfcDialogWindows>(true);
}

void EditorDialogWindowsRelease() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_users == 0) return;
  if (--g_users == 0) g_windows.reset();
}
