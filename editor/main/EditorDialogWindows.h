#pragma once
// The alert and progress windows of every plug-in instance in the process. The alert and progress
// services are process-wide, so one set of windows serves all instances: the first instance makes
// it, the last one removes it, whatever order the instances end in. Each instance's alert stands on
// its own message thread's window system, beside another instance's (CHfcAlertWindow). While no editor is open, a
// transfer's progress window opens the display named by $DISPLAY for itself (none without one).
//
// Each instance's message thread.

// Counts one more user; the first makes the windows.
void EditorDialogWindowsAcquire();
// Counts one user less; the last removes the windows and restores what was there before.
void EditorDialogWindowsRelease();
