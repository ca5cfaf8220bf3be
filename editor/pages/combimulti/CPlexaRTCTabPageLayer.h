#pragma once
// The base of the Plexa real-time-control scene sub-page of the play pages: a form page whose 128
// scene controls (8 scenes x 8 sliders: a switch and a value each) show the scenes of one owner at a
// time, the master or one of the modules A to D, as "Module Select" chooses. The form binds them to
// the master's block; every refresh and every replayed change of the module select moves them to the
// chosen owner's block, finding each control by the id it has now.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class CPlexaRTCTabPageLayer : public CTabPageLayer {
public:
  static constexpr int kSceneParams = 128;
  static constexpr int kOwners = 5;  // the master, then modules A to D

  CPlexaRTCTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption) : CTabPageLayer(synth, std::move(caption)) {}

  // The module select value: 0 the master, 1-4 modules A-D.
  virtual int GetCurModule() = 0;
  // The first id of owner i's scene block, -1 outside 0-4.
  virtual int GetModuleSceneBasePId(int owner) const = 0;
  virtual bool IsSceneParam(int id) const;

  // Moves the 128 scene controls from the previous owner's block to the current one's.
  void RemapControls(int previousOwner);
  void OnRefresh() override;
  int GetSceneOwner() const { return m_owner; }

protected:
  // For the mode classes: a replayed change of the module select id remaps.
  void RemapOnModuleSelect(int id, int moduleSelectId);

private:
  int m_owner = 0;
};
