#pragma once
// The process's file size limit for the length of a scope: writes past it fail with EFBIG as a failing disk's would,
// while reserving room within a file's old size still succeeds. The signal such a write raises is ignored meanwhile.

#include <signal.h>
#include <sys/resource.h>

namespace j7test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    ::signal(SIGXFSZ, m_oldSignal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
  sighandler_t m_oldSignal = SIG_DFL;
};

}  // namespace j7test
