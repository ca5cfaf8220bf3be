// A host's restore that is not sent now: another transfer holds the link, or the user cancelled one. The project is
// applied to the image and kept pending, as a restore without a synthesizer is: Transmit All sends it, Receive All
// gives it up for the synthesizer's data. A restore sent without banks that the Total Recall switches do not select
// waits for those the same way. The user is told what the synthesizer may hold meanwhile (a line on standard output,
// and the editor's alert), and the synthesizer's dumps change nothing the project holds (its banks with data, the
// current sounds, selections and mode) until the user says so; what they were is told too, by the transfer
// (RefusedDumps.h). The rest of the synthesizer's data is taken as ever, so that Transmit All sends it back as it was.
// During a transfer of the editor's own (a command, the connection) what it asked for is taken, and nothing more; a
// command's end words say what it took and what was refused meanwhile. A song that a restore's send or the recall
// passed over, the synthesizer having no such song, is told as a restore kept unsent is.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "files/BankFilter.h"
#include "platform/HfcSystem.h"
#include "platform/services/HfcAlert.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {
namespace {

constexpr const char* kBusyText =
    "The restored project was not sent to the synthesizer: another transfer was under way, and the synthesizer may "
    "hold other data. The project is kept; Transmit All sends it.";
constexpr const char* kStoppedText =
    "The restored project was not sent to the synthesizer, whose transfer was cancelled: the synthesizer may hold "
    "other data. The project is kept; Transmit All sends it.";
constexpr const char* kCancelledText =
    "Sending the restored project was cancelled: the synthesizer holds only part of the project. The project is "
    "kept; Transmit All sends the whole of it.";
constexpr const char* kLeftBySwitchesText =
    "The Total Recall switches (GLOBAL mode) left the restored project's banks unsent: the synthesizer may hold other "
    "data there. The project is kept, and the synthesizer's dumps do not replace it; Transmit All sends it.";
constexpr const char* kSendingRestoreText = "Sending the restored project:\n";

void AddSong(CRefusedDumps::SDumps& dumps, int song) { dumps.Add(ImageBankBit(kImageBankSongs), 0, 0x40000 + song); }

// The songs a send passed over, which the synthesizer has not.
std::string LackedSongsWords(const CRefusedDumps::SDumps& lacked, int namedMax) {
  return "Not taken by the synthesizer, which has no such song: " + lacked.Name(namedMax);
}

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

ImageBankSet CRemoteSynthImpl::BanksTheSwitchesSend() {
  if (m_setup.GetParamI(setupid::kAllSw) != 0) return kAllImageBanks;
  FXBFILTERINFO filter{};
  m_setup.BuildFilter(&filter);
  // A selective send takes the global data along; without the board its bank and the formant motions go nowhere.
  ImageBankSet sent = CarriedBanks(filter) | ImageBankBit(kImageBankGlobal);
  if (!HasTessel()) sent |= ProgramSlotBit(ImageSlotOfBank(eBankIF)) | ImageBankBit(kImageBankFormantMotions);
  return sent;
}

ImageBankSet CRemoteSynthImpl::BanksTheSwitchesLeave(const CHUNK_REMOTESYNTH& copy, ImageBankSet banks) {
  const ImageBankSet sent = BanksTheSwitchesSend();
  if ((banks & ~sent) == 0) return 0;
  CCriticalSectionGuard guard(&m_modelLock);
  return m_banks.UnknownBanks(*m_image, copy, banks & ~sent);
}

CurrentSoundSet CRemoteSynthImpl::CurrentTheSwitchesSend() {
  if (m_setup.GetParamI(setupid::kAllSw) != 0) return kAllCurrent;
  // A selective send takes each kind's current sound along with its banks: the song's in its slot.
  FXBFILTERINFO filter{};
  m_setup.BuildFilter(&filter);
  return (filter.progCount != 0 ? kCurrentProgram : 0) | (filter.combiCount != 0 ? kCurrentCombination : 0) |
         (filter.songCount != 0 ? kCurrentSong : 0);
}

ImageBankSet CRemoteSynthImpl::BanksTheRecallLeaves() {
  const ImageBankSet sent = BanksTheSwitchesSend();
  // Nothing is known of the synthesizer at the connection: every bank of the project that the recall does not send
  // may hold other data there, one it holds only records set to the initial ones in too.
  CCriticalSectionGuard guard(&m_modelLock);
  return ((m_banks.FromProject() & m_banks.HeldIn(*m_image, InitialRecords())) | m_carried.Flagged()) & ~sent;
}

void CRemoteSynthImpl::KeepRestoreLeftBySwitches(ImageBankSet banks) {
  SetRecallPending(true);
  TellRestoreUnsent(kLeftBySwitchesText, ("banks left unsent: " + DescribeImageBanks(banks) + ".").c_str());
}

void CRemoteSynthImpl::OnWholeImageInStep() {
  m_sendsStoppedByUser = false;
  SetRecallPending(false);
  m_restoreNotice.clear();
  m_restoreLacked.clear();
  // What the synthesizer sent while the command ran and was not taken, the editor and the synthesizer may hold
  // differently still: the command's end words tell it.
  if (m_ownTransfers.load() > 0) {
    std::string line;
    const CRefusedDumps::SDumps refused = m_refusedDumps.TakeUntold(&line);
    if (!line.empty()) HfcDebugStr(line.c_str());
    CCriticalSectionGuard guard(&m_modelLock);
    m_commandRefused.Add(refused);
  }
  m_refusedDumps.Reset();
}

void CRemoteSynthImpl::NoteSongNotTaken(int song) {
  CCriticalSectionGuard guard(&m_modelLock);
  AddSong(m_notTaken, song);
}

void CRemoteSynthImpl::BeginRestoreSend() {
  m_midi->TakeSongsPassedOver();
  m_restoreLacked.clear();
}

std::vector<int> CRemoteSynthImpl::TakeLackedSongsWithData(const CHUNK_REMOTESYNTH& sent) {
  std::vector<int> songs = m_midi->TakeSongsPassedOver();
  const SImageInitRecords records = InitialRecords();
  CCriticalSectionGuard guard(&m_modelLock);
  std::erase_if(songs, [&](int song) {
    if (song < 0 || song >= kSongCount) return true;
    const CHUNK_SONG& record = sent.songs[song];
    return record.empty != 0 && HoldsInitialSong(record.timbreSet, record.empty, song, records);
  });
  return songs;
}

void CRemoteSynthImpl::TellSongsTheRestoreLacked(const CHUNK_REMOTESYNTH& sent) {
  CRefusedDumps::SDumps lacked;
  for (const int song : TakeLackedSongsWithData(sent)) AddSong(lacked, song);
  if (lacked.count == 0) return;
  // Named as fully as an alert holds.
  for (const int namedMax : {3, 0, -1}) {
    m_restoreLacked = kSendingRestoreText + LackedSongsWords(lacked, namedMax) + " (the editor keeps the project's).";
    if (m_restoreLacked.size() <= kHfcAlertTextMax) break;
  }
  std::string line = "J7: " + m_restoreLacked;
  std::replace(line.begin(), line.end(), '\n', ' ');
  HfcDebugStr(line.c_str());
  Post(kEventRestoreNotice, 0);
}

void CRemoteSynthImpl::TellRestoreUnsent(const char* text, const char* detail) {
  HfcDebugStr((std::string("J7: ") + text + (detail != nullptr ? std::string(" (") + detail + ")" : "")).c_str());
  m_restoreNotice = text;
  // Another project waits: what the synthesizer sent over the one before is told no more, and over this one once.
  m_refusedDumps.Reset();
  Post(kEventRestoreNotice, 0);
}

std::string CRemoteSynthImpl::TakeRestoreNotice() {
  // Sent or given up since, the project needs no word any more.
  if (!m_recallPending) {
    m_restoreNotice.clear();
    m_refusedDumps.Reset();
  }
  if (m_restoreNotice.empty() && m_restoreLacked.empty())
    return m_refusedDumps.TakeNotice(BanksTheSwitchesSend(), CurrentTheSwitchesSend());
  // One alert each, the send's outcome first, then the songs it passed over: what is left is told by the next one.
  std::string text = std::exchange(m_restoreNotice.empty() ? m_restoreLacked : m_restoreNotice, std::string());
  if (!m_restoreLacked.empty() || m_refusedDumps.HasNotice()) Post(kEventRestoreNotice, 0);
  return text;
}

CRemoteSynthImpl::SDumpRefusal CRemoteSynthImpl::PendingRefusal(std::size_t offset, std::size_t size) const {
  SDumpRefusal refused;
  if (!m_recallPending || size == 0) return refused;
  refused.banks = ImageBanksAt(offset, size);
  // Only a project's own data waits, the global data too when its chunk carried it: what the synthesizer holds
  // elsewhere is what Transmit All is to send back.
  refused.banks &= m_banks.FromProject();
  // The current sounds, the selections and the mode follow the banks in the image.
  refused.current = CurrentSoundsAt(offset, size);
  // A transfer of the editor's own takes what it asked for, and only that: the user gave that much of the project up
  // (the editor asks first), not what another program or the panel sends meanwhile.
  const SAskedDumps asked = UnpackAsked(m_askedDumps.load());
  refused.banks &= ~asked.banks;
  // A record asked alone is taken; the rest of its bank is the project's still (the panel's dump key, another
  // record's answer).
  if (InsideAskedRecord(asked, offset, size)) refused.banks &= ~ImageBankBit(asked.recordBank);
  refused.current &= ~asked.current;
  return refused;
}

void CRemoteSynthImpl::TellRefused(const SDumpRefusal& refused, long code) {
  bool notify = false;
  const std::string line =
      m_refusedDumps.Refused(refused.banks, refused.current, code, CRefusedDumps::Clock::now(), &notify);
  if (!line.empty()) HfcDebugStr(line.c_str());
  if (notify) Post(kEventRestoreNotice, 0);
  // The transfer is told once it has ended: the timer looks for its end.
  if (!m_refusedTimerAsked.exchange(true)) Post(kEventRefusedTransfer, 0);
}

void CRemoteSynthImpl::TellRefusedTransferEnded() {
  // Cleared before the look, so that a dump refused after it asks for the timer again.
  m_refusedTimerAsked.store(false);
  const std::string line = m_refusedDumps.Ended(CRefusedDumps::Clock::now());
  if (!line.empty()) {
    HfcDebugStr(line.c_str());
    Post(kEventRestoreNotice, 0);
  }
  if (m_refusedDumps.Running())
    m_refusedTimerAsked.store(true);
  else
    m_dispatch->SetTimerPeriod(m_refusedTimer, 0);
}

void CRemoteSynthImpl::NoteOwnTake(std::size_t offset, std::size_t size, ImageBankSet left, long code) {
  if (m_ownTransfers.load() == 0) return;
  const ImageBankSet banks = ImageBanksAt(offset, size) & ~left;
  const CurrentSoundSet current = left != 0 ? 0 : CurrentSoundsAt(offset, size);
  if (banks != 0 || current != 0) m_ownTaken.Add(banks, current, left != 0 ? -1 : code);
}

std::string CRemoteSynthImpl::TakeCommandEndWords(std::size_t room) {
  std::string line;
  CRefusedDumps::SDumps refused = m_refusedDumps.TakeUntold(&line);
  if (!line.empty()) HfcDebugStr(line.c_str());
  CRefusedDumps::SDumps taken;
  CRefusedDumps::SDumps lacked;
  {
    CCriticalSectionGuard guard(&m_modelLock);
    refused.Add(std::exchange(m_commandRefused, CRefusedDumps::SDumps{}));
    lacked = std::exchange(m_notTaken, CRefusedDumps::SDumps{});
    taken = std::exchange(m_ownTaken, CRefusedDumps::SDumps{});
  }
  if (refused.count == 0 && lacked.count == 0) return {};
  // Sent since, the project waits no more: the editor holds the project's record, the synthesizer perhaps the one it
  // sent.
  const bool waits = m_recallPending;
  const char* where = waits ? " (the restored project waits to be sent)." : " (the editor keeps the project's).";
  const std::string advice =
      waits ? " " + std::string(CRefusedDumps::Advice(refused, BanksTheSwitchesSend(), CurrentTheSwitchesSend())) +
                  "; receiving it keeps it."
            : std::string(" Transmit All sends it again.");
  // Named as fully as the room holds: with the advice, then without it bank by bank, counted, by kind.
  const struct {
    int namedMax;
    bool advised;
  } forms[] = {{3, true}, {3, false}, {0, false}, {-1, false}};
  for (const auto& form : forms) {
    std::string words;
    if (lacked.count != 0) words = LackedSongsWords(lacked, form.namedMax) + ".";
    if (refused.count != 0) {
      if (!words.empty()) words += "\n";
      if (taken.count != 0) words += "Taken: " + taken.Name(form.namedMax) + ".\n";
      words +=
          "Not taken, sent meanwhile: " + refused.Name(form.namedMax) + where + (form.advised ? advice : std::string());
    }
    if (words.size() <= room) return words;
  }
  if (refused.count == 0) return "Not taken by the synthesizer, which has no such songs: songs.";
  return std::string(lacked.count != 0 ? "Songs not taken: the synthesizer has no such songs.\n" : "") +
         "Not taken: data the synthesizer sent meanwhile" + where;
}

}  // namespace Z6200
