// The send operations of the transport: the bytes of every request and change the editor sends, and what each hands
// to its session (flags, sizes, reply signatures, time-out); the dumps are in RemoteMIDIDumps.cpp. Main thread.

#include <array>
#include <cstring>

#include "remote/link/CMIDIOut.h"
#include "remote/link/LinkTime.h"
#include "remote/link/ProgressWithUI.h"
#include "model/RemoteImage.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteStatus.h"
#include "remote/link/SysExWire.h"

namespace Z6200 {
namespace {

// Longer than the due messages of a pause take to leave; a frozen test clock must not hang it.
constexpr unsigned kPauseDrainMs = 2000;

}  // namespace

// Request, Dump and QueueChange all end here. Short messages do not: they go straight to m_output
// and open no session.
std::int32_t CRemoteMIDIImpl::RunSession(const SXRequest& r) {
  return DoSXSession_No_Connect_lookup(r.flags, r.transmitSize, r.header.data(),
                                       static_cast<std::uint32_t>(r.header.size()), r.payload, r.payloadLength,
                                       r.expected, r.reply, r.error, r.timeoutMs);
}

void CRemoteMIDIImpl::Pause(unsigned ms) {
  if (IsClosing()) return;
  LinkPause(ms, m_output.get());
}

void CRemoteMIDIImpl::PauseInWindow(unsigned ms) {
  // As LinkPause: what falls due within the pause as asked leaves before the caller goes on.
  const std::uint64_t end = LinkMicroseconds() + std::uint64_t{ms} * 1000;
  // The end was fixed before this wait, so the drain below covers only messages due within the
  // requested time, not those that fell due while the window was being handled.
  const std::int32_t status = UIWait(ms);
  if (status == kStatusBusy) {
    Pause(ms);  // an exchange runs: the window is its
    return;
  }
  // A negative status from the wait skips the drain, so the caller gets control back without
  // further delay.
  if (status >= 0 && m_output) m_output->DrainDue(end, kPauseDrainMs);
}

// Type, bank, high and number land at bytes 5 to 8, where HandleDump reads them in a dump coming
// back.
std::vector<std::uint8_t> CRemoteMIDIImpl::DumpReqBytes(std::uint8_t type, std::uint8_t bank, std::uint8_t high,
                                                        std::uint8_t number) {
  auto bytes = ModelHeader(m_channel, kFnDumpReq);
  bytes.insert(bytes.end(), {type, bank, high, number, kSysExEnd});
  return bytes;
}

// Same layout as a request, but with a tail byte and no F7 in the last place, because the packed
// body still follows.
std::vector<std::uint8_t> CRemoteMIDIImpl::DumpHeader(std::uint8_t type, std::uint8_t bank, std::uint8_t high,
                                                      std::uint8_t number, std::uint8_t tail) {
  auto bytes = ModelHeader(m_channel, kFnDump);
  bytes.insert(bytes.end(), {type, bank, high, number, tail});
  return bytes;
}

// Transmit progress is left out for kDevTypeSynth and asked for with every other device type.
std::uint32_t CRemoteMIDIImpl::SmallDumpFlags() {
  return GetDevType() == kDevTypeSynth ? kSXSend | kSXAwaitReply : kSXSend | kSXTransmitProgress | kSXAwaitReply;
}

// Waits for an answer only if the flags say so. The reply signature names the answer wanted, the
// error signature the one that ends the exchange as refused; an empty SXSig means that none is
// given.
std::int32_t CRemoteMIDIImpl::Request(std::vector<std::uint8_t> bytes, const SXSig& reply, const SXSig& error,
                                      std::uint32_t expected, std::uint32_t flags, std::uint32_t timeoutMs) {
  if (!m_connected) return kStatusFailed;
  SXRequest request;
  // The size must be taken before the next line moves the bytes away.
  request.transmitSize = static_cast<std::uint32_t>(bytes.size());
  request.header = std::move(bytes);
  request.flags = flags;
  request.expected = expected;
  request.reply = reply;
  request.error = error;
  request.timeoutMs = timeoutMs;
  return RunSession(request);
}

std::int32_t CRemoteMIDIImpl::Dump(std::vector<std::uint8_t> header, const void* data, std::uint32_t length,
                                   std::uint32_t flags, std::uint32_t timeoutMs) {
  if (!m_connected) return kStatusFailed;
  SXRequest request;
  // Counts the bytes as they travel, header and packed body, and not the raw length. It has to be
  // computed before the header is moved.
  request.transmitSize = DumpWireSize(static_cast<std::uint32_t>(header.size()), length);
  request.header = std::move(header);
  request.payload = data;
  request.payloadLength = data ? length : 0;
  request.flags = flags;
  request.expected = 8;
  // A dump is answered by a result message, not by data. The second signature covers results other
  // than OK, so a refusal ends the exchange without waiting for the time-out.
  request.reply = ResultOkSig(m_channel);
  request.error = ResultSig(m_channel);
  request.timeoutMs = timeoutMs;
  return RunSession(request);
}

// Sends without awaiting a reply: the flags hold kSXSend alone and both signatures stay empty. The
// status therefore tells of the sending only, not of what the synthesizer made of the change.
std::int32_t CRemoteMIDIImpl::QueueChange(std::vector<std::uint8_t> message) {
  if (!m_connected) return kStatusFailed;
  SXRequest request;
  request.transmitSize = static_cast<std::uint32_t>(message.size());
  request.header = std::move(message);
  request.flags = kSXSend;
  request.expected = 1;
  return RunSession(request);
}

// Without a model lock the answer is false, and SendChange then sends at once.
bool CRemoteMIDIImpl::CallerHoldsModelLock() const { return m_modelLock != nullptr && m_modelLock->HeldByCaller(); }

// An OK from the deferred path means only that the change was accepted for later; the status of
// the actual send is dropped.
std::int32_t CRemoteMIDIImpl::SendChange(std::vector<std::uint8_t> message) {
  if (!m_connected) return kStatusFailed;
  if (!CallerHoldsModelLock()) return QueueChange(std::move(message));
  // The message moves into the closure, which is mutable so that it can be moved out again.
  // QueueChange tests the connection anew, because the link may have gone by the time it runs.
  m_modelLock->RunUnlocked([this, message = std::move(message)]() mutable { QueueChange(std::move(message)); });
  return kStatusOK;
}

std::uint32_t CRemoteMIDIImpl::SendShortMsg(std::int64_t timeUs, const void* bytes, unsigned length) {
  if (!m_connected || !m_output) return kNotConnected;
  // A short message never waits, but one asked for behind kept sends keeps its place after them.
  if (m_modelLock != nullptr && m_modelLock->DeferredByCaller() && bytes != nullptr && length <= 4) {
    // The caller's bytes may be gone when the deferred send runs, so they are copied. Four bytes
    // are the limit of this copy, as the condition above ensures.
    std::array<std::uint8_t, 4> copy{};
    std::memcpy(copy.data(), bytes, length);
    // Goes through SendShortMsg again, so connection and output are tested at the time of sending;
    // the time stamp stays the one the caller gave.
    m_modelLock->RunUnlocked([this, timeUs, copy, length] { SendShortMsg(timeUs, copy.data(), length); });
    return kStatusOK;
  }
  return static_cast<std::uint32_t>(m_output->SendShort(timeUs, bytes, length));
}

// Sends bank select and program change, or a song select in mode 4, and then records the
// selection. Without a connection it still records it and returns OK, for modes up to 4.
std::int32_t CRemoteMIDIImpl::SendProgramChange(eBankID bank, unsigned number) {
  // Read once, because the MIDI read thread may store a new mode between the tests below.
  const int mode = m_mode.load();
  const std::uint8_t mapped = m_bankMap ? 0x3F : 0x00;
  const auto n = static_cast<std::uint8_t>(number & 0x7F);
  std::int32_t status = kStatusOK;
  if (m_connected && m_output) {
    // One stamp serves all messages of the selection, so they are due together and leave in the
    // order they are queued.
    const std::int64_t stamp = LinkNowStamp();
    const auto cc = static_cast<std::uint8_t>(0xB0 | (m_channel & 0x0F));
    std::uint8_t msb = mapped;
    std::uint8_t lsb = 0;
    if (mode == 0 || mode == 1) {
      // LSB 7 is left out: bank 6 stays 6, bank 7 becomes 8.
      lsb = static_cast<std::uint8_t>(bank > 6 ? bank + 1 : bank);
    } else if (mode == 2 || mode == 3) {
      if (bank >= 6 && bank <= 15) {
        // Banks 6 to 15 have an MSB of their own and count from 0 there: bank 8 is sent as 0x79,
        // 2. The bank map has no influence on them.
        msb = 0x79;
        lsb = static_cast<std::uint8_t>(bank - 6);
      } else if (bank == eBankGMDrums) {
        msb = 0x78;
      } else {
        // The banks from eBankUA on move down by 9, as the banks just before them are addressed
        // through the other MSBs.
        lsb = static_cast<std::uint8_t>(bank >= eBankUA ? bank - 9 : bank);
      }
    }
    if (mode <= 3) {
      // Bank select only takes effect with the program change after it, so the order of the rows
      // matters. The last row's third byte is padding; a program change is two bytes long.
      const std::uint8_t messages[3][3] = {{cc, 0x00, msb},
                                           {cc, 0x20, static_cast<std::uint8_t>(lsb & 0x7F)},
                                           {static_cast<std::uint8_t>(0xC0 | (m_channel & 0x0F)), n, 0}};
      // Stops at the first message that cannot be queued and keeps its status.
      for (int i = 0; i < 3 && status >= 0; ++i) status = m_output->SendShort(stamp, messages[i], i == 2 ? 2 : 3);
    } else if (mode == 4) {
      // Song select is a system message and carries no channel.
      const std::uint8_t select[2] = {0xF3, n};
      status = m_output->SendShort(stamp, select, 2);
    } else {
      return kStatusFailed;
    }
    // A selection that failed to go out is not recorded.
    if (status < 0) return status;
  } else if (mode > 4) {
    return kStatusFailed;
  }
  // The bank goes in the high byte: bank 2, number 5 gives 0x0205. Mode 4 records the number
  // alone, and modes 1 and 3 send like 0 and 2 but record nothing.
  const auto pair = static_cast<std::uint16_t>((bank & 0xFF) << 8 | n);
  if (mode == 0)
    m_combiPair = pair;
  else if (mode == 2)
    m_progPair = pair;
  else if (mode == 4)
    m_songPair = n;
  return status;
}

std::int32_t CRemoteMIDIImpl::SendModeAndStateReq() {
  auto bytes = ModelHeader(m_channel, kFnModeAndStateReq);
  bytes.push_back(kSysExEnd);
  const auto reply = ModelHeader(m_channel, kFnModeAndState);
  // Five bytes identify the reply, up to and including the function, so any state content matches.
  // The expected 11 are those five, the five state bytes the parser copies, and F7.
  return Request(bytes, SXSig(reply.data(), 5), SXSig(), 11, kSXSend | kSXAwaitReply);
}

namespace {

// Only the type follows the header, since a current buffer has no bank or number.
std::vector<std::uint8_t> CurDumpReq(int channel, std::uint8_t type) {
  auto bytes = ModelHeader(channel, kFnCurDumpReq);
  bytes.insert(bytes.end(), {type, kSysExEnd});
  return bytes;
}

}  // namespace

std::int32_t CRemoteMIDIImpl::SendCurProgDumpReq() {
  const std::uint32_t flags = GetDevType() == kDevTypeSynth ? 5 : 13;
  // The type is given as 0xFF and not as kTypeProg, because the current program may come back as
  // either kind of program dump.
  return Request(CurDumpReq(m_channel, kTypeProg), ReplySig(m_channel, kFnCurDump, 0xFF), ResultSig(m_channel),
                 DumpWireSize(kCurDumpHeaderLength, kProgSize), flags);
}

std::int32_t CRemoteMIDIImpl::SendCurCombiDumpReq() {
  const std::uint32_t flags = GetDevType() == kDevTypeSynth ? 5 : 13;
  return Request(CurDumpReq(m_channel, kTypeCombi), ReplySig(m_channel, kFnCurDump, kTypeCombi), ResultSig(m_channel),
                 DumpWireSize(kCurDumpHeaderLength, kCombiSize), flags);
}

std::int32_t CRemoteMIDIImpl::SendCurSongTimbreDumpReq() {
  // The timbre set is sized as a combination, just as ParseDump estimates it.
  return Request(CurDumpReq(m_channel, kTypeSongTimbre), ReplySig(m_channel, kFnCurDump, kTypeSongTimbre),
                 ResultSig(m_channel), DumpWireSize(kCurDumpHeaderLength, kCombiSize), 5);
}

// A bank and a number ask for one program, a bank with a negative number for that bank, and a
// negative bank for all banks in turn.
std::int32_t CRemoteMIDIImpl::SendProgDumpReq(eBankID bank, int number) {
  if (!m_connected) return kStatusFailed;
  // A reply names the bank and number it holds; a dump of any other is no answer to the request.
  const SXSig reply = ReplySig(m_channel, kFnDump, 0xFF);
  if (bank >= 0 && number >= 0) {
    const std::uint8_t wire = WireProgBank(bank);
    const auto n = static_cast<std::uint8_t>(number & 0x7F);
    return Request(DumpReqBytes(kTypeProg, wire, 0, n), reply.Naming({wire, 0, n}), ResultSig(m_channel),
                   DumpWireSize(kDumpHeaderLength, kProgSize), 5);
  }
  // A bank dump is asked for with number 0, and its reply must name the same bank and zeros after
  // it.
  const auto oneBank = [&](std::uint8_t wire) {
    return Request(DumpReqBytes(kTypeProgBank, wire, 0, 0), reply.Naming({wire, 0, 0}), ResultSig(m_channel),
                   DumpWireSize(kDumpHeaderLength, kProgBankSize), 13);
  };
  if (bank >= 0) {
    const std::int32_t status = oneBank(WireProgBank(bank));
    Pause(100);
    return status;
  }
  const bool tessel = HasOPBTessel() != 0;
  std::int32_t status = kStatusOK;
  for (int i = 0; i < 13; ++i) {
    // Entry 5 of the order is asked for only with the Tessel board; SendProgBankStoreReq skips the
    // same entry, so the table and both loops belong together.
    if (i == 5 && !tessel) continue;
    const std::int32_t one = oneBank(kProgBankWireOrder[i]);
    if (one >= 0) {
      status = one;
      Pause(100);
      continue;
    }
    // Without the board the synthesizer may hold no user banks of Tessel programs to send.
    if (!tessel && i >= 6 && one == kStatusSynthNoSuchItem) {
      // A missing user bank does not stop the run; its code is overwritten by the next bank's. For
      // the last entry, 12, there is no next one, so it is turned into OK here.
      status = i == 12 ? kStatusOK : one;
      continue;
    }
    // Any other failure ends the run, and the remaining banks are not asked for.
    return one;
  }
  return status;
}

// Takes the same three forms as SendProgDumpReq, but no bank is optional: the first failure ends
// the run over all banks.
std::int32_t CRemoteMIDIImpl::SendCombiDumpReq(eBankID bank, int number) {
  if (!m_connected) return kStatusFailed;
  if (bank >= 0 && number >= 0) {
    const std::uint8_t wire = WireCombiBank(bank);
    const auto n = static_cast<std::uint8_t>(number & 0x7F);
    return Request(DumpReqBytes(kTypeCombi, wire, 0, n), ReplySig(m_channel, kFnDump, kTypeCombi).Naming({wire, 0, n}),
                   ResultSig(m_channel), DumpWireSize(kDumpHeaderLength, kCombiSize), 5);
  }
  const auto oneBank = [&](std::uint8_t wire) {
    return Request(DumpReqBytes(kTypeCombiBank, wire, 0, 0),
                   ReplySig(m_channel, kFnDump, kTypeCombiBank).Naming({wire, 0, 0}), ResultSig(m_channel),
                   DumpWireSize(kDumpHeaderLength, kCombiBankSize), 13);
  };
  if (bank >= 0) {
    const std::int32_t status = oneBank(WireCombiBank(bank));
    Pause(100);
    return status;
  }
  std::int32_t status = kStatusOK;
  for (std::uint8_t wire : kCombiBankWireOrder) {
    status = oneBank(wire);
    if (status < 0) return status;
    // Waits between banks, five times as long for kDevTypeMaker as for the other device types.
    Pause(GetDevType() == kDevTypeMaker ? 500 : 100);
  }
  return status;
}

std::int32_t CRemoteMIDIImpl::SendSongTimbreDumpReq(int song) {
  if (!m_connected) return kStatusFailed;
  const auto one = [&](int s) {
    return Request(DumpReqBytes(kTypeSongTimbre, 0, SongHighByte(s), SongLowByte(s)),
                   ReplySig(m_channel, kFnDump, kTypeSongTimbre), ResultSig(m_channel),
                   DumpWireSize(kDumpHeaderLength, kCombiSize), 13);
  };
  if (song >= 0) return one(song);
  std::int32_t status = kStatusOK;
  for (int s = 0; s < kSongCount; ++s) {
    status = one(s);
    if (status == kStatusSynthNoSuchItem) continue;  // an empty song
    if (status < 0) return status;
  }
  // The loop may end on an empty song, whose code is still in status; that is no failure of the
  // whole run.
  return status == kStatusSynthNoSuchItem ? kStatusOK : status;
}

std::int32_t CRemoteMIDIImpl::SendSongTimbreCtrlDumpReq(int song) {
  if (!m_connected) return kStatusFailed;
  if (song >= 0) {
    const std::int32_t status = SendSongTimbreDumpReq(song);
    // The control data is asked for only once the timbre set has arrived.
    if (status < 0) return status;
    Pause(50);
    return SendSongControlDumpReq(song);
  }
  std::int32_t status = kStatusOK;
  for (int s = 0; s < kSongCount; ++s) {
    // Each song on its share of the bar, each of its two dumps on half of that.
    CProgressPart song(ProgressBar(), static_cast<std::uint32_t>(s), kSongCount);
    {
      // The braces end this part before the control part begins, so the two halves of the song's
      // share follow each other and do not nest.
      CProgressPart timbres(ProgressBar(), 0, 2);
      status = SendSongTimbreDumpReq(s);
    }
    if (status < 0) continue;  // no such song: nothing to ask for its control data
    CProgressPart control(ProgressBar(), 1, 2);
    status = SendSongControlDumpReq(s);
    if (status < 0) return status;
  }
  return status == kStatusSynthNoSuchItem ? kStatusOK : status;
}

std::int32_t CRemoteMIDIImpl::SendSongControlDumpReq(int song) {
  if (!m_connected) return kStatusFailed;
  // Nothing is sent for a negative song. The 1 is not negative, so callers that test for status <
  // 0 do not take it for a failure.
  if (song < 0) return 1;
  return Request(DumpReqBytes(kTypeSongControl, 0, SongHighByte(song), SongLowByte(song)),
                 ReplySig(m_channel, kFnDump, kTypeSongControl), ResultSig(m_channel), 6675, 13);
}

std::int32_t CRemoteMIDIImpl::SendSongEventDumpReq(int song) {
  if (!m_connected) return kStatusFailed;
  if (song < 0) return 1;
  return Request(DumpReqBytes(kTypeSongEvents, 0, SongHighByte(song), SongLowByte(song)),
                 ReplySig(m_channel, kFnDump, kTypeSongEvents), ResultSig(m_channel), 28, 5);
}

std::int32_t CRemoteMIDIImpl::SendGlobalDumpReq() {
  return Request(DumpReqBytes(kTypeGlobal, 0, 0, 0), ReplySig(m_channel, kFnDump, kTypeGlobal), ResultSig(m_channel),
                 DumpWireSize(kDumpHeaderLength, kGlobalSize), 13);
}

std::int32_t CRemoteMIDIImpl::SendDrumkitDumpReq(eBankID kitBank, int kit) {
  if (!m_connected) return kStatusFailed;
  // With a kit number given, kitBank is not looked at: WireKit derives both the bank and the
  // number from the kit.
  if (kit >= 0) {
    std::uint8_t bank = 0, number = 0;
    WireKit(kit, &bank, &number);
    return Request(DumpReqBytes(kTypeDrumkit, bank, 0, number),
                   ReplySig(m_channel, kFnDump, kTypeDrumkit).Naming({bank, 0, number}), ResultSig(m_channel),
                   DumpWireSize(kDumpHeaderLength, kDrumKitSize), 5);
  }
  const auto oneBank = [&](int index) {
    // Must match the size ParseDump picks for the same bank, or the progress would be measured
    // against the wrong total.
    const std::uint32_t size = index == 0 ? kFirstKitBankSize : kOtherKitBankSize;
    const std::uint8_t wire = WireKitBank(index);
    const std::int32_t status = Request(DumpReqBytes(kTypeDrumkitBank, wire, 0, 0),
                                        ReplySig(m_channel, kFnDump, kTypeDrumkitBank).Naming({wire, 0, 0}),
                                        ResultSig(m_channel), DumpWireSize(kDumpHeaderLength, size), 13);
    return status;
  };
  // Tested before the request, as the index goes to WireKitBank unchecked. Nothing is sent, and 1
  // is not a failure.
  if (kitBank > 7) return 1;
  if (kitBank >= 0) {
    const std::int32_t status = oneBank(kitBank);
    Pause(100);
    return status;
  }
  std::int32_t status = kStatusOK;
  for (int index = 0; index < kKitBankCount; ++index) {
    status = oneBank(index);
    if (status < 0) return status;
    Pause(GetDevType() == kDevTypeMaker ? 500 : 100);
  }
  return status;
}

std::int32_t CRemoteMIDIImpl::SendFormantMotionDumpReq(int motion) {
  if (!m_connected) return kStatusFailed;
  const auto one = [&](int m) {
    // Only the low four bits go out, so a motion is 0 to 15 on the wire. The exchange gets 15
    // seconds in place of the default time-out.
    const std::int32_t status = Request(DumpReqBytes(kTypeFormantMotion, 0, 0, static_cast<std::uint8_t>(m & 0x0F)),
                                        ReplySig(m_channel, kFnDump, kTypeFormantMotion), ResultSig(m_channel),
                                        DumpWireSize(kDumpHeaderLength, kFormantMotionSize), 13, 15000);
    Pause(50);
    return status;
  };
  if (motion >= 0) return one(motion);
  std::int32_t status = kStatusOK;
  // Stops at the first failure and returns its status; otherwise the status is that of the last
  // motion.
  for (int m = 0; m < kFormantMotionCount && status >= 0; ++m) status = one(m);
  return status;
}

// The first step in reading the PCM names: ParseDump hands the count to the callback together with
// m_msdsInfo, the record that governs whether the lists asked for next are accepted.
std::int32_t CRemoteMIDIImpl::SendNumOfPCMTitleReq() {
  return Request(DumpReqBytes(kTypePCMTitles, 0, 0, 0), ReplySig(m_channel, kFnDump, kTypePCMTitles), SXSig(), 1, 13);
}

// Before this is sent, m_msdsInfo.state must be kAwaitBankList and its expectedSize set; in any
// other state ParseDump drops the reply and the session never hears of it.
std::int32_t CRemoteMIDIImpl::SendPCMBankListReq(bool multisample, int expected) {
  return Request(DumpReqBytes(kTypePCMBankList, multisample ? 0x40 : 0x00, 0, 0),
                 ReplySig(m_channel, kFnDump, kTypePCMBankList), SXSig(), static_cast<std::uint32_t>(expected), 13);
}

// The same precondition as for the bank list, but with the state kAwaitSampleNames.
std::int32_t CRemoteMIDIImpl::SendBankSampleNameListReq(bool multisample, int bank, int expected) {
  return Request(DumpReqBytes(kTypeSampleNameList, multisample ? 0x40 : 0x00,
                              static_cast<std::uint8_t>((bank >> 8) & 0xFF), static_cast<std::uint8_t>(bank & 0x7F)),
                 ReplySig(m_channel, kFnDump, kTypeSampleNameList), SXSig(), static_cast<std::uint32_t>(expected), 13);
}

// The index is split into seven-bit halves: 300 goes out as 2 and 44, which HandleDump joins again
// as 2 * 128 + 44.
std::int32_t CRemoteMIDIImpl::SendUserGEReq(int index) {
  return Request(DumpReqBytes(kTypeUserGE, 0, static_cast<std::uint8_t>((index >> 7) & 0x7F),
                              static_cast<std::uint8_t>(index & 0x7F)),
                 ReplySig(m_channel, kFnDump, kTypeUserGE), SXSig(), 1515, 13);
}

std::int32_t CRemoteMIDIImpl::SendUserGEBankReq(int bank) {
  return Request(DumpReqBytes(kTypeUserGEBank, static_cast<std::uint8_t>(bank & 0x7F), 0, 0),
                 ReplySig(m_channel, kFnDump, kTypeUserGEBank), SXSig(), 192523, 13);
}

std::int32_t CRemoteMIDIImpl::SendUserDrumPatternReq(int index) {
  if (!m_connected) return kStatusFailed;
  // An index asks for one pattern's description; a negative one asks for the list of all user
  // pattern names, a different dump type with its own handler.
  if (index >= 0)
    return Request(DumpReqBytes(kTypeDrumPatternDesc, 0, static_cast<std::uint8_t>((index >> 7) & 0x7F),
                                static_cast<std::uint8_t>(index & 0x7F)),
                   ReplySig(m_channel, kFnDump, kTypeDrumPatternDesc), SXSig(), 48, 5);
  const std::int32_t status = Request(DumpReqBytes(kTypeUserPatternNames, 0, 0, 0),
                                      ReplySig(m_channel, kFnDump, kTypeUserPatternNames), SXSig(), 27440, 13);
  Pause(100);
  return status;
}

namespace {

// A write request names a single item by bank and number, while StoreReq below carries no number
// and so applies to a whole bank.
std::vector<std::uint8_t> WriteReq(int channel, std::uint8_t type, std::uint8_t bank, int number) {
  auto bytes = ModelHeader(channel, kFnWriteReq);
  bytes.insert(bytes.end(), {type, bank, 0x00, static_cast<std::uint8_t>(number & 0x7F), kSysExEnd});
  return bytes;
}

std::vector<std::uint8_t> StoreReq(int channel, std::uint8_t type, std::uint8_t bank) {
  auto bytes = ModelHeader(channel, kFnStoreReq);
  bytes.insert(bytes.end(), {type, bank, kSysExEnd});
  return bytes;
}

}  // namespace

std::int32_t CRemoteMIDIImpl::SendProgWriteReq(eBankID bank, int number) {
  // No data comes back, only a result message, so the OK result is the reply and the status
  // follows from the result code.
  return Request(WriteReq(m_channel, kTypeProg, WireProgBank(bank), number), ResultOkSig(m_channel),
                 ResultSig(m_channel), 8, 5, 2000);
}

std::int32_t CRemoteMIDIImpl::SendTesselProgWriteReq(eBankID bank, int number) {
  return Request(WriteReq(m_channel, kTypeTesselProg, WireProgBank(bank), number), ResultOkSig(m_channel),
                 ResultSig(m_channel), 8, 5, 3000);
}

std::int32_t CRemoteMIDIImpl::SendCombiWriteReq(eBankID bank, int number) {
  return Request(WriteReq(m_channel, kTypeCombi, WireCombiBank(bank), number), ResultOkSig(m_channel),
                 ResultSig(m_channel), 8, 5, 2000);
}

std::int32_t CRemoteMIDIImpl::SendProgBankStoreReq(eBankID bank) {
  const auto one = [&](std::uint8_t wire) {
    return Request(StoreReq(m_channel, kTypeProg, wire), ResultOkSig(m_channel), ResultSig(m_channel), 8, 5, 3000);
  };
  if (bank >= 0) return one(WireProgBank(bank));
  const bool tessel = HasOPBTessel() != 0;
  // Starting from a failure when not connected keeps the loop from running at all and makes that
  // failure the return value.
  std::int32_t status = m_connected ? kStatusOK : kStatusFailed;
  for (int i = 0; i < 13 && status >= 0; ++i) {
    if (i != 5 || tessel) status = one(kProgBankWireOrder[i]);
  }
  return status;
}

std::int32_t CRemoteMIDIImpl::SendCombiBankStoreReq(eBankID bank) {
  const auto one = [&](std::uint8_t wire) {
    return Request(StoreReq(m_channel, kTypeCombi, wire), ResultOkSig(m_channel), ResultSig(m_channel), 8, 5, 3000);
  };
  if (bank >= 0) return one(WireCombiBank(bank));
  std::int32_t status = m_connected ? kStatusOK : kStatusFailed;
  // Goes through fourteen entries of the same order the dump requests use and stops at the first
  // bank that fails.
  for (int i = 0; i < 14 && status >= 0; ++i) status = one(kCombiBankWireOrder[i]);
  return status;
}

std::int32_t CRemoteMIDIImpl::SendCurSongTimbreStoreReq() {
  // No time-out is given, so the default for the device type applies.
  return Request(StoreReq(m_channel, kTypeSongTimbre, 0), ResultOkSig(m_channel), ResultSig(m_channel), 8, 5);
}

std::int32_t CRemoteMIDIImpl::SendDrumKitStoreBankReq() {
  return Request(StoreReq(m_channel, kTypeDrumkit, 0), ResultOkSig(m_channel), ResultSig(m_channel), 8, 5, 3000);
}

std::int32_t CRemoteMIDIImpl::SendFormantMotionStoreBankReq() {
  // This exchange may take up to 80 seconds, so the session must not give up at the default
  // time-out.
  return Request(StoreReq(m_channel, kTypeFormantMotion, 0), ResultOkSig(m_channel), ResultSig(m_channel), 8, 5, 80000);
}

std::uint32_t CRemoteMIDIImpl::SendMasterVolumeChange(unsigned volume) {
  // The low seven bits go into both data bytes, so the full range is reached: 127 gives 7F 7F,
  // which is 16383 as a fourteen-bit value, and 0 gives 0.
  const auto v = static_cast<std::uint8_t>(volume & 0x7F);
  return static_cast<std::uint32_t>(
      SendChange({0xF0, 0x7F, static_cast<std::uint8_t>(m_channel & 0x0F), 0x04, 0x01, v, v, kSysExEnd}));
}

std::int32_t CRemoteMIDIImpl::SendModeChange(unsigned char mode) {
  // Set before the exchange, so whatever reads the mode while it runs, such as SendProgramChange,
  // already goes by the new one.
  m_mode = mode;
  auto bytes = ModelHeader(m_channel, kFnModeChange);
  bytes.insert(bytes.end(), {static_cast<std::uint8_t>(mode & 0x7F), kSysExEnd});
  // The general result signature serves as reply and as error, so a result ends the wait whichever
  // code it carries; ResultStatus turns that code into the status.
  return Request(bytes, ResultSig(m_channel), ResultSig(m_channel), 8, 5, 5000);
}

// Builds the layout OnRcvSysEx reads: section at byte 5, id at 6 to 9, value at 10 to 14 and F7
// last, sixteen bytes in all.
std::uint32_t CRemoteMIDIImpl::SendParamChange(unsigned char section, int id, int value) {
  auto bytes = ModelHeader(m_channel, kFnParamChange);
  std::uint8_t idBytes[4];
  std::uint8_t valueBytes[5];
  PutParamId(id, idBytes);
  PutParamValue(value, valueBytes);
  bytes.push_back(section & 0x7F);
  bytes.insert(bytes.end(), idBytes, idBytes + 4);
  bytes.insert(bytes.end(), valueBytes, valueBytes + 5);
  bytes.push_back(kSysExEnd);
  return static_cast<std::uint32_t>(SendChange(std::move(bytes)));
}

std::uint32_t CRemoteMIDIImpl::SendDrumkitParamChange(unsigned kit, unsigned index, int param, int value) {
  if (!m_connected) return kNotConnected;
  // Outside modes 6 and 8 nothing is sent, and the 0 returned differs from kNotConnected above.
  if (m_mode != 6 && m_mode != 8) return 0;
  auto bytes = ModelHeader(m_channel, kFnDrumkitParamChange);
  // Kits below 32 use bank 0; later ones go in sixteens from bank 0x40. Kit 51 gives 51 / 16 +
  // 0x3E = 0x41 and number 3, kit 143 gives 0x46 and 15.
  const std::uint8_t bank = kit < 32 ? 0x00 : static_cast<std::uint8_t>((kit / 16 + 0x3E) & 0x7F);
  const std::uint8_t number = static_cast<std::uint8_t>(kit < 32 ? kit & 0x1F : kit & 0x0F);
  std::uint8_t valueBytes[5];
  PutParamValue(value, valueBytes);
  // The index comes first, at byte 5, and the parameter last, at byte 9. The value then starts at
  // byte 10 as in SendParamChange, which the parser depends on.
  bytes.insert(bytes.end(),
               {static_cast<std::uint8_t>(index & 0x7F), bank, number, 0x00, static_cast<std::uint8_t>(param & 0x7F)});
  bytes.insert(bytes.end(), valueBytes, valueBytes + 5);
  bytes.push_back(kSysExEnd);
  // Goes through SendChange, so a section may call this while holding the model lock; the message
  // is then sent after the release.
  return static_cast<std::uint32_t>(SendChange(std::move(bytes)));
}

}  // namespace Z6200
