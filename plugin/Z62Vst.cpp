// The plug-in object's life: entry, construction, start-up, shutdown and its identity answers.

#include "plugin/Z62Vst.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/services/UnattendedTransferHold.h"

AEffect* Z62VstPluginMain(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts) {
  // Without a callback there is no host to ask, and nothing could reach it later.
  if (!audioMaster) return nullptr;
  if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0) == 0) return nullptr;
  return J7EditorCreateEffectInstance(audioMaster, identity, parts);
}

AEffect* J7EditorCreateEffectInstance(audioMasterCallback audioMaster, const SZ62VstIdentity& identity,
                                      IZ62VstParts& parts) {
  Z62Vst* plugin = nullptr;
  try {
    // Only described: scanners make instances they never open or close (or drop them unclosed), so nothing is
    // held or started until the host puts the instance to use (EnsureStarted).
    plugin = new Z62Vst(audioMaster, identity, parts);
    plugin->Describe();
    return plugin->getAeffect();
  } catch (...) {
    // Nothing may unwind into the host.
  }
  delete plugin;
  return nullptr;
}

Z62Vst::Z62Vst(audioMasterCallback audioMaster, const SZ62VstIdentity& identity, IZ62VstParts& parts)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), m_parts(parts), m_identity(identity) {
  m_bInst = identity.instrument;
}

Z62Vst::~Z62Vst() {
  // A chunk call of another thread may still be inside, or may be starting the instance: the object goes only once
  // the last one has left, and whatever the close reads of the instance is what that start left.
  ShutChunkCalls();
  const bool onMessageThread = IsOwnThread();
  ExitGuard::Withdraw(*this);
  {
    std::lock_guard lock(m_closeLock);
    if (m_bInitialised) TakeDown(true);
  }
  // Not started, refused (a call copying the host's bytes) or taken down by the exit's hook.
  WaitForChunkCalls(onMessageThread);
}

void Z62Vst::Describe() {
  isSynth(m_bInst);
  setNumInputs(m_identity.numInputs);
  setNumOutputs(m_identity.numOutputs);
  canMono();
  canProcessReplacing();
  programsAreChunks();
  setUniqueID(m_identity.uniqueId);
  // The flags a host reads at once must not change later: the editor itself is made at the start.
  SetFlag(effFlagsHasEditor, m_parts.HasEditor());
}

namespace {

// The instance whose start the calling thread runs: its host thread for the whole start, its message thread while it
// makes the parts there. Kept per thread, so that a call to the host from any other thread takes no lock.
thread_local const Z62Vst* tStartOf = nullptr;

struct SStartOnThisThread {
  const Z62Vst* const before;
  explicit SStartOnThisThread(const Z62Vst* instance) : before(tStartOf) { tStartOf = instance; }
  ~SStartOnThisThread() { tStartOf = before; }
  SStartOnThisThread(const SStartOnThisThread&) = delete;
  SStartOnThisThread& operator=(const SStartOnThisThread&) = delete;
};

}  // namespace

intptr_t Z62Vst::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  if (tStartOf != this) return AudioEffectX::CallHost(opcode, index, value, ptr, opt);
  // The host may wait in its answer for a call of another of its threads: none waits for the start meanwhile, and
  // those waiting already go on (EnterCall).
  {
    std::lock_guard guard(m_chunkCallLock);
    ++m_startInHost;
    WakeStartWaiters();
  }
  struct SBack {
    Z62Vst& self;
    ~SBack() {
      std::lock_guard guard(self.m_chunkCallLock);
      --self.m_startInHost;
    }
  } back{*this};
  return AudioEffectX::CallHost(opcode, index, value, ptr, opt);
}

Z62Vst::SEntry Z62Vst::EnterCall(bool handedOver, bool startsTheInstance, bool staysAfterWait) {
  SEntry entry;
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock guard(m_chunkCallLock);
  // While a start runs, the message thread is known by the start's own record: the start is making the object that
  // tells it.
  const bool starting = m_startThread != std::thread::id();
  const bool startsThread = starting && (self == m_startThread || self == m_startMessageThread);
  if (handedOver) {
    if (m_chunkCallsShut) {
      entry.refused = true;
      return entry;
    }
    entry.counted = !(starting ? self == m_startMessageThread : IsOwnThread());
  }
  // Counted before it waits: a close that comes meanwhile waits for the start, then for this call, which finds the
  // close begun.
  const bool waits = startsTheInstance && starting && !startsThread;
  if (entry.counted || waits) ++m_chunkCallsInside;
  if (waits) {
    SStartWaiter waiter;
    m_startWaiters.push_back(&waiter);
    while (m_startThread != std::thread::id() && m_startInHost == 0) {
      waiter.woken = false;
      waiter.wake.wait(guard);
    }
    m_startWaiters.erase(std::find(m_startWaiters.begin(), m_startWaiters.end(), &waiter));
    // The start's threads wait in the host, perhaps for this call: it goes on without the start, counted to its end.
    const bool beforeStart = m_startThread != std::thread::id();
    // One that goes on in the object after the start (mains on resumes and asks the host for MIDI) stays counted to
    // its end, as the call that made the start does: a close that comes after the wait waits for it too.
    const bool stays = entry.counted || beforeStart || staysAfterWait;
    if (m_chunkCallsShut || !stays) {
      --m_chunkCallsInside;
      m_chunkCallLeft.notify_all();
    }
    if (m_chunkCallsShut) return SEntry{true, false, false, false, false};
    entry.counted = stays;
    if (beforeStart) {
      entry.beforeStart = true;
      return entry;
    }
  }
  // What a start made is read only once the start has ended, or on its own threads, in its order.
  if (startsThread) {
    entry.started = true;
  } else if (m_startThread != std::thread::id()) {
    entry.started = false;
  } else if (startsTheInstance && !m_startTried && !m_chunkCallsShut) {
    m_startTried = true;
    m_startThread = self;
    entry.startsNow = true;
    entry.started = true;
  } else {
    entry.started = m_startTried;
  }
  return entry;
}

void Z62Vst::WakeStartWaiters() {
  for (SStartWaiter* waiter : m_startWaiters)
    if (!waiter->woken) {
      waiter->woken = true;
      waiter->wake.notify_one();
    }
}

bool Z62Vst::EnsureStarted() {
  const SEntry entry = EnterCall(false, true, false);
  if (entry.startsNow) return RunStart();
  return !entry.refused && entry.started && m_bInitialised;
}

bool Z62Vst::RunStart() {
  // The calls that waited go on once the start has ended, refused or not, whatever it threw. Told with the lock held:
  // a close that waits for the start may delete the object as soon as it has the lock again.
  struct SStartEnds {
    Z62Vst& self;
    ~SStartEnds() {
      // The calls kept while the start waited in the host go first, in their order; those that come meanwhile wait.
      for (;;) {
        std::vector<SKeptForStart> kept;
        {
          std::lock_guard lock(self.m_chunkCallLock);
          if (self.m_keptForStart.empty()) {
            self.m_startThread = {};
            self.m_startMessageThread = {};
            self.m_startRestore = {};
            self.WakeStartWaiters();
            self.m_startEnded.notify_all();
            return;
          }
          kept.swap(self.m_keptForStart);
        }
        self.RunKeptForStart(kept);
      }
    }
  } ends{*this};
  const SStartOnThisThread onThisThread{this};
  bool started = false;
  try {
    // Once the exit's hook has run, nothing starts: the start ends refused.
    started = !m_exited && Initialize();
  } catch (...) {
  }
  if (!started) {
    // A refused instance stays with the host, inert: it holds nothing, and its editor (never shown) goes now.
    m_refused = true;
    if (m_bInitialised) Uninitialize();
    delete m_editor;
    m_editor = nullptr;
    m_pEditor = nullptr;
  }
  return started;
}

bool Z62Vst::Initialize() {
  if (m_bInitialised) return true;
  Describe();
  m_bypass = false;
  m_midiOutToDaw = false;
  m_pAtomicInstance = std::make_unique<CAtomicInstance>();
  if (!m_pAtomicInstance->Validate()) {
    // Hosts cannot tell that the plug-in did not start: the user learns why here.
    std::fprintf(stderr, "%s: not started: %s\n", m_identity.effectName, m_pAtomicInstance->Refusal().c_str());
    m_pAtomicInstance.reset();
    return false;
  }
  if (!m_parts.InitializeCaches()) {
    m_pAtomicInstance.reset();
    return false;
  }
  // From here on the destructor takes down whatever was made, even when a step throws; and so does the exit's
  // hook, for a host that leaves without closing.
  m_bInitialised = true;
  ExitGuard::Enrol(*this);
  CheckHost();

  m_pMasterFifo = std::make_unique<CMidiFifo>(kMidiFifoSize);
  m_pGUIFifo = std::make_unique<CMidiFifo>(kMidiFifoSize);
  m_pTargetFifo = std::make_unique<CMidiFifo>(kMidiFifoSize);
  for (int entry = 0; entry < kNumBankSelects; ++entry) ResetBankSelect(entry);
  for (auto& row : m_noteCounters)
    for (auto& counter : row) counter.store(0, std::memory_order_relaxed);

  // The message thread is this plug-in's main thread: the remote synthesizer, the dispatcher
  // and the editor are made, used and deleted there.
  m_messageThread = std::make_unique<CMessageThread>();
  bool result = false;
  RunOnMessageThread([&] {
    {
      // A host call made on this thread while it starts the object (from inside a call to the host) goes on at once.
      std::lock_guard lock(m_chunkCallLock);
      m_startMessageThread = std::this_thread::get_id();
    }
    const SStartOnThisThread onThisThread{this};
    m_pRemoteSynth = m_parts.CreateRemoteSynth(this);
    if (m_pRemoteSynth) {
      m_pModel.reset(m_parts.CreateSynthModel(m_pRemoteSynth));
      m_pRemoteSynth->AdviseSink(this);
      m_pRemoteSynth->SetRTMIDISink(this);
      m_pRemoteSynth->SetTransferObserver([this] { OnTransferBegins(); });
      m_pRemoteSynth->SetTransferEndObserver([this] { OnTransferEnds(); });
      m_savedMode = Z6200::SavedModeOf(m_pRemoteSynth->GetVirtualMode());
    }
    m_pDisp = AsyncDispatchCreate();
    FlushAutomation();
    RefreshHostView();
    if (RunLoop* loop = RunLoop::Current())
      m_automationWake.Attach(*loop, std::chrono::milliseconds(kAutomationPeriodMs), [this] { FlushAutomation(); });
    if (m_pModel) m_pModel->WatchAutomation([this] { AutomationStale(); });

    // A build without the editor subsystem runs headless; with it, the editor must initialise.
    m_pEditor = m_parts.CreateEditor(this, m_pRemoteSynth);
    if (m_pEditor) {
      // The editor's Initialize attaches it with setEditor; until then the base owns it directly.
      m_editor = m_pEditor->GetVstEditor();
      result = m_pEditor->Initialize();
    } else {
      result = true;
    }
    if (result) suspend();
    // Connecting runs later, from the message thread's loop. A refused object is deleted
    // before that, so it never starts a connection.
    if (result && m_pDisp) m_pDisp->NotifyEvent(this, kEventConnect, 0, true);
  });
  // The worker starts once the synthesizer and the editor it talks to exist, so it never reads
  // them while the message thread makes them.
  StartWorker();
  return result;
}

void Z62Vst::StartWorker() {
  if (!m_workerEvent.Create()) return;
  m_workerEvent.Reset();
  m_workerRun = true;
  if (!m_workerThread.Run(this)) m_workerRun = false;
}

void Z62Vst::StopWorker() {
  m_workerRun = false;
  m_workerEvent.Set();
  if (m_workerThread.HasThread()) m_workerThread.Join();
  // The event itself lives as long as the object: a late wake from another thread finds it
  // intact and merely wakes nobody.
}

namespace {

void Guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
  }
}

// True inside a modal run of the message thread (a progress window while connecting or
// transferring), whose caller further down the stack may still use the remote synthesizer.
bool InModalRun() {
  RunLoop* loop = RunLoop::Current();
  return loop && loop->Depth() > 1;
}

}  // namespace

void Z62Vst::Uninitialize() {
  // Before the lock: the exit's hook holds the guard while it takes this object down.
  ExitGuard::Withdraw(*this);
  std::lock_guard lock(m_closeLock);
  if (m_bInitialised) TakeDown();
}

void Z62Vst::CloseForExit() {
  m_exited = true;
  std::lock_guard lock(m_closeLock);
  if (m_bInitialised) TakeDown();
}

void Z62Vst::TakeDown(bool deleting) {
  m_closing = true;
  // From the host's thread: a transfer the message thread runs would keep the close waiting for as long as the
  // synthesizer does not answer.
  if (m_pRemoteSynth && !(m_messageThread && m_messageThread->IsCurrent()))
    Guarded([&] { m_pRemoteSynth->AbortForClose(); });
  // The calls inside read the message thread and the parts to their last step: all stay until they have left. Those
  // the message thread has not taken were answered (ShutChunkCalls), and it goes on running those it took.
  if (deleting) WaitForChunkCalls(m_messageThread && m_messageThread->IsCurrent());
  Guarded([&] {
    RunOnMessageThread(
        [&] {
          // A window the host left open closes first, on the thread that runs it, while
          // everything it shows still exists. Run inside a question or a dialog that holds the host's writes: it ends
          // it.
          Guarded([&] {
            if (m_editor && m_editor->isOpen()) m_editor->close();
          });
          if (m_pRemoteSynth) {
            Guarded([&] { m_pRemoteSynth->Disconnect(); });
            Guarded([&] { m_pRemoteSynth->SetRTMIDISink(nullptr); });
            Guarded([&] { m_pRemoteSynth->SetTransferObserver(nullptr); });
            Guarded([&] { m_pRemoteSynth->UnadviseSink(this); });
          }
        },
        CMessageThread::EHostCall::kClose);
  });
  // Nothing feeds the synthesizer fifo any more; the worker stops before what it uses goes.
  Guarded([&] { StopWorker(); });
  // A close that arrives during a modal run is handed over into that run. Disconnecting ends
  // the transfer, and the rest waits until its caller has unwound, so nothing is deleted
  // under it.
  bool done = false;
  bool closingOnMessageThread = m_messageThread && m_messageThread->IsCurrent();
  for (;;) {
    bool ran = true;
    Guarded([&] {
      ran = RunOnMessageThread(
          [&] {
            if (InModalRun() && !closingOnMessageThread) return;
            Guarded([&] {
              delete m_pDisp;
              m_pDisp = nullptr;
            });
            m_automationWake.Detach();
            Guarded([&] {
              if (m_pEditor) m_pEditor->Uninitialize();
            });
            // The device stopped with Disconnect; the stream goes before the remote
            // synthesizer whose audio link it reads.
            Guarded([&] { ReleaseStream(); });
            Guarded([&] {
              if (m_pModel) m_pModel->WatchAutomation(nullptr);
              m_pModel.reset();
            });
            Guarded([&] {
              delete m_pRemoteSynth;
              m_pRemoteSynth = nullptr;
            });
            done = true;
          },
          CMessageThread::EHostCall::kClose);
    });
    if (done || !ran) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The message thread cannot join itself: closing on it (the process exits there, or a host closes from inside a
  // callback made there) leaves it to itself. The exit's hook keeps the objects a host call already under way may
  // still reach (a host may exit on one thread while another calls the instance): it only stops the thread.
  if (closingOnMessageThread)
    (void)m_messageThread.release();
  else if (m_exited)
    Guarded([&] {
      if (m_messageThread) m_messageThread->Stop();
    });
  else
    Guarded([&] { m_messageThread.reset(); });
  if (!m_exited) {
    m_pMasterFifo.reset();
    m_pGUIFifo.reset();
    m_pTargetFifo.reset();
  }
  Guarded([&] { m_parts.UninitializeCaches(); });
  m_bInitialised = false;
  m_pAtomicInstance.reset();
}

namespace {

std::function<void(int32_t)>& CallLeftProbe() {
  static std::function<void(int32_t)> probe;
  return probe;
}

}  // namespace

void Z62Vst::SetCallLeftProbe(std::function<void(int32_t opcode)> probe) { CallLeftProbe() = std::move(probe); }

void Z62Vst::CallLeft(int32_t opcode) {
  if (const std::function<void(int32_t)>& probe = CallLeftProbe()) probe(opcode);
}

bool Z62Vst::RunOnMessageThread(const std::function<void()>& fn, CMessageThread::EHostCall kind) {
  if (!m_messageThread) {
    fn();
    return true;
  }
  if (kind == CMessageThread::EHostCall::kEditor) return m_messageThread->CallAndWait(fn, kind);
  // The host's other calls wait for this one's end in its nested runs, in their order.
  return m_messageThread->CallAndWait(
      [&fn] {
        CUnattendedTransferHold hold;
        fn();
      },
      kind);
}

bool Z62Vst::IsEditorCall(int32_t opcode) {
  return opcode == effEditKeyDown || opcode == effEditKeyUp || opcode == effSetEditKnobMode ||
         (opcode >= effEditGetRect && opcode <= effEditSleep);
}

bool Z62Vst::NeedsMessageThread(int32_t opcode) const {
  switch (opcode) {
    case effSetProgram:
    case effGetProgram:
    case effSetProgramName:
    case effGetProgramName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effGetChunk:
    case effSetChunk:
    case effGetProgramNameIndexed:
    case effEditKeyDown:
    case effEditKeyUp:
    case effSetEditKnobMode: return true;
    default: return opcode >= effEditGetRect && opcode <= effEditSleep;
  }
}

bool Z62Vst::StartsTheInstance(int32_t opcode, intptr_t value) {
  switch (opcode) {
    case effMainsChanged: return value != 0;
    // Real use: a restore or a save needs the model, a program change the synthesizer, a window the editor, and
    // a parameter's name or value the model (hosts make their automation lanes before they switch a plug-in on).
    case effSetChunk:
    case effGetChunk:
    case effSetProgram:
    case effGetParamName:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effEditGetRect:
    case effEditOpen: return true;
    default: return false;
  }
}

intptr_t Z62Vst::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // A chunk call of another thread, which may run long, is counted from its first step to its last, in a refused
  // instance as in a running one: the close waits for it before the object goes (~Z62Vst). One that comes once the
  // close has begun finds nothing.
  const bool chunkCall = opcode == effGetChunk || opcode == effSetChunk;
  // So is every other call of the model that reaches the message thread (a program change, a name or a parameter's
  // text): its last steps after the message thread's answer read the object too.
  const bool handedOver = chunkCall || (NeedsMessageThread(opcode) && !IsEditorCall(opcode));
  // A call that puts the instance to use while another thread starts it waits for the start's end, then runs as it
  // would after it, on what the start made; the others never wait. The calls that read nothing the start makes, the
  // audio thread's among them, take no lock.
  const bool startsTheInstance = StartsTheInstance(opcode, value);
  SEntry entry = chunkCall || startsTheInstance || NeedsMessageThread(opcode) || opcode == effSetSampleRate
                     ? EnterCall(handedOver, startsTheInstance, !IsEditorCall(opcode))
                     : SEntry{false, false, true, false, false};
  if (entry.refused) return 0;
  // The call that makes the start goes on in the object after it (mains on resumes and asks the host for MIDI, which
  // may answer slowly): inside to its return, as a chunk call is, so that a close of another thread waits for it. An
  // editor call is not: it waits for the message thread, which a close made there could not leave to it.
  if (entry.startsNow && !entry.counted && !IsEditorCall(opcode)) {
    // The close waits for the start's end before it counts the calls inside: this one is counted before that.
    std::lock_guard guard(m_chunkCallLock);
    ++m_chunkCallsInside;
    entry.counted = true;
  }
  struct SInside {
    Z62Vst* const self;
    const int32_t opcode;
    ~SInside() {
      if (!self) return;
      self->LeaveChunkCall();
      // The object may be gone from here on.
      CallLeft(opcode);
    }
  } inside{entry.counted ? this : nullptr, opcode};
  // The host's echo of its restore is told by the host's own calls, whenever the plug-in's thread runs them. Made
  // after the count: the call's last step on it comes before the call leaves, and a close may delete the object.
  const CRestoreEcho::CHostCall echoTimed(m_restoreEcho, opcode);
  if (entry.startsNow) {
    if (opcode == effSetChunk && ptr && value > 0) {
      std::lock_guard guard(m_chunkCallLock);
      m_startRestore = {ptr, value, index != 0};
    }
    RunStart();
  }
  // Taken down by the exit's hook: what the host asks now finds nothing to ask.
  if (m_exited && opcode != effClose) return 0;
  if (entry.beforeStart)
    if (const std::optional<intptr_t> answer = AnswerBeforeStart(opcode, index, value, ptr, opt, entry)) return *answer;
  // Nothing started yet, or a start under way on another thread: no model to read, no editor, no message thread it
  // could wait for, as the instance answers before its start.
  if (!entry.started && NeedsMessageThread(opcode)) return 0;
  // Nor does the host's rate read what the start makes.
  if (opcode == effSetSampleRate && !entry.started) {
    SetSampleRate(opt, false);
    return 0;
  }
  if (m_refused && chunkCall) return KeptChunk(opcode, index != 0, value, ptr);
  if (opcode == effClose || !NeedsMessageThread(opcode))
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
  if (entry.counted && chunkCall) {
    // Without the message thread (never started) there is nothing to save and nothing to restore into: a restore
    // never runs on the host's thread.
    if (!m_messageThread) return 0;
    if (opcode == effGetChunk) return GetChunkWithoutWaiting(static_cast<void**>(ptr), index != 0);
    return SetChunkFromOtherThread(index, value, ptr, opt);
  }
  // Handing it over would wake the message thread for nothing, as often as the host calls.
  if (opcode == effEditIdle && m_pEditor && m_pEditor->IdlesOnItsOwn()) return 0;
  // Nor for a close with nothing to take down: a transfer that runs unattended keeps the message thread until its
  // end, and the host's close of a window it never opened would stand still for as long.
  if (opcode == effEditClose && m_pEditor && m_pEditor->HasNothingToClose()) return 0;
  // From the host's threads a call of the model never waits behind a transfer or a question: it is answered from
  // what the instance holds, or kept, when a nested run of the message thread holds it.
  if (!IsEditorCall(opcode) && m_messageThread && !m_messageThread->IsCurrent())
    return CallFromOtherThread(opcode, index, value, ptr, opt);
  intptr_t result = 0;
  RunOnMessageThread(
      [&] {
        // What the host automated before this call is in the model before the call reads it.
        FlushAutomation();
        result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
      },
      IsEditorCall(opcode) ? CMessageThread::EHostCall::kEditor : CMessageThread::EHostCall::kModel);
  return result;
}

bool Z62Vst::getEffectName(char* name) {
  if (!name) return true;
  std::strncpy(name, m_identity.effectName, 31);
  name[31] = 0;
  return true;
}

bool Z62Vst::getVendorString(char* text) {
  if (text) VstCopyText(text, kZ62VstVendor, 63);
  return true;
}

bool Z62Vst::getProductString(char* text) {
  CheckHost();
  if (text) VstCopyText(text, m_hostIsStandalone ? kZ62VstStandaloneProduct : m_identity.effectName, 63);
  return true;
}

int32_t Z62Vst::canDo(char* text) {
  static constexpr const char* kCanDo[] = {
      "Z6200", "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};
  if (!text) return 0;
  for (const char* entry : kCanDo)
    if (std::strcmp(text, entry) == 0) return 1;
  return 0;
}

int32_t Z62Vst::getPlugCategory() { return m_bInst ? kPlugCategSynth : kPlugCategEffect; }

namespace {

bool FillPin(int32_t index, int32_t count, const char* label, VstPinProperties* properties) {
  if (index < 0 || index >= count) return false;
  if (properties) {
    VstCopyText(properties->label, label, 63);
    properties->flags = index < 2 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
  }
  return true;
}

}  // namespace

bool Z62Vst::getInputProperties(int32_t index, VstPinProperties* properties) {
  return FillPin(index, m_effect.numInputs, m_identity.effectName, properties);
}

bool Z62Vst::getOutputProperties(int32_t index, VstPinProperties* properties) {
  return FillPin(index, m_effect.numOutputs, m_identity.effectName, properties);
}

void Z62Vst::ResetBankSelect(int entry) {
  m_bankSelect[entry].msb.store(0xFF, std::memory_order_relaxed);
  m_bankSelect[entry].lsb.store(0xFF, std::memory_order_relaxed);
}

Z62Vst::SBankSelect Z62Vst::GetBankSelect(int entry) const {
  if (entry < 0 || entry >= kNumBankSelects) return {0xFF, 0xFF};
  return {m_bankSelect[entry].msb.load(std::memory_order_relaxed),
          m_bankSelect[entry].lsb.load(std::memory_order_relaxed)};
}

void Z62Vst::SetBankSelect(int entry, SBankSelect value) {
  if (entry < 0 || entry >= kNumBankSelects) return;
  m_bankSelect[entry].msb.store(value.msb, std::memory_order_relaxed);
  m_bankSelect[entry].lsb.store(value.lsb, std::memory_order_relaxed);
}

void Z62Vst::StoreBankSelect(int entry, uint8_t controller, uint8_t value) {
  if (entry < 0 || entry >= kNumBankSelects) return;
  (controller == 0 ? m_bankSelect[entry].msb : m_bankSelect[entry].lsb).store(value, std::memory_order_relaxed);
}
