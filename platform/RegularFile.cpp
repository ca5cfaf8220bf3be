/*
 * Opens first without waiting, then checks the type on the descriptor itself, and hands that over
 * raw or inside a stream whose buffer closes it.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int HfcOpenRegularFile(const char* path, std::string* reason) {
  const int fd = path != nullptr ? ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    if (path == nullptr) errno = ENOENT;
    if (reason != nullptr) *reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    // Set after close, which may change errno itself.
    errno = error;
    if (reason != nullptr) *reason = error == EISDIR ? std::strerror(error) : "Not a regular file";
    return -1;
  }
  // Reads of a regular file never wait anyway; the flag goes so that the descriptor behaves as any other.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// The base starts without a buffer because m_buffer is built after it; rdbuf attaches the buffer
// later and clears the badbit a null one set.
CHfcRegularFileStream::CHfcRegularFileStream(const char* path) : std::istream(nullptr) {
  const int fd = HfcOpenRegularFile(path, &m_reason);
  if (fd < 0) {
    setstate(std::ios::failbit);
    return;
  }
  m_buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::in | std::ios::binary);
  rdbuf(m_buffer.get());
}
