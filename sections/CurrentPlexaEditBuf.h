#pragma once
// A short-lived view of the Plexa settings of one sound mode's current sound: maps Plexa parameter
// numbers to the mode's ids, reads and writes common and module values, and repairs the values
// that depend on a changed one. Made, used and dropped within one handler; owns nothing.
//
// Threads: the pages use it on the main thread; the remote synthesizer runs PostProcess_ChangeValue
// on the MIDI read thread right after applying a received change. Nothing blocks on the synthesizer
// there: a read-back of the current sound is handed to the main thread.

#include "model/Mode.h"

namespace Z6200 {

class ISection;
class IPlexaRemoteSynth;

class CCurrentPlexaEditBuf {
public:
  // Written even when disabled, notified, never sent: the repairs of a change.
  static constexpr unsigned kRepairFlags = 0x8001;
  // Clamped, sent, notified, written even when disabled: an edit made through this object.
  static constexpr unsigned kEditFlags = 0x80FF;

  CCurrentPlexaEditBuf(IPlexaRemoteSynth* synth, eMode mode);

  int ModuleCount() const { return m_modules; }
  ISection* EditBuffer() const { return m_pEditBuf; }

  // False in a non-sound mode, for a module outside 0 to the module count - 1, and for the module
  // GE and module scene blocks of the program mode.
  bool GetCommonPIDSID(int p, int& id) const;
  bool GetCommonScenePIDSID(int p, int& id) const;
  bool GetModulePIDSID(int m, int p, int& id) const;
  bool GetModuleGEAllPIDSID(int m, int p, int& id) const;
  bool GetModuleGEModPIDSID(int m, int p, int& id) const;
  bool GetModuleScenePIDSID(int m, int p, int& id) const;

  // The raw stored value; 0 without an edit buffer.
  int GetValue(int id) const;
  void SetValue(int id, int value, unsigned flags);
  int GetCommonValue(int p) const;
  int GetModuleValue(int m, int p) const;
  // Edits one value and repairs what depends on it. Main thread.
  void SetCommonValue(int p, int value);
  void SetModuleValue(int m, int p, int value);

  // The repairs after id changed to value; nothing unless mode is this object's mode.
  void PostProcess_ChangeValue(eMode mode, int id, int value);

  // Reads the whole current sound back from the synthesizer and waits. Main thread only.
  bool ReceiveCurrentPlexa();

private:
  // Block bases by mode; -1 where a mode has no such block.
  int CommonBase() const;
  int CommonSceneBase() const;
  int ModuleBase(int m) const;
  int MasterGEBase(int m) const;
  int ModuleGEBase(int m) const;
  int ModuleSceneBase(int m) const;
  bool IsSoundMode() const { return m_modules > 0; }
  bool IsModule(int m) const { return m >= 0 && m < m_modules; }
  static bool Compose(int base, int p, int& id);

  void PostProcessCommon(int p, int value);
  void PostProcessModule(int m, int p, int value);
  void ClampGEValueRow(int block, int p);
  // Writes only when the value changes.
  void Repair(int id, int value);
  void RequestCurrentPlexa();

  IPlexaRemoteSynth* m_pSynth;
  eMode m_mode;
  ISection* m_pEditBuf;
  int m_modules;
};

}  // namespace Z6200
