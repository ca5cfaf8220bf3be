#pragma once
// The MIDI page's sub-page of the external-control sets: a selector of the current set and, from
// a page form, each switch's, slider's and pad's MIDI channel and controller or note, and the
// pads' fixed velocity, all of the set the external-control section has selected. When the
// current-set number changes (chosen in the browser), the page selects that set on the idle that
// replays the change; of several changes between two idles only the last counts. Global data
// received from the synthesizer reinitialises the sets with its current set selected, which the
// page then shows. Target mode 10.
//
// Main (GUI) thread only.

#include <string>

#include "editor/shell/CTabPageLayer.h"

class GlobalPageLayerBase;

class GlobalExternalControlTabPageLayer : public CTabPageLayer {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(10);
  // The current-set number, parameter 0 of the sets.
  static constexpr int kCurrentSetId = 0;
  static constexpr int kSetCount = 128;
  static constexpr int kSetSelectorX = 75, kSetSelectorY = 27;
  static constexpr int kSetSelectorKind = 11, kSetSelectorStyle = 6;

  GlobalExternalControlTabPageLayer(Z6200::IRemoteSynth* synth, GlobalPageLayerBase* owner, std::string caption);

  bool OnCreate() override;
  // The tab page's idle, then the selection of the set number last seen.
  void OnIdle(unsigned long elapsedMs) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;
  // Queued like every other notification.
  void OnSectionReinitialized(Z6200::ISection* section) override;

  GlobalPageLayerBase* GetOwnerPage() const { return mOwnerPage; }

private:
  void CreateControls();
  // The selector and every bound control brought to the selected set.
  void OnChangeExtControlSet();
  void SelectSet(int set);

  bool mSelectPending = false;
  int mPendingSet = 0;
  GlobalPageLayerBase* mOwnerPage;
};
