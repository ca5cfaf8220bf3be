/*
 * Wraps a POSIX file descriptor for reading, writing and positioning, and adds helpers for path
 * extensions. A file made by MacCreateOpen is written under a hidden temporary name in the target
 * folder. Close syncs it and renames it over the final name, while destroying the object without
 * Close throws it away, so an existing file stays in place until that rename. A non-empty
 * temporary path marks this pending state; other files are simply closed.
 */
#include "platform/CHfcFile.h"

#include "platform/HfcSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFlags(long mode) {
  switch (mode & 3) {
    case CHfcFile::kModeWrite: return O_WRONLY;
    case CHfcFile::kModeReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

// The permissions a plain create would give: the process's umask applied to 0666.
mode_t NewFileMode() {
  // The umask system call can read the mask only by changing it for the whole process, so the
  // value is taken from the status file. A mask of 0027 gives 0640; if the line can't be read, 022
  // gives 0644.
  mode_t mask = 022;
  if (FILE* status = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      unsigned value;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return 0666 & ~mask;
}

// The dot of the extension: the last one of the last path component, unless it starts the
// component (a hidden file's name); a dot in a folder's name is never an extension.
const char* LastDot(const char* path) {
  if (!path) return nullptr;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const char* dot = std::strrchr(name, '.');
  // "/x/a.tar.gz" gives ".gz", while "/x/.cfg" and "/a.b/song" give null.
  return dot && dot > name ? dot : nullptr;
}

}  // namespace

CHfcFile::CHfcFile() = default;

CHfcFile::~CHfcFile() {
  // Without an explicit Close the new file counts as abandoned, and the target is not touched.
  if (!m_tempPath.empty())
    Discard();
  else
    Close();
}

bool CHfcFile::Open(const char* path, long mode) {
  // Closing here also commits a pending new file under its final name, even if the open below then
  // fails.
  if (IsOpened()) Close();
  if (!path) return false;
  m_fd = ::open(path, OpenFlags(mode) | O_CLOEXEC);
  return m_fd >= 0;
}

bool CHfcFile::Close() {
  if (m_fd < 0) return false;
  bool ok = true;
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (!m_tempPath.empty()) ok = ::fsync(m_fd) == 0;
  // The close stands left of the &&, so the descriptor is released even when the sync failed.
  ok = ::close(m_fd) == 0 && ok;
  m_fd = -1;
  if (!m_tempPath.empty()) {
    // The rename replaces the target in one step. After an earlier failure it is skipped, the
    // temporary file is removed and the old target remains.
    ok = ok && std::rename(m_tempPath.c_str(), m_finalPath.c_str()) == 0;
    if (!ok) {
      HfcDebugPrintf("CHfcFile::Close() - cannot replace %s: %s", m_finalPath.c_str(), std::strerror(errno));
      ::unlink(m_tempPath.c_str());
    }
    m_tempPath.clear();
    m_finalPath.clear();
  }
  return ok;
}

void CHfcFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
  m_finalPath.clear();
}

// Repeats the system call until n bytes are through, the end of the file, or an error.
template <typename Bytes, typename Call>
static long TransferAll(Bytes* bytes, long n, Call call) {
  long done = 0;
  while (done < n) {
    ssize_t moved = call(bytes + done, static_cast<size_t>(n - done));
    // An interrupted call is simply repeated, and a short transfer continues where it stopped: 60
    // of 100 bytes, then the other 40. An error after some progress returns the count so far, so
    // callers must compare the result with n.
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

long CHfcFile::Read(void* buffer, long n) {
  if (m_fd < 0 || n <= 0) return 0;
  return TransferAll(static_cast<char*>(buffer), n, [this](char* at, size_t count) { return ::read(m_fd, at, count); });
}

long CHfcFile::Write(const void* buffer, long n) {
  if (m_fd < 0 || n <= 0) return 0;
  return TransferAll(static_cast<const char*>(buffer), n,
                     [this](const char* at, size_t count) { return ::write(m_fd, at, count); });
}

bool CHfcFile::SetPos(int64_t offset, long origin) {
  if (m_fd < 0) return false;
  int whence;
  switch (origin) {
    case kFromCurrent: whence = SEEK_CUR; break;
    case kFromEnd: whence = SEEK_END; break;
    case kFromStart: whence = SEEK_SET; break;
    default: return true;
  }
  return ::lseek(m_fd, offset, whence) >= 0;
}

bool CHfcFile::GetPos(int64_t* position) {
  if (m_fd < 0 || !position) return false;
  // A seek of zero from the current place reports the position without moving it; it fails on
  // descriptors that cannot seek, such as pipes.
  off_t at = ::lseek(m_fd, 0, SEEK_CUR);
  if (at < 0) return false;
  *position = at;
  return true;
}

bool CHfcFile::IsOpened() { return m_fd >= 0; }

bool CHfcFile::MacCreateOpen(const char* folder, const char* name, long mode, uint32_t, uint32_t) {
  if (IsOpened()) Close();
  if (!folder || !name || !*name) {
    HfcDebugPrintf("CHfcFile::MacCreateWithFSRef() - %s err=%d", "No file name.", -50);
    return false;
  }
  if (std::strlen(name) > 255) {
    HfcDebugPrintf("CHfcFile::MacCreateWithFSRef() - %s err=%d", "Filename is too long.", -50);
    return false;
  }
  std::string finalPath = folder;
  if (finalPath.empty() || finalPath.back() != '/') finalPath += '/';
  finalPath += name;

  struct stat existing {};
  // The result is used twice: to refuse a folder, which a rename could not replace with a file,
  // and to carry an existing file's permissions over to its replacement, since mkostemp creates
  // files with 0600.
  bool exists = ::stat(finalPath.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    HfcDebugPrintf("CHfcFile::MacCreateWithFSRef() - %s err=%d", "A folder has that name.", -48);
    return false;
  }
  // The temporary file sits beside the target because a rename works only within one file system.
  // For folder "/a" and name "kit.bin" the pattern is "/a/.kit.bin.XXXXXX".
  std::string temp = finalPath.substr(0, finalPath.size() - std::strlen(name)) + "." + name + ".XXXXXX";
  // Replaces the X characters in place, so temp holds the real path from here on.
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    HfcDebugPrintf("CHfcFile::MacCreateWithFSRef() - %s err=%d", "Failed to create the file.", errno);
    return false;
  }
  ::fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode());
  // mkostemp opens for reading and writing, so the two writing modes keep its descriptor as it is.
  if ((mode & 3) == kModeRead || (mode & 3) == kModeDefault) {
    // The caller asked for reading only; reopen the empty file that way.
    int readFd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(fd);
    fd = readFd;
    if (fd < 0) {
      ::unlink(temp.c_str());
      HfcDebugPrintf("CHfcFile::MacCreateWithFSRef() - %s err=%d", "Failed to open the file.", errno);
      return false;
    }
  }
  // The members are set only after all steps have succeeded, so a failure leaves the object closed
  // with nothing pending.
  m_fd = fd;
  m_tempPath = temp;
  m_finalPath = finalPath;
  return true;
}

bool CHfcFile::MacAttach(int fd) {
  if (IsOpened()) Close();
  // The object now owns the descriptor and closes it in Close or the destructor; with no temporary
  // path set, nothing is renamed.
  m_fd = fd;
  return true;
}

bool CHfcFile::GetExtension(const char* path, char* out, long n) {
  const char* dot = LastDot(path);
  if (!dot || !out || n <= 0) return false;
  // The copy includes the dot. strncpy writes no zero byte when the text fills the buffer, hence
  // the line below: ".pattern" with n = 5 gives ".pat".
  std::strncpy(out, dot, static_cast<size_t>(n));
  out[n - 1] = '\0';
  return true;
}

bool CHfcFile::RemoveExtension(char* path) {
  char* dot = const_cast<char*>(LastDot(path));
  if (!dot) return false;
  *dot = '\0';
  return true;
}

bool CHfcFile::ReplaceExtension(char* path, size_t size, const char* extension) {
  const char* dot = LastDot(path);
  if (!dot || !extension) return false;
  size_t stem = static_cast<size_t>(dot - path);
  size_t length = std::strlen(extension);
  // The size is that of the whole buffer. Replacing the extension of "/a/x.pcg" by ".bin" needs 4
  // + 4 + 1 = 9 bytes; when it does not fit, the path stays unchanged.
  if (stem + length + 1 > size) return false;
  std::memcpy(path + stem, extension, length + 1);
  return true;
}

bool CHfcFile::AddExtension(char* path, size_t size, const char* extension) {
  if (!path || !extension) return false;
  size_t stem = std::strlen(path);
  size_t length = std::strlen(extension);
  if (stem + length + 1 > size) return false;
  // The extension brings its own dot, and one already in the path is kept: "a.b" plus ".c" gives
  // "a.b.c". The extra byte is the terminating zero.
  std::memcpy(path + stem, extension, length + 1);
  return true;
}

bool CHfcFile::GetFileSize(const char* path, uint64_t* size) {
  struct stat info {};
  // Fails for folders, and leaves size unwritten on failure.
  if (!path || !size || ::stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

static bool IsExistingFile(const char* path) {
  struct stat info {};
  return path && ::stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

// The code argument is ignored: the result only tells whether the path names an existing file that
// is not a folder.
bool CHfcFile::MacChangeCreator(const char* path, uint32_t) { return IsExistingFile(path); }

bool CHfcFile::MacChangeType(const char* path, uint32_t) { return IsExistingFile(path); }
