#pragma once
// What the combination play section and the multi section share: one 7,492-byte record (the
// current combination, or the current song's timbre set) with eight effect slots, sixteen timbres
// or tracks and their sixteen tone-adjust blocks as children, and the same rules on the same roles
// of parameters, which sit at different ids in the two (SPlayLayout names them).
//
// The rules: dependency announcements (event 2) after a change, an effect type change that loads
// the type's initial block, chain targets whose wire value is relative to the first possible
// target, the Plexa random seeds kept as one word beside their four bytes, descriptions that
// follow other values and the option boards, and the Plexa rules.
//
// TImpl is the concrete section; it supplies kLayout, InitTimbre, PrepareOwnRows and
// OnOwnParamChanged.
//
// Threads: main thread; OnRcvMIDIParam and the rules it starts on the MIDI read thread. Every
// operation holds the model lock.

#include <array>
#include <cstdint>

#include "model/Mode.h"
#include "model/SectionImplBase.h"
#include "model/SectionList.h"
#include "model/StringConverterEnumLive.h"
#include "sections/FXSection.h"
#include "sections/TimbreEnableTesselUtil.h"
#include "sections/TimbreSection.h"
#include "sections/TimbreToneAdjustSection.h"

namespace Z6200 {

class CRTCSectionImpl;

// Ids of the roles both sections have.
struct SPlayLayout {
  eMode mode;
  unsigned recordOffset;  // of the record in the data image
  int fxBlocks[8];        // id bases of insert effects 1-5, master effects 1-2, total effect
  int timbreBase;         // id base of timbre 0 (256 per timbre)
  int toneAdjustBase;     // id base of tone adjust 0
  int tesselSources;      // the two sources used with the Tessel board
  int switchState;        // SW1 state; SW2 state + 1; their modes + 2, + 3
  int knobBAssign;        // assignments of knobs B1-B4
  int audioInSwitch;      // while not 0 the record's own audio inputs are off
  int lfo[2];             // common FX LFO 1 and 2
  int plexaCommon;        // the Plexa common block
  int module0;            // Plexa module A (B-D 0x400 apart); its master GE + 0x100, module GE + 0x200
  int seed0;              // the local seed word of module A (B-D follow)
  int drumTrack;
  int vocoder;      // 0x300 ids
  int audioIn;      // audio input c at + 256 × c
  int audioInRows;  // rows per audio input
  int ifx;          // insert effect routing
  int mfx;          // master effect routing
  int tfx;          // total effect routing
};

template <class TImpl, class TTimbre, class TToneAdjust>
class CSoundPlaySectionT : public CSectionImplBaseT<TImpl, ISoundSection> {
protected:
  using Base = CSectionImplBaseT<TImpl, ISoundSection>;

public:
  static constexpr int kTimbreCount = 16;
  static constexpr unsigned kRecordSize = 7492;
  static constexpr unsigned kTimbreOffset = 5700;
  static constexpr unsigned kTimbreSize = 112;
  static constexpr unsigned kToneAdjustOffset = 48;  // of a timbre's tone-adjust block in its record
  static constexpr unsigned kToneAdjustSize = 64;

  CSoundPlaySectionT() : m_timbres(kTimbreCount), m_toneAdjusts(kTimbreCount) {}

  // ---- children (any thread) ----
  bool FindSectionByPID(int id, ISection** out) override;
  ISection* GetIFX1() override { return &m_fx[0]; }
  ISection* GetIFX2() override { return &m_fx[1]; }
  ISection* GetIFX3() override { return &m_fx[2]; }
  ISection* GetIFX4() override { return &m_fx[3]; }
  ISection* GetIFX5() override { return &m_fx[4]; }
  ISection* GetMFX1() override { return &m_fx[5]; }
  ISection* GetMFX2() override { return &m_fx[6]; }
  ISection* GetTFX() override { return &m_fx[7]; }
  ISection* GetOSC() override { return nullptr; }
  ISectionList* GetTrack() override { return &m_timbres; }
  // The mode has no oscillator of its own.
  int GetOSCMode() override { return -1; }
  using ISoundSection::GetOSCMode;

  TTimbre& Timbre(int n) { return m_timbres[std::size_t(n)]; }
  TToneAdjust& ToneAdjust(int n) { return m_toneAdjusts[std::size_t(n)]; }
  CFXSectionImpl& FX(int slot) { return m_fx[std::size_t(slot)]; }
  const CTimbreEnableTesselUtil& TesselSet() const { return m_tessel; }
  IHostProxy* GetHostProxy() const { return this->m_pHostProxy; }

  // Binds every effect child to the type its type row holds. Any thread: the main thread after an
  // audition, the reinitialising thread otherwise.
  void UpdateFXType();
  // Joins module m's four seed bytes into its local seed word; written only. Any thread, model
  // lock held.
  void UpdatePLEXARandomSeedStorage(int m);

  // ---- hooks of the section template (any thread, model lock held) ----
  void SendMIDIParam(const PARAMDESC& desc) const;
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void OnParamChanged(int id, eChgSource source);
  void OnParamChangedForIFX(int typeId, eChgSource source);
  void DisableIFXParamByChainTo(int target, PARAMDESC* desc) const;
  void OnReinitialized(SModeChangeInfo* info);
  // MIDI read thread.
  void OnRcvMIDIParam(int id, int raw, eChgSource source);

protected:
  static const SPlayLayout& L() { return TImpl::kLayout; }

  // Binds effect slots, timbres (through TImpl::InitTimbre), tone-adjust blocks and the section
  // itself. Main thread, once.
  void InitPlay(IHostProxy* host, CRTCSectionImpl* rtc, void* image, ISection* progPlay, ISection* progEdit,
                const TABLEDESC& table, const TABLEDESC& timbreTable, const std::uint8_t* initImage);

  int Raw(int id) const { return this->GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }
  int Value(int id) const { return this->GetParamI(id); }
  bool Wide(int typeId) const { return Raw(typeId) >= 154; }
  ISectionMIDI* Midi() const { return this->m_pHostProxy != nullptr ? this->m_pHostProxy->GetRemoteMidi() : nullptr; }
  void PostProps(int id) { this->Post(kSectionEventPropsChanged, id); }

  CStringConverterEnumPresetDrumPattern m_presetPatterns;
  CStringConverterEnumUserDrumPattern m_userPatterns;
  IStringConverter* m_pPlexaRTCName = nullptr;
  CRTCSectionImpl* m_pRTC = nullptr;
  mutable std::array<CFXSectionImpl, 8> m_fx;
  CTimbreEnableTesselUtil m_tessel;
  CSectionListImplBaseT<TTimbre> m_timbres;
  CSectionListImplBaseT<TToneAdjust> m_toneAdjusts;
  // The local seed words of the four Plexa modules, as their rows address them (offsets 0-12).
  mutable std::array<std::uint8_t, 16> m_seeds{};
  std::uint8_t* m_pImage = nullptr;

private:
  int FXChildOfBlock(int block) const;
  int SeedModule(int id) const;
  void ReinitFXSlot(int slot);
  void PrepareConditions(PARAMDESC* desc) const;
  void PrepareDrumTrack(PARAMDESC* desc) const;
  void PrepareRouting(PARAMDESC* desc) const;
  void PreparePlexa(PARAMDESC* desc) const;
  void OnPlexaChanged(int id);
};

}  // namespace Z6200
