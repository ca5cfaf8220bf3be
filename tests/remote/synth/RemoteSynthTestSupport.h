#pragma once
// What the remote synthesizer's tests share: a sink that records every notification as text, a bulk half whose
// statuses are scripted and whose calls are recorded, an audio link double, and a fixture that builds the remote
// synthesizer on the simulated synthesizer's virtual MIDI system with its preferences in a temporary folder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProcessState.h"
#include "SectionSandbox.h"
#include "tests/remote/synth/RecordingTransport.h"
#include "tests/remote/link/TransportTestSupport.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200::test {

// Every notification as "<event> <args>", e.g. "4 1 1" for connected and attempted.
class RecordingSynthSink : public IRemoteSynthSink, public IRemoteSynthMIDISink {
public:
  std::vector<std::string> m_events;
  std::vector<std::string>* m_log = nullptr;  // also gets every event, prefixed "sink "
  std::function<void()> m_onConnection;       // runs inside the connection notification
  std::function<void()> m_onBankList;         // runs inside the bank-list notification

  void OnRemoteSynthConnectionStateChanged(IRemoteSynth*, bool connected, bool attempted) override {
    Add("4 " + std::to_string(connected) + " " + std::to_string(attempted));
    if (m_onConnection) m_onConnection();
  }
  void OnRemoteSynthExtCtlStateChanged(IRemoteSynth*, const EXTCTLSTATE& s) override {
    Add("5 " + std::to_string(s.active) + " " + std::to_string(s.state) + " " + std::to_string(s.clock));
  }
  void OnRemoteSynthMasterVolumeChanged(IRemoteSynth*, unsigned v) override { Add("6 " + std::to_string(v)); }
  void OnRemoteSynthModeChanged(IRemoteSynth*, int mode) override { Add("7 " + std::to_string(mode)); }
  void OnRemoteSynthCurSoundChanged(IRemoteSynth*, const SOUNDINDEX& s) override {
    Add("8 " + std::to_string(s.bank) + " " + std::to_string(s.number));
  }
  void OnRemoteSynthBankListChanged(IRemoteSynth*, eMode mode, const SOUNDINDEX& s) override {
    Add("9 " + std::to_string(mode) + " " + std::to_string(s.bank) + " " + std::to_string(s.number));
    if (m_onBankList) m_onBankList();
  }
  void OnRemoteSynthAuditionStateChanged(IRemoteSynth*, bool on) override { Add("10 " + std::to_string(on)); }
  void OnRemoteSynthProgOSCModeChanged(IRemoteSynth*, int m) override { Add("12 " + std::to_string(m)); }
  void OnRemoteSynthBeginUIUtility(IRemoteSynth*) override { Add("13"); }
  void OnRemoteSynthEndUIUtility(IRemoteSynth*, bool ok) override { Add("14 " + std::to_string(ok)); }
  void OnRemoteSynthSeqStateChanged(IRemoteSynth*, bool on) override { Add("15 " + std::to_string(on)); }
  void OnRemoteSynthAudioConnectionStateChanged(IRemoteSynth*, bool on) override { Add("16 " + std::to_string(on)); }
  void OnRemoteSynthPLEXAUserGEChanged(IRemoteSynth*, int i) override { Add("17 " + std::to_string(i)); }
  void OnRemoteSynthPCMVersionChanged(IRemoteSynth*, int v) override { Add("pcm " + std::to_string(v)); }
  void OnRemoteSynthMIDIIn(IRemoteSynth*, const void* bytes, unsigned length) override {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    std::string text = "11";
    for (unsigned i = 0; i < length; ++i) text += " " + std::to_string(b[i]);
    Add(text);
  }

private:
  void Add(std::string e) {
    if (m_log != nullptr) m_log->push_back("sink " + e);
    m_events.push_back(std::move(e));
  }
};

// The bulk half: each call is recorded by name; statuses come from the script (0 when none is given). The
// connection's receive-all asks the synthesizer for its global data, as the real transfer's first request does; the
// hooks run inside the transfers.
class ScriptedBulk : public IRemoteSynthBulk {
public:
  struct Shared {
    std::vector<std::string> calls;
    std::map<std::string, std::vector<std::int32_t>> statuses;  // consumed front first
    std::vector<int> counters;                                  // the receive-all counter at each try
    std::function<void()> onReceiveAll;
    std::function<void()> onSendAllSelected;
  };
  ScriptedBulk(CRemoteSynthImpl& synth, std::shared_ptr<Shared> shared) : m_synth(synth), m_shared(shared) {}

  std::int32_t HandleSendAll_withSelected(const CHUNK_REMOTESYNTH&, const char* title, bool) override {
    if (m_shared->onSendAllSelected) m_shared->onSendAllSelected();
    return Call(std::string("SendAllSelected ") + title);
  }
  std::int32_t HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH&, const char* title, bool, CDirtyFlagSet&) override {
    return Call(std::string("SendAllDirty ") + title);
  }
  std::int32_t HandleSendAll(const CHUNK_REMOTESYNTH&, const char* title, bool, bool) override {
    return Call(std::string("SendAll ") + title);
  }
  std::int32_t HandleReceiveAll_withSelected(const char* title, int* counter) override {
    m_shared->counters.push_back(*counter);
    ++*counter;
    m_synth.GetRemoteMidi()->SendGlobalDumpReq();
    if (m_shared->onReceiveAll) m_shared->onReceiveAll();
    return Call(std::string("ReceiveAllSelected ") + title);
  }
  std::int32_t HandleReceiveAll(const char* title, int*) override {
    if (m_shared->onReceiveAll) m_shared->onReceiveAll();
    return Call(std::string("ReceiveAll ") + title);
  }
  std::int32_t HandleReceivePCMSampleNames() override { return Call("PCMSampleNames"); }
  std::int32_t HandleReceiveRAMSampleNames() override { return Call("RAMSampleNames"); }
  std::int32_t HandleReceiveUserPatternList() override { return Call("UserPatternList"); }
  std::int32_t HandleReceiveNewPLEXAGE(unsigned char bank) override { return Call("UserGE " + std::to_string(bank)); }
  void CreateDummyRamBank() override { Call("DummyRamBank"); }
  void DoConvertAllData(CHUNK_REMOTESYNTH*, ePCMSET set) override { Call("ConvertAll " + std::to_string(set)); }
  void DoConvertAllGMData(ePCMSET set) override { Call("ConvertGM " + std::to_string(set)); }

private:
  std::int32_t Call(const std::string& name) {
    m_shared->calls.push_back(name);
    return NextStatus(m_shared->statuses, name);
  }

  CRemoteSynthImpl& m_synth;
  std::shared_ptr<Shared> m_shared;
};

// The audio link: devices by name, of which those in m_refusing do not open.
class AudioLinkDouble : public IRemoteAudio {
public:
  struct Shared {
    std::vector<std::string> devices;
    std::vector<std::string> refusing;
    std::vector<std::string> calls;
    bool connected = false;
    AudioDevKey key;
  };
  explicit AudioLinkDouble(std::shared_ptr<Shared> shared) : m_shared(shared) {}

  bool Connect(bool) override { return Open(""); }
  bool Connect(bool, std::string, std::string output) override { return Open(output); }
  void Disconnect() override { m_shared->connected = false; }
  bool GetConnectionState(AudioDevKey* output, AudioDevKey* input) override {
    if (output != nullptr) *output = m_shared->key;
    if (input != nullptr) *input = AudioDevKey();
    return m_shared->connected;
  }
  bool IsConnected() override { return m_shared->connected; }
  void OnModeChanged() override {}
  void OnReinitialized() override {}
  void SetCpuLoad(int load) override { m_shared->calls.push_back("cpu " + std::to_string(load)); }
  void SetLatency(int frames) override { m_latency = frames; }
  int GetLatency() override { return m_latency; }
  bool SetFWLatency(long frames) override {
    m_shared->calls.push_back("latency " + std::to_string(frames));
    return m_shared->connected;
  }
  const std::vector<AudioDevKey>* GetAudioInKeyDevArray() override { return &m_none; }
  const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() override { return &m_none; }

private:
  bool Open(const std::string& name) {
    m_shared->calls.push_back("connect " + name);
    for (const std::string& device : m_shared->devices) {
      if ((!name.empty() && device != name) ||
          std::find(m_shared->refusing.begin(), m_shared->refusing.end(), device) != m_shared->refusing.end())
        continue;
      m_shared->connected = true;
      m_shared->key.name = device;
      return true;
    }
    m_shared->connected = false;
    return false;
  }
  std::shared_ptr<Shared> m_shared;
  std::vector<AudioDevKey> m_none;
  int m_latency = 0;
};

// A remote synthesizer on the simulated synthesizer's MIDI system, with its preferences in a temporary folder.
class RemoteSynthBench {
public:
  RemoteSynthBench() { ResetProcessState(); }

  // Builds the object; a test sets the bulk script and devices before.
  CRemoteSynthImpl& Make(std::unique_ptr<IRemoteMIDI> transport = nullptr) {
    SRemoteSynthParts parts;
    parts.transport = std::move(transport);
    parts.audio = std::make_unique<AudioLinkDouble>(m_audio);
    if (!m_realBulk)
      parts.bulk = [shared = m_bulk](CRemoteSynthImpl& synth) { return std::make_unique<ScriptedBulk>(synth, shared); };
    m_synth.reset(static_cast<CRemoteSynthImpl*>(RemoteSynthCreate(std::move(parts))));
    m_synth->AdviseSink(&m_sink);
    m_synth->AdviseMIDISink(&m_sink);
    return *m_synth;
  }
  void SetSetup(int id, int value) { m_synth->GetSetup()->PutParamI(id, value); }
  void SetSetup(int id, const char* text) { m_synth->GetSetup()->PutParamS(id, text); }

  CTempConfigHome m_home;
  SimBench m_sims;
  bool m_realBulk = false;  // the shipped bulk half instead of the scripted one
  std::shared_ptr<ScriptedBulk::Shared> m_bulk = std::make_shared<ScriptedBulk::Shared>();
  std::shared_ptr<AudioLinkDouble::Shared> m_audio = std::make_shared<AudioLinkDouble::Shared>();
  RecordingSynthSink m_sink;
  std::unique_ptr<CRemoteSynthImpl> m_synth;
};

}  // namespace Z6200::test
