#pragma once
// The MIDI transport: finds the synthesizer on the computer's MIDI ports by a device inquiry, keeps one input and
// one timed output open while connected, remembers what the synthesizer reported about itself, tracks the bank and
// program it selects, and offers every system-exclusive request, dump and change as an operation of IRemoteMIDI.
// The senders are in RemoteMIDISend.cpp, the receive parser in RemoteMIDIParse.cpp.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/HostProxy.h"
#include "model/ModelLock.h"
#include "remote/link/IRemoteMIDI.h"
#include "remote/link/NotifyReceiver.h"
#include "remote/link/RemoteMIDISessionBase.h"
#include "remote/link/RemoteMIDITypes.h"
#include "remote/link/SXSig.h"

class CHfcWindow;

namespace Z6200 {

class CMIDIOut;

// One system-exclusive exchange as a send operation hands it to its session.
struct SXRequest {
  std::vector<std::uint8_t> header;  // a whole request (with its F7), or a dump's header
  const void* payload = nullptr;
  std::uint32_t payloadLength = 0;
  std::uint32_t flags = 0;
  std::uint32_t transmitSize = 0;
  std::uint32_t expected = 0;
  SXSig reply;
  SXSig error;
  std::uint32_t timeoutMs = 0;  // 0: the default for the device type
};

class CRemoteMIDIImpl : public IRemoteMIDI, public CRemoteMIDISessionBase {
public:
  static constexpr std::uint32_t kInquiryTimeoutMs = 1000;
  static constexpr std::uint32_t kHeaderReserve = 2048;
  static constexpr std::uint32_t kBodyReserve = 10 * 1024 * 1024;
  static constexpr const char* kOldSystemText = "This J7's system is older. Please version up over v2.0.0\n";

  // Main thread (the dispatcher and progress object belong to its run loop).
  CRemoteMIDIImpl();
  ~CRemoteMIDIImpl() override;

  // The window message boxes and the progress window belong to; the owner sets it. Main thread.
  CHfcWindow* m_parent = nullptr;
  // The owner's model lock (null: none), before the first connection. The sends a section asks for
  // under it are made once it has been released: their wait for the sender would otherwise keep the
  // MIDI read thread, whose handlers take the lock, from delivering what the send may be queued
  // behind. Main thread.
  void SetModelLock(CModelLock* lock) { m_modelLock = lock; }

  // Progress window (main thread).
  bool UIActivate() override { return CRemoteMIDISessionBase::UIActivate(); }
  void UIDeactivate() override { CRemoteMIDISessionBase::UIDeactivate(); }
  bool UIIsActive() override { return CRemoteMIDISessionBase::UIIsActive(); }
  bool UIIsAborted() override { return CRemoteMIDISessionBase::UIIsAborted(); }
  std::uint32_t UIUserCancels() override { return Progress().UserCancels(); }
  bool IsBusy() override { return Session().IsOpen() || UIIsActive(); }
  void AbortForClose() override { CRemoteMIDISessionBase::AbortForClose(); }
  bool IsClosing() const override { return CRemoteMIDISessionBase::IsClosing(); }
  bool IsLinkUp() const override { return m_connected.load(); }
  bool HandlesAwaitedReply() const override { return m_handlingAwaited.load(); }
  bool UIConfigure(const char* text, std::uint32_t range, std::uint32_t scale, std::uint32_t offset) override {
    return CRemoteMIDISessionBase::UIConfigure(text, range, scale, offset);
  }
  void UIProgress(std::uint32_t total, std::uint32_t position, const char* text) override {
    CRemoteMIDISessionBase::UIProgress(total, position, text);
  }
  std::int32_t UIWait(std::uint32_t ms) override { return CRemoteMIDISessionBase::UIWait(ms); }

  // Connection (main thread).
  bool Connect(IRemoteMIDICallback* callback, bool standalone) override;
  bool Connect(IRemoteMIDICallback* callback, bool standalone, std::string port) override;
  void Disconnect() override;
  bool GetConnectionState(MIDIDevKey* out, MIDIDevKey* in, DEVICEINQUIRYDATA* inquiry, MODEANDSTATE* state) override;

  // State (any thread unless said).
  void OnModeChanged() override;
  void OnReinitialized() override { OnModeChanged(); }
  int GetMode() override { return m_mode.load(); }
  std::uint16_t GetBnkPgmPair() override;
  int GetGlobalChannel() override { return m_channel.load(); }
  // The kept record; it changes on the MIDI read thread, so GetConnectionState is the way to a consistent copy.
  const MODEANDSTATE* GetModeAndState() override { return &m_modeState; }
  BankMapSetting GetBankMap() override { return BankMapSetting{m_bankMap.load() ? 1 : 0}; }
  void SetBankMap(BankMapSetting map) override { m_bankMap = (map == 1); }
  void SetGlobalChannel(int channel) override { m_channel = static_cast<std::uint8_t>(channel & 0xFF); }
  int GetDevType() override;  // main thread
  void SetPrgChgToGUI(bool) override {}
  bool GetSongRunning() override { return m_songRunning.load(); }
  unsigned GetSystemVersion() override;
  int HasOPBTessel() override;
  bool HasOPBM256() override;
  bool HasOPBFireWire() override;
  void Fake_FullOption() override;
  const std::vector<MIDIDevKey>* GetMIDIInKeyDevArray() override { return &m_inKeys; }
  const std::vector<MIDIDevKey>* GetMIDIOutKeyDevArray() override { return &m_outKeys; }

  // Senders (main thread), RemoteMIDISend.cpp.
  std::uint32_t SendShortMsg(std::int64_t timeUs, const void* bytes, unsigned length) override;
  std::int32_t SendProgramChange(eBankID bank, unsigned number) override;
  std::int32_t SendModeAndStateReq() override;
  std::int32_t SendCurProgDumpReq() override;
  std::int32_t SendProgDumpReq(eBankID bank, int number) override;
  std::int32_t SendCurCombiDumpReq() override;
  std::int32_t SendCombiDumpReq(eBankID bank, int number) override;
  std::int32_t SendCurSongTimbreDumpReq() override;
  std::int32_t SendSongTimbreDumpReq(int song) override;
  std::int32_t SendSongTimbreCtrlDumpReq(int song) override;
  std::int32_t SendGlobalDumpReq() override;
  std::int32_t SendDrumkitDumpReq(eBankID kitBank, int kit) override;
  std::int32_t SendFormantMotionDumpReq(int motion) override;
  std::int32_t SendSongControlDumpReq(int song) override;
  std::int32_t SendSongEventDumpReq(int song) override;
  std::int32_t SendNumOfPCMTitleReq() override;
  std::int32_t SendPCMBankListReq(bool multisample, int expected) override;
  std::int32_t SendBankSampleNameListReq(bool multisample, int bank, int expected) override;
  SMSDSBankDumpInfo* GetMSDSBankDumpInfo() override { return &m_msdsInfo; }
  std::int32_t SendUserGEReq(int index) override;
  std::int32_t SendUserGEBankReq(int bank) override;
  std::int32_t SendUserDrumPatternReq(int index) override;
  std::int32_t SendProgWriteReq(eBankID bank, int number) override;
  std::int32_t SendTesselProgWriteReq(eBankID bank, int number) override;
  std::int32_t SendCombiWriteReq(eBankID bank, int number) override;
  std::int32_t SendProgBankStoreReq(eBankID bank) override;
  std::int32_t SendCombiBankStoreReq(eBankID bank) override;
  std::int32_t SendCurSongTimbreStoreReq() override;
  std::int32_t SendDrumKitStoreBankReq() override;
  std::int32_t SendFormantMotionStoreBankReq() override;
  std::int32_t SendCurProgDump(const void* data, unsigned length) override;
  std::int32_t SendCurTesselProgDump(const void* data, unsigned length) override;
  std::int32_t SendProgDump(eBankID bank, int number, const void* data, unsigned length, bool store) override;
  std::int32_t SendCurCombiDump(const void* data, unsigned length) override;
  std::int32_t SendCombiDump(eBankID bank, int number, const void* data, unsigned length, bool store) override;
  std::int32_t SendCurSongTimbreDump(const void* data, unsigned length) override;
  std::int32_t SendSongSetDump(int song, const void* timbreSet, unsigned timbreLength, const void* control,
                               unsigned controlLength, const void* events, unsigned eventLength,
                               bool initialise) override;
  std::vector<int> TakeSongsPassedOver() override;
  std::vector<int> SongsPassedOver() override;
  std::int32_t SendSongTimbreDump(int song, const void* data, unsigned length) override;
  std::int32_t SendSongControlDump(int song, const void* data, unsigned length) override;
  std::int32_t SendSongEventDump(int song, const void* data, unsigned length) override;
  std::int32_t SendGlobalDump(const void* data, unsigned length) override;
  std::int32_t SendDrumkitDump(eBankID kitBank, int kit, const void* data, unsigned length, bool store) override;
  std::int32_t SendFormantMotionDump(int motion, const void* data, unsigned length, bool store) override;
  std::uint32_t SendMasterVolumeChange(unsigned volume) override;
  std::int32_t SendModeChange(unsigned char mode) override;
  std::uint32_t SendParamChange(unsigned char section, int id, int value) override;
  std::uint32_t SendDrumkitParamChange(unsigned kit, unsigned index, int param, int value) override;

  // Main thread. A fixed pause; the short messages queued before it have gone out when it ends. None once the
  // plug-in closes.
  void Pause(unsigned ms);
  // Main thread. Pause, with the progress window responsive while it shows (its texts and bar are drawn, its keys
  // read); ends at once when the plug-in closes.
  void PauseInWindow(unsigned ms);

  // MIDI read thread: one received short message.
  void OnMIDIShort(IMIDIIn* port, std::int64_t time, const std::uint8_t* bytes, unsigned length) override;
  // A MIDI system thread: the input's source has left the system. For the connection's input the link is lost:
  // every exchange fails from now on, and the callback hears of it on the main thread (OnLinkLost).
  void OnMIDISourceGone(IMIDIIn* port) override;

protected:
  // Main thread. Runs one exchange; tests replace it to see what the senders hand over.
  virtual std::int32_t RunSession(const SXRequest& request);
  bool IsConnected() const { return m_connected.load(); }
  // Main thread, while no session runs: the input whose messages are parsed (null: none) and the handlers they go
  // to. The connection sets them; a test may feed the parser through OnMIDILong after setting them itself.
  void AttachInput(IMIDIIn* input, IRemoteMIDICallback* callback);

  // MIDI read thread, RemoteMIDIParse.cpp.
  int OnRcvSysEx(bool last) override;
  bool IsLinkConnected() override { return m_connected.load(); }
  int GetLinkGlobalChannel() override { return m_channel.load(); }
  // Main thread.
  void OnLinkLost() override;

private:
  struct OpenInput {
    std::unique_ptr<IMIDIIn> port;
    MIDIDevKey key;
  };

  // Main thread.
  // The start both connections share; windowShown tells whether it showed the progress window.
  bool StartConnection(IRemoteMIDICallback* callback, bool standalone, bool* windowShown);
  void BuildMidiDeviceArray();
  std::unique_ptr<IMIDIIn> OpenInputPort(const MIDIDevKey& key);
  bool OpenOutput(const MIDIDevKey& key);
  void CloseOutput();
  // The device inquiry on one pair, shown as count of total in the progress window.
  std::int32_t TryPair(const MIDIDevKey& outKey, const MIDIDevKey& inKey, IMIDIIn* input, std::uint32_t total,
                       std::uint32_t count);
  std::int32_t RunInquiry(IMIDIIn* input);
  bool AcceptPair(const MIDIDevKey& outKey, const MIDIDevKey& inKey);
  bool FinishConnection(bool found, bool windowShown);
  std::int32_t Request(std::vector<std::uint8_t> bytes, const SXSig& reply, const SXSig& error, std::uint32_t expected,
                       std::uint32_t flags, std::uint32_t timeoutMs = 0);
  std::int32_t Dump(std::vector<std::uint8_t> header, const void* data, std::uint32_t length, std::uint32_t flags,
                    std::uint32_t timeoutMs = 0);
  std::int32_t QueueChange(std::vector<std::uint8_t> message);
  bool CallerHoldsModelLock() const;
  // A change a section asks for: at once, or under the model lock once the caller has released it.
  std::int32_t SendChange(std::vector<std::uint8_t> message);
  std::vector<std::uint8_t> DumpReqBytes(std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number);
  std::vector<std::uint8_t> DumpHeader(std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number,
                                       std::uint8_t tail);
  std::uint32_t SmallDumpFlags();
  std::int32_t SendOneProgDump(int bank, int number, const std::uint8_t* data, unsigned length, bool store);
  std::int32_t SendOneProgBank(std::uint8_t wire, const std::uint8_t* data, unsigned length, bool tessel, bool store);
  std::int32_t SendOneSongSet(int song, const std::uint8_t* record, unsigned timbreLength, std::uint8_t* control,
                              unsigned controlLength, const void* events, unsigned eventLength);

  // MIDI read thread, RemoteMIDIParse.cpp.
  int ParseDump(const std::vector<std::uint8_t>& header, bool last);
  std::int32_t HandleDump(const std::vector<std::uint8_t>& header);
  void EndSession(const std::vector<std::uint8_t>& header, std::int32_t status);
  int BankOf(std::uint8_t msb, std::uint8_t lsb, int fallback) const;

  CModelLock* m_modelLock = nullptr;
  std::atomic<IRemoteMIDICallback*> m_callback{nullptr};  // set by Connect, read on the MIDI read thread
  std::unique_ptr<CMIDIOut> m_output;
  std::unique_ptr<IMIDIIn> m_input;
  std::atomic<IMIDIIn*> m_currentInput{nullptr};
  std::atomic<IMIDIIn*> m_lostInput{nullptr};  // the input whose source left, until the main thread has told of it
  MIDIDevKey m_inKey{kDevTypeNone, "", nullptr, 0};
  MIDIDevKey m_outKey{kDevTypeNone, "", nullptr, 0};
  std::mutex m_passedOverLock;  // the sends of a host's restore may run on another thread than the commands'
  std::vector<int> m_songsPassedOver;
  std::vector<MIDIDevKey> m_inKeys;
  std::vector<MIDIDevKey> m_outKeys;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_handlingAwaited{false};  // MIDI read thread: the dump handled now is the awaited reply
  bool m_standalone = false;
  std::atomic<std::uint8_t> m_channel{0};
  std::atomic<std::uint8_t> m_mode{0};
  std::atomic<std::uint16_t> m_progPair{0xFFFF};
  std::atomic<std::uint16_t> m_combiPair{0xFFFF};
  std::atomic<std::uint16_t> m_songPair{0xFFFF};
  std::atomic<bool> m_bankMap{false};
  std::atomic<bool> m_songRunning{false};

  std::mutex m_recordLock;  // the two records below: the MIDI read thread writes them, the main thread reads
  DEVICEINQUIRYDATA m_inquiry{};
  MODEANDSTATE m_modeState{};

  // Bank select MSB and LSB per sequencer track; track 0 also serves the program and combination modes.
  std::array<std::atomic<std::uint8_t>, 16> m_bankMSB{};
  std::array<std::atomic<std::uint8_t>, 16> m_bankLSB{};
  SMSDSBankDumpInfo m_msdsInfo;
  CNotifyReceiver m_notify;
};

// Creates the transport; the caller owns it. Main thread.
CRemoteMIDIImpl* RemoteMIDICreate();
// The title of the remote synthesizer's modal questions.
std::string GetModalCaption(unsigned, bool standalone);
// printf into 256 bytes; longer results are cut to 255 characters.
std::string formatstring(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The display name of a key within its list: "USB-MIDI" (type 1), "FW-MIDI" (type 2) or "AV/C-MIDI" (type 3), with
// " #n" (1-based position among the list's keys of that type) when the list holds two or more of that type;
// "Unknown" for any other type; empty when the key is not in the list.
std::string MIDIPortDisplayName(const std::vector<MIDIDevKey>& list, const MIDIDevKey& key);

}  // namespace Z6200
