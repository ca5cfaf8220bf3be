#pragma once
// The oscillator part of the current program (from program byte 3,256): the PCM oscillators or,
// for a program of the analog-modelling board, the Tessel voice. One section switches between the
// two description tables by the program's oscillator mode, at reinitialisation only, so pages keep
// a consistent table while a mode change is on its way.
//
// The Tessel oscillator's two controls change meaning with the wave and modulation type; the
// section keeps the control values per combination (and the modulation type per wave) so that
// switching back restores them. Those memories persist across programs until
// ResetTesselTraceParams.
//
// Every oscillator edit is reflected into the tone-adjust values of the program play section's
// tone-adjust child (its id 0x100 child).
//
// Threads: main thread, and the MIDI read thread for received changes (through the program edit
// section). The model lock guards everything, the memories included.

#include <array>
#include <cstdint>

#include "model/Mode.h"
#include "model/SectionImplBase.h"
#include "model/StringConverterEnumLive.h"

namespace Z6200 {

class CProgEditOSCSectionImpl : public CSectionImplBaseT<CProgEditOSCSectionImpl, ISection> {
public:
  static constexpr unsigned kCurrentProgramOffset = 23457980;
  static constexpr unsigned kOscPartOffset = 3256;

  CProgEditOSCSectionImpl();

  // image: the whole data image; banks: the expansion multisample banks (may be null), owned by
  // the remote synthesizer. Main thread, once.
  void Init(IHostProxy* host, eMode mode, ISection* playSection, void* image, CExBankList* banks);
  // Binds the table of the program's current oscillator mode. Main thread.
  void OSCInit(IHostProxy* host, eMode mode, std::uint8_t* program);
  // Binds the PCM or Tessel table when the type changes; remembers a PCM type. Model lock held.
  void UpdateOSCType(int type);

  // Binds the ROM multisample names of the PCM version now in force. Any thread, model lock held.
  void InitROMSampleNames() {
    m_romMono.Init(false);
    m_romStereo.Init(false);
  }

  // Program byte 3,256 & 7 (what the program says now, whichever table is bound).
  int GetOSCMode() const override;

  // The tone-adjust sub id of the first play-section control assigned to assign, -1 for none.
  int GetToneAdjustAssignSId(int assign) const;
  void OnParamChangedForToneAdjust(int id, eChgSource source);

  // Hooks of the section template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void OnParamChanged(int id, eChgSource source);
  void OnReinitialized(SModeChangeInfo* info);

  // ---- Tessel rules ----
  void TesselParamDescCollection();
  // Copies the collected description of control 1 (0x2603) or control 2 (other ids) into desc;
  // Tessel programs only.
  void UpdateTesselCtrlParamDesc(int id, PARAMDESC* desc) const;
  void OnParamChangedForTesselOSC(int id, eChgSource source);
  void PrepareParamDescForTesselOSC(unsigned index, PARAMDESC* desc) const;
  // Returns the memories to their start and records the program's own controls.
  void ResetTesselTraceParams();
  static bool IsEnableResetTesselTraceParams(const SModeChangeInfo* info) { return info == nullptr; }

  int CurrentOSCType() const { return m_oscType; }
  int RememberedPCMMode() const { return m_pcmMode; }

private:
  struct STesselCtrl {
    std::int32_t current1, current2, initial1, initial2;
  };
  struct STesselMod {
    std::int32_t current, initial;
  };
  static constexpr int kCtrlMemoryCount = 20;
  static constexpr int kWaveCount = 8;

  ISection* Partner() const { return m_pPartner; }
  void PostToPartner(int id);
  int Val(int id) const { return GetParamI(id); }
  int Raw(int id) const { return GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }

  // Memory index of the current wave and modulation type, -1 outside the memory.
  int TesselMemoryIndex() const;
  int TesselCollectionEntry(bool control2) const;
  void CopyCollected(const PARAMDESC& from, PARAMDESC* desc) const;

  void OnPCMParamChanged(int id, eChgSource source);
  void OnOscModeChanged(eChgSource source);
  void PreparePCMDesc(PARAMDESC* desc) const;
  void PrepareMultisampleDesc(PARAMDESC* desc) const;
  void PrepareStartOffsetDesc(PARAMDESC* desc) const;
  void PrepareReverseDesc(PARAMDESC* desc) const;
  void PrepareMixerDesc(int b, PARAMDESC* desc) const;
  void SetMSSelectStringConverter(PARAMDESC* desc) const;

  std::uint8_t* m_pProgram = nullptr;
  int m_oscType = 0;
  CStringConverterEnumMSDSROMMono m_romMono;
  CStringConverterEnumMSDSROMStereo m_romStereo;
  IStringConverter* m_pDrumKitNames = nullptr;
  ISection* m_pPartner = nullptr;
  bool m_collected = false;
  std::array<PARAMDESC, 16> m_collection{};
  std::array<STesselCtrl, kCtrlMemoryCount> m_ctrlMemory{};
  std::array<STesselMod, kWaveCount> m_modMemory{};
  int m_pcmMode = 0;
  CExBankList* m_pBankList = nullptr;
  CStringConverterEnumBankList m_bankNames;
};

}  // namespace Z6200
