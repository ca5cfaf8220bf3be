// The editor's commands: the entry, and the transfers of all data, the global data, drum kits and formant motions,
// the name synchronisations and saving the settings. The sound transfers are in RemoteSynthSoundCommands.cpp.

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/services/UnattendedTransferHold.h"
#include "remote/link/ProgressScope.h"
#include "remote/link/RemoteStatus.h"
#include "remote/synth/RemoteSynthImpl.h"

namespace Z6200 {
namespace {

constexpr const char* kReceiving = "Receiving...";
constexpr std::size_t kUserScaleOffset = 15410;  // sixteen 12-byte user scales of the global data
constexpr std::size_t kUserScaleSize = 12;
constexpr int kUserScaleCount = 16;

// The commands that exchange data with the synthesizer. Each holds the plug-in's thread until it ends, in a progress
// window or waiting for the synthesizer's answers (a write of the current sound, a new song): a host's save meanwhile
// is answered on the host's thread from the image as the transfer began, which a receive rewrites and a send leaves
// as it was (SaveCompleteImage).
bool IsTransfer(int command) {
  switch (command) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 22:
    case 23:
    case 24:
    case 26:
    case 31:
    case 32:
    case 33:
    case 34: return true;
    default: return false;
  }
}

// Sends and receives of sounds, the Write of the current sound, saving the settings.
bool KeepsKnowledge(int command) {
  return command == 3 || command == 4 || command == 5 || command == 29 || command == 30;
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

bool CRemoteSynthImpl::ExecCommand(int command, int p, int b, int c, int flags, unsigned long* out) {
  m_userCommands.fetch_add(1);
  // What the synthesizer holds after the user's transfers of sounds is told record by record: a dump it sends is known
  // as it lands, and what a send or a Write puts into a record the image holds too, whose bytes then differ from what
  // was known there. Of the other commands nothing is known any more (Receive All learns it anew).
  if (!KeepsKnowledge(command)) m_banks.Forget();
  // The user's command: what the synthesizer sends in answer is taken, also over a project waiting to be sent (the
  // editor asks before it gives such a project up); what else it sends meanwhile is not.
  COwnTransferScope own(*this, DumpsAskedBy(command, p, b, c, flags));
  std::optional<CCompleteImageScope> complete;
  if (IsTransfer(command)) complete.emplace(m_complete, [this] { BeginCompleteImage(); });
  {
    CCriticalSectionGuard guard(&m_modelLock);
    m_ownTaken = {};
    m_commandRefused = {};
    m_notTaken = {};
  }
  m_midi->TakeSongsPassedOver();  // of sends before, not this command's to tell
  const std::uint32_t cancels = m_midi->UIUserCancels();
  const bool done = RunCommand(command, p, b, c, flags, out);
  // The songs it sent that the synthesizer has not took nothing: its end words name them.
  for (const int song : TakeLackedSongsWithData(*m_image)) NoteSongNotTaken(song);
  if (done) return true;
  // A transfer ended by the user's cancel (its window's Cancel, close box, Escape, Ctrl+Q) or by the plug-in's close
  // is told as cancelled whatever its exchange answered, not as a failure.
  if (out != nullptr && (m_midi->UIUserCancels() != cancels || m_midi->UIIsAborted()))
    *out = static_cast<std::uint32_t>(kStatusCanceled);
  return false;
}

bool CRemoteSynthImpl::RunCommand(int command, int p, int b, int c, int flags, unsigned long* out) {
  switch (command) {
    case 1: {
      if (TransmitAll() < 0) return false;
      OnWholeImageInStep();
      return true;
    }
    case 2: {
      CUnattendedTransferHold hold;
      int counter = 0;
      if (m_bulk->HandleReceiveAll(kReceiving, &counter) < 0) return false;
      OnWholeImageInStep();
      return true;
    }
    case 3: return TransmitSounds(p, b, c, flags, out);
    case 4: return ReceiveSounds(p, b, c, flags, out);
    case 5: return WriteCurrentSound(p, b, c, out);
    case 13: return NewSong(c, flags, out);
    case 14:
    case 26: return m_midi->SendGlobalDump(m_image->global, kGlobalSize) >= 0;
    case 15: return m_midi->SendGlobalDumpReq() >= 0;
    case 16: return CopyGlobalRecord(p, b);
    case 17:
    case 18:
    case 19: return DrumKitCommand(command, p, b);
    case 22:
    case 23:
    case 24: return FormantMotionCommand(command, p);
    case 29: return m_setup.PersistSave();
    case 30: return true;
    case 31: return m_bulk->HandleReceiveRAMSampleNames() >= 0;
    case 32: return m_bulk->HandleReceivePCMSampleNames() >= 0;
    case 33:
      for (unsigned char bank = 0; bank < 8; ++bank)
        if (m_bulk->HandleReceiveNewPLEXAGE(bank) < 0) return false;
      return true;
    case 34: return m_bulk->HandleReceiveUserPatternList() >= 0;
    default: return false;
  }
}

void CRemoteSynthImpl::Configure(const std::string& title, const char* label) {
  // The request's dumps fill the bar as they arrive; it starts empty.
  m_midi->UIConfigure(title.c_str(), 1000, 1000, 0);
  m_midi->UIProgress(1, 0, label);
}

bool CRemoteSynthImpl::CopyGlobalRecord(int from, int to) {
  if (from < 0 || from >= kUserScaleCount || to < 0 || to >= kUserScaleCount) return false;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    std::uint8_t* scales = m_image->global + kUserScaleOffset;
    std::memmove(scales + kUserScaleSize * to, scales + kUserScaleSize * from, kUserScaleSize);
  }
  m_global.OnReinitialized(nullptr);
  return true;
}

bool CRemoteSynthImpl::DrumKitCommand(int command, int p, int b) {
  if (p >= kDrumKitCount) return false;
  if (command == 19) {
    if (p >= 0) return m_midi->SendDrumkitDumpReq(eBankID(-1), p) >= 0;
    CProgressScope window(*m_midi);
    Configure(std::string("All Drumkit ") + kReceiving, "DRUMKIT");
    return m_midi->SendDrumkitDumpReq(eBankID(-1), -1) >= 0;
  }
  const bool store = command == 18 && (b & 4) != 0;
  const std::int32_t status =
      p < 0 ? m_midi->SendDrumkitDump(eBankID(-1), -1, m_image->drumKits, sizeof m_image->drumKits, store)
            : m_midi->SendDrumkitDump(eBankID(-1), p, m_image->drumKits[p], kDrumKitSize, store);
  if (status < 0) return false;
  return command == 18 || m_midi->SendDrumKitStoreBankReq() >= 0;
}

bool CRemoteSynthImpl::FormantMotionCommand(int command, int p) {
  if (p >= kFormantMotionCount) return false;
  if (command != 24) {
    return (p < 0 ? m_midi->SendFormantMotionDump(-1, m_image->formantMotions, sizeof m_image->formantMotions, true)
                  : m_midi->SendFormantMotionDump(p, m_image->formantMotions[p], kFormantMotionSize, true)) >= 0;
  }
  CProgressScope window(*m_midi);
  std::int32_t status = 0;
  if (p >= 0) {
    Configure("FORMANT MOTION " + TwoDigits(p) + " " + kReceiving, "FORMANT MOTION");
    status = m_midi->SendFormantMotionDumpReq(p);
  } else {
    for (int i = 0; i < kFormantMotionCount; ++i) {
      Configure("Formant Motion " + TwoDigits(i) + " " + kReceiving, "Formant Motion");
      status = m_midi->SendFormantMotionDumpReq(i);
      if (status < 0) break;
      m_midi->UIWait(100);
    }
  }
  return status >= 0;
}

}  // namespace Z6200
