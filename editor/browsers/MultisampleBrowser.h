#pragma once
// The value browser of an oscillator's multisample (or, in the drum-kit form, its drum kit). For
// the two ROM banks a category drop-down narrows the list by the ROM sets' category counts; RAM
// banks and drum kits list the whole range under an empty filter row.
//
// Main (GUI) thread only.

#include "editor/browsers/ListBrowserBase.h"

class MultisampleBrowser : public RedBrowserBase {
public:
  // Reads the bank: the value of the parameter one below this one.
  MultisampleBrowser(Z6200::IRemoteSynth* synth, Z6200::eMode mode, int paramId, std::string caption, bool drumKit);

  // Not for drum kits; banks 0 (ROM mono) and 1 (ROM stereo) only.
  bool isCategoryMenuAvailable() const { return !m_bDrumKit && (m_iBank == 0 || m_iBank == 1); }
  // -1 for another bank or a number beyond the set; the mono table follows the PCM version read now.
  int getMultisampleCategory(int bank, int number) const;
  int GetBank() const { return m_iBank; }
  bool IsDrumKit() const { return m_bDrumKit; }

  bool OnCreate() override;
  void InitListControl() override;
  void DoIt(int value) override { PutParamValue(GetTargetMode(), GetParamId(), value); }
  void Undo() override {}
  // A new PCM set changes the categories: the list is rebuilt at once.
  void OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth* synth, int version) override;
  void OnIdleRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth* synth, int version) override;

private:
  bool m_bDrumKit;
  int m_iBank;
};
