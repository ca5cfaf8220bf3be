#pragma once
// The stream's small logging facility: a level and a raw output function, both process-wide.
// Nothing in the plug-in logs through it yet; the level starts at 0.

#include <cstdint>

using SW_RawLogFunc = void (*)(const char* text);

// Main thread.
void SW_SET_LOG_OUTPUT_LEVEL(int level);
// Main thread.
void SW_SET_LOG_OUTPUT_FUNCTION(SW_RawLogFunc function);
// Any thread but the audio threads: it prints. Writes the format text alone (the arguments are
// not formatted) when level is at most the set level and a raw function is set.
void SW_LOG(int level, const char* format, ...);
// The default raw function: prints nothing.
void RawLOG(const char* text);
// Any thread. The system's up-time in microseconds.
uint64_t SW_GetMicroSecs();
