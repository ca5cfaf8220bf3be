// Streams and files: host chunks, the editor's data files and the automatic load at start, and the saved stream.

#include <fstream>

#include "files/CDirtyFlagSet.h"
#include "files/NativeStreamReader.h"
#include "files/NativeStreamWriter.h"
#include "files/PersistParams.h"
#include "remote/RemoteSynthImpl.h"
#include "remote/SetupIds.h"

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
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  return SaveStream(file, type, index);
}

bool CRemoteSynthImpl::SelectFileName(const char* path, unsigned) {
  m_setup.PutParamS(setupid::kAutoLoadFileName, path);
  return true;
}

}  // namespace Z6200
