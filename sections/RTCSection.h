#pragma once
// The front-panel real-time controls: four A knobs with fixed control changes, four B knobs whose
// function follows an assignment of the current sound, and eight sliders and eight switches that
// stand for parameters of other sections, chosen by the current sound's panel mode.
//
// Knob values are not part of the data image: the section keeps them in its own 128-byte state (16
// rows of 8 bytes; value in bits 0-6, bit 7 set when the knob was put since the last reset). Outside
// multi mode row 0 is used; in multi mode the row of the current track number (value, moved mark and
// restore all use that row). A moved knob is sent as a control change on the current channel, or as
// the master volume.
//
// Ids: 0x8000 the panel mode of the current sound, 0x8001-0x8004 knobs A, 0x8005-0x8008 knobs B,
// 0x8009-0x8010 placeholders, 0x8011-0x8018 sliders, 0x8019-0x8020 switches.

#include <array>
#include <cstdint>

#include "model/SectionImplBase.h"
#include "sections/PersistTypes.h"

namespace Z6200 {

class CRTCSectionImpl : public CSectionImplBaseT<CRTCSectionImpl, ISection> {
public:
  static constexpr int kIdPage = 0x8000;
  static constexpr int kIdKnobA1 = 0x8001;
  static constexpr int kIdKnobB1 = 0x8005;
  static constexpr int kIdSlider1 = 0x8011;
  static constexpr int kIdSwitch1 = 0x8019;

  // The sections it works on; the combination edit section is not used. Main thread, once.
  void Init(IHostProxy* host, ISoundSection* progPlay, ISoundSection* progEdit, ISoundSection* combiPlay,
            ISoundSection* combiEdit, ISoundSection* multi, ISection* global);

  // Any thread (the automation path, the pages, the MIDI read thread through received controllers).
  bool GetParamDesc(int id, PARAMDESC* desc) const override;
  int GetParamI(int id) const override;
  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override;
  std::string PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) override;

  // Posts event 1; a mode change that changes the sound resets the knob state. Any thread.
  void OnReinitialized(SModeChangeInfo* info);
  // A control change or master volume received from the synthesizer. MIDI read thread.
  void OnRcvMIDICC(unsigned char status, unsigned char control, unsigned char value, eChgSource source);
  void OnRcvMasterVolume(unsigned volume);
  // Hook of the section template: knob rows read the knob state. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;

  // Knob state. Main thread.
  void InitRTCStat();
  bool ResetStat(unsigned unused);
  bool SaveStat(RTCSTAT* out) const;
  bool RestoreStat(const RTCSTAT& state, unsigned flags);
  // Copies the state in without putting the knobs again: nothing is sent. Any thread.
  void TakeStat(const RTCSTAT& state);
  void ResetRTCKnobBValue(int knob, int assignment, unsigned flags);

  // True when a mode change changes the sound (play and edit of one sound count as one; the global
  // modes 6 and 8 are passed through). The remembered mode is shared by the whole process. Any thread.
  static bool CheckModeForReset(const SModeChangeInfo* info);
  // A mode taken without a mode change (a loaded state brings its own mode and knob state): the next change is
  // measured from it, so that switching from its play mode to its edit mode keeps that knob state. Any thread.
  static void RememberMode(int mode);
  // Forgets the remembered mode; for tests, which need a fresh process state.
  static void ResetRememberedModeForTest();

  // The current track in multi mode, else 0; the channel knob messages go out on. Any thread.
  int GetMIDITrackHelper() const;
  std::uint8_t GetMIDIChannelHelper() const;
  // Assignment of knob B (0-3) in the current sound; 0 in modes without one. Any thread.
  int GetCurKnobBAssign(int knob) const;

  // Where slider or switch index (0-7) points in panel mode t: a section (null: this section's own
  // knob, or nothing when id is -1) and an id; raw when the value is read without preparing.
  struct STarget {
    ISection* section = nullptr;
    int id = -1;
    bool raw = false;
  };
  STarget GetTargetSectionAndPId(int panelMode, int index, bool slider) const;

  // The global section the real-time controls were bound with (null when none). Any thread.
  ISection* GetGlobalSection() const { return m_pGlobal; }

  // A copy of the knob state (for tests and the remote synthesizer). Any thread.
  RTCSTAT GetStat() const;

private:
  using Base = CSectionImplBaseT<CRTCSectionImpl, ISection>;

  ISection* PanelModeSection(int* id) const;
  int PutParamIExByPanelMode(int id, int value, unsigned flags, int panelMode, int index, bool slider,
                             eChgSource source);
  int PutKnob(int id, int value, unsigned flags, eChgSource source);
  void SendControlChange(int cc, int value) const;
  void PostIFXPan(unsigned char status, unsigned char value, ISection* section, int timbreBase, int channelBase,
                  int panBase);
  void RouteToTimbres(unsigned char status, unsigned char control, unsigned char value, eChgSource source);
  std::uint8_t* CurrentRow() const;
  int GlobalChannel() const;

  ISoundSection* m_pProgPlay = nullptr;
  ISoundSection* m_pProgEdit = nullptr;
  ISoundSection* m_pCombiPlay = nullptr;
  ISoundSection* m_pMulti = nullptr;
  ISection* m_pGlobal = nullptr;
  std::array<std::uint8_t, 17> m_data{};
  mutable RTCSTAT m_stat{};
};

}  // namespace Z6200
