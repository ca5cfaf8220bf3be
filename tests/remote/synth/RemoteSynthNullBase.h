/*
 * Supplies a do-nothing body for the remote synthesizer's interface, so that a fake needs code
 * just for the calls its test exercises. No member holds state: setters discard their arguments,
 * and the matching getters go on returning the same fixed value. Operations that report success
 * report failure, and objects are returned as null. A fake that needs a value to persist, or code
 * under test to reach a section or list, has to override both the setter and the getter, or the
 * accessor concerned.
 */
#pragma once
// A remote synthesizer that answers every operation as an unconnected one with nothing in it: fakes derive from it
// and override what their test watches.

#include "model/HostProxy.h"
#include "model/Mode.h"
#include "model/Section.h"
#include "files/PersistParams.h"
#include "remote/synth/IRemoteSynth.h"

namespace Z6200::test {

// Adding a pure virtual function to the interface means adding a default here too, or the fakes
// derived from this class become abstract and no longer compile.
class CRemoteSynthNullBase : public IRemoteSynth {
public:
  // The sink is not kept and false is returned, so no notification ever reaches it from this
  // class.
  bool AdviseSink(IRemoteSynthSink*) override { return false; }
  bool UnadviseSink(IRemoteSynthSink*) override { return false; }
  bool AdviseMIDISink(IRemoteSynthMIDISink*) override { return false; }
  bool UnadviseMIDISink(IRemoteSynthMIDISink*) override { return false; }
  bool SetRTMIDISink(IRTMIDISink*) override { return false; }
  bool Connect(bool, bool) override { return false; }
  void Disconnect() override {}
  // Returns false without writing through any of the pointers, so a caller has to check the result
  // before it reads them. The audio counterpart, LoadUIState and AutoLoadData leave their outputs
  // untouched in the same way.
  bool GetMIDIConnectionState(MIDIDevKey*, MIDIDevKey*, DEVICEINQUIRYDATA*, MODEANDSTATE*, bool*) const override {
    return false;
  }
  bool GetAudioConnectionState(AudioDevKey*, AudioDevKey*, bool*) const override { return false; }
  int GetGlobalChannel() const override { return 0; }
  EXTCTLSTATE GetExtCtlState() const override { return {}; }
  bool GetConnected() const override { return false; }
  bool GetRecallPending() const override { return false; }
  // The flag is dropped: GetRecallPending still returns false after SetRecallPending(true).
  void SetRecallPending(bool) override {}
  bool LoadUIState(std::uint8_t, UISTATEDATA*) override { return false; }
  bool SaveUIState(std::uint8_t, const UISTATEDATA&) override { return false; }
  unsigned GetMasterVolume() const override { return 0; }
  unsigned PutMasterVolume(unsigned) override { return 0; }
  eMode GetMode() const override { return eMode{}; }
  // Returns the zero mode whatever was requested, not the mode passed in.
  eMode PutMode(eMode) override { return eMode{}; }
  eMode GetVirtualMode() const override { return eMode{}; }
  eMode GetSoundMode() const override { return eMode{}; }
  int GetProgramMode(int, int) override { return 0; }
  SOUNDINDEX GetCurSound() const override { return {255, 255}; }
  // The sound passed in is ignored, and the result is the same {255, 255} that GetCurSound gives.
  SOUNDINDEX PutCurSound(const SOUNDINDEX&) override { return {255, 255}; }
  bool BeginAudition(AUDCTX) override { return false; }
  bool EndAudition(bool) override { return false; }
  bool GetAuditionState() const override { return false; }
  bool MIDIOut(const void*, unsigned) override { return false; }
  bool RTMIDIOut(std::int64_t, const void*, unsigned, eChgSource) override { return false; }
  bool ExecCommand(int, int, int, int, int, unsigned long*) override { return false; }
  bool LoadStreamFromHost(std::istream&, bool, bool) override { return false; }
  bool SaveStream(std::ostream&, FTYPE, unsigned) override { return false; }
  // False although nothing is stored here, so code that treats a synthesizer with only initial
  // data specially takes its ordinary path.
  bool HoldsOnlyInitialData() override { return false; }
  bool LoadFile(const char*, unsigned) override { return false; }
  bool SaveFile(const char*, FTYPE, unsigned) override { return false; }
  bool SelectFileName(const char*, unsigned) override { return false; }
  bool AutoLoadData(const char*, ePCMSET*) override { return false; }
  void BeginUtility() override {}
  void EndUtility(bool) override {}
  // Null, not an empty list; the section accessors below do the same. Code that dereferences one
  // needs a fake that overrides it.
  IBankList* GetAllSounds(int) override { return nullptr; }
  ISoundSection* GetEditBuffer(int) override { return nullptr; }
  ISoundSection* GetFakeEditBuffer(int) override { return nullptr; }
  ISection* GetRealtimeControl() override { return nullptr; }
  ISection* GetAutomation() override { return nullptr; }
  ISection* GetGlobal() override { return nullptr; }
  IGlobalArraySection* GetDrumKits() override { return nullptr; }
  IGlobalArraySection* GetExtControls() override { return nullptr; }
  IGlobalArraySection* GetFormantMotion() override { return nullptr; }
  ISection* GetSetup() override { return nullptr; }
  BankMapSetting GetBankMap() override { return BankMapSetting{}; }
  int HasOPBTessel() override { return 0; }
  bool HasOPBM256() override { return false; }
  bool HasOPBFireWire() override { return false; }
  unsigned GetSystemVersion() override { return 0; }
  bool IsEnableSyncSampleNames() override { return false; }
  bool IsNewPresetPattern() override { return false; }
  bool IsUsePLEXAUserGE() override { return false; }
  bool IsEnableSyncDrumPatternNames() override { return false; }
  bool ReceiveCurrentPlexa() override { return false; }
  IStringConverter* GetPlexaRTCName() override { return nullptr; }
  IStringConverter* GetDrumKitName() override { return nullptr; }
  CExBankManager* GetExBankManager() override { return nullptr; }
  bool IsTesselOSCBank(int, eBankID) override { return false; }
  bool IsEnableProgramChangeBank(int, eBankID) override { return false; }
  bool IsEnableProgramChangeProgram(int, int) override { return false; }
  bool IsEnableProgramChangeProgBank(int, eBankID, int) override { return false; }
  void ClearMultiEmptyStat(int) override {}
  void SetMultiEmptyStat(int) override {}
  void RenameMultiName(int, char*) override {}
  int GetCurTimbreMIDICh(int, int) override { return 0; }
  void PutCurTimbreSound(int, int, int) override {}
  // A fake that overrides one overload of this name hides the other for calls made through the
  // fake's own type; calls through the interface still find both. The same holds for DispLatency
  // and SetCpuLoad.
  void PutCurTimbreSound(int, int, SOUNDINDEX&) override {}
  void CopySeqCurTrack2CURRENTSTAT() override {}
  void SetSeqCurTrack(int) override {}
  // A null pointer and not an empty vector: a caller has to test it before looping over the keys.
  const std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override { return nullptr; }
  const std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override { return nullptr; }
  const std::vector<AudioDevKey>* GetAudioInKeyDevArray() override { return nullptr; }
  const std::vector<AudioDevKey>* GetAudioOutKeyDevArray() override { return nullptr; }
  bool SetAudioOutPortName(const char*) override { return false; }
  void SetMIDIOUTtoDAW(bool) override {}
  void SetPrgChgToGUI(bool) override {}
  IRemoteAudio* GetRemoteAudio() override { return nullptr; }
  void SetAudioOutCh(int) override {}
  void DispLatency(long, long) override {}
  void DispLatency(const char*) override {}
  bool SetFWLatency(long) override { return false; }
  bool SetLatency() override { return false; }
  void SetCpuLoad(int) override {}
  void SetCpuLoad() override {}
  void SaveLatency() override {}
  bool GetSongRunning() override { return false; }
  void SetParentWindow(CHfcWindow*) override {}
  void PatchProgramOrderV1ToV2() override {}
};

}  // namespace Z6200::test
