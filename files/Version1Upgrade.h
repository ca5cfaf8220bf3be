#pragma once
// Brings records that a native stream of parameter version 1 put into the data image up to version 2 for the
// second PCM set, in place and unmarked: the reader has marked what the stream changed already. Main thread.
// Conversion errors of the storages (ImportPcgError) pass through.

#include "files/RemoteSynthSetter.h"

namespace Z6200 {
struct CHUNK_REMOTESYNTH;

class CVersion1Upgrade {
public:
  explicit CVersion1Upgrade(CHUNK_REMOTESYNTH* image);

  // Programs 0 to count-1 of an image slot. Slots 0-4 hold PCM programs and slot 5 Tessel programs; slots 6-12,
  // or every slot when byFirstProgram is set, take the kind of the slot's first program.
  void programs(int slot, int count, bool byFirstProgram);
  void combinations(int bank, int count);
  void songs(int count);
  void drumKits(int first, int count);
  void currentProgram();
  void currentCombination();
  void currentSong();

private:
  CHUNK_REMOTESYNTH* m_image;
  RemoteSynthSetter m_setter;
};
}  // namespace Z6200
