#pragma once
// The owner side of a section under test: a dispatcher that records what sections post, a MIDI
// link whose answers are scripted and whose sends are recorded, and a host that hands both out,
// answers the mode queries as scripted and records what sections push to it. One ordered call log
// shows the order of calls across link and host.
//
// Every recording operation takes a lock, so a test may drive a section from a second thread (as
// the MIDI read thread would) and inspect the records afterwards.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "model/HostProxy.h"
#include "sections/SectionServices.h"

namespace Z6200::test {

// The shared, ordered record of calls: "link.SetGlobalChannel 3", "host.SetBankMap 1", ...
class CCallLog {
public:
  void Add(std::string entry);
  std::vector<std::string> Entries() const;
  void Clear();

private:
  mutable std::mutex m_mutex;
  std::vector<std::string> m_entries;
};

struct SPostedEvent {
  IAsyncDispatchHandler* handler;
  long id;
  long param;
  bool operator==(const SPostedEvent&) const = default;
};

// Records every NotifyEvent and, unless told otherwise, delivers it at once on the calling thread
// (what the real dispatcher does on the main thread). Timers are handed out but never fire.
class CRecordingDispatch : public IAsyncDispatch {
public:
  bool CreateTimer(IAsyncDispatchHandler* handler, long* timerId) override;
  bool SetTimerPeriod(long timerId, long periodMs) override;
  bool DestroyTimer(long timerId) override;
  void NotifyEvent(IAsyncDispatchHandler* handler, long eventId, long param, bool forcePost) override;

  std::vector<SPostedEvent> Posted() const;
  // {id, param} of the events posted for one handler, in order.
  std::vector<std::pair<long, long>> PostedFor(const IAsyncDispatchHandler* handler) const;
  void Clear();

  bool m_deliver = true;

private:
  mutable std::mutex m_mutex;
  std::vector<SPostedEvent> m_posted;
  long m_nextTimer = 128;
};

struct SParamChange {
  unsigned section;
  int id;
  int value;
  bool operator==(const SParamChange&) const = default;
};

struct SDrumkitChange {
  unsigned kit;
  unsigned key;
  int param;
  int value;
  bool operator==(const SDrumkitChange&) const = default;
};

struct SShortMsg {
  std::int64_t timeUs;
  std::vector<std::uint8_t> bytes;
};

class CScriptedRemoteMIDI : public ISectionMIDI {
public:
  explicit CScriptedRemoteMIDI(CCallLog* log) : m_pLog(log) {}

  std::uint32_t SendParamChange(unsigned char section, int id, int value) override;
  int GetMode() override { return m_mode; }
  int GetGlobalChannel() override { return m_globalChannel; }
  void SetGlobalChannel(int channel) override;
  unsigned GetSystemVersion() override { return m_systemVersion; }
  int HasOPBTessel() override { return m_tessel; }
  bool HasOPBM256() override { return m_m256; }
  bool HasOPBFireWire() override { return m_fireWire; }
  std::uint32_t SendShortMsg(std::int64_t timeUs, const void* bytes, unsigned length) override;
  std::uint32_t SendMasterVolumeChange(unsigned volume) override;
  std::uint32_t SendDrumkitParamChange(unsigned kit, unsigned key, int param, int value) override;
  bool GetSongRunning() override { return m_songRunning; }
  // Logged as "link.SendCurSongTimbreDump <length>"; the bytes are kept in m_lastDump.
  std::int32_t SendCurSongTimbreDump(const void* data, unsigned length) override;

  std::vector<SParamChange> ParamChanges() const;
  std::vector<SDrumkitChange> DrumkitChanges() const;
  std::vector<SShortMsg> ShortMsgs() const;
  std::vector<unsigned> MasterVolumes() const;
  void ClearSent();

  // Scripted answers.
  int m_mode = 2;
  int m_globalChannel = 0;
  unsigned m_systemVersion = 0x20003;
  int m_tessel = 1;
  bool m_m256 = true;
  bool m_fireWire = true;
  bool m_songRunning = false;
  std::vector<std::uint8_t> m_lastDump;

private:
  CCallLog* m_pLog;
  mutable std::mutex m_mutex;
  std::vector<SParamChange> m_paramChanges;
  std::vector<SDrumkitChange> m_drumkitChanges;
  std::vector<SShortMsg> m_shortMsgs;
  std::vector<unsigned> m_masterVolumes;
};

class CFakeSectionHost : public IHostProxy, public IRemoteSynthServices {
public:
  explicit CFakeSectionHost(unsigned pmid = 0);

  IAsyncDispatch* GetDisp() override { return &m_dispatch; }
  unsigned GetPMID() override { return m_pmid; }
  ISectionMIDI* GetRemoteMidi() override { return m_linkPresent ? &m_midi : nullptr; }
  CHfcCriticalSection& GetModelLock() override { return m_modelLock; }
  int GetRemoteMode() override { return m_remoteMode; }
  int GetRemoteVirtualMode() override { return m_virtualMode >= 0 ? m_virtualMode : m_remoteMode; }
  int GetRemoteSoundMode() override { return m_soundMode >= 0 ? m_soundMode : (m_remoteMode | 1) - 1; }
  int GetRemoteTempo() override { return m_tempo; }
  bool GetStandAlone() override { return m_standAlone; }
  void SetExtCtlState(MIDIClock clock) override;
  void SetBankMap(BankMapSetting map) override;
  void SetGlobalChannel(int channel) override;

  IStringConverter* GetDrumKitName() override { return m_pDrumKitName; }
  CExBankList* GetMultisampleBankList() override { return m_pMultisampleBanks; }
  void SetMIDIOUTtoDAW(bool on) override;
  void SetPrgChgToGUI(bool on) override;
  bool SetFWLatency(long frames) override;
  void SetCpuLoad(int load) override;
  // Logged as "host.SetSeqCurTrack <track>".
  void SetSeqCurTrack(int track) override;

  // Scripted answers. A negative virtual or sound mode follows the remote mode (the sound mode as
  // the play mode of the same sound: 1 -> 0, 3 -> 2).
  int m_remoteMode = 2;
  int m_virtualMode = -1;
  int m_soundMode = -1;
  int m_tempo = 12000;
  bool m_standAlone = false;
  bool m_linkPresent = true;
  IStringConverter* m_pDrumKitName = nullptr;
  CExBankList* m_pMultisampleBanks = nullptr;

  CCallLog m_log;
  CRecordingDispatch m_dispatch;
  CScriptedRemoteMIDI m_midi{&m_log};
  CHfcCriticalSection m_modelLock;
  unsigned m_pmid;
};

// A host that also supplies stored programs and preset drum kits, as the remote synthesizer's
// program storage does.
class CStorageHost : public CFakeSectionHost {
public:
  const void* GetProgramFromStorage(int bank, int number) override;
  const void* GetPresetDrumKit(int index) override;

  std::map<std::pair<int, int>, std::vector<std::uint8_t>> m_programs;
  std::map<int, std::vector<std::uint8_t>> m_kits;
};

}  // namespace Z6200::test
