#pragma once
// The sixteen timbres of the current combination and the sixteen tracks of the current song's
// timbre set, one section per 112-byte record. The base holds what both share: the program a
// timbre plays, the control-change filter the real-time controls consult, the limit of four
// timbres with the Tessel part, the rules between the timbre's fields and what a program change
// brings along (tone adjust, EQ). The two derived classes name their owner's ids and add a few
// enabling rules of their own.
//
// Threads: main thread; OnRcvMIDIParam and the rules it runs on the MIDI read thread. Every
// operation holds the model lock.

#include <cstdint>

#include "model/Mode.h"
#include "model/SectionImplBase.h"
#include "sections/SectionServices.h"

namespace Z6200 {

class CRTCSectionImpl;
class CTimbreEnableTesselUtil;
class CTimbreToneAdjustSectionImpl;

// The owner's ids a timbre reads or writes.
struct STimbreOwnerIds {
  int timbre0Base;      // id base of timbre 0
  int sliderAssign[4];  // assignments of real-time sliders 5 to 8
  int switchAssign[2];  // SW1 and SW2 functions
  int tesselSelector;   // which timbre (1-16, 0 Off) the Tessel part's panel follows
  int ex2Status;        // the status value that uses bank MSB and LSB
};

class CTimbreStdSectionImpl : public CSectionImplBaseT<CTimbreStdSectionImpl, ISection>, public IControlChangeFilter {
public:
  // Fields of the record: the low byte of a public id.
  static constexpr int kProgram = 0;
  static constexpr int kStatus = 3;
  static constexpr int kChannel = 4;
  static constexpr int kBankMSB = 5;
  static constexpr int kBankLSB = 6;
  static constexpr int kDelayTime = 14;
  static constexpr int kDelayNote = 15;
  static constexpr int kDelaySync = 16;
  static constexpr int kDelayTimes = 17;
  static constexpr int kUseProgScale = 18;
  static constexpr int kFirstFilter = 19;
  static constexpr int kSliderFilter = 27;
  static constexpr int kSwitchFilter = 35;
  static constexpr int kOtherCC = 39;
  static constexpr int kLastFilter = 40;
  static constexpr int kTessel = 43;
  static constexpr int kEQFollowsProgram = 44;
  static constexpr int kFirstEQ = 45;
  static constexpr int kBusSelect = 64;
  static constexpr int kFXControlBus = 65;
  static constexpr int kSend1 = 67;
  static constexpr int kSend2 = 68;
  static constexpr int kFirstIFXPatch = 69;
  static constexpr int kLastIFXPatch = 73;

  // image: the whole data image (the current program and the drum kits are read from it); data:
  // the timbre's record inside it. Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image, void* data, unsigned size,
            const void* initImage, ISection* progEdit, CRTCSectionImpl* rtc, int timbreIndex,
            CTimbreEnableTesselUtil* tessel);

  int GetTimbreIndex() const { return m_timbre; }
  int GetTimbre0ParamIdBase() const { return Ids().timbre0Base; }

  // ---- the program a timbre plays (any thread, model lock held) ----
  const std::uint8_t* GetChunkProg(int program) const;
  int GetProgOscMode(int bank, int number) const;
  // The oscillator mode of the program of the timbre that holds id.
  int GetCurTimbreProgOscMode(int id) const;

  // A stored "DKit" bus select reads as "L/R" unless the program is a drum program.
  int GetParamI(int id) const override;
  int PutParamIEx(int id, int value, unsigned flags, eChgSource source) override;

  // ---- control-change filter (any thread, model lock held) ----
  void SetupControlChangeFilter(int id);
  // False above 95. Any thread, model lock held (the real-time controls ask it on the MIDI read
  // thread).
  bool IsEnableControlChange(unsigned cc) const override;
  void EnableControlChange(unsigned cc);
  void DisableControlChange(unsigned cc);
  static void CheckAndSetLocalFilter(int cc, bool enabled, std::uint32_t* values, std::uint32_t* specified);
  static void CheckAndSetSpecifiedLocalFilter(int bit, bool on, std::uint32_t* values, std::uint32_t* specified);
  static int GetSwitchCCNumFromAssign(int assignType, int sw);
  // Controller of real-time slider knob (0-7) or switch sw (0-1); -1 for none.
  int GetKnobControlChange(int knob) const;
  int GetSwitchControlChange(int sw) const;
  // A global section's parameter through the owner; -1 when no section answers.
  int GetGlobalParameter(int id) const;

  // ---- the Tessel limit (any thread, model lock held) ----
  void SetEnableTesselStat(int id);
  void PutParamPropsChangedForTimbreParam(int id);

  // ---- hooks (any thread, model lock held) ----
  virtual void OnParamChangedForTimbreProgNum(int id, int newValue, int oldValue, eChgSource source);
  virtual void OnParamChanged(int id, eChgSource source);
  virtual bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  virtual void OnReinitialized(SModeChangeInfo* info);
  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

protected:
  virtual const STimbreOwnerIds& Ids() const = 0;
  // The combination play or multi section that owns the timbre.
  ISoundSection* Owner() const { return m_pOwner; }
  // The rules only one of the two kinds has.
  virtual void PrepareOwnRules(PARAMDESC* desc) const = 0;

  // The stored value of a field of this timbre, without the rules.
  int Raw(int field) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(m_pidBase + field); }
  bool HasTessel() const;

  CTimbreToneAdjustSectionImpl* m_pToneAdjust = nullptr;
  ISoundSection* m_pOwner = nullptr;

private:
  bool DrumKitRoutesToIFX(int bus) const;
  // Properties changed for the parameters whose state follows the bus select.
  void PostBusSelectDependents();
  // The controller a foot assignment (global id) names in its text, -1 for none.
  int FootControlChange(int globalId) const;
  void PostToOwner(int id) const;

  int m_timbre = 0;
  ISection* m_pProgEdit = nullptr;
  CRTCSectionImpl* m_pRTC = nullptr;
  CTimbreEnableTesselUtil* m_pTessel = nullptr;
  std::uint32_t m_filter[4] = {};
  std::uint8_t* m_pImage = nullptr;
};

// A timbre of the current combination.
class CCombiTimbreSectionImpl : public CTimbreStdSectionImpl {
public:
  static const STimbreOwnerIds kIds;

  // midiChannel: the owner's channel converter (value 16 "Gch"). Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image, void* data, unsigned size,
            const void* initImage, CTimbreToneAdjustSectionImpl* toneAdjust, ISection* progEdit, CRTCSectionImpl* rtc,
            ISoundSection* combiPlay, int timbreIndex, IStringConverter* midiChannel, CTimbreEnableTesselUtil* tessel);
  // Solo lives in the editor only. Any thread, model lock held.
  void ClearSolo() { m_solo = 0; }

protected:
  const STimbreOwnerIds& Ids() const override { return kIds; }
  void PrepareOwnRules(PARAMDESC* desc) const override;

private:
  mutable std::uint8_t m_solo = 0;
  IStringConverter* m_pMIDIChannel = nullptr;
};

// A track of the current song's timbre set.
class CMultiTrackSectionImpl : public CTimbreStdSectionImpl {
public:
  static const STimbreOwnerIds kIds;

  // Main thread, once.
  void Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image, void* data, unsigned size,
            const void* initImage, CTimbreToneAdjustSectionImpl* toneAdjust, ISection* progEdit, CRTCSectionImpl* rtc,
            ISoundSection* multi, int timbreIndex, CTimbreEnableTesselUtil* tessel);

protected:
  const STimbreOwnerIds& Ids() const override { return kIds; }
  void PrepareOwnRules(PARAMDESC* desc) const override;
};

}  // namespace Z6200
