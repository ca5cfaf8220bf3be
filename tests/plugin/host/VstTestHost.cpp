/*
 * Drives one VST 2 plug-in at a time through its life: an entry function is taken from a shared
 * object or from the caller, Create turns it into an instance, and the other methods send that
 * instance opcodes, audio, MIDI events and chunks. Calls from the plug-in arrive at the static
 * Callback, which finds the host object through a process-wide registry and passes them to Answer,
 * where they are recorded and answered from the options. Teardown runs the other way: the instance
 * closes before its library is unloaded.
 */
#include "tests/plugin/host/VstTestHost.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <utility>

namespace {

// The callback carries no user data: hosts are found by their plug-in's record. During the
// entry call the record is not known yet, so the host that is opening answers.
std::mutex gRegistryMutex;
std::map<AEffect*, CVstTestHost*> gHosts;
// One slot for the whole process, so the entry calls of two hosts must not overlap.
std::atomic<CVstTestHost*> gOpening{nullptr};

CVstTestHost* HostFor(AEffect* effect) {
  {
    std::lock_guard lock(gRegistryMutex);
    auto it = gHosts.find(effect);
    if (it != gHosts.end()) return it->second;
  }
  return gOpening.load();
}

// Copies at most size - 1 characters and always terminates them: with size 64, a text of 70
// characters is cut to 63. Size must be at least 1.
void CopyAnswer(void* ptr, const std::string& text, size_t size) {
  if (!ptr) return;
  auto* out = static_cast<char*>(ptr);
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

CVstTestHost::CVstTestHost() : CVstTestHost(Options{}) {}

CVstTestHost::CVstTestHost(Options options) : m_options(std::move(options)) {
  m_timeInfo.sampleRate = double(m_options.sampleRate);
  m_timeInfo.tempo = 120.0;
  m_timeInfo.timeSigNumerator = 4;
  m_timeInfo.timeSigDenominator = 4;
}

CVstTestHost::~CVstTestHost() { Unload(); }

bool CVstTestHost::Load(const std::string& path, std::string* error) {
  Unload();
  m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_library) {
    if (error) *error = dlerror();
    return false;
  }
  for (const char* name : {"VSTPluginMain", "main"}) {
    if (void* symbol = dlsym(m_library, name)) {
      m_entry = reinterpret_cast<Entry>(symbol);
      m_entryName = name;
      return true;
    }
  }
  if (error) *error = "no VST 2 entry in " + path;
  Unload();
  return false;
}

void CVstTestHost::Use(Entry entry, const std::string& name) {
  // Unload also leaves m_library null, so a later Unload has no shared object to close for this
  // entry.
  Unload();
  m_entry = entry;
  m_entryName = name;
}

AEffect* CVstTestHost::Open() {
  if (!Create()) return nullptr;
  // Counted after Create, so threads started by the entry call or by effOpen are left out. With 3
  // threads here and 5 after mains on, m_threadsStarted is 2.
  const int before = ThreadCount();
  if (!m_resumed) Dispatch(effMainsChanged, 0, 1);
  m_resumed = true;
  m_threadsStarted = ThreadCount() - before;
  return m_effect;
}

int CVstTestHost::ThreadCount() {
  int count = 0;
  // Linux keeps one directory per thread of the process here.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

AEffect* CVstTestHost::Create() {
  // Without an entry this answers null; with an instance already open it answers that one and
  // sends nothing again.
  if (!m_entry || m_effect) return m_effect;
  gOpening = this;
  AEffect* effect = m_entry(&Callback);
  gOpening = nullptr;
  if (!effect || effect->magic != kEffectMagic) return nullptr;
  {
    // Registered before effOpen, because gOpening is already cleared and the plug-in may call back
    // while it handles that opcode.
    std::lock_guard lock(gRegistryMutex);
    gHosts[effect] = this;
  }
  m_effect = effect;
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, float(m_options.sampleRate));
  Dispatch(effSetBlockSize, 0, m_options.blockSize);
  return m_effect;
}

void CVstTestHost::Close() {
  if (!m_effect) return;
  if (m_resumed) Dispatch(effMainsChanged, 0, 0);
  m_resumed = false;
  Dispatch(effClose);
  // Locked only after effClose has returned: a callback made during it takes this same mutex in
  // HostFor, and still has to find its host.
  std::lock_guard lock(gRegistryMutex);
  gHosts.erase(m_effect);
  m_effect = nullptr;
}

void CVstTestHost::Unload() {
  // The dispatcher's code lives in the library, so effClose must run before dlclose.
  Close();
  if (m_library) dlclose(m_library);
  m_library = nullptr;
  m_entry = nullptr;
  m_entryName.clear();
}

intptr_t CVstTestHost::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return m_effect ? m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt) : 0;
}

std::string CVstTestHost::Text(int32_t opcode, int32_t index, size_t size) {
  std::vector<char> buffer(size, 0);
  Dispatch(opcode, index, 0, buffer.data());
  // strnlen stops at size, so a plug-in that fills the buffer without a terminator causes no read
  // past its end.
  return std::string(buffer.data(), strnlen(buffer.data(), size));
}

intptr_t CVstTestHost::CanDo(const char* text) { return Dispatch(effCanDo, 0, 0, const_cast<char*>(text)); }

std::vector<float> CVstTestHost::Process(int blocks, int32_t frames) {
  if (!m_effect) return {};
  int32_t ins = m_effect->numInputs;
  int32_t outs = m_effect->numOutputs;
  std::vector<std::vector<float>> input(size_t(ins), std::vector<float>(size_t(frames), 0.f));
  std::vector<std::vector<float>> output(size_t(outs), std::vector<float>(size_t(frames), 0.f));
  std::vector<float*> inPtrs;
  std::vector<float*> outPtrs;
  for (auto& channel : input) inPtrs.push_back(channel.data());
  for (auto& channel : output) outPtrs.push_back(channel.data());
  Dispatch(effMainsChanged, 0, 1);
  m_resumed = true;
  Dispatch(effStartProcess);
  for (int block = 0; block < blocks; ++block) {
    // A short burst then silence, so a reverb's tail shows in its outputs.
    for (auto& channel : input)
      for (int32_t i = 0; i < frames; ++i) channel[size_t(i)] = block == 0 && i < 64 ? ((i % 2) ? 0.5f : -0.5f) : 0.f;
    // Ones rather than zeros, so an output the plug-in never writes can be told from silence.
    for (auto& channel : output) std::fill(channel.begin(), channel.end(), 1.f);
    m_effect->processReplacing(m_effect, inPtrs.data(), outPtrs.data(), frames);
  }
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  m_resumed = false;
  std::vector<float> last;
  // Channel c starts at c * frames: with 2 outputs of 256 frames, the second begins at index 256
  // of 512.
  for (auto& channel : output) last.insert(last.end(), channel.begin(), channel.end());
  return last;
}

intptr_t CVstTestHost::SendMidi(const std::vector<std::vector<uint8_t>>& messages) {
  std::vector<VstMidiEvent> events(messages.size());
  // The event list ends in an array of pointers, sized here for the number of messages but never
  // below two slots: 5 messages get 5, one message gets 2.
  size_t bytes = offsetof(VstEvents, events) + std::max<size_t>(2, messages.size()) * sizeof(VstEvent*);
  std::vector<unsigned char> storage(bytes, 0);
  auto* list = reinterpret_cast<VstEvents*>(storage.data());
  list->numEvents = int32_t(messages.size());
  VstEvent** slots = list->events;
  for (size_t i = 0; i < messages.size(); ++i) {
    events[i] = VstMidiEvent{};
    events[i].type = kVstMidiType;
    events[i].byteSize = sizeof(VstMidiEvent);
    // Message i falls on sample i of the block, which keeps the messages in order at distinct
    // times.
    events[i].deltaFrames = int32_t(i);
    for (size_t b = 0; b < messages[i].size() && b < 3; ++b) events[i].midiData[b] = char(messages[i][b]);
    slots[i] = reinterpret_cast<VstEvent*>(&events[i]);
  }
  return Dispatch(effProcessEvents, 0, 0, list);
}

std::vector<uint8_t> CVstTestHost::GetChunk(bool preset) {
  void* data = nullptr;
  intptr_t size = Dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  auto* bytes = static_cast<const uint8_t*>(data);
  // Copied at once, since the memory behind data is the plug-in's and not the caller's.
  return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t CVstTestHost::SetChunk(const std::vector<uint8_t>& chunk, bool preset) {
  // The opcode takes a writable pointer, so the plug-in gets a copy and the caller's chunk stays
  // unchanged.
  std::vector<uint8_t> copy(chunk);
  return Dispatch(effSetChunk, preset ? 1 : 0, intptr_t(copy.size()), copy.data());
}

std::vector<CVstTestHost::HostCall> CVstTestHost::Calls() const {
  std::lock_guard lock(m_mutex);
  return m_calls;
}

int CVstTestHost::CountCalls(int32_t opcode) const {
  std::lock_guard lock(m_mutex);
  int count = 0;
  for (const HostCall& call : m_calls) count += call.opcode == opcode ? 1 : 0;
  return count;
}

intptr_t CVstTestHost::Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  CVstTestHost* host = HostFor(effect);
  // Reached when the record is unregistered and no host is opening; the version is then a fixed
  // 2400, whatever the options say.
  if (!host) return opcode == audioMasterVersion ? 2400 : 0;
  return host->Answer(opcode, index, value, ptr, opt);
}

void CVstTestHost::SetCallHook(CallHook hook) {
  std::lock_guard lock(m_mutex);
  m_hook = std::move(hook);
}

intptr_t CVstTestHost::Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  CallHook hook;
  {
    // The lock covers only the recording and the copy of the hook. The hook runs unlocked, so it
    // may call CountCalls, Calls or SetCallHook without a deadlock, and it finds its own call
    // already recorded.
    std::lock_guard lock(m_mutex);
    m_calls.push_back({opcode, index, value, opt, std::this_thread::get_id()});
    hook = m_hook;
  }
  if (hook) hook(opcode);
  switch (opcode) {
    case audioMasterVersion: return m_options.vstVersion;
    // The plug-in gets a pointer into this object, valid only as long as the host lives.
    case audioMasterGetTime: return reinterpret_cast<intptr_t>(&m_timeInfo);
    case audioMasterProcessEvents: return 1;
    case audioMasterGetSampleRate: return m_options.sampleRate;
    case audioMasterGetBlockSize: return m_options.blockSize;
    case audioMasterGetVendorString: CopyAnswer(ptr, m_options.vendorString, 64); return 1;
    case audioMasterGetProductString: CopyAnswer(ptr, m_options.productString, 64); return 1;
    case audioMasterGetVendorVersion: return m_options.vendorVersion;
    case audioMasterUpdateDisplay: return 1;
    case audioMasterWantMidi: return 1;
    default: return 0;
  }
}
