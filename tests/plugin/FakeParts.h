#pragma once
// Fakes of the parts the plug-in object wires together (remote synthesizer, editor, option-board
// stream, editor caches) and of a host callback. Every fake writes what happens to it, with the
// calling thread, into one shared log, so tests can check orders and threads across them.

#include "tests/remote/synth/RemoteSynthNullBase.h"
#include "platform/RunLoop.h"
#include "plugin/Z62Vst.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <istream>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// How long a wait for something that must happen may last: reached only when it never comes, however
// slowly a loaded machine runs the threads.
inline constexpr std::chrono::seconds kFakePartsPatience{60};

// A list that the worker, the MIDI read thread and the test share.
template <typename T>
struct SharedList {
  mutable std::mutex mutex;
  std::vector<T> items;

  void Add(T item) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(item));
  }
  std::vector<T> Get() const {
    std::lock_guard lock(mutex);
    return items;
  }
  size_t Size() const {
    std::lock_guard lock(mutex);
    return items.size();
  }
  void Clear() {
    std::lock_guard lock(mutex);
    items.clear();
  }
  // Waits until done(items) holds (the worker runs on its own thread).
  template <typename Done>
  bool WaitUntil(Done done, std::chrono::milliseconds limit = kFakePartsPatience) const {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done(Get())) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Waits until at least count items are there.
  bool WaitFor(size_t count, std::chrono::milliseconds limit = kFakePartsPatience) const {
    return WaitUntil([count](const std::vector<T>& all) { return all.size() >= count; }, limit);
  }
};

struct RTMIDICall {
  int64_t time;
  std::vector<uint8_t> bytes;  // the three bytes handed over
  unsigned length;
  int source;
  bool operator==(const RTMIDICall&) const = default;
};

struct MidiMessage {
  uint8_t status, data1, data2;
  bool operator==(const MidiMessage&) const = default;
};

// What a sound selection asked for: track -1 for PutCurSound, bank -1 for the program-only form.
struct SoundPut {
  int track;
  int bank;
  int number;
  bool operator==(const SoundPut&) const = default;
};

struct PartsLog {
  struct Entry {
    std::string what;
    std::thread::id thread;
  };
  mutable std::mutex mutex;
  std::vector<Entry> entries;

  void Add(std::string what) {
    std::lock_guard lock(mutex);
    entries.push_back({std::move(what), std::this_thread::get_id()});
  }
  std::vector<std::string> Names() const {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.what);
    return names;
  }
  std::thread::id ThreadOf(const std::string& what) const {
    std::lock_guard lock(mutex);
    for (const Entry& e : entries)
      if (e.what == what) return e.thread;
    return {};
  }
  void Clear() {
    std::lock_guard lock(mutex);
    entries.clear();
  }
};

class FakeRemoteSynth : public Z6200::test::CRemoteSynthNullBase {
public:
  FakeRemoteSynth(PartsLog& log, bool connectThrows, bool disconnectThrows)
      : m_log(log), m_connectThrows(connectThrows), m_disconnectThrows(disconnectThrows) {
    m_log.Add("synth created");
  }
  ~FakeRemoteSynth() override { m_log.Add("synth deleted"); }

  bool AdviseSink(Z6200::IRemoteSynthSink* s) override {
    sink = s;
    m_log.Add("AdviseSink");
    return true;
  }
  bool UnadviseSink(Z6200::IRemoteSynthSink*) override {
    sink = nullptr;
    m_log.Add("UnadviseSink");
    return true;
  }
  bool SetRTMIDISink(Z6200::IRTMIDISink* s) override {
    m_log.Add(s ? "SetRTMIDISink" : "SetRTMIDISink null");
    return true;
  }
  bool Connect(bool standalone, bool synchronise) override {
    m_log.Add(std::string("Connect ") + (standalone ? "1" : "0") + (synchronise ? "1" : "0"));
    if (m_connectThrows) throw std::runtime_error("no port");
    if (modalConnect) {
      // Like a progress window: runs the loop until a few passes after the disconnect (a
      // transfer notices it only when its current request ends), then uses itself again.
      RunLoop* loop = RunLoop::Current();
      auto tick = loop->AddTimer(std::chrono::milliseconds(1), [] {});
      int passesAfter = 0;
      loop->RunUntil([&] { return disconnected.load() && ++passesAfter > 5; });
      loop->RemoveTimer(tick);
      m_log.Add("Connect returned");
    }
    return true;
  }
  void Disconnect() override {
    disconnected = true;
    m_log.Add("Disconnect");
    if (m_disconnectThrows) throw std::runtime_error("port vanished");
  }
  Z6200::eMode GetMode() const override { return Z6200::eMode(mode.load()); }
  Z6200::eMode PutMode(Z6200::eMode m) override {
    mode = int(m);
    return m;
  }
  bool SetLatency() override {
    m_log.Add("SetLatency");
    return true;
  }
  void SetCpuLoad() override { m_log.Add("SetCpuLoad"); }
  int GetGlobalChannel() const override { return globalChannel.load(); }
  Z6200::eMode GetSoundMode() const override { return Z6200::eMode(soundMode.load()); }
  Z6200::eMode GetVirtualMode() const override { return Z6200::eMode(virtualMode.load()); }
  bool RTMIDIOut(int64_t time, const void* bytes, unsigned length, Z6200::eChgSource source) override {
    const auto* b = static_cast<const uint8_t*>(bytes);
    rtMidiOut.Add({time, {b[0], b[1], b[2]}, length, int(source)});
    return true;
  }
  int GetCurTimbreMIDICh(int mode4, int track) override {
    return mode4 == 4 && track >= 0 && track < 16 ? trackChannels[size_t(track)] : globalChannel.load();
  }
  void PutCurTimbreSound(int, int track, int sound) override { soundPuts.Add({track, -1, sound}); }
  // The image travels as the stream type and the image bytes.
  bool LoadStreamFromHost(std::istream& stream, bool preset, bool wrapper) override {
    loads.Add(std::string(preset ? "preset" : "bank") + (wrapper ? " wrapper" : ""));
    if (hostWritesRun) hostWritesRun->Add("restore");
    int type = stream.get();
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (type < 0 || bytes.size() != image.size()) throw std::runtime_error("not a chunk of this image");
    // Before the chunk is applied, as a project's send comes before its apply.
    if (onLoad) onLoad();
    loadedType = type;
    image = bytes;
    return true;
  }
  bool SaveStream(std::ostream& stream, Z6200::FTYPE type, unsigned) override {
    savedTypes.Add(int(type));
    stream.put(char(type));
    stream.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return !saveFails.load();
  }
  // Host's thread (a save answered without waiting for the message thread): the hook may hold the call there.
  bool SaveCompleteImage(std::ostream&, Z6200::FTYPE, bool*) override {
    if (onSaveCompleteImage) onSaveCompleteImage();
    return false;
  }
  bool TransferRuns() const override { return transferRuns.load(); }
  // The close's first step, on the closing thread.
  void AbortForClose() override {
    if (onAbortForClose) onAbortForClose();
  }
  void SetTransferObserver(std::function<void()> observer) override {
    std::lock_guard lock(observerMutex);
    transferObserver = std::move(observer);
  }
  // Message thread, as a transfer begins.
  void TellTransferBegins() {
    std::function<void()> observer;
    {
      std::lock_guard lock(observerMutex);
      observer = transferObserver;
    }
    if (observer) observer();
  }
  void DispLatency(const char* text) override { latencyText = text; }
  void SaveLatency() override { latencySaved.Add(latencyText); }
  bool GetSongRunning() override { return songRunning.load(); }

  Z6200::IRemoteSynthSink* sink = nullptr;
  std::atomic<int> mode{0x102};
  std::atomic<int> soundMode{2};
  std::atomic<int> virtualMode{2};
  std::atomic<int> globalChannel{0};
  std::atomic<bool> songRunning{false};
  std::array<int, 16> trackChannels{};
  SharedList<RTMIDICall> rtMidiOut;
  SharedList<SoundPut> soundPuts;
  SharedList<std::string> loads;
  SharedList<int> savedTypes;
  SharedList<std::string> latencySaved;
  std::string latencyText;
  std::vector<uint8_t> image = std::vector<uint8_t>(4096);
  int loadedType = -1;
  std::atomic<bool> saveFails{false};  // SaveStream writes the chunk, then reports failure
  bool modalConnect = false;
  std::atomic<bool> disconnected{false};
  std::function<void()> onSaveCompleteImage;  // set before the calls that reach it
  std::function<void()> onAbortForClose;      // likewise
  std::function<void()> onLoad;               // likewise; message thread, inside a restore
  // The host's restores and program changes that ran, in a list that outlives the synthesizer (FakeParts's).
  SharedList<std::string>* hostWritesRun = nullptr;
  std::atomic<bool> transferRuns{false};
  std::mutex observerMutex;
  std::function<void()> transferObserver;

private:
  PartsLog& m_log;
  bool m_connectThrows;
  bool m_disconnectThrows;
};

class FakeEditor : public AEffEditor, public IZ62VstEditor {
public:
  FakeEditor(AudioEffect* effect, PartsLog& log, bool initializes)
      : AEffEditor(effect), m_log(log), m_initializes(initializes) {}
  ~FakeEditor() override { m_log.Add("editor deleted"); }
  AEffEditor* GetVstEditor() override { return this; }
  bool Initialize() override {
    m_log.Add("editor Initialize");
    if (m_initializes) m_effect->setEditor(this);
    return m_initializes;
  }
  void Uninitialize() override { m_log.Add("editor Uninitialize"); }
  void MidiIn(uint8_t status, uint8_t data1, uint8_t data2) override { echoes.Add({status, data1, data2}); }
  void idle() override { m_log.Add("editor idle"); }
  bool IdlesOnItsOwn() const override { return idlesOnItsOwn.load(); }
  bool HasNothingToClose() const override { return nothingToClose.load(); }

  SharedList<MidiMessage> echoes;
  std::atomic<bool> idlesOnItsOwn{false};
  std::atomic<bool> nothingToClose{false};  // as the editor whose window never opened

private:
  PartsLog& m_log;
  bool m_initializes;
};

class FakeStream : public IOPBFWFsConvertManager {
public:
  explicit FakeStream(PartsLog& log) : m_log(log) {}
  ~FakeStream() override { m_log.Add("stream deleted"); }
  void EnableFsConv() override { m_log.Add("EnableFsConv"); }
  void DisableFsConv() override { m_log.Add("DisableFsConv"); }
  void prepareToPlay(double rate, int block) override {
    m_log.Add("prepareToPlay " + std::to_string(int(rate)) + " " + std::to_string(block));
  }
  void releaseResources() override { m_log.Add("releaseResources"); }
  void processReplacing(float**, float**, int frames) override { blocks.push_back(frames); }
  int getLatency() override { return 777; }
  void UpdateLatency(int frames) override { m_log.Add("UpdateLatency " + std::to_string(frames)); }
  void setCpuLoad(int load) override { m_log.Add("setCpuLoad " + std::to_string(load)); }

  std::vector<int> blocks;

private:
  PartsLog& m_log;
};

// The model behind the fake synthesizer: the current sound, sound names, 16 automation parameters
// and the setup's latency text.
class FakeSynthModel : public IZ62VstSynthModel {
public:
  struct Param {
    SZ62VstParamDesc desc;
    int value;
  };

  FakeSynthModel(FakeRemoteSynth& synth) : m_synth(synth) {
    for (int i = 0; i < 16; ++i) {
      Param& p = params[size_t(i)];
      p.desc = {int(0xA0000000u) + i, 0, 127, {}, {}};
      std::snprintf(p.desc.name, sizeof p.desc.name, "Automation %02d Long Name", i + 1);
      std::snprintf(p.desc.unit, sizeof p.desc.unit, "%s", i % 2 ? "dB" : "");
      p.value = 0;
    }
  }
  SZ62VstSound GetCurSound() override {
    std::lock_guard lock(mutex);
    return curSound;
  }
  void PutCurSound(SZ62VstSound sound) override {
    if (onHostCall) onHostCall();
    m_synth.soundPuts.Add({-1, sound.bank, sound.number});
    if (m_synth.hostWritesRun) m_synth.hostWritesRun->Add("program");
    std::lock_guard lock(mutex);
    curSound = sound;
  }
  void PutCurTimbreSound(int, int track, SZ62VstSound sound) override {
    m_synth.soundPuts.Add({track, sound.bank, sound.number});
  }
  int GetBankMap() override { return bankMap.load(); }
  int GetSeqCurTrackMIDICh() override { return seqTrackChannel.load(); }
  bool GetSoundName(int mode, int bank, int number, std::string* name) override {
    if (onHostCall) onHostCall();
    auto found = soundNames.find({mode, bank, number});
    if (found == soundNames.end()) return false;
    *name = found->second;
    return true;
  }
  bool GetAutomationParamDesc(int index, SZ62VstParamDesc* desc) override {
    if (index < 0 || index >= 16) return false;
    *desc = params[size_t(index)].desc;
    return true;
  }
  int GetAutomationParamI(int id) override {
    std::lock_guard lock(mutex);
    return params[size_t(id - int(0xA0000000u))].value;
  }
  int PutAutomationParamI(int id, int value) override {
    paramPuts.Add({id, value});
    std::lock_guard lock(mutex);
    return params[size_t(id - int(0xA0000000u))].value = value;
  }
  std::string GetAutomationParamS(int id) override {
    if (onHostCall) onHostCall();
    return "Value of " + std::to_string(GetAutomationParamI(id)) + " units";
  }
  std::string GetSetupParamS(int id) override { return id == int(0x8000B600u) ? m_synth.latencyText : "error"; }
  void WatchAutomation(std::function<void()> changed) override { automationChanged = std::move(changed); }
  // Message thread: a value that reaches the model elsewhere (the editor, the synthesizer), reported as the
  // sections report it.
  void ChangeElsewhere(int index, int value) {
    {
      std::lock_guard lock(mutex);
      params[size_t(index)].value = value;
    }
    if (automationChanged) automationChanged();
  }

  std::mutex mutex;
  SZ62VstSound curSound{17, 3};
  std::atomic<int> bankMap{0};
  std::atomic<int> seqTrackChannel{0};
  std::map<std::array<int, 3>, std::string> soundNames;
  std::array<Param, 16> params{};
  SharedList<std::pair<int, int>> paramPuts;
  std::function<void()> automationChanged;  // message thread
  // Message thread, inside a program change, a sound's name or a parameter's text; set while none runs.
  std::function<void()> onHostCall;

private:
  FakeRemoteSynth& m_synth;
};

class FakeParts : public IZ62VstParts {
public:
  PartsLog log;
  bool cachesInitialize = true;
  bool withSynth = true;
  bool withEditor = true;
  bool editorInitializes = true;
  bool connectThrows = false;
  bool disconnectThrows = false;
  bool modalConnect = false;
  bool streamThrows = false;
  FakeRemoteSynth* synth = nullptr;
  FakeSynthModel* model = nullptr;
  FakeEditor* editor = nullptr;
  FakeStream* stream = nullptr;
  SharedList<std::string> hostWritesRun;  // see FakeRemoteSynth
  long deviceInputLatency = 0;
  SOPBFWStreamParams streamParams{};

  // Run on the starting and the closing thread, within the start and the close; set before either.
  std::function<void()> onInitializeCaches;
  std::function<void()> onUninitializeCaches;

  bool InitializeCaches() override {
    log.Add("InitializeCaches");
    if (onInitializeCaches) onInitializeCaches();
    return cachesInitialize;
  }
  void UninitializeCaches() override {
    log.Add("UninitializeCaches");
    if (onUninitializeCaches) onUninitializeCaches();
  }
  Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect*) override {
    synth = withSynth ? new FakeRemoteSynth(log, connectThrows, disconnectThrows) : nullptr;
    if (synth) synth->modalConnect = modalConnect;
    if (synth) synth->hostWritesRun = &hostWritesRun;
    return synth;
  }
  bool HasEditor() const override { return withEditor; }
  IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth*) override {
    editor = withEditor ? new FakeEditor(effect, log, editorInitializes) : nullptr;
    return editor;
  }
  IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) override {
    log.Add("CreateStream");
    streamParams = params;
    if (streamThrows) throw std::runtime_error("no device");
    stream = new FakeStream(log);
    return stream;
  }
  IZ62VstSynthModel* CreateSynthModel(Z6200::IRemoteSynth*) override {
    model = new FakeSynthModel(*synth);
    return model;
  }
  void GetDeviceLatencies(long* input, long* output) override {
    *input = deviceInputLatency;
    *output = 0;
  }
};

// A host callback with the product string and vendor version a test sets; counts its calls.
struct FakeVstHost {
  intptr_t vstVersion = 2400;
  std::string product = "Test Host";
  int32_t vendorVersion = 1;
  std::mutex mutex;
  std::vector<int32_t> opcodes;
  // The MIDI the plug-in sent with audioMasterProcessEvents, one list per call.
  SharedList<std::vector<VstMidiEvent>> sentEvents;
  // Run by audioMasterUpdateDisplay, on the thread that calls it; set before the call.
  std::function<void()> onUpdateDisplay;
  // Run by audioMasterGetProductString, on the thread that calls it, before the answer; set before the call.
  std::function<void()> onProductString;
  // Run by audioMasterWantMidi, on the thread that calls it, before the answer; set before the call.
  std::function<void()> onWantMidi;

  static inline FakeVstHost* current = nullptr;
  static intptr_t Callback(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    FakeVstHost* host = current;
    {
      std::lock_guard lock(host->mutex);
      host->opcodes.push_back(opcode);
    }
    switch (opcode) {
      case audioMasterVersion: return host->vstVersion;
      case audioMasterGetProductString:
        if (host->onProductString) host->onProductString();
        if (ptr) std::snprintf(static_cast<char*>(ptr), 64, "%s", host->product.c_str());
        return 1;
      case audioMasterGetVendorVersion: return host->vendorVersion;
      case audioMasterProcessEvents: {
        const auto* list = static_cast<const VstEvents*>(ptr);
        std::vector<VstMidiEvent> events;
        for (int32_t i = 0; list && i < list->numEvents; ++i)
          events.push_back(*reinterpret_cast<const VstMidiEvent*>(list->events[i]));
        host->sentEvents.Add(events);
        return 1;
      }
      case audioMasterUpdateDisplay:
        if (host->onUpdateDisplay) host->onUpdateDisplay();
        return 0;
      case audioMasterWantMidi:
        if (host->onWantMidi) host->onWantMidi();
        return 0;
      default: return 0;
    }
  }
  int Count(int32_t opcode) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (int32_t op : opcodes) n += op == opcode ? 1 : 0;
    return n;
  }
};
