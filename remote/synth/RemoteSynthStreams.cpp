// Streams and files: host chunks, the editor's data files and the automatic load at start, and the saved stream.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "remote/synth/RemoteSynthImpl.h"
#include "remote/synth/SetupIds.h"

namespace Z6200 {

bool CRemoteSynthImpl::LoadStreamFromHost(std::istream& stream, bool preset, bool onlyIfChanged) {
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  // Only a chunk that loaded may be sent over the synthesizer's memory at the next connection.
  if (!LoadStream(stream, 0, false, true, dirty, &set)) return false;
  if (!preset && !m_connected && (!onlyIfChanged || dirty.isDirty())) SetRecallPending(true);
  return true;
}

bool CRemoteSynthImpl::LoadFile(const char* path, unsigned index) {
  std::ifstream file(path, std::ios::binary);
  CDirtyFlagSet dirty;
  auto set = ePCMSET(-1);
  return LoadStream(file, index, false, false, dirty, &set);
}

bool CRemoteSynthImpl::SaveFile(const char* path, FTYPE type, unsigned index) {
  if (!path || !*path) return false;
  // Written beside the target and renamed over it only once complete: a save that fails half-way
  // (a full disk, a refused stream type) leaves the user's old file as it was.
  std::string temporary;
  for (unsigned attempt = 0; temporary.empty() && attempt < 100; ++attempt) {
    const std::string candidate =
        std::string(path) + ".saving-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    // Exclusive: never writes through a name someone else owns; the umask gives the usual mode.
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      temporary = candidate;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (temporary.empty()) return false;
  bool saved = false;
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    saved = file.is_open() && SaveStream(file, type, index);
    if (saved) file.flush();
    saved = saved && file.good();
    file.close();
    saved = saved && !file.fail();
  }
  if (saved && std::rename(temporary.c_str(), path) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

bool CRemoteSynthImpl::SelectFileName(const char* path, unsigned) {
  m_setup.PutParamS(setupid::kAutoLoadFileName, path);
  return true;
}

}  // namespace Z6200
