#pragma once
// The tone adjust of the combination's timbres and of the multi setup's tracks, sub-page 2 of the
// play pages: the 16 slots of one timbre at a time, the one "Timbre Select" (or "Track Select")
// names. The form binds the slots to timbre 0; the page moves them to the selected timbre, shows
// each slot's assign type, gives each value the control its assign needs, and keeps the value of a
// two-state assign in step with its on/off switch. Slot ids are formed from a timbre key, never the
// plain timbre: the combination's key t + 0x34 with the base's rule, the multi setup's t + 257 with
// its own.
//
// Main (GUI) thread only.

#include <string>

#include "editor/pages/program/CToneAdjustTabPageLayer.h"

class CTimbreToneAdjustTabPageLayer : public CToneAdjustTabPageLayer {
public:
  struct Constants {
    int selectId;      // the timbre selection parameter
    int high;          // the high byte of timbre 0's slot ids
    int keyOfTimbre0;  // the key of timbre 0
    bool drawFirst;    // on a refresh: draw, then rebuild (else rebuild, then draw)
  };
  static constexpr int kTimbres = 16;

  CTimbreToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption, const Constants& constants);

  // The timbre of a tone-adjust id.
  virtual int GetCurTimbre(int id) const;
  // The oscillator mode of the timbre's program (3: a Tessel program).
  int GetOscMode(int timbre) override;
  void OnRefresh() override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth* synth, bool auditioning) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  void InitAllControls();
  void InitAssignTypeControls(int timbre);
  void UpdateAssignTypeText(int assign, int subId, int timbre);

  int GetShownTimbre() const { return m_shownTimbre; }
  int KeyOfTimbre(int timbre) const { return m_constants.keyOfTimbre0 + timbre; }
  // The type label of a slot: timbre 0's assign id plus the label offset.
  int TypeLabelId(int subId) const { return (m_constants.high << 8) + subId + kLabelIdOffset; }

private:
  // Slots moved from the shown timbre to the next, which becomes the shown one.
  void MoveToTimbre(int timbre);

  Constants m_constants;
  int m_shownTimbre = 0;
};

class CCombiToneAdjustTabPageLayer : public CTimbreToneAdjustTabPageLayer {
public:
  static constexpr int kFormId = 1090;
  static constexpr Constants kConstants{0x11E, 0x34, 0x34, false};

  CCombiToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
      : CTimbreToneAdjustTabPageLayer(synth, std::move(caption), kConstants) {}
};

class CSeqToneAdjustTabPageLayer : public CTimbreToneAdjustTabPageLayer {
public:
  static constexpr int kFormId = 1118;
  static constexpr Constants kConstants{0x1B, 0x43, 257, true};
  // The multi setup's keys count from 257: key - 190 is the high byte.
  static constexpr int kKeyOffset = 190;

  CSeqToneAdjustTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption)
      : CTimbreToneAdjustTabPageLayer(synth, std::move(caption), kConstants) {}

  int GetParameterId(int key, int subId) const override { return ((key - kKeyOffset) << 8) + subId; }
};
