#pragma once
// The program's tone adjust, sub-tab 1 of the program and Tessel play pages (form 1033, target
// mode 2). Each slot's "Type" text and value control follow its assignment: the value becomes a
// text entry, a list, a selector or a bar as the assigned parameter needs. A switch slot assigned
// to an on/off parameter carries that parameter: switching it on or off also sets its value to 1 or
// 0, even though the value is read-only for such an assignment.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/program/CToneAdjustTabPageLayer.h"

class CProgToneAdjustTabPageLayer : public CToneAdjustTabPageLayer {
public:
  static constexpr int kFormId = 1033;
  // The program's block: ids 0x100 to 0x127 of the program play section.
  static constexpr int kSelector = 1;
  static constexpr int kOscModeId = 0x0;  // of the program edit section

  CProgToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption);

  // The current program's oscillator mode (0 Single, 1 Double, 2 Drums, 3 Tessel).
  int GetOscMode(int selector) override;
  void OnRefresh() override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // Every slot's type text and value control rebuilt from its assignment.
  void InitAllControls();
  // The type text of the assignment sub id shows the kind of the assignment.
  void UpdateAssignTypeText(int assign, int subId);

private:
  void UpdateValueWidget(int assign, int subId);
};
