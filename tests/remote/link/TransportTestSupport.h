/*
 * Lets a test drive the transport against virtual synthesizers and then compare, call by call,
 * what its callback received. The bench installs its virtual MIDI system when it is built and
 * takes it away when it is destroyed, so ports meant for the simulated synthesizers belong in
 * between. The recorded handlers reduce their arguments to integers plus a copied body and pass
 * them to one locked list. A test waits for that list to reach a length, then takes a copy to
 * check. Clearing the list restarts the count that a wait is measured against.
 */
#pragma once
// What the transport's tests share: simulated synthesizers on one virtual MIDI system installed as the process's,
// the main thread's run loop, no progress window, pauses recorded instead of slept, and a callback that records
// every handler call with its arguments.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/remote/link/LinkTestSupport.h"
#include "tests/remote/link/SessionTestSupport.h"
#include "platform/RunLoop.h"
#include "platform/midi/MidiSystem.h"
#include "platform/services/HfcAlertScripted.h"
#include "remote/synth/IRemoteSynth.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteMIDITypes.h"
#include "tools/simsynth/SimSynth.h"

namespace Z6200::test {

// One handler call: its name, its integer arguments and the body it was given.
struct Call {
  std::string name;
  // Flags and enumerators are stored as numbers too, in the handler's parameter order, so true
  // appears as 1.
  std::vector<long> args;
  Bytes body;
  // Compares name, arguments and every body byte, so whole call lists can be compared with ==.
  bool operator==(const Call&) const = default;
};

// Gives the body's size but not its bytes: two calls that differ only in body content print alike
// although they compare unequal.
inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  os << c.name << "(";
  for (long a : c.args) os << a << ",";
  return os << " body " << c.body.size() << ")";
}

class RecordingCallback : public NotificationCallback {
public:
  // Read after the list's lock has been released, so set it before calls can arrive from another
  // thread.
  int m_result = 0;  // what every recorded handler returns

  // Returns a copy made under the lock, so the caller can walk it while handlers go on appending.
  std::vector<Call> Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
  }
  void Clear() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
  }
  // The count is the total since the last Clear, not the number of new calls: with 2 calls
  // recorded, waiting for 3 returns after one more. Calls that came before the wait count, and
  // false means the bound ran out first.
  bool WaitCalls(std::size_t count, std::chrono::milliseconds bound = kPatience) {
    std::unique_lock lock(m_lock);
    return m_added.wait_for(lock, bound, [&] { return m_calls.size() >= count; });
  }

  // The message bytes become the body, so the only integer argument is the source.
  int OnRcvShortMsg(IRemoteMIDI*, std::int64_t, const void* bytes, unsigned length, eChgSource source) override {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    return Add("ShortMsg", {static_cast<long>(source)}, b, length);
  }
  int OnRcvProgramChange(IRemoteMIDI*, eBankID bank, unsigned number) override {
    return Add("ProgramChange", {bank, static_cast<long>(number)});
  }
  int OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE* s) override {
    return Add("ModeAndState", {s->mode, s->options, s->extension, s->validity});
  }
  int OnRcvCurProgDump(IRemoteMIDI*, const void* d, unsigned n) override { return Add("CurProg", {}, d, n); }
  int OnRcvProgDump(IRemoteMIDI*, eBankID bank, int number, const void* d, unsigned n) override {
    return Add("Prog", {bank, number}, d, n);
  }
  int OnRcvCurProgTesselDump(IRemoteMIDI*, const void* d, unsigned n) override { return Add("CurTessel", {}, d, n); }
  int OnRcvProgTesselDump(IRemoteMIDI*, eBankID bank, int number, const void* d, unsigned n) override {
    return Add("Tessel", {bank, number}, d, n);
  }
  int OnRcvCurCombiDump(IRemoteMIDI*, const void* d, unsigned n) override { return Add("CurCombi", {}, d, n); }
  int OnRcvCombiDump(IRemoteMIDI*, eBankID bank, int number, const void* d, unsigned n) override {
    return Add("Combi", {bank, number}, d, n);
  }
  int OnRcvCurSongTimbreDump(IRemoteMIDI*, const void* d, unsigned n) override {
    return Add("CurSongTimbre", {}, d, n);
  }
  int OnRcvSongTimbreDump(IRemoteMIDI*, int song, const void* d, unsigned n) override {
    return Add("SongTimbre", {song}, d, n);
  }
  int OnRcvSongCtrlDump(IRemoteMIDI*, int song, const void* d, unsigned n) override {
    return Add("SongCtrl", {song}, d, n);
  }
  int OnRcvSongEventDump(IRemoteMIDI*, int song, const void* d, unsigned n) override {
    return Add("SongEvents", {song}, d, n);
  }
  int OnRcvGlobalDump(IRemoteMIDI*, const void* d, unsigned n) override { return Add("Global", {}, d, n); }
  int OnRcvDrumkitDump(IRemoteMIDI*, eBankID bank, int number, const void* d, unsigned n) override {
    return Add("Drumkit", {bank, number}, d, n);
  }
  int OnRcvFormantMotionDump(IRemoteMIDI*, int motion, const void* d, unsigned n) override {
    return Add("Formant", {motion}, d, n);
  }
  int OnRcvUserGEDump(IRemoteMIDI*, int index, const Bytes& b) override {
    return Add("UserGE", {index}, b.data(), static_cast<unsigned>(b.size()));
  }
  int OnRcvUserGEBankDump(IRemoteMIDI*, int bank, const Bytes& b) override {
    return Add("UserGEBank", {bank}, b.data(), static_cast<unsigned>(b.size()));
  }
  // The info pointer is not recorded, here or in the other PCM bank handlers, so a test sees just
  // the numbers and the body.
  int OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI*, int count, SMSDSBankDumpInfo*) override {
    return Add("PCMTitles", {count});
  }
  int OnRcvPCMBankInfoBankListDump(IRemoteMIDI*, bool multi, SMSDSBankDumpInfo*, const void* d, unsigned n) override {
    return Add("PCMBankList", {multi}, d, n);
  }
  int OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI*, bool multi, int bank, SMSDSBankDumpInfo*, const void* d,
                                         unsigned n) override {
    return Add("SampleNames", {multi, bank}, d, n);
  }
  int OnRcvDrumPatternDescDump(IRemoteMIDI*, int index, const void* d, unsigned n) override {
    return Add("PatternDesc", {index}, d, n);
  }
  int OnRcvUserPatternNameList(IRemoteMIDI*, const void* d, unsigned n) override {
    return Add("PatternNames", {}, d, n);
  }
  int OnRcvMasterVolumeChange(IRemoteMIDI*, unsigned volume) override {
    return Add("MasterVolume", {static_cast<long>(volume)});
  }
  int OnRcvModeChange(IRemoteMIDI*, eMode mode) override { return Add("ModeChange", {mode}); }
  int OnRcvParamChange(IRemoteMIDI*, std::uint8_t section, int id, int value) override {
    return Add("Param", {section, id, value});
  }
  // The casts keep the braced list valid where long cannot hold every unsigned value, since
  // narrowing is an error there.
  int OnRcvDrumkitParamChange(IRemoteMIDI*, unsigned kit, unsigned index, int param, int value) override {
    return Add("KitParam", {static_cast<long>(kit), static_cast<long>(index), param, value});
  }
  int OnRcvTimbreSound(IRemoteMIDI*, int mode, int track, int bank, int number) override {
    return Add("TimbreSound", {mode, track, bank, number});
  }
  // Answers without recording, so these queries never add to the count a test waits for.
  int GetCurTimbreMIDICh(IRemoteMIDI*, int, int track) override { return track; }  // track t listens on channel t
  int OnRcvPlayStopContinue(IRemoteMIDI*, int message, bool running, bool previous) override {
    return Add("PlayStop", {message, running, previous});
  }

private:
  // Copies the body into the call, so the record doesn't depend on the sender's buffer after the
  // handler returns. A handler without data leaves body null and records an empty one; length then
  // has no effect.
  int Add(const char* name, std::vector<long> args, const void* body = nullptr, unsigned length = 0) {
    Call call{name, std::move(args), {}};
    if (body) call.body.assign(static_cast<const std::uint8_t*>(body), static_cast<const std::uint8_t*>(body) + length);
    {
      std::lock_guard lock(m_lock);
      m_calls.push_back(std::move(call));
    }
    // Notified after the inner scope has released the lock, so a woken waiter can take it at once
    // to check the count.
    m_added.notify_all();
    return m_result;
  }

  std::mutex m_lock;
  std::condition_variable m_added;
  std::vector<Call> m_calls;
};

// Simulated synthesizers on one virtual system that the ports of this process use while the fixture lives.
class SimBench {
public:
  // The members are initialized before this body runs, so m_system already exists here although it
  // is declared further down.
  SimBench() { SetMidiSystem(m_system); }
  // The synthesizers go first, while their system is still installed; only then is the process's
  // system reset.
  ~SimBench() {
    m_synths.clear();
    SetMidiSystem(nullptr);
  }
  // The reference stays good when more synthesizers are added, because the vector moves the owning
  // pointers and not the objects. It ends with the bench.
  sim::CSimSynth& Add(sim::CSimSynth::Setup setup = {}) {
    m_synths.push_back(std::make_unique<sim::CSimSynth>(m_system, std::move(setup)));
    return *m_synths.back();
  }
  // A port pair of the synthesizer's maker that never answers.
  void AddSilentPorts(const std::string& name, const std::string& maker = "VELD INC.") {
    // Source and destination share maker and name and differ in the last label, KEYBOARD or SOUND.
    // No synthesizer is created for them, so nothing sent there gets a reply.
    m_system->AddSource({maker, "J7", name, "KEYBOARD", true});
    m_system->AddDestination({maker, "J7", name, "SOUND", true});
  }

  // Declared first and therefore destroyed last, after the system and the doubles below.
  RunLoop m_loop;  // the test thread is the main thread
  std::shared_ptr<CVirtualMidiSystem> m_system = std::make_shared<CVirtualMidiSystem>();
  ProgressWindowDouble m_windows{ProgressWindowDouble::Mode::CannotOpen};
  PauseRecorder m_pauses;
  CHfcScriptedAlertView m_alerts;
  std::vector<std::unique_ptr<sim::CSimSynth>> m_synths;
};

}  // namespace Z6200::test
