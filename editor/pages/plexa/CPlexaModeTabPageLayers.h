#pragma once
// Where the Plexa blocks of the combination's, the multi setup's and the program's edit buffers
// lie, for the module sub-pages of their Plexa pages: the common block, then per module m (0-3, A-D)
// the module block, the master GE block and the module GE block, 0x400 apart. A program has one
// module and no module GE block.
//
// Main (GUI) thread only.

#include "editor/pages/plexa/CPlexaTabPageLayer.h"

class CCombiPlexaTabPageLayer : public CPlexaTabPageLayer {
public:
  using CPlexaTabPageLayer::CPlexaTabPageLayer;
  int GetNumberOfModule() const override { return 4; }
  int GetPIDSIDHigh_Common() const override { return 0x0D00; }
  int GetPIDSIDHigh_Module(int m) const override { return 0x1000 + 0x400 * m; }
  int GetPIDSIDHigh_ModuleGE_All(int m) const override { return 0x1100 + 0x400 * m; }
  int GetPIDSIDHigh_ModuleGE_Module(int m) const override { return 0x1200 + 0x400 * m; }
};

class CMultiPlexaTabPageLayer : public CPlexaTabPageLayer {
public:
  using CPlexaTabPageLayer::CPlexaTabPageLayer;
  int GetNumberOfModule() const override { return 4; }
  int GetPIDSIDHigh_Common() const override { return 0x0C00; }
  int GetPIDSIDHigh_Module(int m) const override { return 0x0F00 + 0x400 * m; }
  int GetPIDSIDHigh_ModuleGE_All(int m) const override { return 0x1000 + 0x400 * m; }
  int GetPIDSIDHigh_ModuleGE_Module(int m) const override { return 0x1100 + 0x400 * m; }
};

class CProgramPlexaTabPageLayer : public CPlexaTabPageLayer {
public:
  using CPlexaTabPageLayer::CPlexaTabPageLayer;
  int GetNumberOfModule() const override { return 1; }
  int GetPIDSIDHigh_Common() const override { return 0x1100; }
  int GetPIDSIDHigh_Module(int) const override { return 0x1400; }
  int GetPIDSIDHigh_ModuleGE_All(int) const override { return 0x1500; }
  int GetPIDSIDHigh_ModuleGE_Module(int) const override { return -1; }
};
