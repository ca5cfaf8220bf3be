#include "files/NativeStreamReader.h"

#include "files/BankFilter.h"
#include "files/BigEndian.h"
#include "files/DirtyFlagMerge.h"
#include "files/ImageSlices.h"
#include "files/PersistErrors.h"
#include "files/RecordFlagsBlock.h"
#include "files/RecordTypes.h"
#include "files/StreamTypeDetection.h"
#include "files/Version1Upgrade.h"
#include "files/VstChunk.h"
#include "model/Mode.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <istream>
#include <optional>
#include <streambuf>
#include <vector>

namespace Z6200 {
namespace {
constexpr char kIdentifier[4] = {'V', 'J', '7', 'E'};
constexpr std::size_t kNativeHeaderSize = 32;
constexpr std::streamoff kTrailerSize = 4;

struct SNativeType {
  char tag[5];
  std::int32_t minimumLength;  // of the header's length field
};

// By FTYPE 1-14. The bank chunk has no fixed size.
constexpr SNativeType kNativeTypes[] = {
    {"tra ", 23477356}, {"trx ", INT32_MIN}, {"trpa", 7002140}, {"trca", 13425692}, {"trma", 959516},
    {"trpb", 538652},   {"trcb", 959004},    {"trp ", 4244},    {"trc ", 7528},     {"trm ", 7528},
    {"trda", 1846684},  {"trfa", 196636},    {"trd ", 12852},   {"trf ", 12316},
};

// The marks of one load. They reach the caller's set also when the load fails part-way, and the upgrade looks
// only at what this stream changed, never at marks the caller's set held already.
class CLoadMarks {
public:
  explicit CLoadMarks(CDirtyFlagSet& target) : m_target(target) {}
  ~CLoadMarks() { MergeDirtyFlags(m_target, marks); }
  CLoadMarks(const CLoadMarks&) = delete;
  CLoadMarks& operator=(const CLoadMarks&) = delete;

  CDirtyFlagSet marks;

private:
  CDirtyFlagSet& m_target;
};

class CBodyReader {
public:
  CBodyReader(std::istream& stream, PERSISTPARAMS& params, CDirtyFlagSet& marks, bool upgrade)
      : m_stream(stream), m_params(params), m_image(params.pChunk), m_marks(marks), m_upgrade(upgrade) {}

  bool read(int version);

private:
  bool raw(std::size_t offset, std::size_t size) { return loadBlock(m_stream, Slices::Bytes(m_image) + offset, size); }
  // One compressed parameter block; false when it does not extract to size bytes.
  bool block(std::size_t offset, std::size_t size, bool& changed) {
    changed = false;
    return LoadVSTParameterBlock(m_stream, Slices::Bytes(m_image) + offset, size, changed, m_blockBuffers);
  }
  // The selected banks of one kind, each a block of records from the bank's start; upgrade(bank) runs for a
  // changed bank when upgrading.
  template <typename Upgrade>
  bool bankBlocks(int banks, bool (*selected)(const FXBFILTERINFO&, int), std::size_t (*offset)(int), std::size_t size,
                  std::vector<bool>& marks, Upgrade upgrade) {
    for (int bank = 0; bank < banks; ++bank) {
      bool changed = false;
      if (selected(m_params.filter, bank) && !block(offset(bank), size, changed)) return false;
      if (changed) {
        marks[bank] = true;
        if (m_upgrade) upgrade(bank);
      }
    }
    return true;
  }
  void skip(std::size_t count) {
    char bytes[4];
    m_stream.read(bytes, static_cast<std::streamsize>(count));
    if (m_stream.gcount() != static_cast<std::streamsize>(count)) throw fileioerror("load native failed");
  }
  CVersion1Upgrade& upgrader() {
    if (!m_upgrader) m_upgrader.emplace(m_image);
    return *m_upgrader;
  }

  void combiBanks();
  void songBank();
  void programSlots();
  bool currentState();
  bool stateAndKnobs(int version);
  void allData(int version);
  bool bankChunk(int version);
  bool currentSound(std::size_t record, std::size_t size, std::size_t selection);

  std::istream& m_stream;
  PERSISTPARAMS& m_params;
  CHUNK_REMOTESYNTH* m_image;
  CDirtyFlagSet& m_marks;
  bool m_upgrade;
  std::optional<CVersion1Upgrade> m_upgrader;
  CParameterBlockBuffers m_blockBuffers;
};

void CBodyReader::combiBanks() {
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (raw(Slices::CombiBank(bank), Slices::kCombiBankSize)) m_marks.m_combinationBanks[bank] = true;
}

void CBodyReader::songBank() {
  if (raw(Slices::kSongs, Slices::kSongBankSize)) m_marks.m_songBanks[0] = true;
}

void CBodyReader::programSlots() {
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (raw(Slices::ProgramSlot(slot), Slices::kProgSlotSize)) m_marks.m_programBanks[slot] = true;
}

// The current records and the three selections, in the order of the all-data and bank-chunk bodies.
bool CBodyReader::currentState() {
  bool changed = raw(Slices::kCurrentCombi, kCombiSize);
  changed |= raw(Slices::kCurrentSong, kCombiSize);
  changed |= raw(Slices::kCurrentProgram, kProgSize);
  changed |= raw(Slices::kCombiSelection, Slices::kSelectionSize);
  changed |= raw(Slices::kSongSelection, Slices::kSelectionSize);
  changed |= raw(Slices::kProgSelection, Slices::kSelectionSize);
  return changed;
}

// The knob state exists from parameter version 1 on.
bool CBodyReader::stateAndKnobs(int version) {
  bool changed = raw(Slices::kMode, 1);
  skip(3);
  if (version >= 1) changed |= loadBlock(m_stream, &m_params.rtcStat, sizeof m_params.rtcStat);
  return changed;
}

void CBodyReader::allData(int version) {
  combiBanks();
  songBank();
  programSlots();
  if (raw(Slices::kDrumKits, Slices::kDrumKitsSize)) m_marks.m_drumKits = true;
  if (raw(Slices::kFormantMotions, Slices::kFormantMotionsSize)) m_marks.m_formantMotions = true;
  bool current = currentState();
  if (raw(Slices::kGlobal, kGlobalSize)) m_marks.m_global = true;
  skip(2);
  current |= stateAndKnobs(version);
  if (current) m_marks.m_current = true;
  if (!m_upgrade) return;
  for (int slot = 0; slot < kImageProgBankCount; ++slot)
    if (m_marks.m_programBanks[slot]) upgrader().programs(slot, kSoundsPerBank, false);
  for (int bank = 0; bank < kCombiBankCount; ++bank)
    if (m_marks.m_combinationBanks[bank]) upgrader().combinations(bank, kSoundsPerBank);
  if (m_marks.m_songBanks[0]) upgrader().songs(kSongCount);
  if (m_marks.m_drumKits) upgrader().drumKits(0, kDrumKitCount);
  if (m_marks.m_current) {
    upgrader().currentProgram();
    upgrader().currentCombination();
    upgrader().currentSong();
  }
}

// Only the records a block carried are upgraded: a bank chunk of another editor may hold fewer than a bank's 128,
// and the rest of the bank is current data already.
bool CBodyReader::bankChunk(int version) {
  FXBFILTERINFO& f = m_params.filter;
  m_stream.read(reinterpret_cast<char*>(&f), sizeof f);
  if (m_stream.gcount() != static_cast<std::streamsize>(sizeof f)) throw fileioerror("load native failed");
  if (!BankFilterInRange(f)) return false;
  bool changed = false;
  if (f.combiCount != 0 &&
      !bankBlocks(kCombiBankCount, CombiBankSelected, Slices::CombiBank, f.combiCount * kCombiSize,
                  m_marks.m_combinationBanks, [&](int bank) { upgrader().combinations(bank, f.combiCount); }))
    return false;
  // The image has one song bank: the block goes there whatever the filter names.
  if (f.songCount != 0) {
    if (!block(Slices::kSongs, f.songCount * kSongSize, changed)) return false;
    m_marks.m_songBanks[0] = m_marks.m_songBanks[0] || changed;
    if (changed && m_upgrade) upgrader().songs(f.songCount);
  }
  if (f.progCount != 0 &&
      !bankBlocks(kImageProgBankCount, ProgramSlotSelected, Slices::ProgramSlot, f.progCount * kProgSize,
                  m_marks.m_programBanks, [&](int slot) { upgrader().programs(slot, f.progCount, false); }))
    return false;
  if (f.drumKitCount != 0) {
    if (!block(Slices::kDrumKits, f.drumKitCount * kDrumKitSize, changed)) return false;
    m_marks.m_drumKits = m_marks.m_drumKits || changed;
  }
  if (f.formantMotionCount != 0) {
    if (!block(Slices::kFormantMotions, f.formantMotionCount * kFormantMotionSize, changed)) return false;
    m_marks.m_formantMotions = m_marks.m_formantMotions || changed;
  }
  bool current = currentState();
  if (m_upgrade) {
    upgrader().currentCombination();
    upgrader().currentSong();
    upgrader().currentProgram();
  }
  if (f.global != 0) {
    if (raw(Slices::kGlobal, kGlobalSize)) m_marks.m_global = true;
    skip(2);
  }
  current |= stateAndKnobs(version);
  if (current) m_marks.m_current = true;
  return true;
}

bool CBodyReader::currentSound(std::size_t record, std::size_t size, std::size_t selection) {
  bool changed = raw(record, size);
  changed |= raw(selection, Slices::kSelectionSize);
  if (changed) m_marks.m_current = true;
  return changed && m_upgrade;
}

bool CBodyReader::read(int version) {
  const std::uint32_t index = m_params.index;
  switch (m_params.type) {
    case kFTypeAllData: allData(version); return true;
    case kFTypeBankChunk:
    case kFTypeWrappedBankChunk: return bankChunk(version);
    case kFTypeAllPrograms:
      programSlots();
      for (int slot = 0; slot < kImageProgBankCount; ++slot)
        if (m_upgrade && m_marks.m_programBanks[slot]) upgrader().programs(slot, kSoundsPerBank, false);
      return true;
    case kFTypeAllCombinations:
      combiBanks();
      for (int bank = 0; bank < kCombiBankCount; ++bank)
        if (m_upgrade && m_marks.m_combinationBanks[bank]) upgrader().combinations(bank, kSoundsPerBank);
      return true;
    case kFTypeAllSongs:
      songBank();
      if (m_upgrade && m_marks.m_songBanks[0]) upgrader().songs(kSongCount);
      return true;
    case kFTypeProgramBank: {
      // A General MIDI bank has no place in the image: nothing to read.
      int slot = index > static_cast<std::uint32_t>(eBankUG) ? -1 : ImageSlotOfBank(static_cast<int>(index));
      if (slot < 0) return true;
      if (raw(Slices::ProgramSlot(slot), Slices::kProgSlotSize)) {
        m_marks.m_programBanks[slot] = true;
        if (m_upgrade) upgrader().programs(slot, kSoundsPerBank, true);
      }
      return true;
    }
    case kFTypeCombinationBank:
      if (index >= static_cast<std::uint32_t>(kCombiBankCount)) return false;
      if (raw(Slices::CombiBank(static_cast<int>(index)), Slices::kCombiBankSize)) {
        m_marks.m_combinationBanks[index] = true;
        if (m_upgrade) upgrader().combinations(static_cast<int>(index), kSoundsPerBank);
      }
      return true;
    case kFTypeProgram:
    case kFTypeWrappedProgram:
      if (currentSound(Slices::kCurrentProgram, kProgSize, Slices::kProgSelection)) upgrader().currentProgram();
      return true;
    case kFTypeCombination:
    case kFTypeWrappedCombination:
      if (currentSound(Slices::kCurrentCombi, kCombiSize, Slices::kCombiSelection)) upgrader().currentCombination();
      return true;
    case kFTypeSong:
    case kFTypeWrappedSong:
      if (currentSound(Slices::kCurrentSong, kCombiSize, Slices::kSongSelection)) upgrader().currentSong();
      return true;
    case kFTypeAllDrumKits:
      if (raw(Slices::kDrumKits, Slices::kDrumKitsSize)) {
        m_marks.m_drumKits = true;
        if (m_upgrade) upgrader().drumKits(0, kDrumKitCount);
      }
      return true;
    case kFTypeAllFormantMotions:
      if (raw(Slices::kFormantMotions, Slices::kFormantMotionsSize)) m_marks.m_formantMotions = true;
      return true;
    case kFTypeDrumKit:
      if (index >= static_cast<std::uint32_t>(kDrumKitCount)) return false;
      if (raw(Slices::kDrumKits + index * kDrumKitSize, kDrumKitSize)) {
        m_marks.m_drumKits = true;
        if (m_upgrade) upgrader().drumKits(static_cast<int>(index), 1);
      }
      return true;
    case kFTypeFormantMotion:
      if (index >= static_cast<std::uint32_t>(kFormantMotionCount)) return false;
      if (raw(Slices::kFormantMotions + index * kFormantMotionSize, kFormantMotionSize))
        m_marks.m_formantMotions = true;
      return true;
    default: return false;
  }
}

// The header parse, with the header's length for the loader.
bool parseHeader(std::istream& stream, FTYPE* type, unsigned char* kind, int* version, ePCMSET* set,
                 std::int32_t* lengthOut) {
  if (type) *type = kFTypeNone;
  if (kind) *kind = kDataKindOwn;
  if (version) *version = 0;
  if (set) *set = static_cast<ePCMSET>(0);
  unsigned char header[kNativeHeaderSize];
  stream.read(reinterpret_cast<char*>(header), sizeof header);
  if (stream.gcount() != static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header + 16, kIdentifier, sizeof kIdentifier) != 0)
    return false;
  int found = 0;
  for (int t = kFTypeAllData; t <= kFTypeFormantMotion && !found; ++t)
    if (std::memcmp(header, kNativeTypes[t - 1].tag, 4) == 0) found = t;
  if (!found) return false;
  const auto length = static_cast<std::int32_t>(ReadBE32(header + 4));
  if (length < kNativeTypes[found - 1].minimumLength) return false;
  // Version 2 is the writer's; 1 and 0 are older files, which the upgrade brings up to date. Others were never
  // written.
  const auto headerVersion = static_cast<std::int32_t>(ReadBE32(header + 8));
  if (headerVersion < 0 || headerVersion > 2) return false;
  if (lengthOut) *lengthOut = length;
  if (type) *type = static_cast<FTYPE>(found);
  if (version) *version = headerVersion;
  if (set && headerVersion >= 2) *set = static_cast<ePCMSET>(static_cast<std::int32_t>(ReadBE32(header + 24)));
  return true;
}

void arm(std::istream& stream) { stream.exceptions(std::ios::eofbit | std::ios::failbit | std::ios::badbit); }

// Back to where the stream started, for the next kind of stream to be tried.
void rewind(std::istream& stream, std::streampos start) {
  stream.exceptions(std::ios::goodbit);
  stream.clear();
  stream.seekg(start);
}

// The stream's bytes from position from to its end; the position stays where it was.
std::streamoff bytesFrom(std::istream& stream, std::streampos from) {
  const std::streampos here = stream.tellg();
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  stream.seekg(here);
  if (here == std::streampos(-1) || end == std::streampos(-1) || !stream) throw fileioerror("unknown format");
  return end - from;
}

// The body of the native stream whose header starts at headerAt and has just been parsed. The header's length
// counts everything after its first 8 bytes: one beyond the data is a stream cut short. The writer ends every body
// with a 4-byte trailer inside that length (only a program bank without a slot has neither body nor trailer), so a
// stream cut inside its last 4 bytes is refused too. Both are checked after the body, so that a cut stream fails
// like one that ends inside a block: what was read before the cut stays read and marked.
void loadNative(std::istream& stream, std::streampos headerAt, std::int32_t length, PERSISTPARAMS* params,
                CDirtyFlagSet& dirty, ePCMSET current, int version, const char* failure) {
  const std::streamoff available = bytesFrom(stream, headerAt);
  arm(stream);
  if (!LoadStreamNativeBody(stream, 0, params, dirty, current, version)) throw fileioerror(failure);
  const std::streamoff end = static_cast<std::streamoff>(static_cast<std::uint32_t>(length)) + 8;
  const std::streamoff bodyEnd = stream.tellg() - headerAt;
  if (end > available) throw fileioerror(failure);
  if (bodyEnd > static_cast<std::streamoff>(kNativeHeaderSize) && bodyEnd + kTrailerSize > end)
    throw fileioerror(failure);
  // A bank chunk's trailer holds its set of banks that hold data (zeros in chunks written before the set was kept).
  params->heldBanks = 0;
  params->originsRead = false;
  if (params->type == kFTypeBankChunk || params->type == kFTypeWrappedBankChunk) {
    unsigned char trailer[kTrailerSize];
    stream.read(reinterpret_cast<char*>(trailer), kTrailerSize);
    params->heldBanks = ReadBE32(trailer);
    // What the length holds beyond the trailer is blocks (none in chunks written before they were kept).
    if (params->origins != nullptr)
      params->originsRead = ReadRecordFlagsBlock(stream, static_cast<std::size_t>(end - (bodyEnd + kTrailerSize)),
                                                 params->filter, params->origins);
  }
}

bool loadNativeOrWrapped(std::istream& stream, PERSISTPARAMS* params, CDirtyFlagSet& dirty, ePCMSET current,
                         ePCMSET& stored) {
  const std::streampos start = stream.tellg();
  if (start == std::streampos(-1)) throw fileioerror("unknown format");
  FTYPE type = kFTypeNone;
  int version = 0;
  std::int32_t length = 0;
  if (parseHeader(stream, &type, nullptr, &version, &stored, &length)) {
    params->type = type;
    loadNative(stream, start, length, params, dirty, current, version, "load native failed");
    return true;
  }
  rewind(stream, start);
  if (ParseStreamVSTHeader(stream)) {
    const std::streampos inner = stream.tellg();
    if (!parseHeader(stream, &type, nullptr, &version, &stored, &length)) throw fileioerror("load VST failed");
    params->type = type;
    loadNative(stream, inner, length, params, dirty, current, version, "load VST failed");
    return true;
  }
  rewind(stream, start);
  return false;
}
}  // namespace

bool ParseStreamNativeHeader(std::istream& stream, FTYPE* type, unsigned char* kind, int* version, ePCMSET* set) {
  return parseHeader(stream, type, kind, version, set, nullptr);
}

namespace {
// The host's bytes read where they are: a whole-image chunk is not copied to learn its selection.
class CBytesBuf : public std::streambuf {
public:
  CBytesBuf(const void* data, std::size_t size) {
    char* begin = const_cast<char*>(static_cast<const char*>(data));
    setg(begin, begin, begin + size);
  }

protected:
  pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode) override {
    const off_type base = from == std::ios::beg ? 0 : from == std::ios::cur ? gptr() - eback() : egptr() - eback();
    if (offset < -base || offset > (egptr() - eback()) - base) return pos_type(off_type(-1));
    setg(eback(), eback() + base + offset, egptr());
    return pos_type(base + offset);
  }
  pos_type seekpos(pos_type position, std::ios::openmode which) override {
    return seekoff(off_type(position), std::ios::beg, which);
  }
};

// Steps over one compressed block by its length prefix; false when the stream ends first.
bool skipBlock(std::istream& stream) {
  unsigned char prefix[4];
  if (!stream.read(reinterpret_cast<char*>(prefix), 4)) return false;
  return static_cast<bool>(stream.seekg(static_cast<std::streamoff>(ReadBE32(prefix)), std::ios::cur));
}

bool skipBanks(std::istream& stream, int banks, bool (*selected)(const FXBFILTERINFO&, int), const FXBFILTERINFO& f) {
  for (int bank = 0; bank < banks; ++bank)
    if (selected(f, bank) && !skipBlock(stream)) return false;
  return true;
}
}  // namespace

std::optional<int> BankChunkSelectedNumber(const void* data, std::size_t size) {
  if (data == nullptr || size == 0) return std::nullopt;
  CBytesBuf bytes(data, size);
  std::istream stream(&bytes);
  if (!ParseStreamVSTHeader(stream)) {
    stream.clear();
    stream.seekg(0);
  }
  FTYPE type = kFTypeNone;
  if (!ParseStreamNativeHeader(stream, &type, nullptr, nullptr, nullptr) || type != kFTypeBankChunk)
    return std::nullopt;
  FXBFILTERINFO f{};
  if (!stream.read(reinterpret_cast<char*>(&f), sizeof f) || !BankFilterInRange(f)) return std::nullopt;
  if ((f.combiCount != 0 && !skipBanks(stream, kCombiBankCount, CombiBankSelected, f)) ||
      (f.songCount != 0 && !skipBlock(stream)) ||
      (f.progCount != 0 && !skipBanks(stream, kImageProgBankCount, ProgramSlotSelected, f)) ||
      (f.drumKitCount != 0 && !skipBlock(stream)) || (f.formantMotionCount != 0 && !skipBlock(stream)))
    return std::nullopt;
  // The current records, then the selections of combination, song and program.
  CURRENTSEL selections[3] = {};
  stream.seekg(static_cast<std::streamoff>(2 * kCombiSize + kProgSize), std::ios::cur);
  if (!stream.read(reinterpret_cast<char*>(selections), sizeof selections)) return std::nullopt;
  if (f.global != 0) stream.seekg(static_cast<std::streamoff>(kGlobalSize + 2), std::ios::cur);
  char mode = 0;
  if (!stream.get(mode)) return std::nullopt;
  // As the restore takes the mode: one beyond the sound modes is the combination's, an edit mode its play mode.
  const auto saved = static_cast<std::uint8_t>(mode);
  switch (SavedModeOf(saved >= 5 ? int{eModeCombiPlay} : int{saved})) {
    case eModeCombiPlay: return selections[0].number;
    case eModeMulti: return selections[1].number;
    case eModeProgPlay: return selections[2].number;
    default: return std::nullopt;
  }
}

bool loadBlock(std::istream& stream, void* destination, std::size_t size) {
  if (size == 0) return false;
  std::vector<unsigned char> bytes(size);
  stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (stream.gcount() != static_cast<std::streamsize>(size)) throw fileioerror("load native failed");
  if (std::memcmp(destination, bytes.data(), size) == 0) return false;
  std::memcpy(destination, bytes.data(), size);
  return true;
}

bool LoadStreamNativeBody(std::istream& stream, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                          ePCMSET current, int version) {
  if (!params || !params->pChunk) return false;
  const bool upgrade = PcmSetOf(current) == kPcmSet2 && (params->type == kFTypeAllData ? version == 1 : version <= 1);
  params->upgraded = upgrade;
  CLoadMarks marks(dirty);
  CBodyReader reader(stream, *params, marks.marks, upgrade);
  return reader.read(version);
}

bool PersistLoadStream(std::istream& stream, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty,
                       ePCMSET current, ePCMSET* stored) {
  std::ios::iostate mask = stream.exceptions();
  ePCMSET storedSet = static_cast<ePCMSET>(0);
  bool loaded = false;
  try {
    stream.exceptions(std::ios::goodbit);
    stream.clear();
    if (!params) throw fileioerror("invalid argument");
    loaded = loadNativeOrWrapped(stream, params, dirty, current, storedSet) ||
             LoadForeignStream(stream, params, dirty, current, storedSet);
    if (!loaded) throw fileioerror("unknown format");
  } catch (...) {
    loaded = false;
  }
  if (stored) *stored = storedSet;
  try {
    stream.exceptions(mask);
  } catch (...) {
    // The old mask reports the failure that already made the load false.
  }
  return loaded;
}

bool PersistLoadStream(const char* path, unsigned char, PERSISTPARAMS* params, CDirtyFlagSet& dirty, ePCMSET current,
                       ePCMSET* stored) {
  if (stored) *stored = static_cast<ePCMSET>(0);
  if (!path) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  return PersistLoadStream(file, 0, params, dirty, current, stored);
}
}  // namespace Z6200
