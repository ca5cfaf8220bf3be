/*
 * Only the constructor acts, handing the image to the setter; the stream operations refuse any
 * input without reading it.
 */
#include "files/CImportTessel.h"

CImportTessel::CImportTessel(Z6200::CHUNK_REMOTESYNTH* image, CDirtyFlagSet&) : m_setter(image) {}

bool CImportTessel::import(std::istream&) { return false; }

bool CImportTessel::importTesselData(std::istream&, Z6200::CHUNK_REMOTESYNTH*, CDirtyFlagSet&) { return false; }

bool CImportTessel::getTesselStreamInfoEx(std::istream&, int*) { return false; }
