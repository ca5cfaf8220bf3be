/*
 * Reads the monotonic clock as a 32-bit millisecond count and builds temporary names from it: the
 * folder is found first, then prefix, count and suffix are appended. Debug output and the
 * processor queries stand apart, and the queries return constants.
 */
#include "platform/HfcSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

uint32_t HfcSystemTimeMsFromMicroseconds(uint64_t microseconds) {
  // Divide before truncating, so that the count runs through all 2^32 values instead of
  // falling back to 0 every 2^32 microseconds.
  return static_cast<uint32_t>(microseconds / 1000);
}

uint32_t HfcGetSystemTimeMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened to 64 bits before multiplying: 5 s and 7000000 ns give 5007000 microseconds, which
  // become 5007 ms.
  uint64_t micros = static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
  return HfcSystemTimeMsFromMicroseconds(micros);
}

bool HfcGetTempDirectory(char* buffer, long size) {
  if (!buffer || size <= 0) return false;
  const char* dir = std::getenv("TMPDIR");
  // An empty or relative value also falls back, so dir is never empty and dir[length - 1] stays in
  // range.
  if (!dir || dir[0] != '/') dir = "/tmp/";
  size_t length = std::strlen(dir);
  bool needsSlash = dir[length - 1] != '/';
  // Counts the terminating zero and any added slash: /var/tmp has 8 characters and needs 10 bytes.
  if (static_cast<size_t>(size) < length + (needsSlash ? 2 : 1)) return false;
  std::snprintf(buffer, static_cast<size_t>(size), "%s%s", dir, needsSlash ? "/" : "");
  return true;
}

bool HfcCreateTempFileName(const char* prefix, char* buffer, long size, const char* suffix) {
  if (!prefix || !buffer || size <= 0) return false;
  char dir[1024];
  if (!HfcGetTempDirectory(dir, sizeof dir)) return false;
  unsigned long ms = HfcGetSystemTimeMs();
  int length = suffix ? std::snprintf(buffer, static_cast<size_t>(size), "%s%s_%08lx%s", dir, prefix, ms, suffix)
                      : std::snprintf(buffer, static_cast<size_t>(size), "%s%s_%08lx", dir, prefix, ms);
  // snprintf returns the length the whole name needs without its zero, so a length equal to size
  // already means a cut name.
  return length > 0 && length < size;
}

void HfcDebugPrintf(const char* format, ...) {
#ifndef NDEBUG
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
#else
  (void)format;
#endif
}

void HfcDebugStr(const char* text) {
  std::fputs(text ? text : "", stdout);
  std::fputc('\n', stdout);
}

long HfcGetCpuSupport() { return 0x4D; }

long HfcGetCpuType() { return 1; }

long HfcMacIsAltiVecAvailable() { return 0; }
