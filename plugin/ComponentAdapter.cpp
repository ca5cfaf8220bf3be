/*
 * Bridges a component host's function table to one VST 2 effect. The table's create entry builds
 * an adapter, whose constructor makes, checks, opens and starts the effect; later entries cast the
 * instance pointer back and forward to its methods. Properties for rate, format and block size
 * come first, Initialize then fixes them and switches the effect on, and Render runs only between
 * Initialize and Uninitialize. Calls travelling the other way, from effect to host, enter through
 * the static HostCallback, which finds the adapter and answers from the same stored properties.
 */
#include "plugin/ComponentAdapter.h"

#include <atomic>
#include <cstring>

#include "gui/window/HfcProcessWindows.h"
#include "platform/services/HfcAppQuit.h"

namespace {

// Upper limit of MIDI events per Render call. The event storage is sized to it once, in the
// constructor.
constexpr std::size_t kMaxEvents = 1024;
constexpr uint32_t kMaxChannels = 8;

// The adapter an effect's host calls belong to: set while the effect is made (it may call the
// host before it is returned), then kept in the effect's host-reserved field.
thread_local CComponentAdapter* t_opening = nullptr;

// Copies a property value out of the caller's memory with memcpy, so data needs no particular
// alignment. A larger size is accepted and the surplus ignored; on failure *value is left
// untouched.
template <typename Value>
std::int32_t Read(const void* data, std::uint32_t size, Value* value) {
  if (!data || size < sizeof(Value)) return kJ7ComponentInvalidParameter;
  std::memcpy(value, data, sizeof(Value));
  return kJ7ComponentNoError;
}

// Turns any exception into a status code, as the table's callers expect a result and not a C++
// exception. Entries that return a pointer or nothing can't use it and carry their own try blocks.
template <typename Call>
std::int32_t Guard(Call call) {
  try {
    return call();
  } catch (...) {
    return kJ7ComponentFailure;
  }
}

}  // namespace

// Leaves m_effect null when there is no entry point, the entry point returns null, the magic
// number is wrong or start refuses. Ok() reports this, and the create entry then deletes the
// adapter.
CComponentAdapter::CComponentAdapter(VstMain vstMain, std::function<int(AEffect*)> globalChannel,
                                     MidiInObserverSetter setMidiInObserver, Starter start)
    : m_globalChannel(std::move(globalChannel)), m_setMidiInObserver(setMidiInObserver) {
  m_midi.resize(kMaxEvents);
  // The pointers run on past the array declared in VstEvents, so the block is raw bytes with room
  // for kMaxEvents of them after the structure.
  m_eventsBlock.resize(sizeof(VstEvents) + kMaxEvents * sizeof(VstEvent*));
  t_opening = this;
  m_effect = vstMain ? vstMain(&HostCallback) : nullptr;
  t_opening = nullptr;
  // Without the magic number the memory can't be taken for an AEffect, so it is dropped without a
  // dispatcher call, not even effClose.
  if (m_effect && m_effect->magic != kEffectMagic) m_effect = nullptr;
  if (m_effect) {
    // The effect's own threads may already call the host: publish the adapter to them.
    std::atomic_ref<intptr_t>(m_effect->resvd1).store(reinterpret_cast<intptr_t>(this), std::memory_order_release);
    Dispatch(effOpen);
    if (start && !start(m_effect)) {
      Dispatch(effClose);  // the effect deletes itself
      m_effect = nullptr;
    }
  }
}

// The quit handler and the window setting belong to the whole process, so each is undone only if
// this adapter set it. The effect is switched off before effClose, after which m_effect must not
// be used again.
CComponentAdapter::~CComponentAdapter() {
  if (m_quitRequestSet) HfcSetAppQuitHandler(nullptr);
  if (m_hostWindowsOurs) HfcSetProcessWindowsOurs(false);
  if (!m_effect) return;
  Uninitialize();
  Dispatch(effClose);  // the effect deletes itself
}

// Doesn't check m_effect; callers must know that it is set.
intptr_t CComponentAdapter::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

// Finds the adapter in the effect's reserved field, or in t_opening while the effect is still
// being made and the field is empty. The acquire load pairs with the constructor's release store,
// so a thread that sees the pointer also sees what was written before it.
intptr_t CComponentAdapter::HostCallback(AEffect* effect, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  const intptr_t published = effect ? std::atomic_ref<intptr_t>(effect->resvd1).load(std::memory_order_acquire) : 0;
  CComponentAdapter* adapter = published ? reinterpret_cast<CComponentAdapter*>(published) : t_opening;
  // Answered without an adapter, since an effect may ask for the version before anything else;
  // 2400 stands for VST 2.4.
  if (opcode == audioMasterVersion) return 2400;
  return adapter ? adapter->Answer(opcode, ptr) : 0;
}

intptr_t CComponentAdapter::Answer(int32_t opcode, void* ptr) {
  switch (opcode) {
    case audioMasterGetProductString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "J7FxHost");
      return 1;
    case audioMasterGetSampleRate: return intptr_t(m_sampleRate);
    case audioMasterGetBlockSize: return intptr_t(m_maxFrames);
    // The answer points into the adapter, so the next request overwrites it. Without a
    // beat-and-tempo callback the effect sees beat 0 at 120 BPM.
    case audioMasterGetTime: {
      double beat = 0.0;
      double tempo = 120.0;
      if (m_hostCallbacks.beatAndTempo) m_hostCallbacks.beatAndTempo(m_hostCallbacks.hostUserData, &beat, &tempo);
      m_timeInfo = VstTimeInfo{};
      m_timeInfo.sampleRate = m_sampleRate;
      m_timeInfo.ppqPos = beat;
      m_timeInfo.tempo = tempo;
      m_timeInfo.timeSigNumerator = 4;
      m_timeInfo.timeSigDenominator = 4;
      m_timeInfo.flags = (1 << 9) | (1 << 10);  // tempo and bar position valid
      return reinterpret_cast<intptr_t>(&m_timeInfo);
    }
    default: return 0;
  }
}

// Sizes the input buffers from m_maxFrames, which is why SetProperty refuses a new block size or
// format until Uninitialize. A second call changes nothing and succeeds.
std::int32_t CComponentAdapter::Initialize() {
  if (!m_effect) return kJ7ComponentFailedInitialization;
  if (m_initialized) return kJ7ComponentNoError;
  m_inputs.assign(kMaxChannels, std::vector<float>(m_maxFrames, 0.0f));
  // assign may have moved the channel storage, so the pointers are collected afresh.
  m_inputPointers.clear();
  for (auto& channel : m_inputs) m_inputPointers.push_back(channel.data());
  // Rate and block size go out while the effect is still off, so it can prepare for them before
  // effMainsChanged switches it on.
  Dispatch(effSetSampleRate, 0, 0, nullptr, float(m_sampleRate));
  Dispatch(effSetBlockSize, 0, intptr_t(m_maxFrames));
  Dispatch(effMainsChanged, 0, 1);
  m_initialized = true;
  return kJ7ComponentNoError;
}

// Can be called repeatedly: effMainsChanged is sent only if the effect was switched on. The input
// buffers stay until the next Initialize replaces them.
std::int32_t CComponentAdapter::Uninitialize() {
  if (m_effect && m_initialized) Dispatch(effMainsChanged, 0, 0);
  m_initialized = false;
  return kJ7ComponentNoError;
}

std::int32_t CComponentAdapter::SetProperty(std::uint32_t id, const void* data, std::uint32_t size) {
  switch (id) {
    case kJ7PropertyMaximumFrames:
      if (m_initialized) return kJ7ComponentFailure;
      return Read(data, size, &m_maxFrames);
    case kJ7PropertyStreamFormat: {
      // Read into a local first, so a rejected format leaves the stored rate and channel count as
      // they were.
      J7ComponentStreamFormat format{};
      if (const std::int32_t status = Read(data, size, &format)) return status;
      if (m_initialized || format.sampleRate <= 0.0 || format.channels == 0 || format.channels > kMaxChannels)
        return kJ7ComponentInvalidParameter;
      m_sampleRate = format.sampleRate;
      m_channels = format.channels;
      return kJ7ComponentNoError;
    }
    case kJ7PropertyRenderCallback: return Read(data, size, &m_input);
    case kJ7PropertyHostCallbacks: return Read(data, size, &m_hostCallbacks);
    case kJ7PropertyHostInterface: {
      // The property's data is itself a pointer to a block used in both directions: the host's
      // interface is taken from it and this adapter is written back as the reply. The version is
      // checked before either field is touched.
      VintroHandOver* block = nullptr;
      if (const std::int32_t status = Read(data, size, &block)) return status;
      if (!block || block->version != kVintroHandOverVersion) return kJ7ComponentInvalidParameter;
      m_host = block->host;
      block->reply = this;
      return kJ7ComponentNoError;
    }
    case kJ7PropertyMidiInObserver: {
      if (!m_setMidiInObserver) return kJ7ComponentInvalidProperty;
      if (const std::int32_t status = Read(data, size, &m_midiInObserver)) return status;
      // The observer is stored before the effect gets ObserveMidiIn, which reads it through the
      // adapter. A null proc withdraws the callback from the effect.
      m_setMidiInObserver(m_effect, m_midiInObserver.proc ? &ObserveMidiIn : nullptr, this);
      return kJ7ComponentNoError;
    }
    case kJ7PropertyQuitting:
      // Any thread: the main thread may be the one waiting for the transfer.
      if (m_quitting) m_quitting();
      return kJ7ComponentNoError;
    case kJ7PropertyQuitRequest: {
      J7ComponentQuitRequest request{};
      if (const std::int32_t status = Read(data, size, &request)) return status;
      if (request.proc)
        HfcSetAppQuitHandler([request] { request.proc(request.refCon); });
      else
        HfcSetAppQuitHandler(nullptr);
      m_quitRequestSet = request.proc != nullptr;
      return kJ7ComponentNoError;
    }
    case kJ7PropertyHostWindowsOurs:
      HfcSetProcessWindowsOurs(true);
      m_hostWindowsOurs = true;
      return kJ7ComponentNoError;
    default: return kJ7ComponentInvalidProperty;
  }
}

void CComponentAdapter::ObserveMidiIn(void* adapter, const VstMidiEvent& event) {
  const J7ComponentMidiObserver& observer = static_cast<CComponentAdapter*>(adapter)->m_midiInObserver;
  // The casts undo the sign of char: a status of 0x90 held as -112 becomes 144 again. The event
  // lives on the stack, so the observer must copy what it wants to keep.
  const J7ComponentMidiEvent seen{std::uint32_t(event.deltaFrames), std::uint8_t(event.midiData[0]),
                                  std::uint8_t(event.midiData[1]), std::uint8_t(event.midiData[2]), 0};
  if (observer.proc) observer.proc(observer.refCon, &seen);
}

// *size is the buffer's capacity on entry and the number of bytes written on success. On failure
// neither it nor the buffer changes.
std::int32_t CComponentAdapter::GetProperty(std::uint32_t id, void* data, std::uint32_t* size) {
  if (!size) return kJ7ComponentInvalidParameter;
  const auto write = [&](const auto& value) {
    if (!data || *size < sizeof value) return std::int32_t(kJ7ComponentInvalidParameter);
    std::memcpy(data, &value, sizeof value);
    *size = sizeof value;
    return std::int32_t(kJ7ComponentNoError);
  };
  switch (id) {
    case kJ7PropertyMaximumFrames: return write(m_maxFrames);
    case kJ7PropertyStreamFormat: return write(J7ComponentStreamFormat{m_sampleRate, m_channels});
    case kJ7PropertyViewList: return write(std::uint32_t(m_effect && (m_effect->flags & effFlagsHasEditor) ? 1 : 0));
    default: return kJ7ComponentInvalidProperty;
  }
}

// Fills the preallocated event block, fetches input, then lets the effect write straight into the
// caller's outputs. There must be at least numOutputs of those, because the effect writes to each
// of its own channels.
std::int32_t CComponentAdapter::Render(const J7ComponentMidiEvent* events, std::uint32_t count, std::uint32_t frames,
                                       float* const* outputs, std::uint32_t channels) {
  if (!m_initialized) return kJ7ComponentUninitialized;
  if (frames > m_maxFrames || !outputs || channels < std::uint32_t(m_effect->numOutputs))
    return kJ7ComponentInvalidParameter;
  // Events beyond the limit are dropped: of 1500, the first 1024 are passed on.
  const std::size_t n = count < kMaxEvents ? count : kMaxEvents;
  if (n > 0) {
    auto* block = reinterpret_cast<VstEvents*>(m_eventsBlock.data());
    block->numEvents = int32_t(n);
    block->reserved = 0;
    for (std::size_t i = 0; i < n; ++i) {
      VstMidiEvent& midi = m_midi[i];
      midi = VstMidiEvent{};
      midi.type = kVstMidiType;
      midi.byteSize = sizeof(VstMidiEvent);
      midi.deltaFrames = int32_t(events[i].offset);
      midi.flags = 1;
      midi.midiData[0] = char(events[i].status);
      midi.midiData[1] = char(events[i].data1);
      midi.midiData[2] = char(events[i].data2);
      // The block holds pointers into m_midi, not copies, so the events stay in place after the
      // loop.
      block->events[i] = reinterpret_cast<VstEvent*>(&midi);
    }
    // Sent before processReplacing, so that the events take effect within this block.
    Dispatch(effProcessEvents, 0, 0, block);
  }
  const std::uint32_t inputs = std::uint32_t(m_effect->numInputs) < kMaxChannels ? m_effect->numInputs : kMaxChannels;
  // Clearing first gives silence where no callback is set or it leaves a channel unfilled;
  // otherwise the previous block's input would sound again.
  for (std::uint32_t c = 0; c < inputs; ++c) std::memset(m_inputPointers[c], 0, frames * sizeof(float));
  if (m_input.proc) m_input.proc(m_input.refCon, frames, m_inputPointers.data(), inputs);
  m_effect->processReplacing(m_effect, m_inputPointers.data(), const_cast<float**>(outputs), int32_t(frames));
  return kJ7ComponentNoError;
}

// Opens the editor first and asks for its size afterwards. If the effect supplies no rectangle,
// width and height are reported as 0.
std::int32_t CComponentAdapter::OpenView(std::uint64_t parent, std::int32_t* width, std::int32_t* height) {
  if (!m_effect || !(m_effect->flags & effFlagsHasEditor)) return kJ7ComponentFailure;
  if (!Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(std::uintptr_t(parent)))) return kJ7ComponentFailure;
  ERect* rect = nullptr;
  Dispatch(effEditGetRect, 0, 0, &rect);
  if (width) *width = rect ? rect->right - rect->left : 0;
  if (height) *height = rect ? rect->bottom - rect->top : 0;
  return kJ7ComponentNoError;
}

void CComponentAdapter::CloseView() {
  if (m_effect) Dispatch(effEditClose);
}

int CComponentAdapter::GetCombiMIDIChannel_vintrovstinterface1(std::uint8_t* channel) {
  // The mask keeps the answer within 0 to 15, so 16 would come out as 0. Without a callback or an
  // effect the channel is 0.
  if (channel) *channel = std::uint8_t(m_globalChannel && m_effect ? m_globalChannel(m_effect) & 15 : 0);
  return 0;
}

int CComponentAdapter::FileFlow(EFileFlow flow) {
  if (m_fileFlow) m_fileFlow(flow);
  return 0;
}

namespace {

// The create entry takes no arguments and its lambda can't capture, so Functions leaves the
// callbacks here for it.
CComponentAdapter::VstMain s_vstMain = nullptr;
int (*s_globalChannel)(AEffect*) = nullptr;
CComponentAdapter::MidiInObserverSetter s_setMidiInObserver = nullptr;
CComponentAdapter::FileFlowRunner s_runFileFlow = nullptr;
CComponentAdapter::Starter s_start = nullptr;
CComponentAdapter::QuitAborter s_abortForQuit = nullptr;

// The create entry hands out a CComponentAdapter* as void*, so the cast must name exactly that
// class and not its base interface.
CComponentAdapter* Of(void* instance) { return static_cast<CComponentAdapter*>(instance); }

}  // namespace

// The table is built once and shared by all callers, while the callbacks are replaced at each
// call. Only creation reads them, so a later call affects adapters made afterwards and not
// existing ones.
const J7ComponentFunctions* CComponentAdapter::Functions(VstMain vstMain, int (*globalChannel)(AEffect*),
                                                         MidiInObserverSetter setMidiInObserver,
                                                         FileFlowRunner runFileFlow, Starter start,
                                                         QuitAborter abortForQuit) {
  s_vstMain = vstMain;
  s_globalChannel = globalChannel;
  s_setMidiInObserver = setMidiInObserver;
  s_runFileFlow = runFileFlow;
  s_start = start;
  s_abortForQuit = abortForQuit;
  static const J7ComponentFunctions table = {
      J7_COMPONENT_VERSION,
      {'aumf', 'VJ7F', 'VELD'},
      []() -> void* {
        try {
          auto* adapter = new CComponentAdapter(s_vstMain, s_globalChannel, s_setMidiInObserver, s_start);
          if (adapter->Ok()) {
            // Copied into the hook, which therefore keeps its own function even if Functions later
            // stores another.
            if (FileFlowRunner run = s_runFileFlow)
              adapter->SetFileFlowHook([run, effect = adapter->Effect()](EFileFlow flow) { run(effect, flow); });
            if (QuitAborter abort = s_abortForQuit)
              adapter->SetQuitHook([abort, effect = adapter->Effect()] { abort(effect); });
            return adapter;
          }
          delete adapter;
        } catch (...) {
        }
        return nullptr;
      },
      [](void* instance) {
        try {
          delete Of(instance);
        } catch (...) {
        }
      },
      [](void* instance) { return Guard([&] { return Of(instance)->Initialize(); }); },
      [](void* instance) { return Guard([&] { return Of(instance)->Uninitialize(); }); },
      [](void* instance, std::uint32_t id, const void* data, std::uint32_t size) {
        return Guard([&] { return Of(instance)->SetProperty(id, data, size); });
      },
      [](void* instance, std::uint32_t id, void* data, std::uint32_t* size) {
        return Guard([&] { return Of(instance)->GetProperty(id, data, size); });
      },
      [](void* instance, const J7ComponentMidiEvent* events, std::uint32_t count, std::uint32_t frames,
         float* const* outputs, std::uint32_t channels) {
        return Guard([&] { return Of(instance)->Render(events, count, frames, outputs, channels); });
      },
      [](void* instance, std::uint64_t parent, std::int32_t* width, std::int32_t* height) {
        return Guard([&] { return Of(instance)->OpenView(parent, width, height); });
      },
      [](void* instance) {
        try {
          Of(instance)->CloseView();
        } catch (...) {
        }
      },
  };
  return &table;
}
