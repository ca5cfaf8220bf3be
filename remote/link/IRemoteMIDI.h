#pragma once
// The remote synthesizer's whole MIDI transport (remote/RemoteMIDIImpl.h): what the sections ask of it
// (ISectionMIDI, in model/) and what only the remote synthesizer drives: the progress window of long
// transfers, finding and leaving the synthesizer, the mode and bank state, and the system-exclusive
// requests and dumps. Every operation answers as an unconnected link would
// unless a transport overrides it.

#include <cstdint>
#include <string>
#include <vector>

#include "model/HostProxy.h"

struct MIDIDevKey;

namespace Z6200 {

class IRemoteMIDICallback;
struct DEVICEINQUIRYDATA;
struct MODEANDSTATE;
struct SMSDSBankDumpInfo;
enum eBankID : std::int32_t;

class IRemoteMIDI : public ISectionMIDI {
public:
  // Main thread unless said. The system-exclusive operations return the status word: 0 or more
  // success, negative failure.
  // The progress window that frames a long transfer.
  virtual bool UIActivate() { return false; }
  virtual void UIDeactivate() {}
  virtual bool UIIsActive() { return false; }
  virtual bool UIIsAborted() { return false; }
  // Any thread. How often the user has cancelled a transfer in its window (its Cancel, its close box) so far.
  virtual std::uint32_t UIUserCancels() { return 0; }
  // A transfer is under way (further down the main thread's stack): a send made now would find the link busy.
  virtual bool IsBusy() { return false; }
  virtual bool UIConfigure(const char* /*text*/, std::uint32_t /*range*/, std::uint32_t /*scale*/,
                           std::uint32_t /*offset*/) {
    return false;
  }
  virtual void UIProgress(std::uint32_t /*total*/, std::uint32_t /*position*/, const char* /*text*/) {}
  virtual std::int32_t UIWait(std::uint32_t /*ms*/) { return 0; }
  // Finds the synthesizer on every pair of ports, or on the pair with the given display name.
  virtual bool Connect(IRemoteMIDICallback* /*callback*/, bool /*standalone*/) { return false; }
  virtual bool Connect(IRemoteMIDICallback* /*callback*/, bool /*standalone*/, std::string /*port*/) { return false; }
  // Safe at any time and more than once.
  virtual void Disconnect() {}
  // Any thread: cancels the running exchange and fails every later one at once (the plug-in closes).
  virtual void AbortForClose() {}
  // Any thread: AbortForClose was called.
  virtual bool IsClosing() const { return false; }
  // Any thread: connected, and the synthesizer has not left the connection's port since (a link it left fails every
  // exchange until Disconnect).
  virtual bool IsLinkUp() const { return false; }
  // MIDI read thread, inside a dump's handler: whether the dump is the reply the open exchange waits for (the answer
  // to the plug-in's request) rather than one the synthesizer started on its own.
  virtual bool HandlesAwaitedReply() const { return false; }
  virtual bool GetConnectionState(MIDIDevKey* /*out*/, MIDIDevKey* /*in*/, DEVICEINQUIRYDATA* /*inquiry*/,
                                  MODEANDSTATE* /*state*/) {
    return false;
  }
  virtual void OnModeChanged() {}
  virtual void OnReinitialized() {}
  // The selection remembered for the current mode: bank << 8 | number, 0xFFFF when none is known. Any thread.
  virtual std::uint16_t GetBnkPgmPair() { return 0; }
  virtual const MODEANDSTATE* GetModeAndState() { return nullptr; }
  virtual BankMapSetting GetBankMap() { return BankMapSetting{0}; }
  virtual void SetBankMap(BankMapSetting /*map*/) {}
  virtual int GetDevType() { return 0; }
  virtual void SetPrgChgToGUI(bool /*on*/) {}
  virtual void Fake_FullOption() {}

  virtual std::int32_t SendProgramChange(eBankID /*bank*/, unsigned /*number*/) { return 0; }
  virtual std::int32_t SendModeAndStateReq() { return kFailed; }
  virtual std::int32_t SendCurProgDumpReq() { return kFailed; }
  virtual std::int32_t SendProgDumpReq(eBankID /*bank*/, int /*number*/) { return kFailed; }
  virtual std::int32_t SendCurCombiDumpReq() { return kFailed; }
  virtual std::int32_t SendCombiDumpReq(eBankID /*bank*/, int /*number*/) { return kFailed; }
  virtual std::int32_t SendCurSongTimbreDumpReq() { return kFailed; }
  virtual std::int32_t SendSongTimbreDumpReq(int /*song*/) { return kFailed; }
  virtual std::int32_t SendSongTimbreCtrlDumpReq(int /*song*/) { return kFailed; }
  virtual std::int32_t SendGlobalDumpReq() { return kFailed; }
  virtual std::int32_t SendDrumkitDumpReq(eBankID /*kitBank*/, int /*kit*/) { return kFailed; }
  virtual std::int32_t SendFormantMotionDumpReq(int /*motion*/) { return kFailed; }
  virtual std::int32_t SendSongControlDumpReq(int /*song*/) { return kFailed; }
  virtual std::int32_t SendSongEventDumpReq(int /*song*/) { return kFailed; }
  virtual std::int32_t SendNumOfPCMTitleReq() { return kFailed; }
  virtual std::int32_t SendPCMBankListReq(bool /*multisample*/, int /*expected*/) { return kFailed; }
  virtual std::int32_t SendBankSampleNameListReq(bool /*multisample*/, int /*bank*/, int /*expected*/) {
    return kFailed;
  }
  virtual SMSDSBankDumpInfo* GetMSDSBankDumpInfo() { return nullptr; }
  virtual std::int32_t SendUserGEReq(int /*index*/) { return kFailed; }
  virtual std::int32_t SendUserGEBankReq(int /*bank*/) { return kFailed; }
  virtual std::int32_t SendUserDrumPatternReq(int /*index*/) { return kFailed; }
  virtual std::int32_t SendProgWriteReq(eBankID /*bank*/, int /*number*/) { return kFailed; }
  virtual std::int32_t SendTesselProgWriteReq(eBankID /*bank*/, int /*number*/) { return kFailed; }
  virtual std::int32_t SendCombiWriteReq(eBankID /*bank*/, int /*number*/) { return kFailed; }
  virtual std::int32_t SendProgBankStoreReq(eBankID /*bank*/) { return kFailed; }
  virtual std::int32_t SendCombiBankStoreReq(eBankID /*bank*/) { return kFailed; }
  virtual std::int32_t SendCurSongTimbreStoreReq() { return kFailed; }
  virtual std::int32_t SendDrumKitStoreBankReq() { return kFailed; }
  virtual std::int32_t SendFormantMotionStoreBankReq() { return kFailed; }
  // The payloads are read during the call only.
  virtual std::int32_t SendCurProgDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendCurTesselProgDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendProgDump(eBankID /*bank*/, int /*number*/, const void* /*data*/, unsigned /*length*/,
                                    bool /*store*/) {
    return kFailed;
  }
  virtual std::int32_t SendCurCombiDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendCombiDump(eBankID /*bank*/, int /*number*/, const void* /*data*/, unsigned /*length*/,
                                     bool /*store*/) {
    return kFailed;
  }
  virtual std::int32_t SendSongSetDump(int /*song*/, const void* /*timbreSet*/, unsigned /*timbreLength*/,
                                       const void* /*control*/, unsigned /*controlLength*/, const void* /*events*/,
                                       unsigned /*eventLength*/, bool /*initialise*/) {
    return kFailed;
  }
  // The songs that the song-set dumps passed over since the last call, in order: the synthesizer has no such song (the
  // control dump was answered so) and was sent nothing more of it. Empty songs too: one may carry a name, which the
  // caller, knowing the editor's initial records, tells apart.
  virtual std::vector<int> TakeSongsPassedOver() { return {}; }
  // The same, left for TakeSongsPassedOver.
  virtual std::vector<int> SongsPassedOver() { return {}; }
  virtual std::int32_t SendSongTimbreDump(int /*song*/, const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendSongControlDump(int /*song*/, const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendSongEventDump(int /*song*/, const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendGlobalDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendDrumkitDump(eBankID /*kitBank*/, int /*kit*/, const void* /*data*/, unsigned /*length*/,
                                       bool /*store*/) {
    return kFailed;
  }
  virtual std::int32_t SendFormantMotionDump(int /*motion*/, const void* /*data*/, unsigned /*length*/,
                                             bool /*store*/) {
    return kFailed;
  }
  virtual std::int32_t SendModeChange(unsigned char /*mode*/) { return kFailed; }
  virtual const std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() { return nullptr; }
  virtual const std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() { return nullptr; }
};

}  // namespace Z6200
