/*
 * Diverts ALSA's error messages into the innermost capture alive on the reporting thread, where
 * the newest text replaces the one before. The library has one handler for the whole process, so
 * the first capture installs ours and the last puts the old one back; threads without a capture
 * have their messages forwarded to it.
 */
#include "platform/midi/AlsaErrorCapture.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

thread_local CAlsaErrorCapture* t_capture = nullptr;
std::mutex s_lock;
int s_depth = 0;                               // captures alive in all threads
snd_lib_error_handler_t s_previous = nullptr;  // the handler ours replaced
std::atomic<std::uint64_t> s_count{0};

void Handler(const char* file, int line, const char* function, int err, const char* format, ...);

}  // namespace

struct AlsaErrorCaptureAccess {
  static void Keep(CAlsaErrorCapture& capture, std::string text) { capture.m_text = std::move(text); }
};

namespace {

void Handler(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (t_capture) {
    AlsaErrorCaptureAccess::Keep(*t_capture, err ? std::string(text) + ": " + std::strerror(err) : text);
    s_count.fetch_add(1);
    return;
  }
  snd_lib_error_handler_t previous = nullptr;
  {
    // Copied under the lock but called after its release, since a previous handler that opened a
    // capture itself would otherwise block on the same mutex.
    std::lock_guard lock(s_lock);
    previous = s_previous;
  }
  if (previous) previous(file, line, function, err, "%s", text);
}

}  // namespace

CAlsaErrorCapture::CAlsaErrorCapture() : m_outer(t_capture) {
  {
    std::lock_guard lock(s_lock);
    if (s_depth++ == 0) {
      s_previous = snd_lib_error;
      snd_lib_error_set_handler(&Handler);
    }
  }
  t_capture = this;
}

CAlsaErrorCapture::~CAlsaErrorCapture() {
  // Captures on one thread must end in reverse order of creation, as each restores the one it
  // covered.
  t_capture = m_outer;
  std::lock_guard lock(s_lock);
  // A handler somebody installed meanwhile stays.
  if (--s_depth == 0 && snd_lib_error == &Handler) snd_lib_error_set_handler(s_previous);
}

std::uint64_t CAlsaErrorCapture::Count() { return s_count.load(); }
