/*
 * Reads whole files and replaces them by writing a temporary beside the target, flushing it and
 * renaming it over the target. Links are resolved first, so the temporary lands in the folder of
 * the file really replaced. The order matters: content reaches disk before the rename, and the
 * folder is flushed after it. CHfcSavingFile builds its own save from the same link, folder and
 * write helpers. The test hook is the one piece of shared state.
 */
#include "platform/services/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/RegularFile.h"

namespace {

std::atomic<HfcAtomicWriteHook> g_hook{nullptr};

constexpr int kMaxLinkHops = 40;  // as the kernel allows

}  // namespace

// One write may take only part of the data: if 4 of 10 bytes go out, the next call starts at byte
// 4. After false, the descriptor may already hold the first part.
bool HfcWriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void HfcSyncFolderOf(const std::string& path) {
  int dir = ::open(HfcFolderOfPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

std::string HfcFolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string HfcFollowLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    // A link may report size 0, as procfs ones do, hence the 255. The extra byte exposes
    // truncation, which readlink does not report: a completely filled buffer counts as too short.
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (next.empty()) return path;
    // A relative target counts from the link's own folder: "/a/cfg" pointing to "dot/cfg" leads to
    // "/a/dot/cfg".
    if (next.front() != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return path;
}

std::optional<std::string> HfcReadWholeFile(const std::string& path) {
  const int fd = HfcOpenRegularFile(path.c_str());
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return std::nullopt;
  }
  std::string bytes;
  // Only a hint: the loop reads until end of file, so a size that changes meanwhile does no harm.
  bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void HfcSetAtomicWriteHookForTests(HfcAtomicWriteHook hook) { g_hook.store(hook); }

bool HfcWriteFileAtomically(const std::string& name, std::string_view data, unsigned mode) {
  if (name.empty() || name.back() == '/') return false;
  // A link (a dotfiles folder's) stays a link: the file it leads to is replaced.
  const std::string path = HfcFollowLinks(name);

  // The temporary file lives beside the target so that rename() stays within one file system.
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's in place, so temp holds the real name for the rename and the unlink.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;

  // Keep the permissions of the file being replaced; a new file gets the caller's mode.
  struct stat old {};
  mode_t perms = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : static_cast<mode_t>(mode);
  bool ok = ::fchmod(fd, perms) == 0 && HfcWriteAll(fd, data) && ::fsync(fd) == 0;
  // The close comes first in the expression so that it also runs after a failed step.
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    if (HfcAtomicWriteHook hook = g_hook.load()) hook(temp.c_str());
    ok = ::rename(temp.c_str(), path.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }

  HfcSyncFolderOf(path);  // makes the rename itself durable
  return true;
}
