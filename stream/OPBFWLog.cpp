/*
 * Keeps a process-wide level and raw function that gate the log output, and reads the monotonic
 * clock.
 */
#include "stream/OPBFWLog.h"

#include "platform/HfcSystem.h"

#include <atomic>
#include <ctime>

namespace {
std::atomic<int> s_LoggingLevel{0};
std::atomic<SW_RawLogFunc> s_RawLogFunc{nullptr};
}  // namespace

void SW_SET_LOG_OUTPUT_LEVEL(int level) { s_LoggingLevel = level; }

void SW_SET_LOG_OUTPUT_FUNCTION(SW_RawLogFunc function) { s_RawLogFunc = function; }

void SW_LOG(int level, const char* format, ...) {
  // Passed as an argument, so percent signs in the text print literally.
  if (level <= s_LoggingLevel && s_RawLogFunc.load() && format) HfcDebugPrintf("%s", format);
}

void RawLOG(const char*) {}

uint64_t SW_GetMicroSecs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Rounds down: 1 s and 1999 ns give 1000001.
  return (uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec)) / 1000u;
}
