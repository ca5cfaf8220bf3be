// A host's restore that is not sent now: another transfer holds the link, or the user cancelled one. The project is
// applied to the image and kept pending, as a restore without a synthesizer is: the next connection or Transmit All
// sends it, Receive All gives it up for the synthesizer's data. The user is told what the synthesizer holds meanwhile
// (a line on standard output, and the editor's alert), and the synthesizer's dumps do not replace the project's
// banks until the user says so.

#include <string>
#include <utility>

#include "platform/HfcSystem.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kBusyText =
    "The restored project was not sent to the synthesizer: another transfer was under way, and the synthesizer holds "
    "its own data. The project is kept; Transmit All, or the next connection, sends it.";
constexpr const char* kStoppedText =
    "The restored project was not sent to the synthesizer, whose transfer was cancelled: the synthesizer holds its "
    "own data. The project is kept; Transmit All, or the next connection, sends it.";
constexpr const char* kCancelledText =
    "Sending the restored project was cancelled: the synthesizer holds only part of the project. The project is "
    "kept; Transmit All, or the next connection, sends the whole of it.";
constexpr const char* kDumpKeptOutText =
    "J7: data the synthesizer sent was not taken over the restored project, which waits to be sent; Receive All takes "
    "the synthesizer's data instead.";

}  // namespace

const char* CRemoteSynthImpl::RestoreKeptUnsent(bool live) {
  if (m_sendsStoppedByUser) return kStoppedText;
  if (live && m_midi->IsBusy()) return kBusyText;
  return nullptr;
}

bool CRemoteSynthImpl::KeepRestoreUnsent(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, const char* why) {
  if (!ApplyStream(params, copy, false)) return false;
  SetRecallPending(true);
  TellRestoreUnsent(why);
  return true;
}

bool CRemoteSynthImpl::KeepCancelledRestore(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy) {
  m_sendsStoppedByUser = true;
  return KeepRestoreUnsent(params, copy, kCancelledText);
}

void CRemoteSynthImpl::OnWholeImageInStep() {
  m_sendsStoppedByUser = false;
  SetRecallPending(false);
  m_restoreNotice.clear();
}

void CRemoteSynthImpl::TellRestoreUnsent(const char* text) {
  HfcDebugStr((std::string("J7: ") + text).c_str());
  m_restoreNotice = text;
  Post(kEventRestoreNotice, 0);
}

std::string CRemoteSynthImpl::TakeRestoreNotice() {
  // Sent or given up since, the project needs no word any more.
  if (!m_recallPending) m_restoreNotice.clear();
  return std::exchange(m_restoreNotice, std::string());
}

bool CRemoteSynthImpl::KeepsPendingBanks(ImageBankSet banks) {
  if (!m_recallPending || m_ownTransfers.load() > 0) return false;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    if ((m_banks.HeldIn(*m_image, InitialRecords()) & banks) == 0) return false;
  }
  HfcDebugStr(kDumpKeptOutText);
  return true;
}

}  // namespace Z6200
