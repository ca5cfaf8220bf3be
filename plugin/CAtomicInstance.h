#pragma once
// The single-instance lock: one lock file per user, shared by both builds, held with an exclusive
// flock from construction to destruction. flock (unlike fcntl locks) conflicts between two
// descriptors of one process too, so a second instance in the same host is refused as well as
// one in another process. The system drops the lock with the descriptor, so a file left behind
// by a crashed instance does not block the next one.

#include <string>

class CAtomicInstance {
public:
  // Takes the lock on LockFilePath(). A lock held elsewhere is not an error: Validate answers false.
  CAtomicInstance();
  // Takes the lock on the given file (tests).
  explicit CAtomicInstance(std::string path);
  // When valid, removes the file and closes it; a refused instance touches neither.
  ~CAtomicInstance();
  CAtomicInstance(const CAtomicInstance&) = delete;
  CAtomicInstance& operator=(const CAtomicInstance&) = delete;

  // True when this instance holds the lock.
  bool Validate() const { return m_valid; }
  const std::string& Path() const { return m_path; }
  // Why a refused instance was refused, as one line for the user; empty when it holds the lock.
  const std::string& Refusal() const { return m_refusal; }
  // Any thread. The refusal of the last instance made in this process; empty when it was taken.
  static std::string LastRefusal();

  // "$XDG_RUNTIME_DIR/j7-editor.lock" when that is an absolute path of a folder that can be written
  // to, else "<home>/.cache/j7/j7-editor.lock", the folder created 0700 (a variable that is set but
  // unusable is said once on stderr). Empty (every instance refused) when that folder is not this
  // user's alone: a link, another owner, or writable by others.
  static std::string LockFilePath();

private:
  void Take();

  std::string m_path;
  std::string m_refusal;
  int m_fd = -1;
  bool m_valid = false;
};
