// A host's restore that is not sent now: another transfer holds the link, or the user cancelled one. The project is
// applied to the image and kept pending, as a restore without a synthesizer is: the next connection or Transmit All
// sends it, Receive All gives it up for the synthesizer's data; and a line says what the synthesizer holds meanwhile.

#include "platform/HfcSystem.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kBusyText =
    "J7: the restored project was not sent to the synthesizer: another transfer was under way. It is kept; Transmit "
    "All, or the next connection, sends it.";
constexpr const char* kStoppedText =
    "J7: the restored project was not sent to the synthesizer, whose transfer was cancelled: the synthesizer holds "
    "its own data. The project is kept; Transmit All, or the next connection, sends it.";
constexpr const char* kCancelledText =
    "J7: sending the restored project was cancelled: the synthesizer holds only part of the project. The project is "
    "kept; Transmit All, or the next connection, sends the whole of it.";

}  // namespace

const char* CRemoteSynthImpl::RestoreKeptUnsent(bool live) {
  if (m_sendsStoppedByUser) return kStoppedText;
  if (live && m_midi->IsBusy()) return kBusyText;
  return nullptr;
}

bool CRemoteSynthImpl::KeepRestoreUnsent(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy, const char* why) {
  HfcDebugStr(why);
  if (!ApplyStream(params, copy, false)) return false;
  SetRecallPending(true);
  return true;
}

bool CRemoteSynthImpl::KeepCancelledRestore(const PERSISTPARAMS& params, CHUNK_REMOTESYNTH& copy) {
  m_sendsStoppedByUser = true;
  return KeepRestoreUnsent(params, copy, kCancelledText);
}

void CRemoteSynthImpl::OnWholeImageInStep() {
  m_sendsStoppedByUser = false;
  SetRecallPending(false);
}

}  // namespace Z6200
