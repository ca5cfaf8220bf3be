#include "platform/services/SavingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/services/WholeFile.h"

namespace {

constexpr const char* kSavingInfix = ".saving-";
constexpr unsigned kMaxAttempts = 100;

bool ProcessGone(long processId) {
  return processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

// Our own temporaries in the folder whose saving process has ended: regular files of this user.
void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    long processId = 0;
    if (!CHfcSavingFile::IsTemporaryName(entry->d_name, &processId) || !ProcessGone(processId)) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      ::unlink(path.c_str());
  }
  ::closedir(dir);
}

bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// The temporary's content written into the file itself, on disk before it returns. The room for it is reserved
// first: a disk too full for the new content refuses the save while the old one is still whole. *overwritten: the
// old content was written over, so that the file may now hold part of each.
// Non-blocking opens: both are regular files (the temporary is ours, the target was checked), and a FIFO put in
// the target's place meanwhile is refused instead of waited on.
bool CopyInto(const std::string& from, const std::string& to, bool* overwritten) {
  *overwritten = false;
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat source {};
  struct stat old {};
  bool ok = out >= 0 && ::fstat(in, &source) == 0 && ::fstat(out, &old) == 0 && S_ISREG(old.st_mode);
  if (ok && source.st_size > 0) {
    const int error = ::posix_fallocate(out, 0, source.st_size);
    if (NoRoom(error)) {
      // A reservation that grew the file before it failed is given back; shrinking needs no room.
      struct stat now {};
      if (::fstat(out, &now) == 0 && now.st_size != old.st_size) ::ftruncate(out, old.st_size);
      errno = error;
      ok = false;
    }
    // Other errors: this file system cannot reserve, and the copy goes on as without a reservation.
  }
  *overwritten = ok;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = HfcWriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)));
  }
  // Cut only now: an old content longer than the new one held its room until the new one was written.
  ok = ok && ::ftruncate(out, source.st_size) == 0 && ::fsync(out) == 0;
  int failure = ok ? 0 : errno;
  if (out >= 0 && ::close(out) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  ::close(in);
  errno = failure;
  return ok;
}

// A name for the kept temporary that the removal of stale temporaries passes over; the temporary's own name when
// that is taken.
std::string KeepTemporary(const std::string& temporary) {
  const std::string kept = temporary + ".kept";
  return ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0 ? kept : temporary;
}

}  // namespace

bool CHfcSavingFile::IsTemporaryName(const std::string& name, long* processId) {
  const std::size_t at = name.rfind(kSavingInfix);
  if (at == std::string::npos || at == 0) return false;
  const char* digits = name.c_str() + at + std::char_traits<char>::length(kSavingInfix);
  char* end = nullptr;
  errno = 0;
  const long id = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || errno != 0 || digits[0] < '0' || digits[0] > '9') return false;
  const char* attempt = end + 1;
  if (*attempt < '0' || *attempt > '9') return false;
  std::strtoul(attempt, &end, 10);
  if (*end != '\0') return false;
  if (processId != nullptr) *processId = id;
  return true;
}

CHfcSavingFile::~CHfcSavingFile() {
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

bool CHfcSavingFile::Begin(const std::string& path) {
  m_reason.clear();
  if (path.empty() || !m_temporary.empty()) return Failed(EINVAL);
  m_target = HfcFollowLinks(path);
  RemoveStaleTemporaries(HfcFolderOfPath(m_target));
  struct stat existing {};
  const bool exists = ::stat(m_target.c_str(), &existing) == 0;
  for (unsigned attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const std::string candidate = m_target + kSavingInfix + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // Exclusive: never writes through a name someone else owns; the umask gives a new file the usual mode.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Failed(errno);
    }
    const bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    const int error = errno;
    ::close(fd);
    m_temporary = candidate;
    return ok || Failed(error);
  }
  return Failed(EEXIST);
}

bool CHfcSavingFile::Commit() {
  m_problem.clear();
  m_reason.clear();
  if (m_temporary.empty()) return Failed(EINVAL);
  const int fd = ::open(m_temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed(errno);
  bool ok = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!ok) return Failed(error);
  struct stat existing {};
  const bool linked = ::stat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && existing.st_nlink > 1;
  if (linked) {
    // A rename would leave the file's other names on the old content: the new one is written into the file.
    bool overwritten = false;
    if (!CopyInto(m_temporary, m_target, &overwritten)) {
      Failed(errno);
      if (overwritten) {
        // The file may hold part of the new content: the whole of it is kept for the user.
        m_problem =
            m_target + " may be incomplete (" + m_reason + "); the saved data is kept in " + KeepTemporary(m_temporary);
        m_temporary.clear();
      }
      return false;
    }
    ::unlink(m_temporary.c_str());
  } else {
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Failed(errno);
    HfcSyncFolderOf(m_target);  // makes the rename itself durable
  }
  m_temporary.clear();
  return true;
}

bool CHfcSavingFile::Failed(int error) {
  m_reason = std::strerror(error != 0 ? error : EIO);
  return false;
}
