// The host's chunk request without waiting for a transfer: a connection's receive-all or the editor's Transmit All
// takes many seconds (and for as long as the link's time-outs when the synthesizer stops answering), and a host asking
// for its state meanwhile would stand still with it. The request goes to the message thread as every other; when a
// transfer runs there before its turn comes, it is answered on the host's thread from the image as it was when the
// transfer began; while the host's own restore runs there, from what the host restores.

#include "plugin/Z62Vst.h"

#include "files/NativeStreamReader.h"
#include "files/PersistParams.h"
#include "platform/services/UnattendedTransferHold.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr auto kChunkAnswerLimit = std::chrono::minutes(2);
}  // namespace

struct Z62Vst::SChunkCall {
  std::mutex lock;
  std::condition_variable changed;
  bool started = false;    // the message thread took the request
  bool done = false;       // and answered it
  bool abandoned = false;  // answered from the last complete image (or the host view) instead
  bool refused = false;    // answered by the close before the message thread took it: no chunk, nothing restored
  bool held = false;       // a nested run of the message thread keeps it behind a transfer or a question
  bool kept = false;       // a write answered before it ran: it runs when its turn comes, nobody waiting
  // A kept write's place among the host's automation (the host's sets before its call): later sets wait for its run.
  std::uint64_t madeAt = 0;
  CAutomationOrder::Mark order;
  intptr_t result = 0;
  // The message thread's call, withdrawn once nobody waits for it: a read answered without it, a restore replaced.
  CMessageThread::HostCallRef posted;
  // The message thread's answer, which the host's thread hands out: written by it alone, before done.
  std::shared_ptr<std::vector<uint8_t>> bytes = std::make_shared<std::vector<uint8_t>>();
};

// Listed from the call's entry to its return, or to its run when it is kept.
struct Z62Vst::SListedCall {
  Z62Vst& self;
  const std::shared_ptr<SChunkCall>& call;
  // A kept call leaves the list once it has run; the message thread marks a restore kept once its send begins.
  ~SListedCall() {
    if (!WasKept(*call)) self.RemoveChunkCall(call);
  }
};

struct Z62Vst::SPendingRestore {
  bool isPreset = false;
  std::vector<uint8_t> bytes;
  // Kept with the program it leaves counted as a kept change (NoteRestoreKept), before it can run.
  mutable std::atomic<bool> counted{false};
  // Its place among the host's restores, given as it becomes the pending one (m_chunkCallLock): of two kept restores
  // the later one runs, whichever thread keeps it first.
  mutable std::uint64_t order = 0;
};

std::shared_ptr<const Z62Vst::SPendingRestore> Z62Vst::BeginPendingRestore(bool isPreset, const void* data,
                                                                           intptr_t size) {
  auto pending = std::make_shared<SPendingRestore>();
  pending->isPreset = isPreset;
  if (data != nullptr && size > 0)
    pending->bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  ShowPendingRestore(pending);
  return pending;
}

void Z62Vst::ShowPendingRestore(const std::shared_ptr<const SPendingRestore>& pending) {
  {
    std::lock_guard guard(m_chunkCallLock);
    pending->order = ++m_restoreOrder;
    m_pendingRestore[pending->isPreset ? 1 : 0] = pending;
    // A project goes over a preset given before it: the preset it leaves is its own.
    if (!pending->isPreset) m_pendingRestore[1].reset();
  }
  // The requests already waiting look again.
  WakeChunkCalls();
}

std::function<intptr_t()> Z62Vst::RestoreWork(std::shared_ptr<const SPendingRestore> pending, int32_t index,
                                              float opt) {
  return [this, index, opt, pending = std::move(pending)] {
    // The host's other calls wait for this one's end in its nested runs, in their order.
    CUnattendedTransferHold hold;
    // What the host automated before this call is in the model before the call reads it.
    FlushAutomation();
    void* bytes = pending->bytes.empty() ? nullptr : const_cast<uint8_t*>(pending->bytes.data());
    const intptr_t result = AudioEffectX::dispatcher(effSetChunk, index, intptr_t(pending->bytes.size()), bytes, opt);
    // The program it leaves is what the host reads while a later hold stands, unless a kept change waits.
    NoteProgramChangeRan(pending->counted.load());
    // Kept: its chunk was the host's state until now.
    EndPendingRestore(pending);
    if (TakeSaveLackingWrites()) NoteHostSaveBeforeOwnWrites();
    // The parameters' texts the host read meanwhile were the state's before it.
    TellParamTextsChanged();
    return result;
  };
}

std::function<intptr_t()> Z62Vst::SentRestoreLetsGo(const std::shared_ptr<SChunkCall>& call,
                                                    std::shared_ptr<const SPendingRestore> pending,
                                                    std::function<intptr_t()> work) {
  return [this, call, pending = std::move(pending), work = std::move(work)] {
    // Kept before it ran: nobody waits for it.
    SRestoreWaitedFor waited;
    if (!WasKept(*call)) waited = {call, pending};
    struct SBack {
      Z62Vst& self;
      SRestoreWaitedFor before;
      ~SBack() { self.m_restoreWaitedFor = std::move(before); }
    } back{*this, std::exchange(m_restoreWaitedFor, std::move(waited))};
    return work();
  };
}

void Z62Vst::LetWaitingRestoreGo() {
  const SRestoreWaitedFor waited = std::exchange(m_restoreWaitedFor, {});
  if (!waited.call) return;
  // From here on it runs as a restore kept before it ran: the host reads back the program it restored, its calls
  // meanwhile are answered or kept as beside a transfer, and the automation it sets after the restore waits for the
  // restore's end.
  NoteRestoreKept(*waited.pending);
  ++m_keptWritesRunning;
  std::lock_guard guard(waited.call->lock);
  waited.call->kept = true;
  waited.call->order = m_automationOrder->Keep(waited.call->madeAt);
  waited.call->changed.notify_all();
}

void Z62Vst::EndPendingRestore(const std::shared_ptr<const SPendingRestore>& pending) {
  std::lock_guard guard(m_chunkCallLock);
  auto& shown = m_pendingRestore[pending->isPreset ? 1 : 0];
  if (shown == pending) shown.reset();
}

std::shared_ptr<const Z62Vst::SPendingRestore> Z62Vst::PendingAnswer(bool isPreset) {
  std::lock_guard guard(m_chunkCallLock);
  std::shared_ptr<const SPendingRestore> pending = m_pendingRestore[isPreset ? 1 : 0];
  // The project's bytes lack a preset given after them and the values the host set since (their bits wait for the
  // restore's end): both go over the project once it has run.
  if (pending && !isPreset && (m_pendingRestore[1] || m_paramPending.load(std::memory_order_acquire) != 0))
    m_savedLackingWrites = true;
  return pending;
}

bool Z62Vst::TakeSaveLackingWrites() {
  // Under the lock that shows the pending restores: a save that found one noted it before the restore's end took it.
  std::lock_guard guard(m_chunkCallLock);
  return std::exchange(m_savedLackingWrites, false);
}

intptr_t Z62Vst::SetChunkFromOtherThread(int32_t index, intptr_t value, void* ptr, float opt) {
  auto call = std::make_shared<SChunkCall>();
  call->madeAt = m_automationOrder->Now();
  if (!AddChunkCall(call)) return 0;
  const SListedCall listed{*this, call};
  struct SPendingScope {
    Z62Vst& self;
    std::shared_ptr<const SPendingRestore> pending;
    ~SPendingScope() {
      if (pending) self.EndPendingRestore(pending);
    }
  } scope{*this, nullptr};
  {
    // Shown as the pending restore and queued in one step: the host's restores of two threads run in the order their
    // bytes were shown, so that the later one is what the instance holds and what a save gives back.
    std::lock_guard order(m_restoreOrderLock);
    scope.pending = BeginPendingRestore(index != 0, ptr, value);
    // Restored from the pending copy of the host's bytes, which outlives this call when the restore is kept: a call
    // the close answers first never runs.
    if (!PostChunkCall(call, SentRestoreLetsGo(call, scope.pending, RestoreWork(scope.pending, index, opt)))) return 0;
  }
  {
    std::unique_lock lock(call->lock);
    call->changed.wait(
        lock, [&] { return call->done || call->refused || call->kept || HeldForGood(*call) || BesideTransfer(*call); });
    if (call->done) return call->result;
    if (call->refused) return 0;
    // Its send has begun on the message thread, which kept it: the pending restore stays until its run ends.
    if (call->kept) {
      scope.pending.reset();
      return 1;
    }
    // Held behind a transfer or a question: the host's thread goes on with its bytes taken, as a save meanwhile
    // answers with them; the restore runs once the hold ends. Noted before it can run: its run is told after.
    call->kept = true;
    call->order = m_automationOrder->Keep(call->madeAt);
    NoteRestoreKept(*scope.pending);
  }
  if (!scope.pending->isPreset) ReplaceKeptRestore(call, scope.pending);
  scope.pending.reset();
  return 1;
}

void Z62Vst::ReplaceKeptRestore(const std::shared_ptr<SChunkCall>& call,
                                std::shared_ptr<const SPendingRestore> pending) {
  if (m_keptRestoreProbe) m_keptRestoreProbe();
  std::shared_ptr<SChunkCall> earlier;
  std::shared_ptr<const SPendingRestore> earlierBytes;
  {
    std::lock_guard guard(m_chunkCallLock);
    if (pending->order < m_keptRestoreOrder) {
      // Another thread has kept a later restore already: this one is the earlier, and it is withdrawn in its stead.
      earlier = call;
      earlierBytes = std::move(pending);
    } else {
      m_keptRestoreOrder = pending->order;
      earlier = std::exchange(m_keptRestore, call);
      earlierBytes = std::exchange(m_keptRestoreBytes, std::move(pending));
    }
  }
  // Begun already, it runs to its end, and this one after it.
  if (!earlier || !m_messageThread->WithdrawHostCall(earlier->posted)) return;
  // Never run: nothing of it stays listed or counted, nor holds the host's automation set after it.
  {
    std::lock_guard guard(earlier->lock);
    earlier->order.reset();
  }
  RemoveChunkCall(earlier);
  if (earlierBytes->counted.load()) ForgetKeptProgramChange();
}

void Z62Vst::KeptRestoreBegins(const std::shared_ptr<SChunkCall>& call) {
  std::lock_guard guard(m_chunkCallLock);
  if (m_keptRestore != call) return;
  m_keptRestore.reset();
  m_keptRestoreBytes.reset();
}

void Z62Vst::LeaveChunkCall() {
  // Told with the lock held: the close that wakes deletes the object, and may do so only once this call has let go.
  std::lock_guard guard(m_chunkCallLock);
  --m_chunkCallsInside;
  m_chunkCallLeft.notify_all();
}

int Z62Vst::ChunkCallsInside() {
  std::lock_guard guard(m_chunkCallLock);
  return m_chunkCallsInside;
}

bool Z62Vst::AddChunkCall(const std::shared_ptr<SChunkCall>& call) {
  std::lock_guard guard(m_chunkCallLock);
  if (m_chunkCallsShut) return false;
  m_chunkCalls.push_back(call);
  return true;
}

void Z62Vst::RemoveChunkCall(const std::shared_ptr<SChunkCall>& call) {
  std::lock_guard guard(m_chunkCallLock);
  m_chunkCalls.erase(std::remove(m_chunkCalls.begin(), m_chunkCalls.end(), call), m_chunkCalls.end());
}

bool Z62Vst::PostChunkCall(const std::shared_ptr<SChunkCall>& call, std::function<intptr_t()> work,
                           CMessageThread::EHostCall kind) {
  // A request the ending message thread drops unrun is answered with no chunk rather than waited for.
  struct SAnswered {
    std::shared_ptr<SChunkCall> call;
    ~SAnswered() {
      std::lock_guard guard(call->lock);
      call->done = true;
      call->changed.notify_all();
    }
  };
  auto answered = std::shared_ptr<SAnswered>(new SAnswered{call});
  // The request outlives the object when a close on the message thread answered it: then it touches nothing of it.
  const bool posted = m_messageThread->PostHostCall(
      [this, call, answered, work = std::move(work)] {
        bool kept = false;
        {
          std::lock_guard guard(call->lock);
          if (call->abandoned || call->refused) return;
          call->started = true;
          kept = call->kept;
        }
        if (kept) {
          KeptRestoreBegins(call);
          // The host's calls made while its kept writes run are answered as beside a transfer, from what the
          // instance holds as they begin, rather than wait for them all.
          if (m_keptWritesRunning.load() == 0) RefreshHostView();
          ++m_keptWritesRunning;
          WakeChunkCalls();
        }
        intptr_t result = 0;
        ++m_chunkCallsRunning;
        try {
          result = work();
        } catch (...) {
        }
        --m_chunkCallsRunning;
        CAutomationOrder::Mark order;
        {
          std::lock_guard guard(call->lock);
          // A restore whose host thread went on once its send began (LetWaitingRestoreGo, which counted it among the
          // kept writes running) ends as a kept one.
          kept = call->kept;
          call->result = result;
          call->done = true;
          order = std::move(call->order);
          call->changed.notify_all();
        }
        if (kept) --m_keptWritesRunning;
        if (order) {
          // The automation the host set after this write, which waited for it, now goes over what it left.
          order.reset();
          try {
            FlushAutomation();
          } catch (...) {
          }
        }
        // Nobody waits for a kept write: it leaves the calls the close would answer once it has run.
        if (kept) RemoveChunkCall(call);
      },
      kind,
      [call] {
        std::lock_guard guard(call->lock);
        call->held = true;
        call->changed.notify_all();
      },
      &call->posted);
  return posted;
}

void Z62Vst::ShutChunkCalls() {
  std::vector<std::shared_ptr<SChunkCall>> calls;
  {
    std::unique_lock guard(m_chunkCallLock);
    m_chunkCallsShut = true;
    calls = m_chunkCalls;
    m_startEnded.wait(guard, [this] { return m_startThread == std::thread::id(); });
  }
  // Answered as a message thread that ends answers the calls it drops; those it runs already end as they would.
  for (const auto& call : calls) {
    std::lock_guard guard(call->lock);
    if (!call->started) call->refused = true;
    call->changed.notify_all();
  }
}

void Z62Vst::WaitForChunkCalls(bool onMessageThread) {
  // Every call inside is bounded by what it waits for: the message thread's work (the link's time-outs, which the
  // close's abort cuts short), a copy of the host's bytes. Those the message thread runs below a close made on it
  // cannot end before the close does.
  std::unique_lock guard(m_chunkCallLock);
  const int running = onMessageThread ? m_chunkCallsRunning : 0;
  m_chunkCallLeft.wait(guard, [&] { return m_chunkCallsInside <= running; });
}

bool Z62Vst::HeldForGood(const SChunkCall& call) const { return call.held && !call.started; }

bool Z62Vst::BesideTransfer(const SChunkCall& call) const {
  return !call.started && (m_keptWritesRunning.load() > 0 || (m_pRemoteSynth && m_pRemoteSynth->TransferRuns()));
}

void Z62Vst::OnTransferBegins() {
  // The image is still whole: what the host reads while the transfer holds its calls is read now.
  RefreshHostView();
  // A host's restore that begins to send or receive no longer holds its thread.
  LetWaitingRestoreGo();
  WakeChunkCalls();
}

void Z62Vst::OnTransferEnds() { m_paramKeptBesideTransfer |= m_paramPending.load(std::memory_order_acquire); }

void Z62Vst::WakeChunkCalls() {
  std::vector<std::shared_ptr<SChunkCall>> calls;
  {
    std::lock_guard guard(m_chunkCallLock);
    calls = m_chunkCalls;
  }
  for (const auto& call : calls) {
    std::lock_guard guard(call->lock);
    call->changed.notify_all();
  }
}

intptr_t Z62Vst::GetChunkWithoutWaiting(void** data, bool isPreset) {
  if (data) *data = nullptr;
  auto call = std::make_shared<SChunkCall>();
  // Waiting from here to the return: every request waiting when a transfer begins is answered then, whichever host
  // thread made it.
  if (!AddChunkCall(call)) return 0;
  const SListedCall listed{*this, call};
  const bool posted = PostChunkCall(
      call,
      [this, call, isPreset]() -> intptr_t {
        // Run before the host's restore kept behind a question (reads go on there), or beneath one that runs: its
        // chunk is the state the host has given, as when this thread's wait below finds it first.
        if (const std::shared_ptr<const SPendingRestore> pending = PendingAnswer(isPreset)) {
          *call->bytes = pending->bytes;
          m_getChunkSkipCount = m_getChunkBaseCount.load();
          return intptr_t(call->bytes->size());
        }
        // What the host automated before this call is in the model before the call reads it.
        FlushAutomation();
        // Into the request's own bytes, never through the host's pointer: a request given up on may still run.
        void* bytes = nullptr;
        return SaveChunk(*call->bytes, &bytes, isPreset);
      },
      CMessageThread::EHostCall::kRead);
  if (!posted) return 0;

  std::ostringstream stream(std::ios::binary);
  bool saved = false;
  bool fromComplete = false;
  std::shared_ptr<const SPendingRestore> pending;
  const auto pendingRestore = [&] {
    pending = PendingAnswer(isPreset);
    return pending != nullptr;
  };
  bool done = false;
  {
    std::unique_lock lock(call->lock);
    // Every piece of the message thread's work is bounded by the link's own time-outs, and a request its modal runs
    // hold waits only behind a transfer, which is answered here at once from the last complete image; a message
    // thread that has not answered in minutes is stuck, and the host is told there is no chunk, with a line that
    // says why, rather than stand still with it.
    const bool answered = call->changed.wait_for(lock, kChunkAnswerLimit, [&] {
      if (call->done || call->refused) return true;
      if (call->started || !m_pRemoteSynth) return false;
      // The host's own restore waits before this request: its chunk is the state the host has given.
      if (pendingRestore()) return true;
      const Z6200::FTYPE type =
          isPreset ? PresetStreamType(int(m_pRemoteSynth->GetSoundMode())) : Z6200::kFTypeBankChunk;
      try {
        // A preset while the host's restore of its project is sent: the project's current sound, as the save after
        // the restore holds it.
        fromComplete = m_pRemoteSynth->SaveCompleteImage(stream, type, &saved) ||
                       (isPreset && m_pRemoteSynth->SaveRestoringSound(stream, &PresetStreamType, &saved));
      } catch (...) {
        fromComplete = true;
        saved = false;
      }
      return fromComplete;
    });
    done = call->done;
    if (!done) call->abandoned = true;
    if (call->refused && !done) return 0;
    if (!answered) {
      std::fprintf(stderr, "J7: the plug-in's state could not be saved: its message thread did not answer\n");
      return 0;
    }
  }
  // Answered without it: nothing of the request stays queued or held.
  if (!done) m_messageThread->WithdrawHostCall(call->posted);
  // Each answer in bytes of its own, kept for this thread: another thread's save never writes what it handed out.
  CHandedChunks::Bytes answer;
  if (done) {
    if (call->result > 0) answer = call->bytes;
  } else if (pending) {
    // Answered from the restore's own copy, which nothing writes while the host may still read this answer.
    answer = CHandedChunks::Bytes(pending, &pending->bytes);
  } else if (saved) {
    // A part of a chunk is no chunk: the host is told there is none rather than keep a piece.
    const std::string bytes = stream.str();
    answer = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
  }
  void* bytes = m_handed.Keep(isPreset, answer);
  if (!bytes) return 0;
  if (data) *data = bytes;
  // The message thread's own save has set the skip count already.
  if (!done) m_getChunkSkipCount = m_getChunkBaseCount.load();
  return intptr_t(answer->size());
}

intptr_t Z62Vst::CallFromOtherThread(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  const bool reads = ReadsHostView(opcode);
  // Reads run under a question, where the host's program change is kept: until it has run, the host reads the
  // program it gave.
  if (opcode == effGetProgram && ProgramChangeKept()) return AnswerFromHostView(opcode, index, ptr);
  // And that program's name, read as the program's of that number.
  if (opcode == effGetProgramName && ProgramChangeKept()) {
    CallFromOtherThread(effGetProgramNameIndexed, AnswerFromHostView(effGetProgram, 0, nullptr), 0, ptr, 0);
    return 0;
  }
  auto call = std::make_shared<SChunkCall>();
  call->madeAt = m_automationOrder->Now();
  if (!AddChunkCall(call)) return 0;
  const SListedCall listed{*this, call};
  // The call's own text, never the host's: a read answered from the view, or a write kept, still runs later. A read
  // hands it to the host once it has run, when it wrote one (it holds no end else); a write runs on a copy of the
  // host's.
  auto text = std::make_shared<std::array<char, kHostTextSize>>();
  text->fill(reads ? 1 : 0);
  if (!reads && ptr) std::strncpy(text->data(), static_cast<const char*>(ptr), text->size() - 1);
  const auto written = [text]() -> const char* {
    return std::memchr(text->data(), 0, text->size()) != nullptr ? text->data() : nullptr;
  };
  // The call itself, weakly: its run asks whether it was kept.
  const std::weak_ptr<SChunkCall> self = call;
  const bool posted = PostChunkCall(
      call,
      [this, opcode, index, value, opt, text, reads, written, self] {
        // The host's other calls wait for this one's end in its nested runs, in their order.
        CUnattendedTransferHold hold;
        // What the host automated before this call is in the model before the call reads it.
        FlushAutomation();
        const intptr_t result = AudioEffectX::dispatcher(opcode, index, value, text->data(), opt);
        if (reads) NoteHostViewAnswer(opcode, index, result, written());
        if (opcode == effSetProgram)
          if (const auto kept = self.lock(); kept && WasKept(*kept)) NoteProgramChangeRan(true);
        return result;
      },
      reads ? CMessageThread::EHostCall::kRead : CMessageThread::EHostCall::kModel);
  if (!posted) return 0;
  {
    std::unique_lock lock(call->lock);
    call->changed.wait(lock,
                       [&] { return call->done || call->refused || HeldForGood(*call) || BesideTransfer(*call); });
    if (call->done) {
      if (const char* answer = reads && ptr ? written() : nullptr) std::memcpy(ptr, answer, std::strlen(answer) + 1);
      return call->result;
    }
    if (call->refused) return 0;
    // Held behind a transfer or a question: a read is answered from what the instance holds, a write runs once the
    // hold ends.
    (reads ? call->abandoned : call->kept) = true;
    if (!reads) call->order = m_automationOrder->Keep(call->madeAt);
    // Noted before the call can run: its run is told after.
    if (opcode == effSetProgram) NoteProgramChangeKept(value);
  }
  if (!reads) return 0;
  // Answered from the view: nothing of the call stays queued or held.
  m_messageThread->WithdrawHostCall(call->posted);
  return AnswerFromHostView(opcode, index, ptr);
}

void Z62Vst::NoteRestoreKept(const SPendingRestore& restore) {
  // The host reads back the program it restored, as its next save gives back the bytes: a project's selection, read
  // from the chunk's header and its part after the banks. A preset's run leaves the program as it is.
  if (restore.isPreset) return;
  const std::optional<int> program = Z6200::BankChunkSelectedNumber(restore.bytes.data(), restore.bytes.size());
  if (!program || *program >= kNumPrograms) return;
  NoteProgramChangeKept(*program);
  restore.counted = true;
}

bool Z62Vst::WasKept(SChunkCall& call) {
  std::lock_guard guard(call.lock);
  return call.kept;
}

void Z62Vst::PostKeptCall(std::function<intptr_t()> work, std::shared_ptr<const SPendingRestore> pending,
                          CAutomationOrder::Mark order) {
  auto call = std::make_shared<SChunkCall>();
  call->kept = true;
  call->order = std::move(order);
  if (!AddChunkCall(call)) return;
  if (!PostChunkCall(call, std::move(work))) {
    RemoveChunkCall(call);
    return;
  }
  if (pending && !pending->isPreset) ReplaceKeptRestore(call, std::move(pending));
}

std::optional<intptr_t> Z62Vst::AnswerBeforeStart(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt,
                                                  SEntry& entry) {
  if (opcode != effSetChunk && opcode != effGetChunk && opcode != effSetProgram) return std::nullopt;
  const bool isPreset = index != 0;
  // A copy of the host's bytes, which it may free once the call returns.
  std::shared_ptr<SPendingRestore> restore;
  if (opcode == effSetChunk && ptr != nullptr && value > 0) {
    restore = std::make_shared<SPendingRestore>();
    restore->isPreset = isPreset;
    restore->bytes.assign(static_cast<const uint8_t*>(ptr), static_cast<const uint8_t*>(ptr) + value);
  }
  CHandedChunks::Bytes saved;
  {
    std::lock_guard guard(m_chunkCallLock);
    if (m_startThread == std::thread::id()) {
      // The start has ended meanwhile: the call runs as after it, on what it made.
      entry.beforeStart = false;
      entry.started = m_startTried;
      return std::nullopt;
    }
    if (opcode == effGetChunk) {
      // The host's last restore of the kind is its state until then.
      for (auto kept = m_keptForStart.rbegin(); kept != m_keptForStart.rend() && !saved; ++kept)
        if (kept->restore && kept->restore->isPreset == isPreset)
          saved = CHandedChunks::Bytes(kept->restore, &kept->restore->bytes);
      // The host's bytes stay valid until the start that they make has ended.
      const auto* start = static_cast<const uint8_t*>(m_startRestore.data);
      if (!saved && start && m_startRestore.isPreset == isPreset)
        saved = std::make_shared<const std::vector<uint8_t>>(start, start + m_startRestore.size);
    } else if (opcode == effSetProgram || restore) {
      // An empty restore carries no state, as a running instance keeps its own when a restore fails.
      m_keptForStart.push_back({opcode, index, value, opt, restore, m_automationOrder->Keep(m_automationOrder->Now())});
    }
  }
  if (opcode == effSetChunk) return restore ? 1 : 0;
  if (opcode == effSetProgram) return 0;
  // The bytes handed out stay as they are until this thread's next save of their kind.
  void** data = static_cast<void**>(ptr);
  void* bytes = m_handed.Keep(isPreset, saved);
  if (data) *data = bytes;
  return bytes ? intptr_t(saved->size()) : 0;
}

void Z62Vst::RunKeptForStart(const std::vector<SKeptForStart>& kept) {
  for (const SKeptForStart& call : kept) {
    try {
      if (m_refused || !m_messageThread) {
        // Nothing runs: a refused instance saves back the host's last restore of each kind.
        if (call.restore) {
          std::lock_guard guard(m_keptLock);
          m_kept[call.restore->isPreset ? 1 : 0] = CHandedChunks::Bytes(call.restore, &call.restore->bytes);
        }
        continue;
      }
      if (call.restore) {
        // A save meanwhile answers with it, as with a restore held behind a transfer.
        ShowPendingRestore(call.restore);
        NoteRestoreKept(*call.restore);
        PostKeptCall(RestoreWork(call.restore, call.index, call.opt), call.restore, call.order);
        continue;
      }
      // The host reads the program it gave until the change has run, then the instance's own.
      NoteProgramChangeKept(call.value);
      PostKeptCall(
          [this, call] {
            CUnattendedTransferHold hold;
            FlushAutomation();
            const intptr_t result = AudioEffectX::dispatcher(call.opcode, call.index, call.value, nullptr, call.opt);
            NoteProgramChangeRan(true);
            return result;
          },
          nullptr, call.order);
    } catch (...) {
      // Nothing may unwind into the start's end.
    }
  }
}
