#pragma once
// The standalone host's MIDI: up to three inputs passed to the hosted unit with sample offsets in
// the current render cycle, a clock input that gives the unit its tempo, the source list with the
// search for the maker's hardware controllers, their System Exclusive exchanges, and the host
// interface handed to the hosted plug-in.
//
// Threads: the main thread (everything but the below); the input port's read thread (stores and
// forwards, assembles System Exclusive); the clock port's read thread (clock members only); the
// audio thread (InProcess, which takes no lock); the plug-in's threads (the host interface, which
// takes only the queue lock). Locks: mMutex (recursive) before mQueueMutex; the exchange lock
// spans one send and its wait, with mMutex released so that the read thread can deliver replies.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "host/ClockTempo.h"
#include "host/ControllerMessages.h"
#include "host/HostWaitClock.h"
#include "host/MIDIEndpointList.h"
#include "host/MIDIPacketRingBuffer.h"
#include "host/SysExAssembler.h"
#include "platform/ZWTMutex.h"
#include "platform/component/HostInterface.h"
#include "platform/midi/MidiSystem.h"

class CComponentUnit;

class VintroHostMIDIManager : public IVINTROHOST_vintrovstinterface1, public CONSTANT_vintrovstinterface1 {
public:
  static constexpr int kSlotCount = 3;
  static constexpr std::uint64_t kReplyWaitMicros = 100000;

  // Source types.
  enum {
    kTypeBefore = 0,
    kTypeVariant0 = 1,
    kTypeAfter = 2,
    kTypeVariant1 = 3,
    kTypeOrdinary = 4,
    kTypeBefore2 = 5,
    kTypeVariant2 = 6,
    kTypeAfter2 = 7
  };

  struct ExclusiveData {
    int channel = 0;
    MidiEndpointRef destination = 0;
    MidiEndpointRef secondSource = 0;
  };
  struct SourceData {
    MidiEndpointRef endpoint = 0;
    int type = kTypeOrdinary;
    int number = 0;
    std::unique_ptr<ExclusiveData> exclusive;
    bool seen = false;
  };
  struct SlotData {
    SourceData* source = nullptr;
    bool enabled = false;
    CSysExAssembler buffer;
  };
  struct FindExData {
    int sourceIndex = 0;
    MidiEndpointRef answeringDestination = 0;
    CSysExAssembler buffer;
  };

  // Hands the host interface to the unit ('Vinc'), then builds its own MIDI client with the three
  // ports, and sets the unit's host callbacks last. Throws ZWTMacOSException with a failed
  // status. The client is its own so that disposing it ends every read procedure before the
  // manager goes.
  VintroHostMIDIManager(std::shared_ptr<IMidiSystem> system, CComponentUnit* unit, IHostWaitClock* clock = nullptr);
  ~VintroHostMIDIManager() override;
  VintroHostMIDIManager(const VintroHostMIDIManager&) = delete;
  VintroHostMIDIManager& operator=(const VintroHostMIDIManager&) = delete;

  // Main thread.
  void SetClockSyncSource(MidiEndpointRef source);
  void SetSampleRateAndBufferFrameSize(double rate, std::uint32_t frames);
  void SetSource(int slot, MidiEndpointRef source, bool exclusive);
  void GetSourceType(MidiEndpointRef source, int* type, int* number);
  void RebuildDataList(const MIDIEndpointList& list);
  void Idle();
  void HandleBankOpen();
  void HandleBankSaveAs();
  void HandlePresetImport();
  void HandlePresetExport();
  void SetKnobMode(int mode);
  // Called, on the thread that queued it and with the queue lock held, whenever work for the next Idle is
  // queued (a controller's LED or display, a channel change); it must not block. Null: nobody is told.
  void SetIdleWake(std::function<void()> wake);
  // Where the CPU cost the plug-in asks for comes from (processing, load 0 to 1).
  void SetCpuCostSource(std::function<void(bool*, float*)> source) { m_cpuCost = std::move(source); }

  // Audio thread, once per cycle: the host time of the cycle's start.
  void InProcess(std::uint64_t cycleStartNanos);
  // Any thread.
  std::uint32_t CalcMIDISampleOffset(std::uint64_t timeNanos) const;
  double ClockTempo() const { return m_clockTempo.Tempo(); }
  IVINTROPLUGIN_vintrovstinterface1* PlugInInterface() const { return mPlugInInterface; }

  // Read threads (the ports' read procedures call these).
  void HandleMIDIPackets(const MidiPacketList* packets, MidiEndpointRef source);
  void MIDIClockSync_HandleMIDIPackets(const MidiPacketList& packets);

  // Host interface: the plug-in's threads.
  void SetLed_vintrovstinterface1(int endpoint, LED_ID led, LED_STATE state, int value) override;
  void SetLcd_vintrovstinterface1(int endpoint, LCD_ID lcd, LCD_COLOR colour, const char* text) override;
  void SetLedPt55_vintrovstinterface1(int endpoint, LED_PT55_ID led, LED_STATE state, int value) override;
  void GetCpuCost_vintrovstinterface1(bool* processing, double* load, bool* c, double* d, bool* e) override;
  // Posts the change to the main thread: the next Idle re-initialises the controllers.
  void SetCombiMIDIChannel_vintrovstinterface1(int channel) override;

  // Read thread, with mMutex held.
  void HandleSysEx(MidiEndpointRef source, const std::uint8_t* m, int n, FindExData* searchEntry);

private:
  struct LedRequest {
    MidiEndpointRef endpoint;
    int led, state, value;
  };
  struct LcdRequest {
    MidiEndpointRef endpoint;
    int lcd, colour;
    ControllerMessages::Text8 text;
  };

  void MakePorts();
  static void MIDIInputProc(const MidiPacketList& list, void* refCon, void* connRefCon);
  static void MIDIClockSync_MIDIReadProc(const MidiPacketList& list, void* refCon, void* connRefCon);
  static std::int32_t GetBeatAndTempoProc(void* manager, double* beat, double* tempo);

  void ForwardShortMessages(const MIDIPacketRingBuffer::Slot& slot);
  CSysExAssembler* ReceivingBuffer(MidiEndpointRef source, FindExData** searchEntry);  // mMutex held

  // Exchanges: main thread, mMutex held once.
  int DeviceInquiry(MidiEndpointRef source, MidiEndpointRef destination);
  void ChangeExclusiveMode(int variant, MidiEndpointRef source, MidiEndpointRef destination, int channel, bool on);
  void ExclusiveInitialize(int variant, MidiEndpointRef source, MidiEndpointRef destination, int current,
                           int newChannel);
  // Sends the message and waits for the reply the state asks for, with mMutex released.
  void Exchange(MidiEndpointRef destination, const ControllerMessages::Bytes& message,
                const std::function<void()>& prepare);
  void Send(MidiEndpointRef destination, const ControllerMessages::Bytes& message);  // throws on failure
  void SearchPass(const MIDIEndpointList& list, const ControllerMessages::Bytes& message);

  void SetSourceLocked(int slot, MidiEndpointRef source, bool exclusive);  // mMutex held once
  void DetachSlotSource(SourceData* old, bool oldEnabled);
  void BuildSourceDataList(const MIDIEndpointList& list);
  void ApplyCombiMIDIChannel(int channel);  // main thread, mMutex held
  SourceData* FindSource(MidiEndpointRef endpoint);
  static int VariantOf(int type) { return type == kTypeVariant2 ? 2 : type == kTypeVariant1 ? 1 : 0; }

  ZWTMutex mMutex;
  ZWTMutex mQueueMutex;
  std::shared_ptr<IMidiSystem> m_system;
  MidiClientRef mMIDIClient = 0;
  CComponentUnit* mAudioUnit;
  CSteadyWaitClock m_steadyClock;
  IHostWaitClock* m_clock;
  MidiPortRef mInputPort = 0;
  MidiPortRef mClockSyncInputPort = 0;
  MidiPortRef mOutputPort = 0;
  MidiEndpointRef mClockSyncSource = 0;
  MIDIPacketRingBuffer mPacketRing;
  std::vector<std::unique_ptr<SourceData>> mSourceDataList;
  std::array<SlotData, kSlotCount> mSlots;
  std::atomic<double> mSampleRate{0.0};
  std::atomic<std::uint32_t> mBufferFrameSize{0};
  std::atomic<std::uint64_t> mBufferStartNanos{0};
  std::atomic<bool> mSearching{false};
  std::vector<std::unique_ptr<FindExData>> mFindExDataList;

  // Exchange state: written by the exchanging thread and by the read thread under m_replyLock.
  std::mutex m_exchangeLock;  // one exchange (send and wait) at a time
  std::mutex m_replyLock;
  std::condition_variable m_replyWake;
  bool mWaitingForReply = false;
  MidiEndpointRef mAwaitedSource = 0;
  MidiEndpointRef mProbedDestination = 0;
  int mDeviceInquiryGlobalMIDIChannel = -1;
  int mRequestedExclusiveMode = 0;
  bool mChangeExclusiveModeCompleted = false;
  int mExpectedInitializeStep = 0;
  bool mExclusiveInitializeCompleted = false;

  IVINTROPLUGIN_vintrovstinterface1* mPlugInInterface = nullptr;
  std::list<LedRequest> mLedQueue;
  std::list<LcdRequest> mLcdQueue;
  std::list<LedRequest> mPt55LedQueue;
  std::atomic<int> m_pendingChannel{-1};
  std::function<void(bool*, float*)> m_cpuCost;
  std::function<void()> m_idleWake;  // under mQueueMutex

  CClockTempo m_clockTempo;  // clock port's read thread
};
