// Connecting to the synthesizer and disconnecting: the port, the audio link, the synthesizer's mode, Local Control, the
// recall or receive-all, the name synchronisations and the settle timer.

#include <cstring>
#include <memory>
#include <new>

#include "model/UserPatternName.h"
#include "platform/HfcSystem.h"
#include "platform/services/UnattendedTransferHold.h"
#include "platform/services/HfcAlert.h"
#include "remote/link/LinkTime.h"
#include "remote/link/ProgressScope.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {
namespace {

constexpr const char* kRescanText = "J7 Hardware not found.\nRescan all the MIDI devices?";
constexpr const char* kSyncErrorText =
    "- If you're using a USB hub, try connecting the J7 directly to a USB port on the computer.\n\n"
    "- Don't touch the keyboard or the mouse while data dump.\n\nWhen you lose synchronization, perform "
    "\"Receive \nAll\" in the \"Utility\" menu.\n\nRetry?";
constexpr const char* kSyncOfflineText =
    "J7: receiving the synthesizer's data failed and nobody can be asked to retry; working offline.";
constexpr const char* kRecallPartText =
    "The restored project did not wholly reach the synthesizer, which may hold only part of it. The project is kept; "
    "Transmit All sends it.";
constexpr const char* kLinkLostText = "J7: the synthesizer has left its MIDI port; working offline.";
// How often a lost link looks whether the transfer under way has ended.
constexpr long kLinkLostRetryMs = 100;
constexpr const char* kTransmitting = "Transmitting...";
constexpr const char* kSynchronizing = "Synchronizing...";
constexpr std::size_t kLocalControlByte = 27396;  // bit 0 of the global data
constexpr long kButtonsOKCancel = 1;
constexpr long kIconNote = 2;
constexpr long kIconCaution = 3;

// The list of 1,000 user pattern names with its terminating zero byte, emptied. One block serves the whole process
// (the converters read it through the holder), so a later connection empties it again instead of leaving readers
// with a released one. Model lock held.
CUserPatternName* EmptyUserPatternNames() {
  constexpr std::size_t kNames = 1000;
  // Never freed: the converters of an instance a host left running may read it while the process exits.
  static std::uint8_t* const block = new std::uint8_t[kNames * sizeof(CUserPatternName) + 1];
  block[kNames * sizeof(CUserPatternName)] = 0;
  auto* names = reinterpret_cast<CUserPatternName*>(block);
  for (std::size_t i = 0; i < kNames; ++i) new (&names[i]) CUserPatternName();
  return names;
}

}  // namespace

bool CRemoteSynthImpl::Connect(bool standalone, bool synchronise) {
  if (m_connected) {
    Post(kEventConnectionState, (m_attempted ? 256 : 0) + 1);
    return true;
  }
  SetParentWindow(m_parentWindow);
  // The host starts the connection, not the user: its questions and alerts come on their own, and take the keyboard
  // from no other program's window.
  CHfcUnaskedAlerts unasked;
  // What the synthesizer sends while connecting answers the connection's own requests.
  COwnTransferScope own(*this, kEveryDump);
  // A cancel of this connection's transfers (the search, the receive-all, the recall) holds the host's restores
  // that follow it, too: they are kept until the user brings the image and the synthesizer together.
  m_sendsStoppedByUser = false;
  struct SCancelWatch {
    CRemoteSynthImpl& synth;
    const std::uint32_t before;
    ~SCancelWatch() {
      if (synth.m_midi->UIUserCancels() != before) synth.m_sendsStoppedByUser = true;
    }
  } watch{*this, m_midi->UIUserCancels()};
  // The image is reset or received from here on: chunks are made of the one before.
  CUnattendedTransferHold hold;
  CCompleteImageScope complete(m_complete, [this] { BeginCompleteImage(); });
  CProgressScope progress(*m_midi);
  m_banks.Forget();
  m_attempted = true;
  m_connected = true;
  m_standalone = standalone;
  if (!m_autoLoaded && !m_recallPending) {
    // Only an image that holds data changes: the current sounds and selections, all it changes of the initial
    // image, were kept as the transfer began.
    bool initial = false;
    {
      CCriticalSectionGuard guard(&m_modelLock);
      initial = HoldsInitialMemory(*m_image, InitialRecords());
    }
    if (!initial) m_complete.Keep(m_image.get(), sizeof *m_image);
    CCriticalSectionGuard guard(&m_modelLock);
    if (initial) {
      // The memory holds what a reset writes already: only the current sounds and selections are written.
      InitCurrentState(m_image.get(), InitialRecords());
      m_banks.Reset();
      m_carried.Reset();
      NoteOrigins(m_origins.Reset());
    } else {
      ResetImage();
    }
  }
  if (!ConnectMIDIPort(standalone)) {
    GoOffline();
    return false;
  }
  SetMIDIOUTtoDAW(m_setup.GetParamI(setupid::kPlugInMIDIOut) != 0);
  SetAudioOutCh(m_setup.GetParamI(setupid::kAudioOutCh));
  ConnectAudio(standalone);
  SetPrgChgToGUI(m_setup.GetParamI(setupid::kPrgChgToGUI) != 0);
  StorePortName();
  TakeSynthesizersMode();
  if (standalone && !LocalControlBit()) {
    m_localControl = 1;
    SendLocalControl(true);
  } else if (!standalone && LocalControlBit() && m_setup.GetParamI(setupid::kAutoLocalCtrl) != 0) {
    m_localControl = 2;
    SendLocalControl(false);
  }
  if (synchronise && !SynchroniseData(standalone)) {
    // The link is given up as a whole: Local Control back, the port closed, offline.
    Disconnect();
    m_attempted = true;
    GoOffline();
    return false;
  }
  m_bulk->CreateDummyRamBank();
  SynchroniseNames();
  m_dispatch->SetTimerPeriod(m_settleTimer, kSettlePeriodMs);
  Post(kEventConnectionState, (m_attempted ? 256 : 0) + (m_connected ? 1 : 0));
  Post(kEventConvertAll, CPCMVersionHolder::m_version.load());
  OnAsyncTimer(m_settleTimer);
  return true;
}

bool CRemoteSynthImpl::ConnectMIDIPort(bool standalone) {
  const std::string port = m_setup.GetParamS(setupid::kMIDIInName);
  if (!port.empty()) {
    if (m_midi->Connect(this, standalone, port)) return true;
    // A search the user cancelled, or that a close or quit ended, asks nothing more.
    if (m_midi->UIIsAborted()) return false;
    const std::string caption = GetModalCaption(0, standalone);
    if (HfcMessageBoxForWindow(kRescanText, caption.c_str(), m_parentWindow, kButtonsOKCancel, kIconNote) !=
        kHfcAlertDefault)
      return false;
  }
  return m_midi->Connect(this, standalone);
}

void CRemoteSynthImpl::GoOffline() {
  m_banks.Forget();
  m_connected = false;
  CPCMVersionHolder::m_version = 1;
  m_midi->Fake_FullOption();
  Post(kEventConnectionState, (m_attempted ? 256 : 0) + (m_connected ? 1 : 0));
  Post(kEventBankList, 0xFFFF);
}

void CRemoteSynthImpl::ConnectAudio(bool standalone) {
  bool audioOk = false;
  if (m_audio) {
    const std::string name = m_setup.GetParamS(setupid::kAudioOutName);
    if (!name.empty()) {
      audioOk = m_audio->Connect(standalone, std::string(), name);
    } else {
      audioOk = m_audio->Connect(standalone);
      AudioDevKey key;
      if (audioOk && m_audio->GetConnectionState(&key, nullptr) && key.name != name) {
        m_setup.PutParamS(setupid::kAudioOutName, key.name.c_str());
        m_setup.PersistSave(setupid::kAudioOutName);
      }
    }
  }
  Post(kEventAudioConnection, audioOk ? 1 : 0);
}

void CRemoteSynthImpl::StorePortName() {
  MIDIDevKey out(kDevTypeNone, "", nullptr, 0);
  MIDIDevKey in(kDevTypeNone, "", nullptr, 0);
  m_midi->GetConnectionState(&out, &in, nullptr, nullptr);
  const std::vector<MIDIDevKey>* inputs = m_midi->GetMIDIInKeyDevArray();
  const std::string name = inputs != nullptr ? MIDIPortDisplayName(*inputs, in) : std::string();
  if (name != m_setup.GetParamS(setupid::kMIDIInName)) {
    m_setup.PutParamS(setupid::kMIDIInName, name.c_str());
    m_setup.PersistSave(setupid::kMIDIInName);
  }
}

// The synthesizer's current sounds are its edit buffers: a program change or Song Select makes the stored record
// current over the unwritten edit, even of the record already current. The connection selects nothing, nor changes
// the mode: the receive-all reads the current sounds as they are, a recall sends the project's own. Without a recall
// the image takes the mode the synthesizer answered the search with, so that what the editor shows and the next
// restore or Transmit All sends back is the mode the user left it in.
void CRemoteSynthImpl::TakeSynthesizersMode() {
  m_substitutedProgramBank = -1;
  // Its global data first, which a recall keeps where the project carries none.
  m_midi->SendGlobalDumpReq();
  MODEANDSTATE state{};
  m_midi->GetConnectionState(nullptr, nullptr, nullptr, &state);
  if (m_recallPending || state.validity != MODEANDSTATE::kValid || state.mode > eModeMulti) return;
  int mode = 0;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    mode = m_image->mode;
  }
  if (mode != state.mode) OnRcvModeChange(m_midi.get(), static_cast<eMode>(state.mode));
}

bool CRemoteSynthImpl::LocalControlBit() const {
  CCriticalSectionGuard guard(&m_modelLock);
  return (m_image->global[kLocalControlByte] & 1) != 0;
}

void CRemoteSynthImpl::SendLocalControl(bool on) {
  const std::uint8_t message[3] = {static_cast<std::uint8_t>(0xB0 | (m_midi->GetGlobalChannel() & 0x0F)), 0x7A,
                                   static_cast<std::uint8_t>(on ? 0x7F : 0x00)};
  m_midi->SendShortMsg(LinkNowStamp(), message, 3);
}

// Sends the state the host restored before the connection, or receives all data (retrying on the user's word).
bool CRemoteSynthImpl::SynchroniseData(bool standalone) {
  if (m_recallPending) {
    // A project restored before the connection waits for what the switches leave of it, as one restored after it.
    const ImageBankSet leftBySwitches = BanksTheRecallLeaves();
    BeginRestoreSend();
    const std::int32_t status = SendRecall();
    if (status >= 0 && GetMode() != eModeMulti) m_rtc.RestoreStat(m_savedRTCState, 0xFF);
    if (m_substitutedProgramBank != -1) {
      CCriticalSectionGuard guard(&m_modelLock);
      m_image->progSelection.bank = static_cast<std::uint8_t>(m_substitutedProgramBank);
      m_substitutedProgramBank = -1;
    }
    // What did not reach the synthesizer (a cancel, a failure part-way) stays pending, and is said to.
    SetRecallPending(status < 0);
    if (status < 0)
      TellRestoreUnsent(kRecallPartText);
    else if (leftBySwitches != 0)
      KeepRestoreLeftBySwitches(leftBySwitches);
    TellSongsTheRestoreLacked(*m_image);
  } else {
    int count = 0;
    std::int32_t status = 0;
    const std::string caption = GetModalCaption(0, standalone);
    for (;;) {
      status = m_bulk->HandleReceiveAll_withSelected(kSynchronizing, &count);
      if (status >= 0 || m_midi->UIIsAborted()) break;
      // With nobody to ask, the default answer would retry for ever: the editor goes offline.
      if (!HfcAlertCanAsk()) {
        HfcDebugStr(kSyncOfflineText);
        return false;
      }
      if (HfcMessageBoxForWindow(kSyncErrorText, caption.c_str(), m_parentWindow, kButtonsOKCancel, kIconCaution) !=
          kHfcAlertDefault)
        break;
    }
    if (status >= 0 && !standalone && LocalControlBit() && m_setup.GetParamI(setupid::kAutoLocalCtrl) != 0) {
      m_localControl = 2;
      SendLocalControl(false);
    }
  }
  Post(kEventBankList, 0xFFFF);
  return true;
}

void CRemoteSynthImpl::SynchroniseNames() {
  if (IsEnableSyncSampleNames() && m_setup.GetParamI(setupid::kAutoSyncPCMBank) == 1)
    m_bulk->HandleReceivePCMSampleNames();
  if (IsUsePLEXAUserGE() && m_setup.GetParamI(setupid::kAutoSyncUserGE) == 1) {
    for (unsigned char bank = 0; bank < 8; ++bank)
      if (m_bulk->HandleReceiveNewPLEXAGE(bank) < 0) break;
  }
  if (IsEnableSyncDrumPatternNames() && m_setup.GetParamI(setupid::kAutoSyncUserDrumPat) == 1) {
    {
      CCriticalSectionGuard guard(&m_modelLock);
      CUserPatternNameHolder::theInstance = EmptyUserPatternNames();
    }
    m_bulk->HandleReceiveUserPatternList();
  }
}

void CRemoteSynthImpl::OnLinkLost(IRemoteMIDI*) {
  // Run inside a transfer's progress window, giving the link up would pull the ports from under the transfer: its
  // exchanges fail at once now, and its own failure handling ends it first.
  const bool later = m_connected && m_midi->IsBusy();
  m_dispatch->SetTimerPeriod(m_linkLostTimer, later ? kLinkLostRetryMs : 0);
  if (!m_connected || later) return;
  HfcDebugStr(kLinkLostText);
  // The link is given up as a whole, and the editor works on offline as when no synthesizer was found.
  Disconnect();
  m_attempted = true;
  GoOffline();
}

void CRemoteSynthImpl::AbortForClose() {
  // An alert or question standing on the main thread (the connection's "Retry?", another alert over its transfer)
  // waits for a person, and the close's own calls wait behind it: it ends there as its Cancel would, and the ones
  // asked after it answer so at once. Posted, as the close comes from the host's thread (the dispatcher's event also
  // runs inside the alert's nested run), and before the abort, so that it runs before anything the transfer's end
  // lets go on that thread (a host's command held behind the transfer).
  if (m_dispatch) m_dispatch->NotifyEvent(this, kEventEndAlerts, 0, true);
  m_midi->AbortForClose();
}

void CRemoteSynthImpl::Disconnect() {
  if (m_localControl == 1)
    SendLocalControl(false);
  else if (m_localControl == 2)
    SendLocalControl(true);
  m_midi->Disconnect();
  m_banks.Forget();
  m_connected = false;
  m_attempted = false;
  m_standalone = false;
  // As a mode change sets them: an edit page's sound mode is its play mode, whose sound the display keeps showing,
  // and the global mode keeps the sound mode it was entered from.
  const int mode = GetMode();
  if (mode >= eModeCombiPlay && mode <= eModeMulti) {
    m_virtualMode = mode;
    m_soundMode = SoundModeOf(mode);
  }
  m_extCtlState = {0, 0, 0};
  m_localControl = 0;
  Post(kEventConnectionState, 0);
}

}  // namespace Z6200
