/*
 * Opens a bundle resource as a file, either from its installed path or from an in-memory file
 * filled with the built-in bytes. After Open, both kinds go through the same base class calls,
 * which the overrides here guard so that they fail quietly when nothing is open.
 */
#include "platform/services/CHfcResourceFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/services/HfcBundle.h"

namespace {

bool IsAscii(const char* text) {
  for (const char* c = text; *c; ++c)
    if (static_cast<unsigned char>(*c) >= 0x80) return false;
  return true;
}

// An anonymous in-memory file holding the bytes, positioned at the start; -1 on failure.
int MemoryFile(const unsigned char* data, size_t size) {
  const int fd = memfd_create("J7Resource", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t done = 0;
  // One write may take fewer bytes than asked for, so the rest is offered again until all are in.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  // Writing left the offset at the end; without the rewind the first read would find no data.
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

CHfcResourceFile::~CHfcResourceFile() { Close(); }

bool CHfcResourceFile::Open(const char*, const char* resourceName, int) {
  if (IsOpened()) Close();
  if (!resourceName || !*resourceName || !IsAscii(resourceName)) return false;
  const std::optional<CHfcResourceData> resource = HfcFindBundleResource(resourceName);
  if (!resource) return false;
  // The installed file is read in place; a blob of the module becomes a file of its own.
  if (!resource->Path().empty()) return CHfcFile::Open(resource->Path().c_str(), kModeRead);
  const int fd = MemoryFile(resource->Data(), resource->Size());
  return fd >= 0 && MacAttach(fd);
}

bool CHfcResourceFile::Close() { return IsOpened() && CHfcFile::Close(); }

long CHfcResourceFile::Read(void* buffer, long n) { return IsOpened() ? CHfcFile::Read(buffer, n) : 0; }

bool CHfcResourceFile::SetPos(int64_t offset, long origin) { return IsOpened() && CHfcFile::SetPos(offset, origin); }

long CHfcResourceFile::Write(const void*, long) { return 0; }
