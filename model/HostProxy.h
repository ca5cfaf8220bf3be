#pragma once
// What a section needs of the remote synthesizer that owns it: the main-thread dispatcher its
// notifications go through, the model variant, the MIDI transport, and the model lock.
//
// The model lock is one recursive lock per remote synthesizer. It guards the data image, the bank
// lists and name lists and every section's parameter operations: the MIDI read thread writes
// received values and runs section rules while the main thread reads and writes the same image. It
// is never held while waiting for a reply from the synthesizer or while sleeping.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/AsyncDispatch.h"
#include "platform/CHfcCriticalSection.h"

struct MIDIDevKey;

namespace Z6200 {

class IRemoteMIDICallback;
struct DEVICEINQUIRYDATA;
struct MODEANDSTATE;
struct SMSDSBankDumpInfo;
enum eBankID : std::int32_t;
enum BankMapSetting : std::int32_t {};

// What sections ask of the MIDI transport. The queries answer as an unconnected link would unless
// the transport says otherwise, so a link that only sends parameter changes stays valid.
class IRemoteMIDI {
public:
  virtual ~IRemoteMIDI() = default;
  // Queues a parameter-change message for the sender thread without waiting for it; the status is
  // 0x80000001 when the link is not connected. Any thread.
  virtual std::uint32_t SendParamChange(unsigned char section, int id, int value) = 0;

  // The synthesizer's current mode as last reported. Any thread.
  virtual int GetMode() { return 0; }
  // The global MIDI channel, 0-15. Any thread.
  virtual int GetGlobalChannel() { return 0; }
  // Keeps the low byte of the channel. Any thread.
  virtual void SetGlobalChannel(int /*channel*/) {}
  // major << 16 | minor << 8 | release; 0 until known. Any thread.
  virtual unsigned GetSystemVersion() { return 0; }
  // 0 without the Tessel board, 1 or 2 with it. Any thread.
  virtual int HasOPBTessel() { return 0; }
  virtual bool HasOPBM256() { return false; }
  virtual bool HasOPBFireWire() { return false; }
  // A short message stamped in microseconds. Any thread.
  virtual std::uint32_t SendShortMsg(std::int64_t /*timeUs*/, const void* /*bytes*/, unsigned /*length*/) {
    return kNotConnected;
  }
  // The universal master volume (0-0x3FFF). Any thread.
  virtual std::uint32_t SendMasterVolumeChange(unsigned /*volume*/) { return kNotConnected; }
  // A drum-kit parameter addressed by kit, key and parameter number. Any thread.
  virtual std::uint32_t SendDrumkitParamChange(unsigned /*kit*/, unsigned /*key*/, int /*param*/, int /*value*/) {
    return kNotConnected;
  }

  static constexpr std::uint32_t kNotConnected = 0x80000001u;

  // The rest of the transport, which the remote synthesizer drives (remote/RemoteMIDIImpl.h); main thread unless
  // said. The system-exclusive operations return the status word: 0 or more success, negative failure.
  // The progress window that frames a long transfer.
  virtual bool UIActivate() { return false; }
  virtual void UIDeactivate() {}
  virtual bool UIIsActive() { return false; }
  virtual bool UIIsAborted() { return false; }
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
  virtual bool GetSongRunning() { return false; }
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
  virtual std::int32_t SendCurSongTimbreDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }
  virtual std::int32_t SendSongSetDump(int /*song*/, const void* /*timbreSet*/, unsigned /*timbreLength*/,
                                       const void* /*control*/, unsigned /*controlLength*/, const void* /*events*/,
                                       unsigned /*eventLength*/, bool /*initialise*/) {
    return kFailed;
  }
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

  static constexpr std::int32_t kFailed = static_cast<std::int32_t>(kNotConnected);
};

// The MIDI clock source and bank-map settings the global section pushes to its owner.
enum MIDIClock : std::int32_t {};

class IHostProxy {
public:
  virtual ~IHostProxy() = default;
  // The remote synthesizer's dispatcher; never null while sections are bound. Any thread.
  virtual IAsyncDispatch* GetDisp() = 0;
  // Any thread.
  virtual unsigned GetPMID() = 0;
  // Any thread.
  virtual IRemoteMIDI* GetRemoteMidi() = 0;
  // The model lock of this remote synthesizer. Any thread.
  virtual CHfcCriticalSection& GetModelLock() = 0;

  // The three modes of the owner (the image's mode byte, the virtual mode, the sound mode) and the
  // current sound's tempo in hundredths of a BPM. Any thread.
  virtual int GetRemoteMode() { return 0; }
  virtual int GetRemoteVirtualMode() { return GetRemoteMode(); }
  virtual int GetRemoteSoundMode() { return GetRemoteMode(); }
  virtual int GetRemoteTempo() { return 12000; }
  // True when the editor runs in its own host rather than inside a plug-in host. Any thread.
  virtual bool GetStandAlone() { return false; }
  // Settings of the global data the owner keeps in step (clock source, bank map, the process-wide
  // global channel of the channel converters). Any thread.
  virtual void SetExtCtlState(MIDIClock /*clock*/) {}
  virtual void SetBankMap(BankMapSetting /*map*/) {}
  virtual void SetGlobalChannel(int /*channel*/) {}
};

// Holds a recursive lock for a scope; a null lock is no lock.
class CCriticalSectionGuard {
public:
  explicit CCriticalSectionGuard(CHfcCriticalSection* cs) : m_pCs(cs) {
    if (m_pCs != nullptr) m_pCs->Lock();
  }
  ~CCriticalSectionGuard() {
    if (m_pCs != nullptr) m_pCs->Unlock();
  }
  CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
  CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;

private:
  CHfcCriticalSection* m_pCs;
};

// A host's model lock; null without a host (an unbound section has no data to guard).
inline CHfcCriticalSection* ModelLockOf(IHostProxy* host) { return host != nullptr ? &host->GetModelLock() : nullptr; }

}  // namespace Z6200
