// Remote-synthesizer notifications and the two main-thread events: connecting (1) and making
// the option-board stream once the audio link has connected (2). All on the message thread.

#include "plugin/Z62Vst.h"

#include "platform/HfcSystem.h"
#include "platform/services/HfcAlert.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The one line a failure at this boundary leaves on the standard output.
void ReportBoundaryFailure(const char* text) {
  HfcDebugStr(text);
  std::fflush(stdout);
}

}  // namespace

void Z62Vst::OnAsyncEvent(long eventId, long) {
  if (eventId == kEventConnect)
    ConnectRemoteSynth();
  else if (eventId == kEventCreateStream)
    CreateStream();
}

void Z62Vst::ConnectRemoteSynth() {
  if (!m_pRemoteSynth) return;
  try {
    CheckHost();
    m_pRemoteSynth->Connect(m_hostIsStandalone, true);
  } catch (...) {
    ReportBoundaryFailure("Exception at RemoteSynth::Connection()");
  }
  // The host's reads the connection held were answered from the image as it began, as its chunks were: from here on
  // they read what it received, also while a transfer that follows holds them (a restore kept meanwhile runs next,
  // and reads its own as it begins). A close made meanwhile leaves nobody to read it.
  if (!m_closing.load()) RefreshHostView();
}

void Z62Vst::CreateStream() {
  if (m_pStream.load()) return;
  try {
    SOPBFWStreamParams params{this, m_pRemoteSynth, isStandalone(), m_bInst, GetNumInputs(), GetNumOutputs()};
    IOPBFWFsConvertManager* stream = m_parts.CreateStream(params);
    if (!stream) return;
    m_pStream.store(stream);
    float pending = m_pendingSampleRate.load();
    float rate = pending != 0 ? pending : getSampleRate();
    if (m_pRemoteSynth) {
      m_pRemoteSynth->SetCpuLoad();
      m_pRemoteSynth->SetLatency();
    }
    stream->prepareToPlay(rate <= 0 ? 48000.0 : double(rate), getBlockSize());
    // The connection that made the audio link connect was reported before this event ran, so
    // no later report would enable the stream until the next reconnection.
    if (m_synthConnected) stream->EnableFsConv();
  } catch (...) {
    ReportBoundaryFailure("Exception at COPBFWFsConvertManager()");
  }
}

void Z62Vst::ReleaseStream() {
  IOPBFWFsConvertManager* stream = m_pStream.exchange(nullptr);
  if (!stream) return;
  stream->releaseResources();
  delete stream;
}

void Z62Vst::OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool connected, bool) {
  m_synthConnected = connected;
  AutomationStale();
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) {
    if (connected)
      stream->EnableFsConv();
    else
      stream->DisableFsConv();
  }
}

void Z62Vst::OnRemoteSynthModeChanged(Z6200::IRemoteSynth* synth, int mode) {
  // The host hears of the mode a save carries, not of a page the editor shows: entering a mode's play page from its
  // edit pages (or the global mode) changes no byte of the project.
  const int saved = synth ? Z6200::SavedModeOf(synth->GetVirtualMode()) : -1;
  if (saved != m_savedMode) {
    m_savedMode = saved;
    NoteStateChanged();
  }
  // Half the automation parameters follow the mode's own section.
  AutomationStale();
  if (mode == 0 || mode == 2) {
    ResetBankSelect(0);
  } else if (mode == 4) {
    for (int entry = 0; entry < kNumBankSelects; ++entry) ResetBankSelect(entry);
  }
}

void Z62Vst::OnRemoteSynthBeginUIUtility(Z6200::IRemoteSynth*) {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) stream->DisableFsConv();
}

void Z62Vst::OnRemoteSynthEndUIUtility(Z6200::IRemoteSynth*, bool) {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) stream->EnableFsConv();
}

void Z62Vst::OnRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool connected) {
  if (connected && !m_pStream.load() && m_pDisp) m_pDisp->NotifyEvent(this, kEventCreateStream, 0, true);
}

int Z62Vst::GetMode() const { return m_pRemoteSynth ? int(m_pRemoteSynth->GetMode()) & 0xFF : 0; }

void Z62Vst::SetMode(int mode) {
  if (m_pRemoteSynth) m_pRemoteSynth->PutMode(static_cast<Z6200::eMode>(mode));
}

void Z62Vst::RunFileFlow(EZ62VstFileFlow flow) {
  if (!m_messageThread) return;
  // A host's command, held as its other calls are while a transfer runs (the connection's receive-all): run inside
  // it, the load would find the link busy. Held also until every nested run has ended: given under a question, it runs
  // after the transfer the answer starts, not in that transfer's progress window before its hold begins. A close or
  // quit that came meanwhile leaves nobody to answer its dialog.
  m_messageThread->PostHostCall(
      [this, flow] {
        if (!m_pEditor || m_closing.load() || HfcAlertsEnded()) return;
        // Run inside a question (Transmit All?), its dialog would come under it, and what its Load tells could not show
        // beside it: given again once the question has gone, behind what the answer starts (a transfer, which holds
        // it).
        if (HfcAlertStands()) {
          HfcAfterAlerts([this, flow] {
            if (!m_closing.load()) RunFileFlow(flow);
          });
          return;
        }
        m_pEditor->RunFileFlow(flow);
      },
      CMessageThread::EHostCall::kFile);
}

void Z62Vst::AbortForQuit() {
  if (m_pRemoteSynth) m_pRemoteSynth->AbortForClose();
}

void Z62Vst::QueueStateNotice() {
  if (m_hostWrites > 0 || m_closing.load()) return;
  if (m_stateChangeQueued) return;
  // The notification may come inside a model operation, with the model lock held: the host is called from a pass
  // of its own.
  if (!m_messageThread) {
    updateDisplay();
    return;
  }
  m_stateChangeQueued = m_messageThread->Post([this] {
    m_stateChangeQueued = false;
    if (m_closing.load()) return;
    // A restore the host has given and that has not run yet decides what the host holds: what changed before it (the
    // mode the connection takes of the synthesizer) is judged once it has run, against the state it leaves.
    if (HostRestoreWaits()) {
      m_noticeAfterRestore = true;
      return;
    }
    // Edits too are judged by the stamp: a value of the global data, which no chunk carries, or set again as it was,
    // changes nothing the host saves.
    // A save the host made while the change waited holds what it held then: the state back as it was before the
    // change is still a change from that save.
    const std::uint64_t writes = m_pRemoteSynth ? m_pRemoteSynth->SavedWrites() : 0;
    const std::uint64_t stamp = m_pRemoteSynth ? m_pRemoteSynth->SavedStateStamp() : 0;
    const std::uint64_t savedMeanwhile = m_hostSavedMeanwhile;
    const bool held = stamp != 0 && stamp == m_hostStateStamp && (savedMeanwhile == 0 || savedMeanwhile == stamp);
    SettleHost(stamp, writes);
    if (!held) updateDisplay();
  });
}

bool Z62Vst::HostRestoreWaits() {
  std::lock_guard guard(m_chunkCallLock);
  if (m_pendingRestore[0] || m_pendingRestore[1] || m_keptRestore) return true;
  return std::any_of(m_keptForStart.begin(), m_keptForStart.end(),
                     [](const SKeptForStart& call) { return call.restore != nullptr; });
}

void Z62Vst::JudgeNoticeAfterRestore() {
  if (!m_noticeAfterRestore) return;
  m_noticeAfterRestore = false;
  QueueStateNotice();
}

void Z62Vst::SettleHost(std::uint64_t stamp, std::uint64_t writes) {
  m_hostStateStamp = stamp;
  m_hostSettledWrites = writes;
  m_hostSavedMeanwhile = 0;
  // Writes of the host's that its last save lacks and that have still to run are judged against it when they do.
  if (m_hostSaveBeforeOwnWrites && !HostWritesWait()) m_hostSaveBeforeOwnWrites = false;
}

bool Z62Vst::HostWritesWait() {
  std::lock_guard guard(m_chunkCallLock);
  return m_pendingRestore[1] != nullptr || m_paramPending.load(std::memory_order_acquire) != 0;
}

std::uint64_t Z62Vst::HostStampNow(std::uint64_t& writes) {
  writes = m_pRemoteSynth ? m_pRemoteSynth->SavedWrites() : 0;
  if (!m_messageThread || !m_pRemoteSynth) return 0;
  // Nothing written since what the host holds was last settled: the state is that one, not read again. Every write
  // is counted as it is made (a change told through the dispatcher when it is posted).
  if (m_hostStateStamp != 0 && m_hostSavedMeanwhile == 0 && !m_stateChangeQueued && !m_noticeAfterRestore &&
      writes != 0 && writes == m_hostSettledWrites)
    return m_hostStateStamp;
  return m_pRemoteSynth->SavedStateStamp();
}

void Z62Vst::NoteHostHoldsState() {
  if (!m_messageThread || !m_pRemoteSynth) return;
  const std::uint64_t writes = m_pRemoteSynth->SavedWrites();
  SettleHost(m_pRemoteSynth->SavedStateStamp(), writes);
}

void Z62Vst::NoteHostSavedState(std::uint64_t stamp, std::uint64_t writes) {
  if (!m_messageThread || !m_pRemoteSynth) return;
  // Made now, it holds what the host wrote so far.
  m_hostSaveBeforeOwnWrites = false;
  // A host saves its state for more than its project: a periodic backup, an undo step, a copy of the insert. None of
  // those marks its project saved, so a state it was not told of is told all the same, against what it saved.
  if (stamp != 0 && m_hostStateStamp != 0 && stamp != m_hostStateStamp) {
    m_hostSavedMeanwhile = stamp;
    QueueStateNotice();
    return;
  }
  // Nothing written while the chunk was: it holds the state as stamped, which the host knows.
  std::uint64_t writesAfter = 0;
  if (stamp != 0 && HostStampNow(writesAfter) == stamp) {
    SettleHost(stamp, writesAfter);
    return;
  }
  // A write landed while the chunk was written, which may or may not hold it: a change not told yet is told whatever
  // the host saved, against what it held before.
  if (m_stateChangeQueued || m_noticeAfterRestore || m_pRemoteSynth->SavedNoticePending()) {
    m_hostSavedMeanwhile = stamp;
    return;
  }
  SettleHost(stamp, writes);
}

void Z62Vst::NoteHostSaveLacksWrites() {
  if (!m_messageThread || !m_pRemoteSynth) return;
  // Its project as restored, without what another thread wrote beside it, matches no stamp: the next write of the
  // host's is told, and so is a notice judged before the host saves again.
  m_hostSavedMeanwhile = kSaveLackingWrites;
}

void Z62Vst::NoteHostSaveBeforeOwnWrites() {
  if (!m_messageThread || !m_pRemoteSynth) return;
  // The save holds the project as restored, whose stamp the restore settled, unless a change not told yet came beside
  // it (then it holds no stamp known).
  if (m_hostSavedMeanwhile == 0) m_hostSavedMeanwhile = m_hostStateStamp != 0 ? m_hostStateStamp : kSaveLackingWrites;
  m_hostSaveBeforeOwnWrites = true;
}

void Z62Vst::NoteHostWrote(std::uint64_t before, std::uint64_t after, std::uint64_t writes, bool othersWrote) {
  if (!m_messageThread || !m_pRemoteSynth) return;
  if (!othersWrote && !m_hostSaveBeforeOwnWrites && before == m_hostStateStamp &&
      (m_hostSavedMeanwhile == 0 || m_hostSavedMeanwhile == before)) {
    // The host held the state as it was: it holds its own write too, which is not told back.
    SettleHost(after, writes);
    return;
  }
  // A change the host was not told of came before its write or during it (a dump), which its write does not hold, or
  // its last save was made before the write: judged against what the host held before, or the save.
  QueueStateNotice();
}
