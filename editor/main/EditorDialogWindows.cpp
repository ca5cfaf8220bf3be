#include "editor/main/EditorDialogWindows.h"

#include <mutex>
#include <utility>

#include "gui/dialogs/CHfcDialogWindows.h"

namespace {
std::mutex g_lock;
int g_users = 0;
// Not destroyed with the static data: at a process's exit an alert may still stand in it on the plug-in's thread,
// over a display connection that may be gone (the exit of a host that lost its display). The last user deletes it.
CHfcDialogWindows* g_windows = nullptr;
}  // namespace

void EditorDialogWindowsAcquire() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_users++ == 0) g_windows = new CHfcDialogWindows(true);
}

void EditorDialogWindowsRelease() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_users == 0) return;
  if (--g_users == 0) delete std::exchange(g_windows, nullptr);
}
