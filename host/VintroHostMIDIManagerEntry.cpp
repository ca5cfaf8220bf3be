/*
 * Keeps one MIDI manager behind an atomic pointer and lets the application reach it through plain
 * functions. VintroHostMIDIManager_Initialize has to come first: until it succeeds, and again
 * after VintroHostMIDIManager_Finalize, the forwarding calls find a null pointer and leave it at
 * that. Those that report a status go through Guarded, which turns an exception into a number,
 * while the idle pass, the buffer settings and the audio cycle return nothing.
 */
#include "host/VintroHostMIDIManagerEntry.h"

#include <atomic>

#include "host/VintroHostMIDIManager.h"
#include "platform/ZWTException.h"

namespace {

// Written on the main thread; the audio thread's InProcess reads it.
std::atomic<VintroHostMIDIManager*> g_manager{nullptr};

// Loads the pointer once, so that the test and the call use the same manager. A platform exception
// yields its own code; any other yields -1, the value also given when there is no manager.
template <typename Call>
std::int32_t Guarded(Call call) {
  VintroHostMIDIManager* manager = g_manager.load();
  if (!manager) return -1;
  try {
    call(*manager);
    return 0;
  } catch (const ZWTMacOSException& e) {
    return std::int32_t(e.GetErrorCode());
  } catch (...) {
    return -1;
  }
}

}  // namespace

VintroHostMIDIManager* gMIDIManager() { return g_manager.load(); }

std::int32_t VintroHostMIDIManager_Initialize(std::shared_ptr<IMidiSystem> system, CComponentUnit* unit,
                                              IHostWaitClock* clock) {
  // A second call keeps the existing manager, ignores its arguments and still reports 0.
  if (g_manager.load()) return 0;
  try {
    // The pointer is stored only after the constructor has returned, so a constructor that throws
    // leaves it null and a later call can try again.
    g_manager.store(new VintroHostMIDIManager(std::move(system), unit, clock));
    return 0;
  } catch (const ZWTMacOSException& e) {
    return std::int32_t(e.GetErrorCode());
  } catch (...) {
    return -1;
  }
}

std::int32_t VintroHostMIDIManager_Finalize() {
  // With the pointer emptied before the delete, calls that start from here on find no manager. A
  // repeated call deletes null, which does nothing, and returns 0.
  VintroHostMIDIManager* manager = g_manager.exchange(nullptr);
  try {
    delete manager;
  } catch (...) {
    return -1;
  }
  return 0;
}

void VintroHostMIDIManager_Idle() {
  if (VintroHostMIDIManager* manager = g_manager.load()) {
    try {
      manager->Idle();
    } catch (...) {
    }
  }
}

void VintroHostMIDIManager_SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames) {
  if (VintroHostMIDIManager* manager = g_manager.load()) manager->SetSampleRateAndBufferFrameSize(rate, frames);
}

void VintroHostMIDIManager_InProcess(std::uint64_t cycleStartNanos) {
  if (VintroHostMIDIManager* manager = g_manager.load()) manager->InProcess(cycleStartNanos);
}

std::int32_t VintroHostMIDIManager_RebuildDataList(const MIDIEndpointList& list) {
  return Guarded([&](VintroHostMIDIManager& m) { m.RebuildDataList(list); });
}

std::int32_t VintroHostMIDIManager_SetSource(int slot, MidiEndpointRef source, bool exclusive) {
  return Guarded([&](VintroHostMIDIManager& m) { m.SetSource(slot, source, exclusive); });
}

std::int32_t VintroHostMIDIManager_SetClockSyncSource(MidiEndpointRef source) {
  return Guarded([&](VintroHostMIDIManager& m) { m.SetClockSyncSource(source); });
}

std::int32_t VintroHostMIDIManager_GetSourceType(MidiEndpointRef source, int* type, int* number) {
  return Guarded([&](VintroHostMIDIManager& m) { m.GetSourceType(source, type, number); });
}

std::int32_t VintroHostMIDIManager_HandleBankOpen() {
  return Guarded([](VintroHostMIDIManager& m) { m.HandleBankOpen(); });
}

std::int32_t VintroHostMIDIManager_HandleBankSaveAs() {
  return Guarded([](VintroHostMIDIManager& m) { m.HandleBankSaveAs(); });
}

std::int32_t VintroHostMIDIManager_HandlePresetImport() {
  return Guarded([](VintroHostMIDIManager& m) { m.HandlePresetImport(); });
}

std::int32_t VintroHostMIDIManager_HandlePresetExport() {
  return Guarded([](VintroHostMIDIManager& m) { m.HandlePresetExport(); });
}

std::int32_t VintroHostMIDIManager_SetKnobMode(int mode) {
  return Guarded([&](VintroHostMIDIManager& m) { m.SetKnobMode(mode); });
}
