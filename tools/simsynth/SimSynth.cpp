#include "tools/simsynth/SimSynth.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "remote/link/ChunkCodec.h"
#include "remote/link/SysExWire.h"

namespace Z6200::sim {

namespace {

constexpr std::uint8_t kOk = 0x00;
constexpr std::uint8_t kBadSize = 0x01;
constexpr std::uint8_t kNoSuchSong = 0x01;  // a song dump's answer for a song it has not
constexpr std::uint8_t kProtected = 0x02;
constexpr std::uint8_t kNoSuchItem = 0x03;
constexpr std::uint8_t kWrongKind = 0x04;
constexpr std::size_t kTesselSize = 3672;
constexpr std::size_t kSongControlSize = 8;
// A song holds one tempo, in its timbre set (high byte first) and in bytes 4 and 5 of its control data: the two dumps
// say the same, as the plug-in keeps it in the timbre set of its image. 120.00 BPM until a dump sets another.
constexpr std::size_t kSongTempoByte = 1728;
constexpr std::size_t kSongControlTempoByte = 4;
constexpr int kInitialSongTempo = 12000;
constexpr std::uint8_t kSongSelect = 0xF3;

VirtualEndpointProperties Properties(const CSimSynth::Setup& setup, const char* endpoint) {
  return {setup.maker, "J7", setup.deviceName, std::string(endpoint), true};
}

bool IsTessel(const std::uint8_t* program) { return (program[kProgOscArea] & 0x07) == kOscModeTessel; }

// The image index of a kit addressed by wire bank and number; -1 outside the 144 kits.
int KitOf(std::uint8_t bank, std::uint8_t number) {
  if (bank == 0) return number < 32 ? number : -1;
  if (bank >= 0x40 && bank <= 0x46 && number < 16) return 32 + (bank - 0x40) * 16 + number;
  return -1;
}

// The payload of a dump: what lies between its header and its F7, unpacked.
Bytes Unpack(const Bytes& m, std::size_t headerLength) {
  Bytes body;
  ChunkDecode decoder(&body);
  decoder.Write(m.data() + headerLength, static_cast<std::uint32_t>(m.size() - headerLength - 1), true);
  return body;
}

std::uint8_t Put(const Bytes& body, std::uint8_t* to, std::size_t size) {
  if (body.size() != size) return kBadSize;
  std::memcpy(to, body.data(), size);
  return kOk;
}

}  // namespace

CSimSynth::CSimSynth(std::shared_ptr<CVirtualMidiSystem> system, Setup setup)
    : m_system(std::move(system)), m_setup(std::move(setup)), m_image(std::make_unique<CHUNK_REMOTESYNTH>()) {
  // The image starts zeroed (make_unique value-initialises it), the songs at their initial tempo.
  for (CHUNK_SONG& song : m_image->songs) {
    song.timbreSet[kSongTempoByte] = static_cast<std::uint8_t>(kInitialSongTempo >> 8);
    song.timbreSet[kSongTempoByte + 1] = static_cast<std::uint8_t>(kInitialSongTempo & 0xFF);
  }
  std::memcpy(m_image->currentSongTimbre, m_image->songs[0].timbreSet, kCombiSize);
  m_destination =
      m_system->AddDestination(Properties(m_setup, "SOUND"), [this](const MidiPacketList& list) { OnPackets(list); });
  m_source = m_system->AddSource(Properties(m_setup, "KEYBOARD"));
}

CSimSynth::~CSimSynth() {
  m_system->HoldSysex(m_destination, false);
  m_system->FailSysex(m_destination, m_system->HeldSysexCount(m_destination));
  m_system->Flush();
}

void CSimSynth::SetSilent(bool silent) {
  std::lock_guard lock(m_lock);
  m_silent = silent;
}

void CSimSynth::SetReplyChannel(int channel) {
  std::lock_guard lock(m_lock);
  m_replyChannel = channel;
}

void CSimSynth::SetCutReplies(std::size_t keep) {
  std::lock_guard lock(m_lock);
  m_cut = keep;
}

void CSimSynth::SetSplitPoints(std::vector<std::size_t> at) {
  std::lock_guard lock(m_lock);
  m_split = std::move(at);
}

void CSimSynth::SetWriteProtected(std::set<int> wireProgBanks) {
  std::lock_guard lock(m_lock);
  m_protected = std::move(wireProgBanks);
}

void CSimSynth::SetSongsWriteProtected(bool on) {
  std::lock_guard lock(m_lock);
  m_songsProtected = on;
}

void CSimSynth::SetLackedSongs(std::set<int> songs) {
  std::lock_guard lock(m_lock);
  m_lackedSongs = std::move(songs);
}

void CSimSynth::SetMisnamedBank(std::uint8_t type, std::uint8_t asked, std::uint8_t served) {
  std::lock_guard lock(m_lock);
  m_misnamedType = type;
  m_misnamedAsked = asked;
  m_misnamedServed = served;
}

void CSimSynth::ChangeSilently(const std::function<void(CHUNK_REMOTESYNTH&)>& change) {
  std::lock_guard lock(m_lock);
  change(*m_image);
}

void CSimSynth::HoldIncomingSysex(bool hold) { m_system->HoldSysex(m_destination, hold); }

void CSimSynth::Send(const Bytes& message) { Transmit(message); }

void CSimSynth::Transmit(Bytes message) {
  std::vector<std::size_t> split;
  {
    std::lock_guard lock(m_lock);
    split = m_split;
  }
  std::size_t from = 0;
  for (std::size_t at : split) {
    if (at <= from || at >= message.size()) continue;
    MidiPacketList piece;
    piece.Add(message.data() + from, at - from);
    m_system->Emit(m_source, std::move(piece));
    from = at;
  }
  MidiPacketList rest;
  if (from == 0)
    rest.Add(std::move(message));  // a dump is megabytes: it leaves as built
  else
    rest.Add(message.data() + from, message.size() - from);
  m_system->Emit(m_source, std::move(rest));
}

void CSimSynth::SendShort(std::uint8_t status, std::uint8_t d1, std::uint8_t d2, unsigned length) {
  const std::uint8_t bytes[3] = {status, d1, d2};
  MidiPacketList list;
  list.Add(bytes, length);
  m_system->Emit(m_source, list);
}

void CSimSynth::ChangeMode(std::uint8_t mode) {
  int g;
  {
    std::lock_guard lock(m_lock);
    m_setup.mode = mode;
    g = m_setup.channel;
  }
  Send(ModeChange(g, mode));
}

void CSimSynth::SelectSound(std::uint8_t msb, std::uint8_t lsb, std::uint8_t number) {
  const auto status = static_cast<std::uint8_t>(Channel());
  SendShort(0xB0 | status, 0x00, msb);
  SendShort(0xB0 | status, 0x20, lsb);
  SendShort(0xC0 | status, number, 0, 2);
}

std::vector<Bytes> CSimSynth::Requests() {
  std::lock_guard lock(m_lock);
  return m_requests;
}

std::vector<CSimSynth::Change> CSimSynth::ParamChanges() {
  std::lock_guard lock(m_lock);
  return m_paramChanges;
}

std::vector<CSimSynth::Change> CSimSynth::DrumkitParamChanges() {
  std::lock_guard lock(m_lock);
  return m_kitChanges;
}

std::uint8_t CSimSynth::Mode() {
  std::lock_guard lock(m_lock);
  return m_setup.mode;
}

int CSimSynth::MasterVolume() {
  std::lock_guard lock(m_lock);
  return m_masterVolume;
}

int CSimSynth::ProgramChanges() {
  std::lock_guard lock(m_lock);
  return m_programChanges;
}

std::uint8_t CSimSynth::BankMSB() {
  std::lock_guard lock(m_lock);
  return m_msb;
}

std::uint8_t CSimSynth::BankLSB() {
  std::lock_guard lock(m_lock);
  return m_lsb;
}

void CSimSynth::RecordChange(const Bytes& m) {
  const int g = m_setup.channel;
  if (m.size() == 8 && m[1] == 0x7F && m[2] == g && m[3] == 0x04 && m[4] == 0x01) {
    m_masterVolume = m[5] << 7 | m[6];
    return;
  }
  if (m.size() < 6 || m[1] != kMakerId || m[2] != (0x30 | g) || m[3] != kModelId) return;
  if (m[4] == kFnModeChange) m_setup.mode = m[5];
  if (m.size() != 16) return;
  if (m[4] == kFnParamChange)
    m_paramChanges.push_back({m[5], GetParamId(&m[6]), GetParamValue(&m[10])});
  else if (m[4] == kFnDrumkitParamChange)
    m_kitChanges.push_back({m[5], KitOf(m[6], m[7]), GetParamValue(&m[10])});
}

bool CSimSynth::WaitParamChanges(std::size_t count, std::chrono::milliseconds bound) {
  std::unique_lock lock(m_lock);
  return m_arrived.wait_for(lock, bound, [&] { return m_paramChanges.size() >= count; });
}

bool CSimSynth::WaitTraffic(const Bytes& message, std::size_t from, std::chrono::milliseconds bound) {
  std::unique_lock lock(m_lock);
  return m_arrived.wait_for(lock, bound, [&] {
    return m_traffic.size() > from && std::find(m_traffic.begin() + static_cast<std::ptrdiff_t>(from), m_traffic.end(),
                                                message) != m_traffic.end();
  });
}

bool CSimSynth::WaitRequests(std::size_t count, std::chrono::milliseconds bound) {
  std::unique_lock lock(m_lock);
  return m_arrived.wait_for(lock, bound, [&] { return m_requests.size() >= count; });
}

int CSimSynth::Channel() {
  std::lock_guard lock(m_lock);
  return m_setup.channel;
}

void CSimSynth::OnPackets(const MidiPacketList& list) {
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const auto packet = list.Packet(i);
    if (!packet.empty() && packet[0] != kSysExStart && m_collecting.empty()) {
      Record(Bytes(packet.begin(), packet.end()));
      if (packet[0] < 0xF0) OnShort(Bytes(packet.begin(), packet.end()));
      if (packet[0] == kSongSelect && packet.size() >= 2) SelectSong(packet[1]);
      // A waiter woken by this message sees everything it changed.
      m_arrived.notify_all();
      continue;
    }
    // Runs of data bytes are taken whole: a dump sent to the synthesizer is large.
    const std::uint8_t* at = packet.data();
    const std::uint8_t* const end = at + packet.size();
    while (at < end) {
      const std::uint8_t* special = at;
      while (special < end && *special < kSysExStart) ++special;
      m_collecting.insert(m_collecting.end(), at, special);
      if (special == end) break;
      const std::uint8_t byte = *special;
      at = special + 1;
      if (byte == kSysExStart) m_collecting.clear();
      m_collecting.push_back(byte);
      if (byte == kSysExEnd && m_collecting.front() == kSysExStart) {
        Bytes message;
        message.swap(m_collecting);
        Record(message);
        OnMessage(message);
      }
    }
  }
}

void CSimSynth::Record(const Bytes& m) {
  std::lock_guard lock(m_lock);
  m_traffic.push_back(m);
}

std::vector<Bytes> CSimSynth::Traffic() {
  std::lock_guard lock(m_lock);
  return m_traffic;
}

void CSimSynth::OnShort(const Bytes& m) {
  std::lock_guard lock(m_lock);
  const int g = m_setup.channel;
  if ((m[0] & 0x0F) != g) return;
  if ((m[0] & 0xF0) == 0xB0 && m.size() >= 3) {
    if (m[1] == 0x00)
      m_msb = m[2];
    else if (m[1] == 0x20)
      m_lsb = m[2];
  } else if ((m[0] & 0xF0) == 0xC0 && m.size() >= 2) {
    ++m_programChanges;
    SelectStored(m[1]);
  }
}

void CSimSynth::SelectStored(std::uint8_t number) {
  // The selected record becomes current over whatever the mode's edit buffer held, as a store request would write it
  // back. Bank select: combinations by LSB (0-6, then 8 on), programs by MSB 00/3F and LSB (I-A to I-F 0-5, user
  // banks from 8), or 79 and the General MIDI bank's LSB.
  CHUNK_REMOTESYNTH& image = *m_image;
  const int n = number & 0x7F;
  const std::uint8_t mode = m_setup.mode;
  if (mode == 0 || mode == 1) {
    const int bank = m_lsb <= 6 ? m_lsb : m_lsb - 1;
    if (m_msb == 0x78 || m_msb == 0x79 || bank < 0 || bank >= kCombiBankCount) return;
    image.combiSelection.bank = static_cast<std::uint8_t>(bank);
    image.combiSelection.number = static_cast<std::uint8_t>(n);
    std::memcpy(image.currentCombi, image.combis[bank][n], kCombiSize);
  } else if (mode == 2 || mode == 3) {
    int bank = -1;
    if (m_msb == 0x79)
      bank = m_lsb + 6;
    else if (m_msb == 0x78)
      bank = eBankGMDrums;
    else if (m_lsb <= 5)
      bank = m_lsb;
    else if (m_lsb >= 8 && m_lsb <= 14)
      bank = m_lsb + 9;
    if (bank < 0) return;
    image.progSelection.bank = static_cast<std::uint8_t>(bank);
    image.progSelection.number = static_cast<std::uint8_t>(n);
    const int slot = ImageSlotOfBank(bank);
    if (slot >= 0) image.currentProgram = image.programs[slot][n];
  }
}

CSimSynth::Selections CSimSynth::Selected() {
  std::lock_guard lock(m_lock);
  const CHUNK_REMOTESYNTH& image = *m_image;
  return {image.progSelection.bank, image.progSelection.number, image.combiSelection.bank, image.combiSelection.number,
          image.songSelection.number};
}

void CSimSynth::SelectSong(std::uint8_t song) {
  // The selected song's timbre set becomes the current one, which a store request would write back.
  std::lock_guard lock(m_lock);
  m_image->songSelection.number = song & 0x7F;
  std::memcpy(m_image->currentSongTimbre, m_image->songs[song & 0x7F].timbreSet, kCombiSize);
}

void CSimSynth::Reply(Bytes message) {
  std::size_t cut;
  {
    std::lock_guard lock(m_lock);
    if (m_silent) return;
    cut = m_cut;
    if (m_replyChannel >= 0 && message.size() > 3 && message[1] == kMakerId)
      message[2] = static_cast<std::uint8_t>(0x30 | (m_replyChannel & 0x0F));
  }
  if (cut > 0 && cut < message.size()) message.resize(cut);
  Transmit(std::move(message));
}

void CSimSynth::OnRequest(std::function<void(const Bytes&)> hook) {
  // Once this returns, the hook it replaced has finished and is not called again.
  std::lock_guard lock(m_hookLock);
  m_onRequest = std::move(hook);
}

void CSimSynth::OnMessage(const Bytes& m) {
  {
    // A waiter woken by this message sees everything it changed.
    std::lock_guard lock(m_lock);
    m_requests.push_back(m);
    RecordChange(m);
  }
  m_arrived.notify_all();
  {
    std::lock_guard lock(m_hookLock);
    if (m_onRequest) m_onRequest(m);
  }
  const int g = Channel();
  if (m.size() == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01) {
    Reply(InquiryReply(g, m_setup.version));
    return;
  }
  if (m.size() == 8 && m[1] == 0x7F && m[2] == g && m[3] == 0x04 && m[4] == 0x01) return;  // recorded above
  if (m.size() < 6 || m[1] != kMakerId || m[2] != (0x30 | g) || m[3] != kModelId) return;
  switch (m[4]) {
    case kFnModeAndStateReq: {
      std::uint8_t mode, options, extension;
      {
        std::lock_guard lock(m_lock);
        mode = m_setup.mode;
        options = m_setup.options;
        extension = m_setup.extension;
      }
      Reply(ModeAndState(g, mode, options, extension));
      break;
    }
    case kFnModeChange: Reply(Result(g, kOk)); break;  // the mode was recorded above
    case kFnDumpReq:
      if (m.size() == 10) {
        std::uint8_t bank = m[6];
        {
          std::lock_guard lock(m_lock);
          if (m[5] == m_misnamedType && bank == m_misnamedAsked) bank = m_misnamedServed;
        }
        Reply(ServeDump(m[5], bank, m[7], m[8]));
      }
      break;
    case kFnCurDumpReq: Reply(ServeCurrent(m[5])); break;
    case kFnDump: {
      const std::uint8_t status = ApplyDump(m);
      {
        // A write request that follows a record's dump stores that record, not the edit buffer.
        std::lock_guard lock(m_lock);
        m_dumpedRecord = m.size() > 8 ? Bytes{m[5], m[6], m[8]} : Bytes{};
      }
      Reply(Result(g, status));
      break;
    }
    case kFnCurDump: {
      const std::uint8_t status = ApplyCurrent(m);
      {
        // A write request after the edit buffer's dump stores the edit buffer, whatever record was dumped before.
        std::lock_guard lock(m_lock);
        m_dumpedRecord.clear();
      }
      Reply(Result(g, status));
      break;
    }
    case kFnWriteReq:
    case kFnStoreReq: {
      // The image is the synthesizer's memory: what a dump put there is kept; only protection can refuse.
      bool refused;
      {
        std::lock_guard lock(m_lock);
        refused = (m[5] == kTypeProg || m[5] == kTypeTesselProg) && m_protected.count(m[6]);
        // Any other write stores the mode's edit buffer where it names, as the instrument's Write does.
        if (!refused && m[4] == kFnWriteReq && m.size() > 8 && m_dumpedRecord != Bytes{m[5], m[6], m[8]})
          StoreCurrent(m[5], m[6], m[8]);
        m_dumpedRecord.clear();
      }
      Reply(Result(g, refused ? kProtected : kOk));
      break;
    }
    default: break;
  }
}

void CSimSynth::StoreCurrent(std::uint8_t type, std::uint8_t bank, std::uint8_t number) {
  CHUNK_REMOTESYNTH& image = *m_image;
  const int n = number & 0x7F;
  if (type == kTypeCombi) {
    const int b = CombiBankFromWire(bank);
    if (b >= 0 && b < kCombiBankCount) std::memcpy(image.combis[b][n], image.currentCombi, kCombiSize);
  } else if (type == kTypeProg || type == kTypeTesselProg) {
    const int slot = ImageSlotOfBank(ProgBankFromWire(bank));
    if (slot >= 0) image.programs[slot][n] = image.currentProgram;
  }
}

Bytes CSimSynth::ServeDump(std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number) {
  const int g = Channel();
  std::lock_guard lock(m_lock);  // a silent change may come meanwhile
  CHUNK_REMOTESYNTH& image = *m_image;
  const int n = number & 0x7F;
  const int song = (high & 1) << 7 | n;
  switch (type) {
    case kTypeProg:
    case kTypeTesselProg: {
      const int slot = ImageSlotOfBank(ProgBankFromWire(bank));
      if (slot < 0) return Result(g, kNoSuchItem);
      return Dump(g, type, bank, 0, number, 0, image.programs[slot][n].raw,
                  type == kTypeProg ? kProgSize : kTesselSize);
    }
    case kTypeCombi: {
      const int b = CombiBankFromWire(bank);
      if (b < 0 || b >= kCombiBankCount) return Result(g, kNoSuchItem);
      return Dump(g, type, bank, 0, number, 0, image.combis[b][n], kCombiSize);
    }
    case kTypeSongTimbre:
      if (image.songs[song].empty) return Result(g, kNoSuchItem);
      return Dump(g, type, 0, high, number, 0x10, image.songs[song].timbreSet, kCombiSize);
    case kTypeSongControl: {
      if (image.songs[song].empty) return Result(g, kNoSuchItem);
      const std::uint8_t* timbres = image.songs[song].timbreSet;
      const std::uint8_t control[kSongControlSize] = {0,
                                                      static_cast<std::uint8_t>(image.songs[song].currentTrack & 0x0F),
                                                      0,
                                                      0,
                                                      timbres[kSongTempoByte],
                                                      timbres[kSongTempoByte + 1],
                                                      0,
                                                      0};
      return Dump(g, type, 0, high, number, 0x10, control, sizeof control);
    }
    case kTypeGlobal: return Dump(g, type, 0, 0, 0, 0x10, image.global, kGlobalSize);
    case kTypeDrumkit: {
      const int kit = KitOf(bank, number);
      if (kit < 0) return Result(g, kNoSuchItem);
      return Dump(g, type, bank, 0, number, 0, image.drumKits[kit], kDrumKitSize);
    }
    case kTypeFormantMotion:
      return Dump(g, type, 0, 0, number & 0x0F, 0, image.formantMotions[number & 0x0F], kFormantMotionSize);
    case kTypeProgBank:
    case kTypeTesselProgBank: {
      const int slot = ImageSlotOfBank(ProgBankFromWire(bank));
      if (slot < 0) return Result(g, kNoSuchItem);
      const std::uint8_t* first = image.programs[slot][0].raw;
      return Dump(g, IsTessel(first) ? kTypeTesselProgBank : kTypeProgBank, bank, 0, 0, 0, first,
                  kProgSize * kSoundsPerBank);
    }
    case kTypeCombiBank: {
      const int b = CombiBankFromWire(bank);
      if (b < 0 || b >= kCombiBankCount) return Result(g, kNoSuchItem);
      return Dump(g, type, bank, 0, 0, 0, image.combis[b][0], kCombiSize * kSoundsPerBank);
    }
    case kTypeDrumkitBank: {
      const int index = KitBankFromWire(bank);
      if (index < 0 || index >= kKitBankCount) return Result(g, kNoSuchItem);
      const int first = index == 0 ? 0 : 32 + (index - 1) * 16;
      return Dump(g, type, bank, 0, 0, 0, image.drumKits[first], (index == 0 ? 32 : 16) * kDrumKitSize);
    }
    default: return Result(g, kNoSuchItem);
  }
}

std::uint8_t CSimSynth::ApplyDump(const Bytes& m) {
  if (m.size() < kDumpHeaderLength + 1) return kBadSize;
  const Bytes body = Unpack(m, kDumpHeaderLength);
  CHUNK_REMOTESYNTH& image = *m_image;
  const std::uint8_t type = m[5];
  const std::uint8_t bank = m[6];
  const int n = m[8] & 0x7F;
  const int song = (m[7] & 1) << 7 | n;
  const auto put = [&](std::uint8_t* to, std::size_t size) { return Put(body, to, size); };
  std::lock_guard lock(m_lock);
  const bool songType = type == kTypeSongTimbre || type == kTypeSongControl || type == kTypeSongEvents;
  if (songType && m_lackedSongs.count(song) != 0) return kNoSuchSong;
  switch (type) {
    case kTypeProg:
    case kTypeTesselProg: {
      const int programBank = ProgBankFromWire(bank);
      const int slot = ImageSlotOfBank(programBank);
      if (slot < 0) return kNoSuchItem;
      if (m_protected.count(bank)) return kProtected;
      // Banks I-A to I-E hold PCM programs, I-F Tessel programs; the user banks take either.
      if ((type == kTypeTesselProg && programBank < eBankIF) || (type == kTypeProg && programBank == eBankIF))
        return kWrongKind;
      return put(image.programs[slot][n].raw, type == kTypeProg ? kProgSize : kTesselSize);
    }
    case kTypeCombi: {
      const int b = CombiBankFromWire(bank);
      return b < kCombiBankCount ? put(image.combis[b][n], kCombiSize) : kNoSuchItem;
    }
    case kTypeSongTimbre:
      if (m_songsProtected) return kProtected;
      return put(image.songs[song].timbreSet, kCombiSize);
    case kTypeGlobal: return put(image.global, kGlobalSize);
    case kTypeDrumkit: {
      const int kit = KitOf(bank, static_cast<std::uint8_t>(n));
      return kit >= 0 ? put(image.drumKits[kit], kDrumKitSize) : kNoSuchItem;
    }
    case kTypeFormantMotion: return put(image.formantMotions[n & 0x0F], kFormantMotionSize);
    case kTypeProgBank:
    case kTypeTesselProgBank: {
      const int slot = ImageSlotOfBank(ProgBankFromWire(bank));
      if (slot < 0) return kNoSuchItem;
      if (m_protected.count(bank)) return kProtected;
      return put(image.programs[slot][0].raw, kProgSize * kSoundsPerBank);
    }
    case kTypeCombiBank: {
      const int b = CombiBankFromWire(bank);
      return b < kCombiBankCount ? put(image.combis[b][0], kCombiSize * kSoundsPerBank) : kNoSuchItem;
    }
    case kTypeDrumkitBank: {
      const int index = KitBankFromWire(bank);
      if (index >= kKitBankCount) return kNoSuchItem;
      const int first = index == 0 ? 0 : 32 + (index - 1) * 16;
      return put(image.drumKits[first], (index == 0 ? 32 : 16) * kDrumKitSize);
    }
    case kTypeSongControl:
      if (m_songsProtected) return kProtected;
      // Byte 1 of a song's control data is its current track (a single byte only marks the song empty).
      if (body.size() > 1) image.songs[song].currentTrack = body[1] & 0x0F;
      if (body.size() > kSongControlTempoByte + 1)
        std::memcpy(image.songs[song].timbreSet + kSongTempoByte, body.data() + kSongControlTempoByte, 2);
      return kOk;
    case kTypeSongEvents: return m_songsProtected ? kProtected : kOk;
    default: return kNoSuchItem;
  }
}

Bytes CSimSynth::ServeCurrent(std::uint8_t type) {
  const int g = Channel();
  std::lock_guard lock(m_lock);
  CHUNK_REMOTESYNTH& image = *m_image;
  switch (type) {
    case kTypeProg:
      return CurrentDump(g, IsTessel(image.currentProgram.raw) ? kTypeTesselProg : kTypeProg, 0,
                         image.currentProgram.raw, IsTessel(image.currentProgram.raw) ? kTesselSize : kProgSize);
    case kTypeCombi: return CurrentDump(g, type, 0, image.currentCombi, kCombiSize);
    case kTypeSongTimbre: return CurrentDump(g, type, 0x10, image.currentSongTimbre, kCombiSize);
    default: return Result(g, kNoSuchItem);
  }
}

std::uint8_t CSimSynth::ApplyCurrent(const Bytes& m) {
  if (m.size() < kCurDumpHeaderLength + 1) return kBadSize;
  const Bytes body = Unpack(m, kCurDumpHeaderLength);
  CHUNK_REMOTESYNTH& image = *m_image;
  const auto put = [&](std::uint8_t* to, std::size_t size) { return Put(body, to, size); };
  std::lock_guard lock(m_lock);
  switch (m[5]) {
    case kTypeProg: return put(image.currentProgram.raw, kProgSize);
    case kTypeTesselProg: return put(image.currentProgram.raw, kTesselSize);
    case kTypeCombi: return put(image.currentCombi, kCombiSize);
    case kTypeSongTimbre: return put(image.currentSongTimbre, kCombiSize);
    default: return kNoSuchItem;
  }
}

}  // namespace Z6200::sim
