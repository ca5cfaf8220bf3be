// The dumps the editor sends: the header and payload of each, the checks of program kinds against banks, and the
// loops over whole banks with their store requests. Main thread.

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "model/RemoteImage.h"
#include "remote/link/ProgressWithUI.h"
#include "remote/link/RemoteMIDIImpl.h"
#include "remote/link/RemoteStatus.h"
#include "remote/link/SysExWire.h"

namespace Z6200 {

namespace {

constexpr std::uint32_t kTesselProgSize = 3672;
constexpr std::size_t kSongTempoOffset = 1728;  // in a song record: the tempo, two bytes
constexpr unsigned kSongControlMinimum = 6;     // the control bytes the song set adjusts

// The kind comes from the program's own bytes, so the caller must have checked the length first.
// Given a whole bank, this looks at its first program alone, and that one decides the kind for the
// bank.
bool IsTesselProgram(const std::uint8_t* program) { return (program[kProgOscArea] & 0x07) == kOscModeTessel; }

}  // namespace

namespace {

// Builds the header for a dump of the current object: the model header for the channel, then the
// type and a tail byte. No bank or number goes in, unlike the headers DumpHeader makes for stored
// objects.
std::vector<std::uint8_t> CurDumpHeader(int channel, std::uint8_t type, std::uint8_t tail) {
  auto bytes = ModelHeader(channel, kFnCurDump);
  bytes.insert(bytes.end(), {type, tail});
  return bytes;
}

}  // namespace

std::int32_t CRemoteMIDIImpl::SendCurProgDump(const void* data, unsigned length) {
  return Dump(CurDumpHeader(m_channel, kTypeProg, 0), data, length, SmallDumpFlags());
}

std::int32_t CRemoteMIDIImpl::SendCurTesselProgDump(const void* data, unsigned length) {
  return Dump(CurDumpHeader(m_channel, kTypeTesselProg, 0), data, length, SmallDumpFlags());
}

std::int32_t CRemoteMIDIImpl::SendCurCombiDump(const void* data, unsigned length) {
  return Dump(CurDumpHeader(m_channel, kTypeCombi, 0), data, length, SmallDumpFlags(), 2500);
}

std::int32_t CRemoteMIDIImpl::SendCurSongTimbreDump(const void* data, unsigned length) {
  // Tested before the lock, because the path below answers kStatusOK without waiting for a dump
  // and would hide a missing connection.
  if (!m_connected) return kStatusFailed;
  // A section sends the set it holds under the model lock: the copy taken now goes once it is released.
  if (data != nullptr && CallerHoldsModelLock()) {
    // The closure owns this copy. The caller may change or free its buffer as soon as this method
    // returns, so the pointer itself must not be kept.
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_modelLock->RunUnlocked([this, copy = std::vector<std::uint8_t>(bytes, bytes + length)] {
      // Enters the same method again, this time without the model lock, so it goes on to Dump
      // below. The status of that dump is not handed to anyone.
      SendCurSongTimbreDump(copy.data(), static_cast<unsigned>(copy.size()));
    });
    // Here kStatusOK means that the set was handed over, not that the synthesizer took it.
    return kStatusOK;
  }
  return Dump(CurDumpHeader(m_channel, kTypeSongTimbre, 0x10), data, length, 5);
}

std::int32_t CRemoteMIDIImpl::SendOneProgDump(int bank, int number, const std::uint8_t* data, unsigned length,
                                              bool store) {
  // A bank that cannot be written is refused as canceled before the data is looked at; missing or
  // short data is a failure instead.
  if (bank > eBankUG || (bank >= eBankGM && bank <= eBankGMDrums)) return kStatusCanceled;
  if (!data || length < kProgSize) return kStatusFailed;
  const bool tessel = IsTesselProgram(data);
  // Banks below eBankIF take no Tessel program and eBankIF takes nothing else. The writable banks
  // after the GM range take either kind, so there the data alone picks the dump type.
  if ((bank < eBankIF && tessel) || (bank == eBankIF && !tessel)) return kStatusCanceled;
  const std::uint8_t type = tessel ? kTypeTesselProg : kTypeProg;
  // The number is cut to seven bits for the wire: 130 (0x82) would go out as 2. The length sent
  // follows from the kind, not from the length the caller gave.
  std::int32_t status = Dump(DumpHeader(type, WireProgBank(bank), 0, static_cast<std::uint8_t>(number & 0x7F), 0), data,
                             tessel ? kTesselProgSize : kProgSize, SmallDumpFlags());
  // The store request goes out only after a dump that succeeded, and its status then replaces the
  // dump's.
  if (status >= 0 && store) {
    Pause(100);
    status = SendProgWriteReq(static_cast<eBankID>(bank), number);
  }
  return status;
}

// Takes the bank as its wire byte, since the loop over all banks walks a table of wire bytes. The
// store request wants an eBankID, so the byte is turned back with ProgBankFromWire.
std::int32_t CRemoteMIDIImpl::SendOneProgBank(std::uint8_t wire, const std::uint8_t* data, unsigned length, bool tessel,
                                              bool store) {
  std::int32_t status = Dump(DumpHeader(tessel ? kTypeTesselProgBank : kTypeProgBank, wire, 0, 0, 0), data, length,
                             kSXSend | kSXTransmitProgress | kSXAwaitReply);
  if (status >= 0 && store) {
    Pause(100);
    status = SendProgBankStoreReq(static_cast<eBankID>(ProgBankFromWire(wire)));
  }
  return status;
}

// The signs of bank and number choose the extent: both from 0 up send one program, a negative
// number sends the whole bank, and a negative bank sends all thirteen, whatever the number is.
std::int32_t CRemoteMIDIImpl::SendProgDump(eBankID bank, int number, const void* data, unsigned length, bool store) {
  if (!m_connected) return kStatusFailed;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bank >= 0 && number >= 0) return SendOneProgDump(bank, number, bytes, length, store);
  // One program's length is enough for this test: it only makes sure that the kind can be read
  // from the first program.
  if (!bytes || length < kProgSize) return kStatusFailed;
  if (bank >= 0) {
    if (bank > eBankUG || (bank >= eBankGM && bank <= eBankGMDrums)) return kStatusCanceled;
    const bool tessel = IsTesselProgram(bytes);
    if ((bank < eBankIF && tessel) || (bank == eBankIF && !tessel)) return kStatusCanceled;
    return SendOneProgBank(WireProgBank(bank), bytes, length, tessel, store);
  }
  // All banks lie end to end in one buffer, each kProgBankSize long, in the order of
  // kProgBankWireOrder.
  if (length < 13 * kProgBankSize) return kStatusFailed;
  const bool board = HasOPBTessel() != 0;
  std::int32_t status = kStatusOK;
  for (int i = 0; i < 13; ++i) {
    const std::uint8_t* bankData = bytes + static_cast<std::size_t>(i) * kProgBankSize;
    // The bank at index 5 counts as Tessel whatever it holds; the others go by their first
    // program.
    const bool tessel = i == 5 || IsTesselProgram(bankData);
    // Without the board such a bank is passed over and is no failure. The next one is still found,
    // as its place is worked out from i and not from what was sent.
    if (tessel && !board) continue;
    status = SendOneProgBank(kProgBankWireOrder[i], bankData, kProgBankSize, tessel, store);
    // Stops at the first failure. Banks sent before it stay sent, and stored if store was set.
    if (status < 0) return status;
  }
  return status;
}

// Splits by the signs of bank and number as SendProgDump does, but combis have no kinds to check,
// so every bank in the loop is sent.
std::int32_t CRemoteMIDIImpl::SendCombiDump(eBankID bank, int number, const void* data, unsigned length, bool store) {
  if (!m_connected) return kStatusFailed;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (bank >= 0 && number >= 0) {
    std::int32_t status =
        Dump(DumpHeader(kTypeCombi, WireCombiBank(bank), 0, static_cast<std::uint8_t>(number & 0x7F), 0), data, length,
             SmallDumpFlags());
    if (status >= 0 && store) {
      Pause(100);
      status = SendCombiWriteReq(bank, number & 0x7F);
    }
    return status;
  }
  // Shared by the single bank and the loop over all of them, so each bank is stored right after
  // its own dump rather than all at the end.
  const auto oneBank = [&](std::uint8_t wire, const void* from, unsigned size) {
    std::int32_t status =
        Dump(DumpHeader(kTypeCombiBank, wire, 0, 0, 0), from, size, kSXSend | kSXTransmitProgress | kSXAwaitReply);
    if (status >= 0 && store) {
      Pause(100);
      status = SendCombiBankStoreReq(static_cast<eBankID>(CombiBankFromWire(wire)));
    }
    return status;
  };
  if (bank >= 0) return oneBank(WireCombiBank(bank), data, length);
  // Only this path steps through the data itself, so it needs all fourteen banks to be there.
  if (!bytes || length < 14 * kCombiBankSize) return kStatusFailed;
  std::int32_t status = kStatusOK;
  for (int i = 0; i < 14 && status >= 0; ++i)
    status = oneBank(kCombiBankWireOrder[i], bytes + static_cast<std::size_t>(i) * kCombiBankSize, kCombiBankSize);
  return status;
}

// Sends control, timbre set and events of one song, in that order, and stops at the first failure.
// It writes into control, which must therefore be a private copy of at least six bytes. With
// control given and the song not empty, record must reach past the tempo, whatever timbreLength
// says.
std::int32_t CRemoteMIDIImpl::SendOneSongSet(int song, const std::uint8_t* record, unsigned timbreLength,
                                             std::uint8_t* control, unsigned controlLength, const void* events,
                                             unsigned eventLength) {
  std::int32_t status = kStatusOK;
  if (control) {
    // The byte right behind the timbre set is the empty flag. For an empty song one control byte
    // goes out, so values an earlier song left in bytes 1, 4 and 5 are not sent with it.
    if (record[kCombiSize] != 0) {
      status = SendSongControlDump(song, control, 1);  // an empty song
    } else {
      // Only the low four bits are kept: a track byte of 0x15 gives 5.
      control[1] = record[kCombiSize + 1] & 0x0F;
      control[4] = record[kSongTempoOffset];
      control[5] = record[kSongTempoOffset + 1];
      status = SendSongControlDump(song, control, controlLength);
    }
    // The synthesizer has no such song: nothing of the song is taken there, its name neither.
    if (status == kStatusNoControl) {
      std::lock_guard guard(m_passedOverLock);
      m_songsPassedOver.push_back(song);
    }
    if (status < 0) return status;
  }
  Pause(100);
  // A song record goes on past its timbre set (the empty flag, the current track); the timbre
  // dump carries the timbre set alone, whatever length the caller gave for the record.
  status = SendSongTimbreDump(song, record, std::min<unsigned>(timbreLength, kCombiSize));
  // Without events the timbre dump is the last step and its status is the result.
  if (status < 0 || !events) return status;
  Pause(100);
  return SendSongEventDump(song, events, eventLength);
}

std::int32_t CRemoteMIDIImpl::SendSongSetDump(int song, const void* timbreSet, unsigned timbreLength,
                                              const void* control, unsigned controlLength, const void* events,
                                              unsigned eventLength, bool initialise) {
  if (!m_connected) return kStatusFailed;
  // Six is the least because the highest control byte written below is at index 5.
  if (!timbreSet || (control && controlLength < kSongControlMinimum)) return kStatusFailed;
  // The control bytes are adjusted per song; the caller's buffer stays as it was.
  std::vector<std::uint8_t> controlCopy;
  if (control)
    controlCopy.assign(static_cast<const std::uint8_t*>(control),
                       static_cast<const std::uint8_t*>(control) + controlLength);
  std::uint8_t* ctl = control ? controlCopy.data() : nullptr;
  const auto* record = static_cast<const std::uint8_t*>(timbreSet);
  // Initialising sends the lengths as given and reads neither the empty flag nor the tempo from
  // the record, so a bare timbre set will do.
  if (initialise) {
    // There is no initialising of all songs at once: a negative song sends nothing and still
    // succeeds.
    if (song < 0) return kStatusOK;
    if (ctl) {
      ctl[1] = 0;
      // High byte first, 0x2E and 0xE0 make 0x2EE0, which is 12000 hundredths of a beat per
      // minute.
      ctl[4] = 0x2E;  // 120.00 BPM
      ctl[5] = 0xE0;
    }
    std::int32_t status = SendSongControlDump(song, ctl, controlLength);
    if (status < 0) return status;
    Pause(100);
    status = SendSongTimbreDump(song, record, timbreLength);
    if (status < 0) return status;
    Pause(100);
    return SendSongEventDump(song, events, eventLength);
  }
  if (song >= 0) return SendOneSongSet(song, record, timbreLength, ctl, controlLength, events, eventLength);
  std::int32_t status = kStatusOK;
  // The record moves on in the loop header, so the continue below steps to the next song too. The
  // part object gives the bar's segment back at the end of every pass, also on continue and
  // return.
  for (int s = 0; s < kSongCount; ++s, record += kSongSize) {
    // Each song on its share of the bar: its timbre dump reports from 0 to the whole of it.
    CProgressPart part(ProgressBar(), static_cast<std::uint32_t>(s), kSongCount);
    // Each song gets its own timbre record, but the same events and the same control copy, whose
    // bytes 1, 4 and 5 are rewritten for every song that is not empty.
    status = SendOneSongSet(s, record, kCombiSize, ctl, controlLength, events, eventLength);
    if (status == kStatusNoControl) {
      Pause(100);
      continue;  // the synthesizer has no such song
    }
    if (status < 0) return status;
    Pause(100);
  }
  return status;
}

// Hands over the list and empties it under one hold of the lock, so a song added at the same time
// is either in this list or in the next. SongsPassedOver only copies.
std::vector<int> CRemoteMIDIImpl::TakeSongsPassedOver() {
  std::lock_guard guard(m_passedOverLock);
  return std::exchange(m_songsPassedOver, {});
}

std::vector<int> CRemoteMIDIImpl::SongsPassedOver() {
  std::lock_guard guard(m_passedOverLock);
  return m_songsPassedOver;
}

std::int32_t CRemoteMIDIImpl::SendSongTimbreDump(int song, const void* data, unsigned length) {
  if (!m_connected) return kStatusFailed;
  const auto one = [&](int s, const void* from, unsigned size) {
    return Dump(DumpHeader(kTypeSongTimbre, 0, SongHighByte(s), SongLowByte(s), 0x10), from, size,
                kSXSend | kSXTransmitProgress | kSXAwaitReply);
  };
  if (song >= 0) return one(song, data, length);
  // Here the sets lie kCombiSize apart with nothing between them, while the records of
  // SendSongSetDump are kSongSize apart. The two buffers cannot be exchanged.
  if (!data || length < kSongCount * kCombiSize) return kStatusFailed;
  std::int32_t status = kStatusOK;
  for (int s = 0; s < kSongCount && status >= 0; ++s) {
    status = one(s, static_cast<const std::uint8_t*>(data) + static_cast<std::size_t>(s) * kCombiSize, kCombiSize);
    Pause(50);
  }
  return status;
}

std::int32_t CRemoteMIDIImpl::SendSongControlDump(int song, const void* data, unsigned length) {
  if (!m_connected) return kStatusFailed;
  // There is no form for all songs. The 1 is not negative, so a caller testing for status < 0 does
  // not take it as a failure.
  if (song < 0) return 1;
  return Dump(DumpHeader(kTypeSongControl, 0, SongHighByte(song), SongLowByte(song), 0x10), data, length, 5);
}

std::int32_t CRemoteMIDIImpl::SendSongEventDump(int song, const void* data, unsigned length) {
  if (!m_connected) return kStatusFailed;
  if (song < 0) return 1;
  return Dump(DumpHeader(kTypeSongEvents, 0, SongHighByte(song), SongLowByte(song), 0), data, length, 5);
}

std::int32_t CRemoteMIDIImpl::SendGlobalDump(const void* data, unsigned length) {
  return Dump(DumpHeader(kTypeGlobal, 0, 0, 0, 0x10), data, length, 15);
}

// A kit from 0 up wins over kitBank. Otherwise kitBank names one bank, and a negative one means
// all banks.
std::int32_t CRemoteMIDIImpl::SendDrumkitDump(eBankID kitBank, int kit, const void* data, unsigned length, bool store) {
  if (!m_connected) return kStatusFailed;
  std::int32_t status = kStatusOK;
  if (kit >= 0) {
    std::uint8_t bank = 0, number = 0;
    WireKit(kit, &bank, &number);
    status = Dump(DumpHeader(kTypeDrumkit, bank, 0, number, 0), data, length, SmallDumpFlags());
  } else if (kitBank > 7) {
    // Leaves before the store request, so nothing at all is sent for such a bank.
    return 1;
  } else if (kitBank >= 0) {
    status = Dump(DumpHeader(kTypeDrumkitBank, WireKitBank(kitBank), 0, 0, 0), data, length, 7);
  } else {
    // The first bank has a size of its own, so the total is that one plus seven of the others.
    if (!data || length < kFirstKitBankSize + 7 * kOtherKitBankSize) return kStatusFailed;
    const auto* from = static_cast<const std::uint8_t*>(data);
    for (int index = 0; index < kKitBankCount && status >= 0; ++index) {
      const std::uint32_t size = index == 0 ? kFirstKitBankSize : kOtherKitBankSize;
      status = Dump(DumpHeader(kTypeDrumkitBank, WireKitBank(index), 0, 0, 0), from, size, 7);
      // Steps by the size just sent; a fixed stride would miss every bank after the first.
      from += size;
    }
  }
  if (status >= 0 && store) {
    Pause(100);
    // The request names no bank, so one is enough even after a single kit.
    status = SendDrumKitStoreBankReq();
  }
  return status;
}

std::int32_t CRemoteMIDIImpl::SendFormantMotionDump(int motion, const void* data, unsigned length, bool store) {
  if (!m_connected) return kStatusFailed;
  std::int32_t status = kStatusOK;
  if (motion >= 0) {
    // Four bits hold the motion's number: 18 (0x12) would go out as 2.
    status = Dump(DumpHeader(kTypeFormantMotion, 0, 0, static_cast<std::uint8_t>(motion & 0x0F), 0), data, length, 7);
  } else {
    if (!data || length < kFormantMotionCount * kFormantMotionSize) return kStatusFailed;
    for (int m = 0; m < kFormantMotionCount && status >= 0; ++m)
      status = Dump(DumpHeader(kTypeFormantMotion, 0, 0, static_cast<std::uint8_t>(m), 0),
                    static_cast<const std::uint8_t*>(data) + static_cast<std::size_t>(m) * kFormantMotionSize,
                    kFormantMotionSize, 7);
  }
  // One request follows after the last motion, and none when a dump failed.
  if (status >= 0 && store) status = SendFormantMotionStoreBankReq();
  return status;
}

}  // namespace Z6200
