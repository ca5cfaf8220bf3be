#pragma once
// ALSA reports its own failures as raw lines on standard error ("ALSA lib seq_hw.c:..."), which
// our users should not have to read: they get our own message instead. While a capture lives on a
// thread, what ALSA reports on that thread is kept as the capture's text; reports of other threads
// (a host's own ALSA use) still go to the handler that was installed before.

#include <cstdint>
#include <string>

class CAlsaErrorCapture {
public:
  CAlsaErrorCapture();
  ~CAlsaErrorCapture();
  CAlsaErrorCapture(const CAlsaErrorCapture&) = delete;
  CAlsaErrorCapture& operator=(const CAlsaErrorCapture&) = delete;

  // ALSA's last report on this thread while captured; empty when there was none.
  const std::string& Text() const { return m_text; }
  // Any thread. Reports captured in this process so far.
  static std::uint64_t Count();

private:
  friend struct AlsaErrorCaptureAccess;
  std::string m_text;
  CAlsaErrorCapture* m_outer;
};
