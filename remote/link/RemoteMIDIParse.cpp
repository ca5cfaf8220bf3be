// The receive parser of the transport: recognises every system-exclusive message the synthesizer sends, sizes and
// unpacks dumps while they stream in, hands each message to its handler and ends the session that waits for it.
// Everything here runs on the MIDI read thread, and every byte it reads came from outside: each recognised message
// must be long enough for every byte its handler reads, and numbers are checked where they index anything.

#include <cstring>

#include "remote/link/IRemoteMIDICallback.h"
#include "model/StringConverterEnumLive.h"
#include "model/RemoteImage.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteStatus.h"
#include "remote/link/SysExWire.h"

namespace Z6200 {

namespace {

// The synthesizer's result codes as status words.
std::int32_t ResultStatus(std::uint8_t code) {
  // Codes 1 to 5 stay readable in the low byte: 3 becomes 0xC0000003. The set top bits make every
  // failure negative as a signed status, which is what the senders' tests for status < 0 rely on.
  if (code == 0) return kStatusOK;
  if (code <= 5) return static_cast<std::int32_t>(0xC0000000u | code);
  if (code == 0x28) return static_cast<std::int32_t>(0xC0000040u);
  // Every other code ends up as this one status, so the code itself cannot be recovered from it.
  return static_cast<std::int32_t>(0xC00000FFu);
}

// What a dump is and what the parser needs of it before it may be split and handed on.
struct DumpKind {
  // The bytes before the packed body; it differs between current-buffer dumps and addressed dumps.
  std::uint32_t headerLength;
  std::uint32_t estimate;  // 0: not split
};

// Byte 2, the channel, is deliberately not compared: the channel is learned from this very reply.
// The size test comes first, as it guards all the indexing after it.
bool IsDeviceInquiryReply(const std::vector<std::uint8_t>& h) {
  return h.size() >= 14 && h[1] == 0x7E && h[3] == 0x06 && h[4] == 0x02 && h[5] == kMakerId && h[6] == kModelId;
}

}  // namespace

void CRemoteMIDIImpl::EndSession(const std::vector<std::uint8_t>& header, std::int32_t status) {
  Session().NotifyEndRX(header.data(), static_cast<std::uint32_t>(header.size()), status);
}

// Called while a message is still streaming in and again with last set when it is complete. The
// result is -1 for everything handled or dropped here; only a notification returns a code of its
// own.
int CRemoteMIDIImpl::OnRcvSysEx(bool last) {
  const std::vector<std::uint8_t>& h = Receive().Header();
  // Loaded once, so that the null tests and the calls below see the same pointer even if the main
  // thread changes it meanwhile.
  IRemoteMIDICallback* callback = m_callback.load();

  // This must come before the channel comparisons below, since m_channel may not yet hold the
  // synthesizer's channel.
  if (IsDeviceInquiryReply(h)) {
    if (last) {
      {
        // The lock covers the copy alone. The record and the channel are both stored before
        // EndSession, so the main thread finds them when its wait ends.
        std::lock_guard lock(m_recordLock);
        std::memcpy(&m_inquiry, h.data() + 5, sizeof m_inquiry);
      }
      SetGlobalChannel(h[2] & 0x0F);
      EndSession(h, kStatusOK);
    }
    return -1;
  }
  if (h.size() < 5) return -1;
  const std::uint8_t g = m_channel.load();
  // The universal master volume message carries the plain channel in byte 2 and not 0x30 |
  // channel, so the check for the synthesizer's own messages further down would drop it.
  if (h[0] == 0xF0 && h[1] == 0x7F && h[2] == g && h[3] == 0x04 && h[4] == 0x01) {
    if (last && h.size() >= 7 && callback)
      callback->OnRcvMasterVolumeChange(this, static_cast<unsigned>((h[5] & 0x7F) << 7 | (h[6] & 0x7F)));
    return -1;
  }
  // Messages for another model or channel are ignored. On channel 2, byte 2 has to be 0x32.
  if (h[0] != 0xF0 || h[1] != kMakerId || h[2] != (0x30 | g) || h[3] != kModelId) return -1;

  const std::uint8_t function = h[4];
  // Dumps are passed on before they are complete, because ParseDump sizes them and reports
  // progress while they arrive.
  if (function == kFnDump || function == kFnCurDump) return ParseDump(h, last);
  if (function == kFnNotify) {
    if (h.size() < 6 || (h[5] == 0x01 && h.size() < 7)) return -1;
    if (!last) return -1;  // one notification per message, taken when it is complete
    // Kind 1 carries a second byte, placed above the first: 01 05 returns 0x0501. Any other kind
    // returns its own byte, hence the two minimum lengths above.
    return h[5] == 0x01 ? (0x01 | h[6] << 8) : h[5];
  }
  if (!last) return -1;
  switch (function) {
    case kFnResult:
      if (h.size() >= 6) EndSession(h, ResultStatus(h[5]));
      break;
    case kFnParamChange:
      // The value's five bytes start at h[10] and end at h[14], so fifteen bytes must be there.
      // The handler's result becomes the status of the session.
      if (h.size() >= 15 && callback)
        EndSession(h, callback->OnRcvParamChange(this, h[5], GetParamId(&h[6]), GetParamValue(&h[10])));
      break;
    case kFnModeAndState:
      if (h.size() >= 10) {
        // The handler gets this copy after the lock is released, so it can ask the transport for
        // the record without blocking on a mutex its own thread holds.
        MODEANDSTATE state;
        {
          std::lock_guard lock(m_recordLock);
          // The five state bytes are h[5] to h[9], which is why ten bytes are required.
          std::memcpy(&m_modeState, h.data() + 5, 5);
          m_modeState.validity = MODEANDSTATE::kValid;
          state = m_modeState;
        }
        m_mode = h[5];
        // Bits 4 to 6 of the last state byte, so 0x35 gives 3. The holder is static and thus
        // shared by the whole process.
        CPCMVersionHolder::m_version = (h[9] >> 4) & 7;
        EndSession(h, callback ? callback->OnRcvModeAndState(this, &state) : kStatusOK);
      }
      break;
    case kFnModeChange:
      if (h.size() >= 6) {
        // Stored before the handler runs, so GetMode already answers with the new mode inside it.
        m_mode = h[5];
        EndSession(h, callback ? callback->OnRcvModeChange(this, static_cast<eMode>(h[5])) : kStatusOK);
      }
      break;
    case kFnDrumkitParamChange:
      if (h.size() >= 15 && callback) {
        // Bank bytes 40-46 address kits 32-143 in sixteens; anything else the first 32.
        const unsigned kit = (h[6] & 0x40) ? 16u * static_cast<unsigned>(h[6] - 0x3E) + (h[7] & 0x0F)
                                           : static_cast<unsigned>(h[7] & 0x1F);
        // The inverse of SendDrumkitParamChange: bank 0x41 with number 3 gives 16 * (0x41 - 0x3E)
        // + 3 = kit 51. The index is in h[5] and the parameter in h[9].
        EndSession(h, callback->OnRcvDrumkitParamChange(this, kit, h[5] & 0x7F, h[9] & 0x7F, GetParamValue(&h[10])));
      }
      break;
    default: break;
  }
  return -1;
}

// Runs repeatedly for one dump. Until last is set it only sizes the dump and reports its progress;
// then it calls the handler and ends the session.
int CRemoteMIDIImpl::ParseDump(const std::vector<std::uint8_t>& h, bool last) {
  const bool current = h[4] == kFnCurDump;
  const std::uint32_t headerLength = current ? kCurDumpHeaderLength : kDumpHeaderLength;
  if (h.size() < headerLength) return -1;
  const std::uint8_t type = h[5];
  // The current buffers are a program (either kind), a combination and the song's timbre set.
  if (current && type != kTypeProg && type != kTypeTesselProg && type != kTypeCombi && type != kTypeSongTimbre)
    return -1;
  DumpKind kind{headerLength, 0};
  switch (type) {
    case kTypeProg:
    // DumpWireSize also gives the requests their expected size, so the estimate here and the count
    // announced by the sender agree.
    case kTypeTesselProg: kind.estimate = DumpWireSize(headerLength, kProgSize); break;
    case kTypeCombi:
    case kTypeSongTimbre: kind.estimate = DumpWireSize(headerLength, kCombiSize); break;
    case kTypeGlobal: kind.estimate = DumpWireSize(headerLength, kGlobalSize); break;
    case kTypeDrumkit: kind.estimate = DumpWireSize(headerLength, kDrumKitSize); break;
    // The literal sizes in this switch are repeated as expected sizes in the matching requests of
    // RemoteMIDISend.cpp; change both together.
    case kTypeSongControl: kind.estimate = 6675; break;
    case kTypeSongEvents: kind.estimate = 28; break;
    case kTypeFormantMotion: kind.estimate = DumpWireSize(headerLength, kFormantMotionSize); break;
    case kTypeDrumPatternDesc: kind.estimate = 48; break;
    case kTypeProgBank:
    case kTypeTesselProgBank: kind.estimate = DumpWireSize(headerLength, kProgBankSize); break;
    case kTypeCombiBank: kind.estimate = DumpWireSize(headerLength, kCombiBankSize); break;
    case kTypeDrumkitBank:
      // The first kit bank has a size of its own; SendDrumkitDumpReq makes the same choice by bank
      // index.
      kind.estimate = DumpWireSize(headerLength, h[6] == 0 ? kFirstKitBankSize : kOtherKitBankSize);
      break;
    case kTypePCMTitles: break;  // the count follows the header unpacked
    case kTypePCMBankList:
      // This list has no fixed size. Its estimate comes from m_msdsInfo, so a list arriving in any
      // other state is dropped before it is sized.
      if (m_msdsInfo.state != SMSDSBankDumpInfo::kAwaitBankList) return -1;
      kind.estimate = m_msdsInfo.expectedSize;
      break;
    case kTypeSampleNameList:
      if (m_msdsInfo.state != SMSDSBankDumpInfo::kAwaitSampleNames) return -1;
      kind.estimate = m_msdsInfo.expectedSize;
      break;
    case kTypeUserGE: kind.estimate = 1515; break;
    case kTypeUserGEBank: kind.estimate = 192523; break;
    case kTypeUserPatternNames: kind.estimate = 27440; break;
    default: return -1;
  }
  if (type == kTypePCMTitles) {
    IRemoteMIDICallback* callback = m_callback.load();
    // The count is the first byte after the header, h[10], hence the one extra byte required.
    if (last && h.size() >= kDumpHeaderLength + 1)
      EndSession(h, callback ? callback->OnRcvPCMBankInfoNumOfTitlesInfo(this, h[10], &m_msdsInfo) : kStatusOK);
    return -1;
  }
  // Read before Estimated, which may split the message. Comparing the state before and after makes
  // the notice of an unasked dump go out once, at the split, and not on every later call.
  const bool begins = !Receive().IsSplit();
  Receive().Estimated(kind.estimate, kind.headerLength, last);
  if (begins && Receive().IsSplit() && !Session().Awaits(h.data(), kind.headerLength))
    if (IRemoteMIDICallback* callback = m_callback.load()) callback->OnRcvUnaskedDumpBegins(this);
  Session().NotifyPosRX(h.data(), kind.headerLength, Receive().Received());
  if (!last) return -1;
  // Read before the handler, which may take the dump as the answer to the request out (HandlesAwaitedReply).
  m_handlingAwaited = Session().Awaits(h.data(), kind.headerLength);
  // The handler finishes before EndSession, so the waiting sender finds the data already taken
  // over and receives the handler's status as its result.
  const std::int32_t status = HandleDump(h);
  m_handlingAwaited = false;
  EndSession(h, status);
  return -1;
}

std::int32_t CRemoteMIDIImpl::HandleDump(const std::vector<std::uint8_t>& h) {
  IRemoteMIDICallback* cb = m_callback.load();
  if (!cb) return kStatusOK;
  const std::vector<std::uint8_t>& body = Receive().Body();
  // This points into the receive buffer; it is not a copy.
  const void* data = body.data();
  const auto length = static_cast<unsigned>(body.size());
  const std::uint8_t type = h[5];
  // Current-buffer dumps name no bank or number, so they are finished before bytes 6 to 8 are read
  // as an address.
  if (h[4] == kFnCurDump) {
    switch (type) {
      case kTypeProg: return cb->OnRcvCurProgDump(this, data, length);
      case kTypeCombi: return cb->OnRcvCurCombiDump(this, data, length);
      case kTypeSongTimbre: return cb->OnRcvCurSongTimbreDump(this, data, length);
      case kTypeTesselProg: return cb->OnRcvCurProgTesselDump(this, data, length);
      default: return kStatusOK;
    }
  }
  // Two seven-bit halves: h[7] = 1 and h[8] = 5 give 133. Pattern and user GE indexes arrive in
  // the same form and use this value too.
  const int song = (h[7] & 0x7F) << 7 | (h[8] & 0x7F);
  const int number = h[8] & 0x7F;
  const auto progBank = static_cast<eBankID>(ProgBankFromWire(h[6]));
  switch (type) {
    case kTypeProg: return cb->OnRcvProgDump(this, progBank, number, data, length);
    case kTypeCombi:
      return cb->OnRcvCombiDump(this, static_cast<eBankID>(CombiBankFromWire(h[6])), number, data, length);
    case kTypeSongTimbre: return cb->OnRcvSongTimbreDump(this, song, data, length);
    case kTypeGlobal: return cb->OnRcvGlobalDump(this, data, length);
    case kTypeDrumkit:
      return cb->OnRcvDrumkitDump(this, static_cast<eBankID>(KitBankFromWire(h[6])), number, data, length);
    case kTypeSongControl: return cb->OnRcvSongCtrlDump(this, song, data, length);
    case kTypeSongEvents: return cb->OnRcvSongEventDump(this, song, data, length);
    case kTypeFormantMotion: return cb->OnRcvFormantMotionDump(this, number, data, length);
    case kTypeDrumPatternDesc: return cb->OnRcvDrumPatternDescDump(this, song, data, length);
    case kTypeTesselProg: return cb->OnRcvProgTesselDump(this, progBank, number, data, length);
    case kTypeProgBank:
    // Number -1 tells the handler that the data is a whole bank.
    case kTypeTesselProgBank: return cb->OnRcvProgDump(this, progBank, -1, data, length);
    case kTypeCombiBank:
      return cb->OnRcvCombiDump(this, static_cast<eBankID>(CombiBankFromWire(h[6])), -1, data, length);
    case kTypeDrumkitBank:
      return cb->OnRcvDrumkitDump(this, static_cast<eBankID>(KitBankFromWire(h[6])), -1, data, length);
    // The requests send 0x40 for multisamples and 0x00 for samples, so a bank byte above 0x3F
    // means multisamples.
    case kTypePCMBankList: return cb->OnRcvPCMBankInfoBankListDump(this, h[6] > 0x3F, &m_msdsInfo, data, length);
    case kTypeSampleNameList:
      return cb->OnRcvPCMBankInfoSampleNameListDump(this, h[6] > 0x3F, song & 0xFF, &m_msdsInfo, data, length);
    case kTypeUserGE: return cb->OnRcvUserGEDump(this, song, body);
    case kTypeUserGEBank: return cb->OnRcvUserGEBankDump(this, h[6] & 0x7F, body);
    case kTypeUserPatternNames: return cb->OnRcvUserPatternNameList(this, data, length);
    default: return kStatusOK;
  }
}

}  // namespace Z6200
