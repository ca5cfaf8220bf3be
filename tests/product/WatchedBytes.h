#pragma once
// A host's bytes in a mapping of their own whose reads a test can see without a hook in the plug-in: a page of a
// shared file mapping enters the process's page table only when something first touches it, and
// /proc/self/pagemap tells which have. A test so knows that a plug-in's call has begun to copy the bytes, and
// which pages it read after a given moment. The kernel may map a few neighbours of a page read, and a reclaim of
// cold pages (the kernel's DAMON page-out, say) takes a page out of the table again even where it keeps the page: so
// a page in the table has been read, and a page that enters it after a moment was read after it, but a page missing
// may have been read before.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CWatchedBytes {
public:
  CWatchedBytes(std::size_t size, std::uint8_t fill) : m_size(size) {
    const int file = memfd_create("j7-watched-bytes", 0);
    if (file < 0) return;
    // Written through the file, so that no page of the mapping is touched here.
    const std::vector<char> block(std::size_t(1) << 20, char(fill));
    bool written = true;
    for (std::size_t at = 0; at < size && written;) {
      const std::size_t length = std::min(block.size(), size - at);
      const ssize_t wrote = write(file, block.data(), length);
      written = wrote > 0;
      at += written ? std::size_t(wrote) : 0;
    }
    void* data = written ? mmap(nullptr, size, PROT_READ, MAP_SHARED, file, 0) : MAP_FAILED;
    close(file);
    if (data != MAP_FAILED) m_data = data;
    m_pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  }
  ~CWatchedBytes() {
    if (m_data) munmap(m_data, m_size);
    if (m_pageMap >= 0) close(m_pageMap);
  }
  CWatchedBytes(const CWatchedBytes&) = delete;
  CWatchedBytes& operator=(const CWatchedBytes&) = delete;

  // Null when the mapping or the page table cannot be had.
  void* Data() const { return m_pageMap >= 0 ? m_data : nullptr; }
  std::size_t Size() const { return m_size; }
  std::size_t Pages() const { return (m_size + PageSize() - 1) / PageSize(); }
  // The pages touched so far.
  std::size_t PagesRead() const {
    const std::vector<bool> mapped = PagesMapped();
    return std::size_t(std::count(mapped.begin(), mapped.end(), true));
  }
  // Page by page, whether it is in the page table now; all false when the table cannot be read.
  std::vector<bool> PagesMapped() const {
    std::vector<std::uint64_t> entries(Pages());
    std::vector<bool> mapped(entries.size(), false);
    const auto first = reinterpret_cast<std::uintptr_t>(m_data) / PageSize();
    const auto bytes = entries.size() * sizeof(std::uint64_t);
    if (pread(m_pageMap, entries.data(), bytes, off_t(first * sizeof(std::uint64_t))) != ssize_t(bytes)) return mapped;
    // Present (bit 63), or a read page the kernel is moving meanwhile (compaction leaves a migration entry, which
    // the page map shows as swapped, bit 62: the file's pages are in memory, never on swap through this mapping).
    for (std::size_t page = 0; page < entries.size(); ++page) mapped[page] = (entries[page] >> 62) != 0;
    return mapped;
  }
  // The pages in the table now that were not in it at an earlier reading of PagesMapped: touched since.
  std::size_t PagesReadSince(const std::vector<bool>& earlier) const {
    const std::vector<bool> now = PagesMapped();
    std::size_t since = 0;
    for (std::size_t page = 0; page < now.size() && page < earlier.size(); ++page) since += now[page] && !earlier[page];
    return since;
  }

private:
  static std::size_t PageSize() { return std::size_t(sysconf(_SC_PAGESIZE)); }

  std::size_t m_size;
  void* m_data = nullptr;
  int m_pageMap = -1;
};
