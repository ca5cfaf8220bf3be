#pragma once
// Stands for the library files of the Tessel and Y4 editors: their layout is not known here, so nothing is
// recognised and nothing loads. Every operation answers false and touches neither stream, image, flags nor kind.

#include "files/RemoteSynthSetter.h"

#include <iosfwd>

class CDirtyFlagSet;

class CImportTessel {
public:
  CImportTessel(Z6200::CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty);

  bool import(std::istream& stream);
  static bool importTesselData(std::istream& stream, Z6200::CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty);
  static bool getTesselStreamInfoEx(std::istream& stream, int* kind);

private:
  RemoteSynthSetter m_setter;  // refuses a null image like the other importers
};
