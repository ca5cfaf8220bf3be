// What a host sees of the synthesizer besides audio and MIDI: the automation section's 16
// parameters, the 128 sounds of the current bank as programs, and the editor's state as chunks
// made and read by the remote synthesizer's streams.

#include "plugin/Z62Vst.h"

#include "files/PersistParams.h"
#include "platform/HfcSystem.h"
#include "plugin/CParameter.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxParamText = 16;
constexpr int kMaxProgramName = 24;

// Empties text and appends at most maxLen characters of source.
void SetText(char* text, const char* source, int32_t maxLen) { VstCopyText(text, source, maxLen); }

}  // namespace

Z6200::FTYPE Z62Vst::PresetStreamType(int soundMode) {
  switch (soundMode) {
    case 2: return Z6200::kFTypeProgram;
    case 0: return Z6200::kFTypeCombination;
    case 4: return Z6200::kFTypeSong;
    default: return Z6200::kFTypeNone;
  }
}

void Z62Vst::setParameter(int32_t index, float value) {
  if (index < 0 || index >= kNumParams) return;
  m_automationOrder->NoteSet(index);
  m_paramValues[index].store(value, std::memory_order_relaxed);
  // Only the set that finds nothing pending wakes: the flush takes the ones that follow with it.
  if (m_paramPending.fetch_or(1u << index, std::memory_order_acq_rel) == 0) m_automationWake.Raise();
}

float Z62Vst::getParameter(int32_t index) {
  if (index < 0 || index >= kNumParams) return 0;
  return m_paramValues[index].load(std::memory_order_relaxed);
}

template <typename Write>
void Z62Vst::HostWrite(const Write& write) {
  ++m_hostWrites;
  struct SEnd {
    int& writes;
    ~SEnd() { --writes; }
  } end{m_hostWrites};
  write();
}

template <typename Write>
void Z62Vst::HostWritePart(const Write& write) {
  if (!m_messageThread || !m_pRemoteSynth) {
    HostWrite(write);
    return;
  }
  // From here a write of another thread (a dump that comes) is no part of the host's.
  m_pRemoteSynth->BeginHostWrite();
  struct SEnd {
    Z6200::IRemoteSynth& synth;
    bool ended = false;
    ~SEnd() {
      if (!ended) synth.EndHostWrite();
    }
  } end{*m_pRemoteSynth};
  std::uint64_t writes = 0;
  const std::uint64_t before = HostStampNow(writes);
  HostWrite(write);
  if (m_hostWriteProbe) m_hostWriteProbe();
  const std::uint64_t after = HostStampNow(writes);
  end.ended = true;
  const bool othersWrote = m_pRemoteSynth->EndHostWrite();
  NoteHostWrote(before, after, writes, othersWrote);
}

void Z62Vst::AutomationStale() {
  if (m_automationStale) return;
  m_automationStale = true;
  m_automationWake.Raise();
}

void Z62Vst::FlushAutomation() {
  if (!m_pModel) return;
  // Nothing set and nothing reported since the last flush: the cache is the model's.
  if (!m_automationStale && m_paramPending.load(std::memory_order_acquire) == 0) return;
  // The host's values are its own write, not told back; a flush that only reads the model writes nothing. The values
  // it writes are those taken here: one the host sets meanwhile waits for the next flush, never slipping into a flush
  // begun as a read, where its write would pass for somebody else's. Those the host set after a write of its own that
  // is still kept stay pending until that write has run (the cache keeps them meanwhile), or the write would put its
  // value over theirs.
  uint32_t pending = m_paramPending.load(std::memory_order_acquire);
  uint32_t waiting = 0;
  do {
    waiting = m_automationOrder->SetAfterKept(pending);
  } while (
      !m_paramPending.compare_exchange_weak(pending, waiting, std::memory_order_acq_rel, std::memory_order_acquire));
  pending &= ~waiting;
  if (!m_automationStale && pending == 0) return;
  m_automationStale = false;
  // Only values that waited for a transfer to end: what the plug-in held its calls for (the connection's receive-all)
  // is still what the synthesizer holds, as a program selection of the plug-in's own leaves it. A value set since
  // counts as an edit.
  const bool kept = pending != 0 && (pending & ~m_paramKeptBesideTransfer) == 0;
  m_paramKeptBesideTransfer &= waiting;
  if (pending != 0)
    HostWritePart([&] {
      if (kept && m_pRemoteSynth) m_pRemoteSynth->HostWriteWasKept();
      FlushAutomationValues(pending);
    });
  else
    HostWrite([&] { FlushAutomationValues(0); });
}

void Z62Vst::FlushAutomationValues(uint32_t pending) {
  for (int32_t index = 0; index < kNumParams; ++index) {
    SZ62VstParamDesc desc{};
    if (!m_pModel->GetAutomationParamDesc(index, &desc)) continue;
    const int range = desc.maximum - desc.minimum + 1;
    float cached = m_paramValues[index].load(std::memory_order_relaxed);
    if (pending & (1u << index)) {
      int v = CParameter::QuantizeToInt(cached, range, desc.minimum);
      // Automation that repeats a value sends nothing to the synthesizer.
      if (v != m_pModel->GetAutomationParamI(desc.id)) m_pModel->PutAutomationParamI(desc.id, v);
    }
    // The model's value, unless the host set a newer one meanwhile.
    float current = CParameter::RegulateFromInt(m_pModel->GetAutomationParamI(desc.id), range, desc.minimum);
    if (!(m_paramPending.load(std::memory_order_acquire) & (1u << index)))
      m_paramValues[index].compare_exchange_strong(cached, current, std::memory_order_relaxed);
  }
}

void Z62Vst::getParameterName(int32_t index, char* text) {
  SZ62VstParamDesc desc{};
  if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc)) {
    desc.name[sizeof(desc.name) - 1] = 0;
    SetText(text, desc.name, kMaxParamText);
  }
}

void Z62Vst::getParameterLabel(int32_t index, char* text) {
  SZ62VstParamDesc desc{};
  if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc)) {
    desc.unit[sizeof(desc.unit) - 1] = 0;
    SetText(text, desc.unit, kMaxParamText);
  }
}

void Z62Vst::getParameterDisplay(int32_t index, char* text) {
  SZ62VstParamDesc desc{};
  if (text && m_pModel && m_pModel->GetAutomationParamDesc(index, &desc))
    SetText(text, m_pModel->GetAutomationParamS(desc.id).c_str(), kMaxParamText);
}

int32_t Z62Vst::getProgram() {
  if (!m_pModel) return AudioEffectX::getProgram();
  return m_pModel->GetCurSound().number;
}

bool Z62Vst::SongRunsInSequencer() { return m_pRemoteSynth && GetMode() == 4 && m_pRemoteSynth->GetSongRunning(); }

void Z62Vst::setProgram(int32_t program) {
  const bool echo = TakeRestoreEcho(program);
  // Some hosts follow a chunk transfer with program changes of their own that would select
  // another sound than the chunk's; those are skipped.
  if (m_setChunkSkipCount > 0) {
    --m_setChunkSkipCount;
    return;
  }
  if (m_getChunkSkipCount > 0) {
    --m_getChunkSkipCount;
    return;
  }
  // The restore's sound is current already, with the restore's edit: selecting it again would replace the edit.
  if (echo) return;
  if (SongRunsInSequencer()) return;
  m_curProgram = program;
  if (!m_pModel) return;
  // The host's selection ends a running audition as its Cancel, in the bank from before it: the Cancel would put
  // that sound back over the host's later on.
  if (m_pRemoteSynth && m_pRemoteSynth->GetAuditionState()) m_pRemoteSynth->EndAudition(false);
  SZ62VstSound sound = m_pModel->GetCurSound();
  sound.number = uint8_t(program & 0xFF);
  m_pModel->PutCurSound(sound);
}

void Z62Vst::ArmRestoreEcho() {
  if (!m_pModel || !m_pRemoteSynth) return;
  m_restoreEcho.Arm(GetMode(), m_pModel->GetCurSound(), m_pRemoteSynth->UserCommands());
}

bool Z62Vst::TakeRestoreEcho(int32_t program) {
  // Without them no restore ran, and nothing was armed.
  if (!m_pModel || !m_pRemoteSynth) return false;
  return m_restoreEcho.Take(program, GetMode(), m_pModel->GetCurSound(), m_pRemoteSynth->UserCommands());
}

bool Z62Vst::getProgramNameIndexed(int32_t, int32_t index, char* text) {
  if (!m_pModel || !m_pRemoteSynth || !text) return false;
  std::string name;
  // While the host's restore of a project is sent, the names it leaves: its call has returned, and the host reads
  // them as the restore's as it reads its program.
  if (!m_pRemoteSynth->RestoringSoundName(index, &name)) {
    SZ62VstSound sound = m_pModel->GetCurSound();
    if (!m_pModel->GetSoundName(int(m_pRemoteSynth->GetSoundMode()), sound.bank, index, &name)) return false;
  }
  SetText(text, name.c_str(), kMaxProgramName);
  return true;
}

void Z62Vst::getProgramName(char* text) {
  if (m_pModel) getProgramNameIndexed(0, m_pModel->GetCurSound().number, text);
}

// The host reads the chunk through this buffer until the next chunk of the same kind.
int32_t Z62Vst::getChunk(void** data, bool isPreset) { return SaveChunk(ChunkBuffer(isPreset), data, isPreset); }

int32_t Z62Vst::SaveChunk(std::vector<uint8_t>& buffer, void** data, bool isPreset) {
  buffer.clear();
  if (data) *data = nullptr;
  // Without the remote synthesizer there is no state to save; a chunk the host stored now
  // would later load as an empty image over the synthesizer's memory.
  if (!m_pRemoteSynth) return 0;
  // Nor is there in an image never received from the synthesizer, loaded nor edited, for the same reason.
  if (!isPreset && m_pRemoteSynth->HoldsOnlyInitialData()) return 0;
  // Taken before the chunk is written: a dump that lands while it is written is then told to the host, which may
  // not have it, rather than taken for what the host holds. A preset holds the current sound only: the host holds
  // no more of the state by it.
  std::uint64_t writes = 0;
  const std::uint64_t stamp = isPreset ? 0 : HostStampNow(writes);
  std::ostringstream stream(std::ios::binary);
  Z6200::FTYPE type = isPreset ? PresetStreamType(int(m_pRemoteSynth->GetSoundMode())) : Z6200::kFTypeBankChunk;
  bool saved = false;
  try {
    saved = m_pRemoteSynth->SaveStream(stream, type, 0);
  } catch (...) {
    HfcDebugStr("Exception at RemoteSynth::SaveStream()");
  }
  // A part of a chunk is no chunk: the host is told there is none rather than keep a piece.
  if (!saved) return 0;
  const std::string bytes = stream.str();
  buffer.assign(bytes.begin(), bytes.end());
  if (data) *data = buffer.data();
  m_getChunkSkipCount = m_getChunkBaseCount.load();
  if (!isPreset) NoteHostSavedState(stamp, writes);
  return int32_t(buffer.size());
}

int32_t Z62Vst::setChunk(void* data, int32_t byteSize, bool isPreset) {
  const int32_t result = RestoreChunk(data, byteSize, isPreset);
  // A notice that waited for this restore is judged now, against the state it leaves, whether it was taken or not.
  JudgeNoticeAfterRestore();
  return result;
}

int32_t Z62Vst::RestoreChunk(void* data, int32_t byteSize, bool isPreset) {
  if (SongRunsInSequencer()) return 0;
  bool loaded = false;
  bool watched = false;
  if (m_pRemoteSynth) {
    // Read from a copy of the host's bytes, never through the chunk buffers: those hold what the last saves handed
    // out, which the host may still be reading on another thread.
    std::string bytes;
    if (data && byteSize > 0) bytes.assign(static_cast<const char*>(data), std::size_t(byteSize));
    std::istringstream stream(std::move(bytes), std::ios::binary);
    CheckHost();
    const auto load = [&] {
      try {
        loaded = m_pRemoteSynth->LoadStreamFromHost(stream, isPreset, m_hostIsRTASWrapper);
      } catch (...) {
        // Most hosts ignore the answer, so the failure is also told here.
        HfcDebugStr("Exception at RemoteSynth::LoadStreamFromHost()");
      }
    };
    // A preset writes the current sound only: a change the host was not told of may stand beside it.
    if (isPreset) {
      HostWritePart(load);
    } else {
      // The project is settled below as what the host holds. A write of another thread until then (the
      // synthesizer's edit or dump, landing as the send ends) is no part of it: it is told.
      watched = m_messageThread != nullptr;
      if (watched) m_pRemoteSynth->BeginHostWrite();
      HostWrite(load);
      if (m_hostWriteProbe) m_hostWriteProbe();
    }
  }
  const auto othersWrote = [&] { return std::exchange(watched, false) && m_pRemoteSynth->EndHostWrite(); };
  if (!loaded) {
    othersWrote();
    return 0;
  }
  ArmRestoreEcho();
  m_setChunkSkipCount = m_setChunkBaseCount;
  if (!isPreset) {
    NoteHostHoldsState();
    const bool tell = othersWrote();
    // What the synthesizer dumped meanwhile, which the host's chunk lacks, is told to it as a dump after the restore.
    m_pRemoteSynth->ApplyDumpsBesideRestore();
    if (tell) {
      NoteHostSaveLacksWrites();
      QueueStateNotice();
    }
  }
  return 1;
}

intptr_t Z62Vst::KeptChunk(int32_t opcode, bool isPreset, intptr_t size, void* ptr) {
  const int kind = isPreset ? 1 : 0;
  if (opcode == effSetChunk) {
    // An empty restore carries no state: the kept one stays, as a running instance keeps its own when a restore
    // fails.
    if (!ptr || size <= 0) return 0;
    // Exactly the host's bytes, in a buffer no larger than they are, beside the bytes a save handed out.
    auto bytes = std::make_shared<const std::vector<uint8_t>>(static_cast<const uint8_t*>(ptr),
                                                              static_cast<const uint8_t*>(ptr) + size);
    std::lock_guard guard(m_keptLock);
    m_kept[kind] = std::move(bytes);
    return 1;
  }
  void** data = static_cast<void**>(ptr);
  std::shared_ptr<const std::vector<uint8_t>> kept;
  {
    std::lock_guard guard(m_keptLock);
    kept = m_kept[kind];
  }
  // The bytes handed out stay as they are until this thread's next save of their kind, whatever the host restores
  // or saves on its other threads meanwhile.
  void* bytes = m_handed.Keep(isPreset, kept);
  if (data) *data = bytes;
  return bytes ? intptr_t(kept->size()) : 0;
}
