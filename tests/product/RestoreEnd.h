#pragma once
// The end of a host's restore, which the host's call does not wait for once the restore's send has begun: the send
// runs on the plug-in's thread, and with an editor open its progress window's nested run answers the editor's calls
// meanwhile, so no host call tells its end. Read from the instance itself (the shipped plug-in is built from the same
// source as the tests), in a unit of its own: the instance's header and Xlib's do not meet.

#include <chrono>
#include <cstdint>
#include <vector>

class CVstTestHost;

// Until no restore of the host's is kept or running, bounded only as a guard against a hang.
bool AwaitRestoreEnd(CVstTestHost& host, std::chrono::seconds bound = std::chrono::minutes(5));

// Until the host has been told, or not, of every write the instance counted so far: no notice is asked for any more,
// and what the last one queued on the plug-in's thread has run. Bounded only as a guard against a hang.
bool AwaitNoticesJudged(CVstTestHost& host, std::chrono::seconds bound = std::chrono::minutes(2));

// The host's restore, and then its run to the end.
intptr_t RestoreToItsEnd(CVstTestHost& host, const std::vector<uint8_t>& chunk, bool isPreset = false);
