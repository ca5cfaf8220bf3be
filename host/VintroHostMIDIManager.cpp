// The MIDI manager's life, its input and clock paths and the host interface's queues.

#include "host/VintroHostMIDIManager.h"

#include <cmath>
#include <cstring>

#include "platform/ZWTException.h"
#include "platform/component/ComponentInterface.h"
#include "platform/component/ComponentUnit.h"

namespace {

void Check(MidiStatus status) {
  if (status != kMidiNoError) throw ZWTMacOSException(status, nullptr);
}

// The hand-over to the hosted plug-in: its interface, or null when it did not take ours.
IVINTROPLUGIN_vintrovstinterface1* InitializeForHost(CComponentUnit* unit, IVINTROHOST_vintrovstinterface1* host) {
  // The manager also works without a plug-in; the interface then stays null.
  if (!unit) return nullptr;
  VintroHandOver block{host, nullptr, kVintroHandOverVersion};
  // The property's value is a pointer to the block, not the block itself. The plug-in answers by
  // filling in reply, and the block lives only until this function returns.
  VintroHandOver* address = &block;
  if (unit->SetProperty(kJ7PropertyHostInterface, &address, sizeof address) != kJ7ComponentNoError) return nullptr;
  return block.reply;
}

}  // namespace

VintroHostMIDIManager::VintroHostMIDIManager(std::shared_ptr<IMidiSystem> system, CComponentUnit* unit,
                                             IHostWaitClock* clock)
    : mMutex(2),
      mQueueMutex(2),
      m_system(std::move(system)),
      mAudioUnit(unit),
      m_clock(clock ? clock : &m_steadyClock) {
  // The plug-in gets this object's address here, before the MIDI client or any port exists.
  mPlugInInterface = InitializeForHost(mAudioUnit, this);
  Check(m_system->CreateClient("J7FxHost", &mMIDIClient));
  // The destructor does not run when a constructor throws, so the client has to be disposed of
  // here.
  try {
    MakePorts();
  } catch (...) {
    m_system->DisposeClient(mMIDIClient);
    throw;
  }
}

// Separate input ports with their own read procedures keep clock ticks apart from notes and System
// Exclusive data. The object passes itself along, because the static procedures have no other way
// to find it.
void VintroHostMIDIManager::MakePorts() {
  Check(m_system->CreateInputPort(mMIDIClient, "Vintro Input Port", &MIDIInputProc, this, &mInputPort));
  Check(m_system->CreateInputPort(mMIDIClient, "Vintro ClockSync Input Port", &MIDIClockSync_MIDIReadProc, this,
                                  &mClockSyncInputPort));
  Check(m_system->CreateOutputPort(mMIDIClient, "Vintro Output Port", &mOutputPort));
  if (mAudioUnit) {
    J7ComponentHostCallbacks callbacks{this, &GetBeatAndTempoProc, nullptr, nullptr};
    if (const std::int32_t status = mAudioUnit->SetProperty(kJ7PropertyHostCallbacks, &callbacks, sizeof callbacks))
      throw ZWTMacOSException(status, nullptr);
  }
}

VintroHostMIDIManager::~VintroHostMIDIManager() {
  // A destructor must not let exceptions out; catching them per slot also lets the remaining slots
  // be cleared after a failure.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    try {
      SetSource(slot, 0, false);
    } catch (...) {
    }
  }
  // Waits for running read procedures; no lock of ours is held, so they can end.
  m_system->DisposeClient(mMIDIClient);
}

void VintroHostMIDIManager::MIDIInputProc(const MidiPacketList& list, void* refCon, void* connRefCon) {
  auto* manager = static_cast<VintroHostMIDIManager*>(refCon);
  // connRefCon carries the endpoint's number in the pointer itself, so it must never be
  // dereferenced.
  manager->HandleMIDIPackets(&list, MidiEndpointRef(reinterpret_cast<std::uintptr_t>(connRefCon)));
}

void VintroHostMIDIManager::MIDIClockSync_MIDIReadProc(const MidiPacketList& list, void* refCon, void*) {
  static_cast<VintroHostMIDIManager*>(refCon)->MIDIClockSync_HandleMIDIPackets(list);
}

// Only the tempo comes from the clock; the beat is reported as 0. Either output may be null.
std::int32_t VintroHostMIDIManager::GetBeatAndTempoProc(void* manager, double* beat, double* tempo) {
  if (beat) *beat = 0.0;
  if (tempo) *tempo = static_cast<VintroHostMIDIManager*>(manager)->ClockTempo();
  return 0;
}

// Setting the current source again leaves its connection alone. Source 0 only disconnects.
void VintroHostMIDIManager::SetClockSyncSource(MidiEndpointRef source) {
  ZWTStMutexLock lock(mMutex, false);
  if (source == mClockSyncSource) return;
  if (mClockSyncSource) Check(m_system->DisconnectSource(mClockSyncInputPort, mClockSyncSource));
  mClockSyncSource = source;
  if (source) Check(m_system->ConnectSource(mClockSyncInputPort, source, nullptr));
}

void VintroHostMIDIManager::SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames) {
  mSampleRate.store(rate);
  mBufferFrameSize.store(frames);
}

void VintroHostMIDIManager::InProcess(std::uint64_t cycleStartNanos) {
  // The audio thread takes no lock: the cycle's start is all it leaves here.
  mBufferStartNanos.store(cycleStartNanos, std::memory_order_release);
}

// Places an event within the current audio cycle. At 48000 Hz, 1 ms after the start gives frame
// 48; with 512 frames, 20 ms would give 960 and is held at 511. Events from before the cycle go to
// frame 0.
std::uint32_t VintroHostMIDIManager::CalcMIDISampleOffset(std::uint64_t timeNanos) const {
  const std::uint64_t start = mBufferStartNanos.load(std::memory_order_acquire);
  // No cycle has been noted yet, so there is nothing to measure from.
  if (start == 0) return 0;
  // The unsigned difference wraps for an earlier event, and the cast brings back its sign: 900
  // less 1000 becomes -100.
  const auto delta = static_cast<std::int64_t>(timeNanos - start);
  const double offset = std::trunc(mSampleRate.load() * double(delta) / 1e9 + 0.5);
  const std::uint32_t frames = mBufferFrameSize.load();
  if (offset < 0.0) return 0;
  if (offset >= double(frames)) return frames > 0 ? frames - 1 : 0;
  return std::uint32_t(offset);
}

// Walks the packet from status byte to status byte and sends each short message with the packet's
// one sample offset. Data bytes missing at the packet's end are sent as 0.
void VintroHostMIDIManager::ForwardShortMessages(const MIDIPacketRingBuffer::Slot& slot) {
  if (!mAudioUnit) return;
  const std::span<const std::uint8_t> data = slot.Bytes();
  const auto at = [&data](std::size_t i) -> std::uint8_t { return i < data.size() ? data[i] : 0; };
  const std::uint32_t offset = CalcMIDISampleOffset(slot.timeNanos);
  std::size_t i = 0;
  const auto toNextStatus = [&] {
    ++i;
    while (i < data.size() && !(data[i] & 0x80)) ++i;
  };
  while (i < data.size()) {
    const std::uint8_t b = data[i];
    if (!(b & 0x80)) {  // running status: passed over
      toNextStatus();
      continue;
    }
    // System Exclusive framing is assembled, never passed on as a short message.
    if (b != 0xF0 && b != 0xF7) mAudioUnit->MIDIEvent(b, at(i + 1), at(i + 2), offset);
    // Steps over the message by its length: for 0xC0 0x05 0x90 0x3C 0x64 the index goes from 0 to
    // 2 and then to 5. After 0xF0 the length is unknown, so the walk goes to the next status byte.
    switch (b & 0xF0) {
      case 0x80:
      case 0x90:
      case 0xA0:
      case 0xB0:
      case 0xE0: i += 3; break;
      case 0xC0:
      case 0xD0: i += 2; break;
      default:
        if (b == 0xF0)
          toNextStatus();
        else
          i += b == 0xF1 || b == 0xF3 ? 2 : b == 0xF2 ? 3 : 1;
        break;
    }
  }
}

// During a search only the sources being searched have a buffer, and searchEntry tells which
// search the message belongs to. Otherwise the enabled slots decide and searchEntry stays null.
// The result is null when nobody listens to the source.
CSysExAssembler* VintroHostMIDIManager::ReceivingBuffer(MidiEndpointRef source, FindExData** searchEntry) {
  *searchEntry = nullptr;
  if (mSearching.load()) {
    for (const auto& entry : mFindExDataList) {
      if (mSourceDataList[std::size_t(entry->sourceIndex)]->endpoint == source) {
        *searchEntry = entry.get();
        return &entry->buffer;
      }
    }
    return nullptr;
  }
  CSysExAssembler* found = nullptr;
  for (SlotData& slot : mSlots) {
    // The loop runs on, so when two enabled slots share a source the last one takes its messages.
    if (slot.source && slot.source->endpoint == source && slot.enabled) found = &slot.buffer;
  }
  return found;
}

// Works in two steps: packets are stored under the lock, then the ring is emptied only if the lock
// is free at once. When it is not, the packets stay in the ring for a later pass. A null list
// skips the first step and just empties the ring.
void VintroHostMIDIManager::HandleMIDIPackets(const MidiPacketList* packets, MidiEndpointRef source) {
  if (packets) {
    ZWTStMutexLock lock(mMutex, false);
    for (std::size_t i = 0; i < packets->Count(); ++i) {
      const MIDIPacketRingBuffer::Slot& slot = mPacketRing.Push(packets->Packet(i), packets->Time(i), source);
      // The slot must be used before the next Push can overwrite it. Its bytes no longer hold
      // timing clocks, so those reach the plug-in only through the clock port. During a search no
      // short messages are passed on.
      if (!mSearching.load()) ForwardShortMessages(slot);
    }
  }
  ZWTStMutexTrylock lock(mMutex);
  if (!lock.IsLocked()) return;
  try {
    // Each packet is assembled for the source it came from; one without a receiver is dropped.
    while (!mPacketRing.Empty()) {
      const MIDIPacketRingBuffer::Slot& slot = mPacketRing.Front();
      FindExData* searchEntry = nullptr;
      if (CSysExAssembler* buffer = ReceivingBuffer(slot.source, &searchEntry)) {
        // The buffer keeps its state between packets, so a message split over several is still
        // joined.
        for (std::uint8_t b : slot.Bytes()) {
          if (const int length = buffer->Feed(b)) {
            try {
              // Handled at once, because the next byte fed may overwrite the message.
              HandleSysEx(slot.source, buffer->Data(), length, searchEntry);
            } catch (...) {
              // one message's failure does not stop the others
            }
          }
        }
      }
      // Removed last, because slot refers into the ring.
      mPacketRing.PopFront();
    }
  } catch (...) {
  }
}

void VintroHostMIDIManager::MIDIClockSync_HandleMIDIPackets(const MidiPacketList& packets) {
  bool ticked = false;
  for (std::size_t i = 0; i < packets.Count(); ++i) {
    for (std::uint8_t b : packets.Packet(i)) {
      if (b != 0xF8) continue;
      ticked = true;
      // From nanoseconds to microseconds. Ticks in one packet share its time.
      m_clockTempo.Tick(packets.Time(i) / 1000);
      if (mAudioUnit) mAudioUnit->MIDIEvent(0xF8, 0, 0, CalcMIDISampleOffset(packets.Time(i)));
    }
  }
  // Once per packet list, after its ticks are all in.
  if (ticked) m_clockTempo.Update();
}

// Only queues the request, already in the controller's numbers, and asks for an idle pass. The
// wake runs with mQueueMutex held, so another thread cannot replace it during the call.
void VintroHostMIDIManager::SetLed_vintrovstinterface1(int endpoint, LED_ID led, LED_STATE state, int value) {
  ZWTStMutexLock lock(mQueueMutex, false);
  mLedQueue.push_back(
      {MidiEndpointRef(endpoint), ControllerMessages::MapLed(led), ControllerMessages::MapState(state), value});
  if (m_idleWake) m_idleWake();
}

void VintroHostMIDIManager::SetLcd_vintrovstinterface1(int endpoint, LCD_ID lcd, LCD_COLOR colour, const char* text) {
  LcdRequest request{MidiEndpointRef(endpoint), ControllerMessages::MapLcd(lcd), colour, {}};
  // Copies the full array size without looking for a terminator, so the caller must supply that
  // many bytes and pad shorter texts. A null text leaves zeros. The caller's buffer is not needed
  // after the return.
  if (text) std::memcpy(request.text.data(), text, request.text.size());
  ZWTStMutexLock lock(mQueueMutex, false);
  mLcdQueue.push_back(request);
  if (m_idleWake) m_idleWake();
}

void VintroHostMIDIManager::SetLedPt55_vintrovstinterface1(int endpoint, LED_PT55_ID led, LED_STATE state, int value) {
  ZWTStMutexLock lock(mQueueMutex, false);
  // Unlike in the other LED queue, the LED number is kept as given; only the state is mapped.
  mPt55LedQueue.push_back({MidiEndpointRef(endpoint), led, ControllerMessages::MapState(state), value});
  if (m_idleWake) m_idleWake();
}

// Any output may be null. Without a cost callback the host reports itself idle at 0; the last
// three outputs are fixed.
void VintroHostMIDIManager::GetCpuCost_vintrovstinterface1(bool* processing, double* load, bool* c, double* d,
                                                           bool* e) {
  bool busy = false;
  float fraction = 0.0f;
  if (m_cpuCost) m_cpuCost(&busy, &fraction);
  if (processing) *processing = busy;
  // A fraction becomes a percentage: 0.25 is reported as 25.
  if (load) *load = double(fraction * 100.0f);
  if (c) *c = false;
  if (d) *d = 0.0;
  if (e) *e = false;
}

void VintroHostMIDIManager::SetCombiMIDIChannel_vintrovstinterface1(int channel) {
  // The exchanges wait for replies: they run on the main thread's next idle pass, never on the
  // plug-in's thread (which may be inside one of our own controller callbacks).
  // A channel the controllers cannot take counts as channel 0.
  m_pendingChannel.store(ControllerMessages::WireChannel(channel));
  // The lock guards the wake function, not the channel, which is stored first so that the woken
  // pass finds it. A second call before that pass replaces the channel.
  ZWTStMutexLock lock(mQueueMutex, false);
  if (m_idleWake) m_idleWake();
}

void VintroHostMIDIManager::SetIdleWake(std::function<void()> wake) {
  ZWTStMutexLock lock(mQueueMutex, false);
  m_idleWake = std::move(wake);
}

// Like the calls below, does nothing when the plug-in gave no interface.
void VintroHostMIDIManager::HandleBankOpen() {
  if (mPlugInInterface) mPlugInInterface->HandleBankOpen_vintrovstinterface1();
}

void VintroHostMIDIManager::HandleBankSaveAs() {
  if (mPlugInInterface) mPlugInInterface->HandleBankSaveAs_vintrovstinterface1();
}

void VintroHostMIDIManager::HandlePresetImport() {
  if (mPlugInInterface) mPlugInInterface->HandlePresetImport_vintrovstinterface1();
}

void VintroHostMIDIManager::HandlePresetExport() {
  if (mPlugInInterface) mPlugInInterface->HandlePresetExport_vintrovstinterface1();
}

void VintroHostMIDIManager::SetKnobMode(int mode) {
  if (mPlugInInterface) mPlugInInterface->SetKnobMode_vintrovstinterface1(mode);
}
