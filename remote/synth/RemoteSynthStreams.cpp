// Streams and files: host chunks, the editor's data files and the automatic load at start, and the saved stream.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "platform/RegularFile.h"
#include "platform/services/SavingFile.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {

bool CRemoteSynthImpl::LoadStreamFromHost(std::istream& stream, bool preset, bool onlyIfChanged) {
  // The host's state replaces the trial: a running audition ends first, as its Cancel, before the image is read into
  // the restore's copy. Ended later, its Cancel would put back over the restore what it held before, or the trial
  // would reach the project through the copy.
  if (GetAuditionState()) EndAudition(false);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  bool restored = true;
  // Only a chunk that loaded may be sent over the synthesizer's memory at the next connection.
  if (!LoadStream(stream, 0, false, true, dirty, &set, &restored)) return false;
  if (restored && !preset && !m_connected && (!onlyIfChanged || dirty.isDirty())) SetRecallPending(true);
  return true;
}

bool CRemoteSynthImpl::RestoringSoundName(int number, std::string* name) {
  const std::optional<CRestoringImage::SBankName> named = m_restoring.CurrentBankName(number);
  if (!named || !name) return false;
  if (named->name) {
    *name = *named->name;
    return true;
  }
  // A read-only bank: its names are the lists' whatever the restore holds.
  IBankList* list = GetAllSounds(named->soundMode);
  if (!list || named->bank < 0 || number < 0) return false;
  CCriticalSectionGuard guard(&m_modelLock);
  IBank* bank = list->GetAt(unsigned(named->bank));
  ISound* sound = bank ? bank->GetAt(unsigned(number)) : nullptr;
  if (!sound) return false;
  *name = sound->GetName();
  return true;
}

bool CRemoteSynthImpl::LoadFile(const char* path, unsigned index) {
  CHfcRegularFileStream file(path);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  {
    CCriticalSectionGuard guard(&m_modelLock);
    m_ownTaken = {};
    m_commandRefused = {};
    m_notTaken = {};
  }
  m_midi->TakeSongsPassedOver();  // of sends before, not this load's to tell
  // The songs its send passed over, which the synthesizer has not, took nothing: the Load's end names them (noted by
  // LoadStream), as a command's end does (TakeCommandEndWords).
  return LoadStream(file, index, false, false, dirty, &set, nullptr);
}

bool CRemoteSynthImpl::SaveFile(const char* path, FTYPE type, unsigned index) {
  m_saveProblem.clear();
  if (!path || !*path) return false;
  // As a load that cannot open its file says: the file's name and the system's reason.
  const auto cannotWrite = [&](const std::string& reason) {
    const std::string name(path);
    m_saveProblem = name.substr(name.rfind('/') + 1) + " cannot be written (" + reason + ")";
    return false;
  };
  // Written beside the file and put in its place only once complete: a save that fails half-way (a full disk, a
  // refused stream type) leaves the user's old file as it was.
  CHfcSavingFile saving;
  if (!saving.Begin(path)) return cannotWrite(saving.Reason());
  bool saved = false;
  int error = 0;  // the system's, when writing failed (a model that refuses the type sets none)
  {
    std::ofstream file(saving.TemporaryPath(), std::ios::binary | std::ios::trunc);
    if (!file.is_open()) return cannotWrite(std::strerror(errno));
    errno = 0;
    saved = SaveStream(file, type, index);
    if (saved) file.flush();
    // A write the system refused leaves the stream bad; the close writes what is still buffered.
    if (file.bad()) {
      error = errno != 0 ? errno : EIO;
    } else if (saved) {
      file.close();
      if (file.fail()) error = errno != 0 ? errno : EIO;
    }
  }
  if (error != 0) return cannotWrite(std::strerror(error));
  if (!saved) return false;
  if (saving.Commit()) return true;
  if (saving.Problem().empty()) return cannotWrite(saving.Reason());
  m_saveProblem = saving.Problem();
  return false;
}

bool CRemoteSynthImpl::SelectFileName(const char* path, unsigned) {
  m_setup.PutParamS(setupid::kAutoLoadFileName, path);
  return true;
}

}  // namespace Z6200
