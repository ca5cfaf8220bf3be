#pragma once
// Saving a file written by a stream: the content goes to a temporary beside the file the name leads to, and replaces
// that file only once complete and on disk, so that a save that fails or is killed half-way leaves the old file.

#include <string>

class CHfcSavingFile {
public:
  CHfcSavingFile() = default;
  // Removes the temporary unless Commit succeeded.
  ~CHfcSavingFile();
  CHfcSavingFile(const CHfcSavingFile&) = delete;
  CHfcSavingFile& operator=(const CHfcSavingFile&) = delete;

  // Follows symbolic links to the file the path names (which need not exist yet), removes the temporaries that
  // saves killed before left in its folder, and creates this save's temporary, exclusively, with the existing
  // file's permissions. False when nothing can be created (Reason says why). Any thread.
  bool Begin(const std::string& path);
  // The temporary that the caller writes and closes before Commit.
  const std::string& TemporaryPath() const { return m_temporary; }
  // Flushes the temporary to disk and puts it in place of the file: renamed over it, or, when the file has other
  // hard links, copied into it so that every name keeps the new content; the room for that is reserved first, so a
  // full disk refuses the save with the old content whole. False when a step failed. A copy that fails part-way
  // keeps the temporary (renamed "<temporary>.kept", which later saves leave alone) and says so in Problem.
  // Reason says why a step failed.
  bool Commit();
  // After a failed Begin or Commit: why, in words for the user ("No such file or directory"); empty otherwise.
  const std::string& Reason() const { return m_reason; }
  // After a failed Commit: a line for the user when the file may be damaged and where the saved data is kept; empty
  // when the old file is as it was.
  const std::string& Problem() const { return m_problem; }

  // "<name>.saving-<process id>-<attempt>": the temporaries of a save. Any thread.
  static bool IsTemporaryName(const std::string& name, long* processId);

private:
  // Keeps the error's words as the reason; false.
  bool Failed(int error);

  std::string m_target;
  std::string m_temporary;
  std::string m_problem;
  std::string m_reason;
};
