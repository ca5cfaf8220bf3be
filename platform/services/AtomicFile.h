#pragma once
// Replacing a file so that a crash at any moment leaves either the old or the new content.

#include <string>
#include <string_view>

// Writes data to a temporary file in the target's directory, flushes it to disk and renames it over the target.
// The old file stays untouched until the new one is complete. Returns false (and removes the temporary file) when
// any step fails. Mode gives the permissions of a file that did not exist yet. Any thread.
bool HfcWriteFileAtomically(const std::string& path, std::string_view data, unsigned mode = 0644);

// Called after the temporary file is complete and before it is renamed over the target. Tests install one that
// ends the process there, to show what a crash between writing and renaming leaves on disk. Null removes it.
using HfcAtomicWriteHook = void (*)(const char* tempPath);
void HfcSetAtomicWriteHookForTests(HfcAtomicWriteHook hook);

