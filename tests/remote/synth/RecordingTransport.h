#pragma once
// A transport that records every call as one line ("ProgDump 17 -1 538624 1") and answers from a script: the
// statuses by operation name (consumed front first, 0 when none is left), the mode that mode changes set, the
// selection that program changes set, whether the progress window opens, and the link's state (up, closing). A dump
// handled inside an operation's call is its reply unless marked as the synthesizer's own.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/HostProxy.h"
#include "remote/link/IRemoteMIDI.h"
#include "remote/synth/IRemoteSynth.h"

namespace Z6200::test {

// The next scripted status of an operation: the front of its list, consumed; 0 when none is left.
inline std::int32_t NextStatus(std::map<std::string, std::vector<std::int32_t>>& statuses, const std::string& name) {
  auto& script = statuses[name];
  if (script.empty()) return 0;
  const std::int32_t status = script.front();
  script.erase(script.begin());
  return status;
}

// The calls of a log without the progress window's and the sinks' lines.
inline std::vector<std::string> LinkCallsOf(const std::vector<std::string>& calls) {
  std::vector<std::string> link;
  for (const std::string& c : calls)
    if (c.rfind("UI", 0) != 0 && c.rfind("Title", 0) != 0 && c.rfind("Label", 0) != 0 && c.rfind("sink", 0) != 0)
      link.push_back(c);
  return link;
}

class RecordingTransport : public IRemoteMIDI {
public:
  struct Shared {
    std::vector<std::string> calls;
    std::map<std::string, std::vector<std::int32_t>> statuses;
    int mode = 0;
    std::uint16_t pair = 0;
    int tessel = 1;
    int devType = 1;
    bool windowOpens = true;
    bool windowUp = false;
    unsigned version = 0x20003;
    bool connects = true;
    std::uint32_t userCancels = 0;  // the window's cancels so far
    bool busy = false;              // a transfer is under way
    bool closing = false;           // the plug-in closes: AbortForClose was called
    bool linkUp = true;             // false: the synthesizer has left the port
    // A dump handled during an operation's onCall is the reply that operation waits for, unless the synthesizer sent
    // it on its own (set while it is handled).
    bool ownDump = false;
    // Called with each operation's name before its status is taken: what the synthesizer answers meanwhile.
    std::function<void(const std::string&)> onCall;
    std::vector<std::uint8_t> song;  // the bytes of the last single song sent
  };
  explicit RecordingTransport(Shared& shared) : m_s(shared) {}

  std::uint32_t UIUserCancels() override { return m_s.userCancels; }
  bool IsBusy() override { return m_s.busy; }
  bool IsClosing() const override { return m_s.closing; }
  bool IsLinkUp() const override { return m_s.linkUp; }
  bool HandlesAwaitedReply() const override { return m_inCall && !m_s.ownDump; }
  std::uint32_t SendParamChange(unsigned char, int, int) override { return 0; }
  int GetMode() override { return m_s.mode; }
  unsigned GetSystemVersion() override { return m_s.version; }
  int HasOPBTessel() override { return m_s.tessel; }
  std::uint32_t SendShortMsg(std::int64_t, const void* bytes, unsigned length) override {
    const auto* b = static_cast<const std::uint8_t*>(bytes);
    std::string line = "Short";
    for (unsigned i = 0; i < length; ++i) line += " " + std::to_string(b[i]);
    return static_cast<std::uint32_t>(Call(line));
  }
  std::uint32_t SendMasterVolumeChange(unsigned volume) override {
    return static_cast<std::uint32_t>(Call("MasterVolume " + std::to_string(volume)));
  }
  bool UIActivate() override {
    Call("UIActivate");
    const bool opened = m_s.windowOpens && !m_s.windowUp;
    m_s.windowUp = m_s.windowUp || opened;
    return opened;
  }
  void UIDeactivate() override {
    Call("UIDeactivate");
    m_s.windowUp = false;
  }
  bool UIIsActive() override { return m_s.windowUp; }
  bool UIConfigure(const char* text, std::uint32_t, std::uint32_t, std::uint32_t) override {
    Call(std::string("Title ") + text);
    return true;
  }
  void UIProgress(std::uint32_t, std::uint32_t, const char* text) override { Call(std::string("Label ") + text); }
  std::int32_t UIWait(std::uint32_t ms) override { return Call("Wait " + std::to_string(ms)); }
  std::uint16_t GetBnkPgmPair() override { return m_s.pair; }
  int GetDevType() override { return m_s.devType; }
  void Fake_FullOption() override { Call("FullOption"); }
  bool Connect(IRemoteMIDICallback*, bool) override { return m_s.connects; }
  bool Connect(IRemoteMIDICallback*, bool, std::string) override { return m_s.connects; }

  std::int32_t SendProgramChange(eBankID bank, unsigned number) override {
    m_s.pair = static_cast<std::uint16_t>((bank & 0xFF) << 8 | (number & 0xFF));
    return Call("ProgramChange", {bank, static_cast<long>(number)});
  }
  std::int32_t SendModeChange(unsigned char mode) override {
    m_s.mode = mode;
    return Call("ModeChange", {mode});
  }
  std::int32_t SendModeAndStateReq() override { return Call("ModeAndStateReq"); }
  std::int32_t SendCurProgDumpReq() override { return Call("CurProgDumpReq"); }
  std::int32_t SendProgDumpReq(eBankID b, int n) override { return Call("ProgDumpReq", {b, n}); }
  std::int32_t SendCurCombiDumpReq() override { return Call("CurCombiDumpReq"); }
  std::int32_t SendCombiDumpReq(eBankID b, int n) override { return Call("CombiDumpReq", {b, n}); }
  std::int32_t SendCurSongTimbreDumpReq() override { return Call("CurSongTimbreDumpReq"); }
  std::int32_t SendSongTimbreCtrlDumpReq(int song) override { return Call("SongTimbreCtrlDumpReq", {song}); }
  std::int32_t SendGlobalDumpReq() override { return Call("GlobalDumpReq"); }
  std::int32_t SendDrumkitDumpReq(eBankID b, int kit) override { return Call("DrumkitDumpReq", {b, kit}); }
  std::int32_t SendFormantMotionDumpReq(int motion) override { return Call("FormantMotionDumpReq", {motion}); }
  std::int32_t SendProgWriteReq(eBankID b, int n) override { return Call("ProgWriteReq", {b, n}); }
  std::int32_t SendTesselProgWriteReq(eBankID b, int n) override { return Call("TesselProgWriteReq", {b, n}); }
  std::int32_t SendCombiWriteReq(eBankID b, int n) override { return Call("CombiWriteReq", {b, n}); }
  std::int32_t SendCurSongTimbreStoreReq() override { return Call("CurSongTimbreStoreReq"); }
  std::int32_t SendProgBankStoreReq(eBankID b) override { return Call("ProgBankStoreReq", {b}); }
  std::int32_t SendCombiBankStoreReq(eBankID b) override { return Call("CombiBankStoreReq", {b}); }
  std::int32_t SendDrumKitStoreBankReq() override { return Call("DrumKitStoreBankReq"); }
  std::int32_t SendFormantMotionStoreBankReq() override { return Call("FormantMotionStoreBankReq"); }
  std::int32_t SendCurProgDump(const void*, unsigned length) override { return Call("CurProgDump", {length}); }
  std::int32_t SendCurTesselProgDump(const void*, unsigned length) override {
    return Call("CurTesselProgDump", {length});
  }
  std::int32_t SendProgDump(eBankID b, int n, const void*, unsigned length, bool store) override {
    return Call("ProgDump", {b, n, length, store});
  }
  std::int32_t SendCurCombiDump(const void*, unsigned length) override { return Call("CurCombiDump", {length}); }
  std::int32_t SendCombiDump(eBankID b, int n, const void*, unsigned length, bool store) override {
    return Call("CombiDump", {b, n, length, store});
  }
  std::int32_t SendCurSongTimbreDump(const void*, unsigned length) override {
    return Call("CurSongTimbreDump", {length});
  }
  std::int32_t SendSongSetDump(int song, const void* record, unsigned timbre, const void*, unsigned control,
                               const void*, unsigned events, bool initialise) override {
    if (song >= 0)
      m_s.song.assign(static_cast<const std::uint8_t*>(record), static_cast<const std::uint8_t*>(record) + timbre);
    return Call("SongSetDump", {song, timbre, control, events, initialise});
  }
  std::int32_t SendGlobalDump(const void*, unsigned length) override { return Call("GlobalDump", {length}); }
  std::int32_t SendDrumkitDump(eBankID b, int kit, const void*, unsigned length, bool store) override {
    return Call("DrumkitDump", {b, kit, length, store});
  }
  std::int32_t SendFormantMotionDump(int motion, const void*, unsigned length, bool store) override {
    return Call("FormantMotionDump", {motion, length, store});
  }

private:
  std::int32_t Call(const std::string& name, std::initializer_list<long> args = {}) {
    std::string line = name;
    for (long a : args) line += " " + std::to_string(a);
    m_s.calls.push_back(line);
    if (m_s.onCall) {
      const bool outer = std::exchange(m_inCall, true);
      m_s.onCall(name);
      m_inCall = outer;
    }
    return NextStatus(m_s.statuses, name);
  }

  Shared& m_s;
  bool m_inCall = false;  // onCall runs: what it hands to the handlers answers the operation
};

}  // namespace Z6200::test
