#include "plugin/CAtomicInstance.h"

#include "platform/HomeFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CAtomicInstance::CAtomicInstance() : CAtomicInstance(LockFilePath()) {}

namespace {

std::mutex s_lastLock;
std::string s_lastRefusal;

}  // namespace

CAtomicInstance::CAtomicInstance(std::string path) : m_path(std::move(path)) {
  Take();
  std::lock_guard lock(s_lastLock);
  s_lastRefusal = m_refusal;
}

std::string CAtomicInstance::LastRefusal() {
  std::lock_guard lock(s_lastLock);
  return s_lastRefusal;
}

CAtomicInstance::~CAtomicInstance() {
  if (!m_valid) return;
  // Unlinked while still locked: an instance that opened the old file meanwhile finds it gone
  // when it checks after its own lock (Take) and starts over on a new file.
  unlink(m_path.c_str());
  close(m_fd);
}

namespace {

// A folder nobody but this user can write to: created 0700 when missing, then checked to be a real
// directory (not a link) of this user without write permission for group or others.
bool PrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 022) == 0;
}

// A folder the lock file can be made in: there, a directory, and writable (not on a read-only mount).
bool UsableFolder(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return access(path.c_str(), W_OK | X_OK) == 0;
}

std::mutex s_warnedLock;
std::string s_warnedFor;

// Once for each value of the variable, however many instances find it unusable.
void WarnUnusableRuntimeFolder(const std::string& folder, int error) {
  std::lock_guard lock(s_warnedLock);
  if (s_warnedFor == folder) return;
  s_warnedFor = folder;
  std::fprintf(stderr,
               "J7: $XDG_RUNTIME_DIR (%s) cannot be used (%s); the single-instance lock lies in the home folder\n",
               folder.c_str(), std::strerror(error));
}

}  // namespace

std::string CAtomicInstance::LockFilePath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    std::string dir(runtime);
    // Set but missing or read-only (a shell after su keeps the other user's): the folder used without it.
    if (UsableFolder(dir)) {
      if (dir.back() != '/') dir += '/';
      return dir + "j7-editor.lock";
    }
    WarnUnusableRuntimeFolder(dir, errno);
  }
  // Never the shared temporary folder: another user could create the file there first and
  // refuse every instance of ours.
  const std::string home = HfcGetHomeFolder();
  if (home.empty()) return {};
  const std::string cache = home + "/.cache";
  mkdir(cache.c_str(), 0700);  // usually there already; the folder below is the one checked
  const std::string folder = cache + "/j7";
  if (!PrivateFolder(folder)) return {};
  return folder + "/j7-editor.lock";
}

void CAtomicInstance::Take() {
  if (m_path.empty()) {
    m_refusal = "the single-instance lock has no private folder ($XDG_RUNTIME_DIR, or ~/.cache/j7 of this user alone)";
    return;
  }
  // A holder may remove the file between our open and our lock; the lock then sits on a file
  // nobody else can find, so check that the path still names the locked file, and retry.
  m_refusal = "the single-instance lock " + m_path + " keeps changing";
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      m_refusal = "the single-instance lock " + m_path + " cannot be opened: " + std::strerror(errno);
      return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      m_refusal = "another J7 plug-in is running (it holds the lock " + m_path + ")";
      close(fd);
      return;
    }
    struct stat opened {};
    struct stat named {};
    if (fstat(fd, &opened) == 0 && lstat(m_path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      m_fd = fd;
      m_valid = true;
      m_refusal.clear();
      return;
    }
    close(fd);
  }
}
