#pragma once
// Reading a whole file, and replacing one so that a crash at any moment leaves either the old or the new content.

#include <optional>
#include <string>
#include <string_view>

// The folder part of a path: "." when it has none, "/" for a file at the root. Any thread.
std::string HfcFolderOfPath(const std::string& path);

// The file the path leads to through symbolic links; the last name when it does not exist (yet). Any thread.
std::string HfcFollowLinks(std::string path);

// The content of a regular file; nullopt (errno set) when it cannot be opened or read or is not a regular file,
// which is never waited on (a FIFO's writer). Any thread.
std::optional<std::string> HfcReadWholeFile(const std::string& path);

// Writes all of data to the descriptor, again after an interruption; false on an error. Any thread.
bool HfcWriteAll(int fd, std::string_view data);
// Flushes the folder of the path to disk, so that a rename or a new name in it is kept. Any thread.
void HfcSyncFolderOf(const std::string& path);

// Writes data to a temporary file in the target's directory, flushes it to disk and renames it over the target: the
// file the path leads to through symbolic links, so that the links stay. The old file stays untouched until the new
// one is complete. Returns false (and removes the temporary file) when
// any step fails. Mode gives the permissions of a file that did not exist yet. Any thread.
bool HfcWriteFileAtomically(const std::string& path, std::string_view data, unsigned mode = 0644);

// Called after the temporary file is complete and before it is renamed over the target. Tests install one that
// ends the process there, to show what a crash between writing and renaming leaves on disk. Null removes it.
using HfcAtomicWriteHook = void (*)(const char* tempPath);
void HfcSetAtomicWriteHookForTests(HfcAtomicWriteHook hook);
