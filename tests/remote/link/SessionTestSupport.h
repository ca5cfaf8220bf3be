#pragma once
// A transport for the session tests: the session half of the link with a small parser of its own, a device that
// answers requests on a virtual cable, and a progress window double.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/remote/link/LinkTestSupport.h"
#include "platform/RunLoop.h"
#include "platform/services/IAsyncProgressWindow.h"
#include "remote/link/CMIDIOut.h"
#include "remote/link/RemoteMIDISessionBase.h"
#include "remote/link/RemoteStatus.h"
#include "remote/synth/IRemoteSynth.h"

namespace Z6200::test {

// Model messages F0 42 30 75 <function> ...: 24 a result (byte 5: 00 ok, 01-05, else), 73 a dump whose 10-byte
// header is followed by a packed body, 78 a notification; anything else ends a session with 0.
class TestTransport : public CRemoteMIDISessionBase {
public:
  std::uint32_t m_dumpEstimate = 20000;
  // Read thread, once the end of a dump is parsed and before the receive context forgets it. Set while no message
  // arrives.
  std::function<void()> m_afterDumpEnd;

  ~TestTransport() override { StopSender(); }  // as the transport's disconnect does, before its parts go

  struct Parsed {
    Bytes header;
    Bytes body;
  };
  std::vector<Parsed> ParsedMessages() {
    std::lock_guard lock(m_lock);
    return m_parsed;
  }

protected:
  int OnRcvSysEx(bool last) override {
    const Bytes& header = Receive().Header();
    if (header.size() < 5 || header[1] != 0x42) return -1;
    const auto length = static_cast<std::uint32_t>(header.size());
    switch (header[4]) {
      case 0x73:
        if (header.size() < 10) return -1;
        Receive().Estimated(m_dumpEstimate, 10, last);
        Session().NotifyPosRX(header.data(), 10, Receive().Received());
        if (last) {
          Record();
          Session().NotifyEndRX(header.data(), 10, kStatusOK);
          if (m_afterDumpEnd) m_afterDumpEnd();
        }
        return -1;
      case 0x24:
        if (last && header.size() >= 6) {
          const std::uint8_t code = header[5];
          const std::int32_t status = code == 0   ? kStatusOK
                                      : code <= 5 ? static_cast<std::int32_t>(0xC0000000u | code)
                                                  : static_cast<std::int32_t>(0xC00000FFu);
          Record();
          Session().NotifyEndRX(header.data(), length, status);
        }
        return -1;
      case 0x78:
        if (!last || header.size() < 7) return -1;
        Record();
        return header[5] == 1 ? (1 | header[6] << 8) : header[5];
      default:
        if (last) {
          Record();
          Session().NotifyEndRX(header.data(), length, kStatusOK);
        }
        return -1;
    }
  }
  void OnMIDIShort(IMIDIIn*, std::int64_t, const std::uint8_t*, unsigned) override {}
  bool IsLinkConnected() override { return true; }
  int GetLinkGlobalChannel() override { return 0; }

private:
  void Record() {
    std::lock_guard lock(m_lock);
    m_parsed.push_back({Receive().Header(), Receive().Body()});
  }

  std::mutex m_lock;
  std::vector<Parsed> m_parsed;
};

// The synthesizer's side: answers every complete system-exclusive message with what the responder returns.
class AnsweringDevice : public VirtualDevice {
public:
  using Responder = std::function<std::vector<Bytes>(const Bytes& message)>;

  void SetResponder(Responder responder) {
    std::lock_guard lock(m_responderLock);
    m_responder = std::move(responder);
  }

  void OnPacket(const Bytes& packet) override {
    for (std::uint8_t byte : packet) {
      if (byte == 0xF0) m_message.clear();
      m_message.push_back(byte);
      if (byte != 0xF7) continue;
      Responder responder;
      {
        std::lock_guard lock(m_responderLock);
        responder = m_responder;
      }
      if (responder && m_message.front() == 0xF0) {
        for (const Bytes& answer : responder(m_message)) Emit(answer);
      }
      m_message.clear();
    }
  }

private:
  std::mutex m_responderLock;
  Responder m_responder;
  Bytes m_message;  // delivery thread
};

// The progress window as the session tests need it: either it cannot be made (BeginModal fails, sessions wait on an
// event), or it runs in the modal loop and presses Cancel once pressWhen says so. A test that must act while the
// window is up (not merely made) hooks its updates: they reach it on the main thread, from inside the modal wait.
class ProgressWindowDouble : public IAsyncProgressWindowFactory {
public:
  struct State {
    std::string title;
    std::string text;
    int value = 0;
    bool shown = false;
  };
  enum class Mode { CannotOpen, Opens };

  // Made on the thread whose loop runs the windows.
  explicit ProgressWindowDouble(Mode mode) : m_mode(mode), m_loop(RunLoop::Current()) {
    m_previous = AsyncProgressSetWindowFactory(this);
  }
  ~ProgressWindowDouble() override { AsyncProgressSetWindowFactory(m_previous); }

  void PressCancelWhen(std::function<bool(const State&)> when) { m_pressWhen = std::move(when); }
  // Any thread: Cancel is pressed in the window that shows when the loop next runs, as a click arrives. A test
  // that presses it at a point of the transfer it has seen itself does not depend on which texts the window got
  // to show (progress texts that follow each other quickly are shown only as the last of them). then, when given,
  // runs on the loop right after the press, whether or not a window was there to take it.
  void PressCancel(std::function<void()> then = nullptr) {
    m_loop->Post([showing = std::weak_ptr<Window*>(m_showing), then = std::move(then)] {
      if (const auto window = showing.lock(); window && *window) (*window)->PressCancel();
      if (then) then();
    });
  }
  void OnUpdate(std::function<void(const State&)> hook) { m_onUpdate = std::move(hook); }  // null: none
  int WindowsMade() const { return m_made; }
  const std::vector<std::string>& Texts() const { return m_texts; }  // every text shown, in order
  const State& Last() const { return m_state; }

  std::unique_ptr<IAsyncProgressWindow> CreateProgressWindow(IAsyncProgressWindowEvents* events) override {
    if (m_mode == Mode::CannotOpen) return nullptr;
    ++m_made;
    m_state = {};
    return std::make_unique<Window>(this, events);
  }

private:
  class Window : public IAsyncProgressWindow {
  public:
    Window(ProgressWindowDouble* owner, IAsyncProgressWindowEvents* events) : m_owner(owner), m_events(events) {
      *m_owner->m_showing = this;
    }
    ~Window() override {
      *m_alive = false;
      if (*m_owner->m_showing == this) *m_owner->m_showing = nullptr;
    }
    void PressCancel() {
      m_pressed = true;
      m_events->OnWindowCommand(kProgressCancelCommand);
    }
    bool SetTitle(const char* title) override {
      return Update([&](State& s) { s.title = title; });
    }
    bool SetControlValue(int id, int value) override {
      return id == kProgressBarId && Update([&](State& s) { s.value = value; });
    }
    bool SetControlText(int id, const char* text) override {
      return id == kProgressTextId && Update([&](State& s) {
               s.text = text;
               m_owner->m_texts.push_back(text);
             });
    }
    bool EnableControl(int, bool) override { return true; }
    void Show() override {
      Update([](State& s) { s.shown = true; });
    }

  private:
    template <typename Change>
    bool Update(Change change) {
      change(m_owner->m_state);
      if (m_owner->m_onUpdate) m_owner->m_onUpdate(m_owner->m_state);
      if (!m_pressed && m_owner->m_pressWhen && m_owner->m_pressWhen(m_owner->m_state)) {
        m_pressed = true;
        // Pressed from the loop, as a click arrives, not from inside the window's own update.
        std::weak_ptr<bool> alive = m_alive;
        RunLoop::Current()->Post([alive, events = m_events] {
          if (auto flag = alive.lock(); flag && *flag) events->OnWindowCommand(kProgressCancelCommand);
        });
      }
      return true;
    }

    ProgressWindowDouble* m_owner;
    IAsyncProgressWindowEvents* m_events;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_pressed = false;
  };

  Mode m_mode;
  RunLoop* m_loop;
  std::shared_ptr<Window*> m_showing = std::make_shared<Window*>(nullptr);  // main thread
  IAsyncProgressWindowFactory* m_previous = nullptr;
  std::function<bool(const State&)> m_pressWhen;
  std::function<void(const State&)> m_onUpdate;
  State m_state;
  std::vector<std::string> m_texts;
  int m_made = 0;
};

// A callback that counts the two notifications that reach the main thread, and the dumps that begin unasked; every
// other handler returns 0.
class NotificationCallback : public IRemoteMIDICallback {
public:
  std::vector<int> userGE;
  int exPCMBanks = 0;
  std::atomic<int> unaskedDumps{0};  // MIDI read thread

  int OnRcvNotifyExPCMBankChanged() override { return ++exPCMBanks, 0; }
  int OnRcvNotifyUserGEChanged(std::uint8_t bank) override { return userGE.push_back(bank), 0; }
  void OnLinkLost(IRemoteMIDI*) override {}

  int OnRcvShortMsg(IRemoteMIDI*, std::int64_t, const void*, unsigned, eChgSource) override { return 0; }
  int OnRcvProgramChange(IRemoteMIDI*, eBankID, unsigned) override { return 0; }
  int OnRcvModeAndState(IRemoteMIDI*, const MODEANDSTATE*) override { return 0; }
  int OnRcvCurProgDump(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvProgDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) override { return 0; }
  int OnRcvCurProgTesselDump(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvProgTesselDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) override { return 0; }
  int OnRcvCurCombiDump(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvCombiDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) override { return 0; }
  int OnRcvCurSongTimbreDump(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvSongTimbreDump(IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
  int OnRcvSongCtrlDump(IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
  int OnRcvSongEventDump(IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
  int OnRcvGlobalDump(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvDrumkitDump(IRemoteMIDI*, eBankID, int, const void*, unsigned) override { return 0; }
  int OnRcvFormantMotionDump(IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
  int OnRcvUserGEDump(IRemoteMIDI*, int, const std::vector<std::uint8_t>&) override { return 0; }
  int OnRcvUserGEBankDump(IRemoteMIDI*, int, const std::vector<std::uint8_t>&) override { return 0; }
  int OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI*, int, SMSDSBankDumpInfo*) override { return 0; }
  int OnRcvPCMBankInfoBankListDump(IRemoteMIDI*, bool, SMSDSBankDumpInfo*, const void*, unsigned) override { return 0; }
  int OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI*, bool, int, SMSDSBankDumpInfo*, const void*, unsigned) override {
    return 0;
  }
  int OnRcvDrumPatternDescDump(IRemoteMIDI*, int, const void*, unsigned) override { return 0; }
  int OnRcvUserPatternNameList(IRemoteMIDI*, const void*, unsigned) override { return 0; }
  int OnRcvMasterVolumeChange(IRemoteMIDI*, unsigned) override { return 0; }
  int OnRcvModeChange(IRemoteMIDI*, eMode) override { return 0; }
  int OnRcvParamChange(IRemoteMIDI*, std::uint8_t, int, int) override { return 0; }
  int OnRcvDrumkitParamChange(IRemoteMIDI*, unsigned, unsigned, int, int) override { return 0; }
  int OnRcvTimbreSound(IRemoteMIDI*, int, int, int, int) override { return 0; }
  int GetCurTimbreMIDICh(IRemoteMIDI*, int, int) override { return 0; }
  int OnRcvPlayStopContinue(IRemoteMIDI*, int, bool, bool) override { return 0; }
  void OnRcvUnaskedDumpBegins(IRemoteMIDI*) override { ++unaskedDumps; }
};

}  // namespace Z6200::test
