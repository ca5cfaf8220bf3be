#pragma once
// The handlers the MIDI transport calls for received messages; the remote synthesizer implements them. Pure
// interface only.

#include <cstdint>
#include <vector>

namespace Z6200 {

enum eMode : int;
enum eBankID : std::int32_t;
enum eChgSource : std::int32_t;
struct MODEANDSTATE;
struct SMSDSBankDumpInfo;
class IRemoteMIDI;

// Handlers of received messages. MIDI read thread unless said; the int results become the status of the session
// that waits for the message.
class IRemoteMIDICallback {
public:
  virtual ~IRemoteMIDICallback() = default;
  virtual int OnRcvShortMsg(IRemoteMIDI* midi, std::int64_t time, const void* bytes, unsigned length,
                            eChgSource source) = 0;
  virtual int OnRcvProgramChange(IRemoteMIDI* midi, eBankID bank, unsigned number) = 0;
  virtual int OnRcvModeAndState(IRemoteMIDI* midi, const MODEANDSTATE* state) = 0;
  virtual int OnRcvCurProgDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvProgDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
  virtual int OnRcvCurProgTesselDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvProgTesselDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
  virtual int OnRcvCurCombiDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvCombiDump(IRemoteMIDI* midi, eBankID bank, int number, const void* data, unsigned length) = 0;
  virtual int OnRcvCurSongTimbreDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvSongTimbreDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
  virtual int OnRcvSongCtrlDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
  virtual int OnRcvSongEventDump(IRemoteMIDI* midi, int song, const void* data, unsigned length) = 0;
  virtual int OnRcvGlobalDump(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvDrumkitDump(IRemoteMIDI* midi, eBankID kitBank, int number, const void* data, unsigned length) = 0;
  virtual int OnRcvFormantMotionDump(IRemoteMIDI* midi, int motion, const void* data, unsigned length) = 0;
  virtual int OnRcvUserGEDump(IRemoteMIDI* midi, int index, const std::vector<std::uint8_t>& bytes) = 0;
  virtual int OnRcvUserGEBankDump(IRemoteMIDI* midi, int bank, const std::vector<std::uint8_t>& bytes) = 0;
  virtual int OnRcvPCMBankInfoNumOfTitlesInfo(IRemoteMIDI* midi, int count, SMSDSBankDumpInfo* info) = 0;
  virtual int OnRcvPCMBankInfoBankListDump(IRemoteMIDI* midi, bool multisample, SMSDSBankDumpInfo* info,
                                           const void* data, unsigned length) = 0;
  virtual int OnRcvPCMBankInfoSampleNameListDump(IRemoteMIDI* midi, bool multisample, int bank, SMSDSBankDumpInfo* info,
                                                 const void* data, unsigned length) = 0;
  // Main thread (the transport's event 2).
  virtual int OnRcvNotifyExPCMBankChanged() = 0;
  // Main thread (the transport's event 2).
  virtual int OnRcvNotifyUserGEChanged(std::uint8_t bank) = 0;
  // Main thread (the transport's event 3): the synthesizer has left the connection's port (unplugged, switched off,
  // its program ended). The link fails every exchange from then on; it stays open until Disconnect.
  virtual void OnLinkLost(IRemoteMIDI* midi) = 0;
  virtual int OnRcvDrumPatternDescDump(IRemoteMIDI* midi, int index, const void* data, unsigned length) = 0;
  virtual int OnRcvUserPatternNameList(IRemoteMIDI* midi, const void* data, unsigned length) = 0;
  virtual int OnRcvMasterVolumeChange(IRemoteMIDI* midi, unsigned volume) = 0;
  virtual int OnRcvModeChange(IRemoteMIDI* midi, eMode mode) = 0;
  virtual int OnRcvParamChange(IRemoteMIDI* midi, std::uint8_t section, int id, int value) = 0;
  virtual int OnRcvDrumkitParamChange(IRemoteMIDI* midi, unsigned kit, unsigned index, int parameter, int value) = 0;
  virtual int OnRcvTimbreSound(IRemoteMIDI* midi, int mode, int track, int bank, int number) = 0;
  virtual int GetCurTimbreMIDICh(IRemoteMIDI* midi, int mode, int track) = 0;
  virtual int OnRcvPlayStopContinue(IRemoteMIDI* midi, int message, bool running, bool fromStart) = 0;
  // A dump has begun that no request of the plug-in's waits for (the instrument's dump key, another program's
  // request): whether or not it ends whole.
  virtual void OnRcvUnaskedDumpBegins(IRemoteMIDI* midi) = 0;
};

}  // namespace Z6200
