#pragma once
// The base of every tone-adjust section: eight switches and eight sliders, each assigned to one
// program parameter out of a fixed list. The value of a control takes the description (range,
// text, accessor) of its assignment's target; the multisample and drum-kit numbers are kept inside
// the bank and the bounds the other controls set; reset values come from the program.
//
// The program, combination-timbre and multi-track sections derive from it; they name the public
// ids of the sub ids, the program edit section and, for timbres, lend their program.
//
// Threads: the main thread, except OnRcvMIDIParam and the rules it starts (MIDI read thread).
// Every operation runs with the model lock held; preparing a multisample value writes the value
// back into the image when it left the range.

#include <memory>

#include "model/Mode.h"
#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLive.h"
#include "sections/ToneAdjustMSDKNumConverter.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {

class CToneAdjustSectionImpl : public CSectionImplBaseT<CToneAdjustSectionImpl, ISection> {
public:
  CToneAdjustSectionImpl();
  // Owners keep their sections in vectors: a copy is a fresh, unbound section.
  CToneAdjustSectionImpl(const CToneAdjustSectionImpl&);
  CToneAdjustSectionImpl& operator=(const CToneAdjustSectionImpl&) = delete;
  ~CToneAdjustSectionImpl() override;

  // Binds the section and takes the expansion bank list and the drum-kit names from the remote
  // synthesizer behind the host. Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data, unsigned size,
            const void* initImage);

  // ---- hooks, reached from the template or the derived sections ----
  virtual void OnParamChanged(int id, eChgSource source);
  virtual void OnParamChangedForToneAdjust(int id, int newValue, int oldValue, eChgSource source);
  virtual bool PrepareParamDesc(unsigned index, PARAMDESC* out) const;
  // The public id of a sub id; -1 in the base.
  virtual int GetToneAdjustSysExPId(int subId) const;
  virtual int GetTimbre() const;
  virtual ISection* GetProgEditSection() const = 0;
  // The program's multisample bank of oscillator 1 or 2 (0 without a program edit section).
  virtual int GetProgOscBank(int osc2) const;
  virtual int GetResetValue(int assignment);
  virtual void ResetToneAdjsutValue(int assignId, int assignment, unsigned flags, bool setValue, bool metaOn);
  // A program-edit parameter of a Tessel program, 0 otherwise. Virtual so that a timbre's section
  // answers for its own program.
  virtual int GetTesselProgOsc1Param(int id) const;

  // A change received from the synthesizer: a switch's on/off is applied even while disabled.
  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

  // ---- ids ----
  bool IsAssignParamId(int id) const;
  bool IsSwitchOnParamId(int id) const;
  bool IsSwitchOnValueParamId(int id) const;
  bool IsKnobValueParamId(int id) const;
  // The stored assignment of the control that owns id.
  int GetToneAdjustAssign(int id) const;
  // The first control (0-15) assigned to value, -1 when none.
  int GetToneAdjustAssignedIndex(int value) const;

  // ---- values of Tessel oscillator parameters ----
  // The value of the first control assigned to value (a switch only while on), else fallback.
  int GetTesselOSCValue(int value, int fallback) const;

  // ---- multisample and drum-kit numbers (PCM programs; select is 40 or 60) ----
  int GetBankForToneAdjust(int select, int osc2) const;
  int GetNumOfBankMSForToneAdjust(int select, int oscMode, int osc2) const;
  int GetMinForToneAdjustMSDK(int select) const;
  int GetMaxForToneAdjustMSDK(int select, int oscMode, int osc2) const;
  int GetMSIndexByBank(int select, int osc2, int number) const;
  void ReplaceStrConvForMSDKitName(PARAMDESC* desc, int select, int oscMode, int osc2, bool promptAtMin) const;
  void SetupMinMaxForPCMToneAdjust(PARAMDESC* desc, int assignment) const;

  // ---- descriptions ----
  // Copies a completed template row over desc, keeping desc's id, offset and data pointer.
  static void ReplaceDescriptor(PARAMDESC* desc, const PARAMDESC& row);
  void ReplaceAssignDescriptor(PARAMDESC* desc, int oscMode) const;
  void ReplaceValueDescriptor(PARAMDESC* desc, int assignment) const;
  void ReplaceValueDescriptorForToneAdjustTesselOscControl(PARAMDESC* desc, int assignment) const;

  // ---- values ----
  int PutParamIExForToneAdjustValue(int id, int value, unsigned flags, int assignId, eChgSource source);
  void UpdateRelatedParams(int id, int assignment);
  void UpdateMinMaxForToneAdjustRelated(int value);

protected:
  // A put of one of this section's ids: switch and slider values through their assignment, the
  // rest through the template; with kPutNotify, OnParamChangedForToneAdjust follows with the
  // values before and after.
  int PutToneAdjustParam(int id, int value, unsigned flags, eChgSource source);
  // The stored value of a sub id, read without the tone-adjust adjustments.
  int Raw(int subId) const;
  // The value of control index (0-15), stored.
  int ControlValue(int index) const;
  // Whether control index counts: a slider always, a switch while on.
  bool IsControlActive(int index) const;
  // The completed row of a template for this section's model variant.
  const PARAMDESC& TemplateRow(const TABLEDESC& table, unsigned row) const;
  // A bank value of a control: an expansion id (2 or more) becomes 2 + the bank's list position.
  int BankValueFromExId(int value) const;

private:
  // The id's sub id when id is one of this section's tone-adjust ids, else -1.
  int SubIdOf(int id) const;
  // Oscillator 1's waveform of a Tessel program as the controls set it.
  int TesselOsc1Wave() const;

  std::unique_ptr<CStringConverterContForToneAdjustMSDKNum> m_pMSDKNum[2];
  // Handed out in descriptions; stateless once bound.
  mutable CStringConverterEnumBankList m_bankNames;
};

}  // namespace Z6200
