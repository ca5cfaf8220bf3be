#pragma once
// The tone-adjust blocks of the sixteen combination timbres and of the sixteen multi tracks (64
// bytes, 48 bytes into each timbre record). Every program-dependent answer is given for the
// program the timbre plays: that program is lent the current-program record for the length of
// the question, so the program sections answer for it. A change of the timbre's program reloads
// the controls from the new program when the program type changes or the owner asks for it.
//
// Threads: main thread; the change rules also on the MIDI read thread (received changes). Every
// operation holds the model lock, loans included.

#include <cstdint>

#include "sections/ToneAdjustSection.h"

namespace Z6200 {

class CTimbreStdSectionImpl;

class CTimbreToneAdjustSectionImpl : public CToneAdjustSectionImpl {
public:
  // image: the whole data image; owner: the combination play or multi section; timbre: the
  // timbre or track of the same index; progPlay: the program play section (its rows 0x100 up show
  // the current program's tone adjust). Main thread, once, after the timbre's Init.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data, unsigned size,
            const void* initImage, int timbreIndex, void* image, ISection* owner, CTimbreStdSectionImpl* timbre,
            ISection* progPlay, ISection* progEdit);

  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override;
  int GetOSCMode() const override;
  void OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source) override;
  int GetToneAdjustSysExPId(int subId) const override { return m_pidBase + subId; }
  ISection* GetProgEditSection() const override { return m_pProgEdit; }
  int GetTimbre() const override { return m_timbre; }
  int GetProgOscBank(int osc2) const override;
  int GetResetValue(int assignment) override;
  int GetTesselProgOsc1Param(int id) const override;

  // The record of a program; the current program's state. Any thread, model lock held.
  const std::uint8_t* GetChunkProg(int program) const;
  int GetProgOscMode(int program) const;
  bool IsCurBankProg(int program) const;
  int GetCurProgBank() const;
  int GetCurProgNum() const;

  // The timbre's program changed from oldProgram to newProgram. Any thread, model lock held.
  void OnTimbreProgChanged(int newProgram, int oldProgram);
  // Takes the program's switch and slider assignments (and switch values): notified, not sent.
  void LoadProgToneAdjust(int program);

protected:
  // The owner's "Auto Load Prog" switch.
  virtual int AutoLoadProgId() const = 0;

private:
  int TimbreProgram() const;
  const std::uint8_t* TimbreProgramRecord() const { return GetChunkProg(TimbreProgram()); }

  int m_timbre = 0;
  ISection* m_pOwner = nullptr;
  CTimbreStdSectionImpl* m_pTimbre = nullptr;
  ISection* m_pProgPlay = nullptr;
  ISection* m_pProgEdit = nullptr;
  std::uint8_t* m_pImage = nullptr;
};

class CCombiToneAdjustSectionImpl : public CTimbreToneAdjustSectionImpl {
protected:
  int AutoLoadProgId() const override { return 289; }
};

class CMultiToneAdjustSectionImpl : public CTimbreToneAdjustSectionImpl {
protected:
  int AutoLoadProgId() const override { return 30; }
};

}  // namespace Z6200
