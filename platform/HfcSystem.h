#pragma once
// Clock, temporary names, debug output and processor queries. Any thread.

#include <cstddef>
#include <cstdint>

// Milliseconds of a monotonic clock, modulo 2^32: callers take unsigned differences of two
// readings, which stay right across the wrap (every 49.7 days).
uint32_t HfcGetSystemTimeMs();
// The same count for a reading of a microsecond clock.
uint32_t HfcSystemTimeMsFromMicroseconds(uint64_t microseconds);

// The temporary folder with a trailing '/' ($TMPDIR when it is an absolute path, else /tmp/).
// False when it does not fit with its terminating zero in size bytes.
bool HfcGetTempDirectory(char* buffer, long size);
// "<temp dir><prefix>_<ms as %08lx>[<suffix>]", bounded by size; true when the whole name fitted.
// Only a name: whatever creates the file must create it exclusively (O_EXCL, mkstemp).
bool HfcCreateTempFileName(const char* prefix, char* buffer, long size, const char* suffix);

// Debug output: printf-style, truncated to a fixed buffer; prints to stderr in debug builds
// only (nothing when NDEBUG is defined).
void HfcDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text and a line feed to the standard output.
void HfcDebugStr(const char* text);

long HfcGetCpuSupport();          // the fixed capability mask 0x4D
long HfcGetCpuType();             // 1
long HfcMacIsAltiVecAvailable();  // 0: no such vector unit here
