#pragma once
// The application's only access to the MIDI manager: functions over the single instance that
// turn exceptions into statuses (a platform status, else -1) and answer -1 without a manager.

#include <cstdint>
#include <memory>

#include "host/HostWaitClock.h"
#include "host/MIDIEndpointList.h"
#include "platform/midi/MidiSystem.h"

class CComponentUnit;
class VintroHostMIDIManager;

// The instance, null when there is none. Main thread.
VintroHostMIDIManager* gMIDIManager();

std::int32_t VintroHostMIDIManager_Initialize(std::shared_ptr<IMidiSystem> system, CComponentUnit* unit,
                                              IHostWaitClock* clock = nullptr);
std::int32_t VintroHostMIDIManager_Finalize();
// Exceptions of the idle pass end the pass; they never leave.
void VintroHostMIDIManager_Idle();
void VintroHostMIDIManager_SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames);
// Audio thread; no lock.
void VintroHostMIDIManager_InProcess(std::uint64_t cycleStartNanos);
std::int32_t VintroHostMIDIManager_RebuildDataList(const MIDIEndpointList& list);
std::int32_t VintroHostMIDIManager_SetSource(int slot, MidiEndpointRef source, bool exclusive);
std::int32_t VintroHostMIDIManager_SetClockSyncSource(MidiEndpointRef source);
std::int32_t VintroHostMIDIManager_GetSourceType(MidiEndpointRef source, int* type, int* number);
std::int32_t VintroHostMIDIManager_HandleBankOpen();
std::int32_t VintroHostMIDIManager_HandleBankSaveAs();
std::int32_t VintroHostMIDIManager_HandlePresetImport();
std::int32_t VintroHostMIDIManager_HandlePresetExport();
std::int32_t VintroHostMIDIManager_SetKnobMode(int mode);
