/*
 * Walks a PCG file from its header through chunks, bank sub-chunks and records, and writes what it
 * can use into the data image. walk first settles the file's model, parameter version and PCM set,
 * which steer the dispatch and the conversions, so no chunk may be read before it. Bank records
 * and global data are converted in storages, formant motions go in as they are, and m_setter is
 * given m_dirty with each write. Pattern names wait in m_names until the walk has ended. Broken
 * structure throws, while chunks of an unknown kind are skipped.
 */
#include "files/CImportPcg.h"

#include "files/BigEndian.h"
#include "files/CDirtyFlagSet.h"
#include "files/DataStorages.h"
#include "files/DirtyFlagMerge.h"
#include "files/PersistErrors.h"
#include "files/SiblingStorages.h"
#include "files/SoundStorages.h"
#include "model/UserPatternName.h"
#include "model/HostProxy.h"
#include "model/RemoteImage.h"
#include "platform/CHfcCriticalSection.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <stdexcept>

using namespace Z6200;

namespace {
// 16 bytes of file header and the 12 bytes of the PCG1 header that follows it; the body starts
// here.
constexpr std::size_t kFileHeaderSize = 28;
constexpr std::size_t kChunkHeaderSize = 12;
constexpr unsigned char kProductOwn = 0x75;
constexpr unsigned char kProductH47 = 0x85;
constexpr std::uint32_t kBankIdTessel = 0x8000;
constexpr std::uint32_t kBankIdUser = 0x20000;  // + 0-6: the user banks
constexpr int kUserBanks = 7;
constexpr int kUserPatternNames = 1000;

[[noreturn]] void fail(const char* message) { throw ImportPcgError(message); }

// A short read is told by gcount, so a file that ends early throws instead of leaving part of the
// target unfilled.
void readExact(std::istream& stream, void* to, std::size_t size) {
  stream.read(static_cast<char*>(to), static_cast<std::streamsize>(size));
  if (stream.gcount() != static_cast<std::streamsize>(size)) fail("illegal parameter size");
}

// The bytes are allocated before they are read, so callers pass a size already held against the
// enclosing chunk, which keeps the allocation within the size of the file.
std::vector<unsigned char> readBytes(std::istream& stream, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  readExact(stream, bytes.data(), size);
  return bytes;
}

void seekTo(std::istream& stream, std::streamoff position) {
  stream.seekg(position);
  if (!stream) fail("illegal parameter size");
}

// Tags are four bytes without a closing zero, so they are compared by length and not as strings.
bool is(const char* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// Gives 0-6 for a user bank id and -1 for any other, which the mappings below pass on so that the
// writers skip the bank. Id 0x20002 gives 2, and from it program slot 8, combination bank 9 and
// first drum kit 64.
int userBank(std::uint32_t bankId) {
  return bankId >= kBankIdUser && bankId < kBankIdUser + kUserBanks ? static_cast<int>(bankId - kBankIdUser) : -1;
}

// Program slots 0-4 by id, the Tessel bank 0x8000 to slot 5, user banks to slots 6-12.
int programSlotOf(std::uint32_t bankId) {
  if (bankId <= 4) return static_cast<int>(bankId);
  if (bankId == kBankIdTessel) return eBankIF;
  int user = userBank(bankId);
  return user < 0 ? -1 : 6 + user;
}

// Combinations have seven banks ahead of the user banks, so 0x20006 ends at bank 13, the last of
// the 14 that CDirtyFlagSet counts.
int combinationBankOf(std::uint32_t bankId) {
  if (bankId <= 6) return static_cast<int>(bankId);
  int user = userBank(bankId);
  return user < 0 ? -1 : 7 + user;
}

// Bank 0 holds the kits from 0 and each user bank 16 kits from 32 on: 0x20000 starts at kit 32,
// 0x20006 at 128.
int firstDrumKitOf(std::uint32_t bankId) {
  if (bankId == 0) return 0;
  int user = userBank(bankId);
  return user < 0 ? -1 : 32 + 16 * user;
}

// The storage converts itself in place, so the data is fetched only after the conversion; fetched
// earlier it would still be in the file's version.
template <typename Storage>
RemoteSynthSetter::Record converted(Storage& storage, EPcmSet target) {
  storage.convertToZ6200Version2(target);
  RemoteSynthSetter::Record out;
  storage.getData(out);
  return out;
}

// A sibling record has another layout, so its converter fills a fresh storage of this model, and
// the image bytes are taken from that one.
template <typename Sibling, typename Own>
RemoteSynthSetter::Record convertedSibling(const Sibling& storage, EPcmSet target) {
  Own own;
  storage.convertToZ6200Version2(target, own);
  RemoteSynthSetter::Record out;
  own.getData(out);
  return out;
}
}  // namespace

// The image, the dirty set and the lock are kept as pointers and must outlive the importer.
CImportPcg::CImportPcg(CHUNK_REMOTESYNTH* image, EPcmSet target, CDirtyFlagSet& dirty, CHfcCriticalSection* namesLock)
    : m_setter(image), m_image(image), m_target(target), m_dirty(&dirty), m_namesLock(namesLock) {}

// Every fault leaves as the documented error, whatever the library or a storage threw for it.
bool CImportPcg::import(std::istream& stream) {
  // Names left by an earlier import that failed must not be handed over by this one.
  m_names.clear();
  bool walked = false;
  try {
    walked = walk(stream);
  } catch (const ImportPcgError&) {
    // Passed on as it is, so that the reason given by fail survives the general handler below.
    throw;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it has to be caught ahead of it to keep its own
    // message.
    fail("out of memory");
  } catch (const std::exception&) {
    fail("illegal parameter size");
  }
  // The names replace the holder's only now that nothing can fail any more.
  if (walked && !m_names.empty()) {
    // The holder is loaded under the lock and tested again, since the test made during the walk
    // was not under it. The copy writes 1,000 names, so the holder must have room for them all.
    CCriticalSectionGuard guard(m_namesLock);
    if (CUserPatternName* names = CUserPatternNameHolder::theInstance.load())
      std::copy(m_names.begin(), m_names.end(), names);
  }
  return walked;
}

bool CImportPcg::walk(std::istream& stream) {
  // A failure bit left by an earlier reader would make the seeks below do nothing.
  stream.clear();
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(0);
  if (!stream || size < static_cast<std::streamoff>(kFileHeaderSize)) fail("illegal size");
  // Bytes 0-3 are the tag, 4 the product, 6 and 7 the version, and 8 the PCM set, which is looked
  // at only for version 2.1 of this model.
  unsigned char head[16];
  readExact(stream, head, sizeof head);
  if (!is(reinterpret_cast<const char*>(head), "VELD") || head[5] != 0) fail("unknown format");
  const unsigned char product = head[4];
  if (product == kProductH47) {
    if (head[6] != 2 || head[7] != 0) fail("unknown version number");
    m_fileVersion = kParamVersionH47;
    m_filePcmSet = kPcmSetH47;
  } else if (product == kProductOwn) {
    // Version 2.0 is taken as parameter version 1 with PCM set 1 whatever byte 8 holds. In version
    // 2.1 byte 8 chooses the set: 0 for set 1, 1 for set 2, and a higher value is refused.
    if (head[6] == 2 && head[7] == 0) {
      m_fileVersion = kParamVersion1;
      m_filePcmSet = kPcmSet1;
    } else if (head[6] == 2 && head[7] == 1 && head[8] <= 1) {
      m_fileVersion = kParamVersion2;
      m_filePcmSet = head[8] == 0 ? kPcmSet1 : kPcmSet2;
    } else {
      fail("unknown version number");
    }
  } else {
    fail("unknown product ID");
  }
  unsigned char pcg[12];
  readExact(stream, pcg, sizeof pcg);
  if (!is(reinterpret_cast<const char*>(pcg), "PCG1")) fail("unknown format");
  // Read as signed, so a length with its top bit set turns negative and is refused. A file of 128
  // bytes may declare a body of at most 100; bytes after a shorter body are not read.
  const auto bodyLength = static_cast<std::int32_t>(ReadBE32(pcg + 4));
  if (bodyLength < 0 || bodyLength > size - static_cast<std::streamoff>(kFileHeaderSize))
    fail("illegal parameter size");
  if (ReadBE16(pcg + 8) != 0) fail("unknown PCG version number");
  return m_fileVersion == kParamVersionH47 ? importW25880(stream, bodyLength) : importZ6200(stream, bodyLength);
}

// The header is a 4-byte tag, a 4-byte length that leaves out the header itself, and a 2-byte word
// that the importers compare with the value they expect. The last two bytes are ignored.
CImportPcg::SChunkHeader CImportPcg::readChunkHeader(std::istream& stream) {
  unsigned char bytes[kChunkHeaderSize];
  readExact(stream, bytes, sizeof bytes);
  SChunkHeader header;
  std::memcpy(header.tag, bytes, 4);
  header.length = static_cast<std::int32_t>(ReadBE32(bytes + 4));
  header.word = ReadBE16(bytes + 8);
  return header;
}

// One body walk for both models; the chunk kinds differ.
bool CImportPcg::importZ6200(std::istream& stream, std::int64_t length) {
  std::int64_t left = length;
  while (left > 0) {
    // A remainder of 1 to 11 bytes cannot hold a header and fails the import instead of being
    // passed over.
    if (left < static_cast<std::int64_t>(kChunkHeaderSize)) fail("illegal parameter size");
    const SChunkHeader chunk = readChunkHeader(stream);
    // A negative length would lead the walk back onto this header for ever.
    if (chunk.length < 0 || chunk.length > left - static_cast<std::int64_t>(kChunkHeaderSize))
      fail("illegal parameter size");
    left -= kChunkHeaderSize + chunk.length;
    // The start is noted before a handler reads, so the seek at the end of the loop finds the next
    // chunk whether the handler read all of this one, a part or nothing.
    const std::streamoff start = stream.tellg();
    const bool h47 = m_fileVersion == kParamVersionH47;
    if (is(chunk.tag, "PRG1") || is(chunk.tag, "CMB1") || is(chunk.tag, "DKT1"))
      importBank(stream, chunk, h47);
    else if (is(chunk.tag, "GLB1"))
      h47 ? importW25880Global(stream, chunk.length, chunk.word) : importZ6200Global(stream, chunk.length, chunk.word);
    else if (is(chunk.tag, "FRM1") && !h47)
      importZ6200FormantMotion(stream, chunk.length, chunk.word);
    else if (is(chunk.tag, "DPI1") && !h47)
      importZ6200UserPattern(stream, chunk.length, 0);
    seekTo(stream, start + chunk.length);
  }
  return true;
}

// Both models share the walk, which tells them apart by the m_fileVersion that walk has set.
bool CImportPcg::importW25880(std::istream& stream, std::int64_t length) { return importZ6200(stream, length); }

void CImportPcg::importBank(std::istream& stream, const SChunkHeader& chunk, bool h47) {
  const std::streamoff end = stream.tellg() + static_cast<std::streamoff>(chunk.length);
  std::int64_t left = chunk.length;
  for (;;) {
    // An empty bank chunk fails here, as the loop expects at least one sub-chunk, and so does a
    // rest of 1 to 11 bytes after the last one.
    if (left <= 11) fail("illegal parameter size");
    const SChunkHeader sub = readChunkHeader(stream);
    // The sub-chunk must have room for the 12 bytes of count, record size and bank id, and must
    // end within the chunk.
    if (sub.length < 12 || sub.length > left - 12 || left - 12 < 12) fail("illegal parameter size");
    unsigned char bank[12];
    readExact(stream, bank, sizeof bank);
    const auto count = static_cast<std::int32_t>(ReadBE32(bank));
    const auto size = static_cast<std::int32_t>(ReadBE32(bank + 4));
    const std::uint32_t bankId = ReadBE32(bank + 8);
    // The records must lie inside the sub-chunk's own data, computed where nothing overflows.
    const std::int64_t records = static_cast<std::int64_t>(count) * size;
    // With a chunk of 1,048 bytes and a sub-chunk of 1,036, two records of 512 make 1,024, which
    // just fits both limits: 1,048 - 24 and 1,036 - 12. The step below then leaves 1,048 - 12 -
    // 1,036 = 0 and ends the loop.
    if (count < 0 || size < 0 || records > left - 24 || records > sub.length - 12) fail("illegal parameter size");
    // All data of the sub-chunk is read, even beyond the records, so the stream stands at the next
    // sub-chunk header.
    const std::vector<unsigned char> data = readBytes(stream, static_cast<std::size_t>(sub.length - 12));
    importBankRecords(chunk, sub, count, size, bankId, data.data(), h47);
    left -= 12 + static_cast<std::int64_t>(sub.length);
    if (left == 0) break;
  }
  seekTo(stream, end);
}

void CImportPcg::importBankRecords(const SChunkHeader& chunk, const SChunkHeader& sub, std::int32_t count,
                                   std::int32_t size, std::uint32_t bankId, const unsigned char* first, bool h47) {
  using Writer = void (CImportPcg::*)(int, int, std::uint32_t, const unsigned char*);
  // One row ties a model and a pair of tags to the words it must carry, the switch that allows it
  // and the method that writes it. A new bank kind needs a row here, and its chunk tag must also
  // reach importBank.
  struct SBankKind {
    const char* tag;
    const char* subTag;
    bool h47;
    std::uint16_t word;
    std::uint16_t subWord;
    bool CImportPcg::*enabled;
    Writer writer;
  };
  static const SBankKind kKinds[] = {
      {"PRG1", "PBK1", false, 0, 16, &CImportPcg::m_importPcmPrograms, &CImportPcg::importZ6200PCMProgramBank},
      {"PRG1", "MBK1", false, 0, 16, &CImportPcg::m_importTesselPrograms, &CImportPcg::importZ6200TesselProgramBank},
      {"CMB1", "CBK1", false, 16, 16, &CImportPcg::m_importCombinations, &CImportPcg::importZ6200CombinationBank},
      {"DKT1", "DBK1", false, 16, 16, &CImportPcg::m_importDrumKits, &CImportPcg::importZ6200DrumKitBank},
      {"PRG1", "PBK1", true, 0, 32, &CImportPcg::m_importPcmPrograms, &CImportPcg::importW25880PCMProgramBank},
      {"CMB1", "CBK1", true, 32, 32, &CImportPcg::m_importCombinations, &CImportPcg::importW25880CombinationBank},
      {"DKT1", "DBK1", true, 32, 32, &CImportPcg::m_importDrumKits, &CImportPcg::importW25880DrumKitBank},
  };
  for (const SBankKind& kind : kKinds)
    if (kind.h47 == h47 && is(chunk.tag, kind.tag) && is(sub.tag, kind.subTag)) {
      // A known kind that is switched off or has other words is skipped without an error, and the
      // search ends, since no other row has the same model and tags.
      if (this->*kind.enabled && chunk.word == kind.word && sub.word == kind.subWord)
        (this->*kind.writer)(count, size, bankId, first);
      return;
    }
}

void CImportPcg::importZ6200PCMProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int slot = programSlotOf(bankId);
  if (slot < 0) return;
  for (int n = 0; n < count; ++n) {
    // The index is widened before it is multiplied, so the offset is not computed in int.
    Z6200PcmProgramStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion, m_filePcmSet);
    m_setter.setProgram(slot, n, converted(storage, m_target), m_dirty);
  }
}

// A Tessel program's own data is shorter than a program slot; the rest of the slot keeps what the image holds.
void CImportPcg::importZ6200TesselProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int slot = programSlotOf(bankId);
  if (slot < 0) return;
  for (int n = 0; n < count; ++n) {
    Z6200TesselProgramStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion, m_filePcmSet);
    const Record data = converted(storage, m_target);
    // This method reads the image slot itself, so an index past the bank must be stopped before
    // the access below.
    if (n >= kSoundsPerBank) continue;
    const unsigned char* current = m_image->programs[slot][n].raw;
    Record program(current, current + kProgSize);
    // The converted data overlays the start of the copied slot, and the smaller of the two sizes
    // keeps it inside the slot.
    std::copy_n(data.begin(), std::min(data.size(), kProgSize), program.begin());
    m_setter.setProgram(slot, n, program, m_dirty);
  }
}

void CImportPcg::importZ6200CombinationBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int bank = combinationBankOf(bankId);
  if (bank < 0) return;
  for (int n = 0; n < count; ++n) {
    Z6200CombinationStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion, m_filePcmSet);
    m_setter.setCombination(bank, n, converted(storage, m_target), m_dirty);
  }
}

void CImportPcg::importZ6200DrumKitBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int kit = firstDrumKitOf(bankId);
  if (kit < 0) return;
  for (int n = 0; n < count; ++n) {
    DrumKitStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion, m_filePcmSet);
    // Kits are numbered through all banks: record 3 of bank 0x20001 becomes kit 48 + 3 = 51.
    m_setter.setDrumKit(kit + n, converted(storage, m_target), m_dirty);
  }
}

void CImportPcg::importW25880PCMProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int slot = programSlotOf(bankId);
  if (slot < 0) return;
  for (int n = 0; n < count; ++n) {
    W25880PcmProgramStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion, m_filePcmSet);
    m_setter.setProgram(slot, n, convertedSibling<W25880PcmProgramStorage, Z6200PcmProgramStorage>(storage, m_target),
                        m_dirty);
  }
}

void CImportPcg::importW25880CombinationBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  const int bank = combinationBankOf(bankId);
  if (bank < 0) return;
  for (int n = 0; n < count; ++n) {
    // Unlike the sibling's program storage, this one is not given the file's PCM set.
    W25880CombinationStorage storage(first + static_cast<std::size_t>(n) * size, size, m_fileVersion);
    m_setter.setCombination(
        bank, n, convertedSibling<W25880CombinationStorage, Z6200CombinationStorage>(storage, m_target), m_dirty);
  }
}

void CImportPcg::importW25880DrumKitBank(int count, int size, std::uint32_t bankId, const unsigned char* first) {
  // Both models use the same drum kit storage, which is told the file's version and PCM set and so
  // needs no sibling converter.
  importZ6200DrumKitBank(count, size, bankId, first);
}

void CImportPcg::importZ6200Global(std::istream& stream, std::int32_t length, std::uint16_t word) {
  // A chunk of another length or word is left unread, and the walk moves past it without an error.
  if (!m_importGlobal || word != 16 || length != static_cast<std::int32_t>(Z6200GlobalStorage::kSize)) return;
  const std::vector<unsigned char> data = readBytes(stream, static_cast<std::size_t>(length));
  Z6200GlobalStorage storage(data.data(), data.size(), m_fileVersion);
  storage.convertToZ6200Version2();
  Record global;
  storage.getData(global);
  m_setter.setGlobal(global, m_dirty);
}

// The sibling model's global data replaces only the settings it has; the rest stays as the image holds it.
void CImportPcg::importW25880Global(std::istream& stream, std::int32_t length, std::uint16_t word) {
  if (!m_importGlobal || word != 32) return;
  Record current;
  // The current settings are read first and written back whole, so those the sibling converter
  // does not touch return unchanged.
  m_setter.getGlobal(current);
  Z6200GlobalStorage global(current.data(), current.size(), kParamVersion2);
  const std::vector<unsigned char> data = readBytes(stream, static_cast<std::size_t>(length));
  W25880GlobalStorage sibling(data.data(), data.size(), m_fileVersion);
  sibling.convertToZ6200Version2(global);
  global.getData(current);
  m_setter.setGlobal(current, m_dirty);
}

void CImportPcg::importZ6200FormantMotion(std::istream& stream, std::int32_t length, std::uint16_t word) {
  // 13 is the 12-byte header and at least one byte of data.
  if (!m_importFormantMotions || word != 0 || length < 13) return;
  unsigned char header[12];
  readExact(stream, header, sizeof header);
  const auto count = static_cast<std::int32_t>(ReadBE32(header));
  const auto size = static_cast<std::int32_t>(ReadBE32(header + 4));
  // The length must match exactly, computed in 64 bits: two motions of 512 bytes would need 12 +
  // 1,024 = 1,036. A mismatch skips the chunk and does not fail the import.
  if (count <= 0 || size < 0 || length != 12 + static_cast<std::int64_t>(count) * size) return;
  // The image keeps motions of exactly its record size at indexes 0-15; others would be read only to be dropped.
  if (size != static_cast<std::int32_t>(kFormantMotionSize)) return;
  for (int i = 0; i < std::min(count, kFormantMotionCount); ++i)
    m_setter.setFormantMotion(i, readBytes(stream, kFormantMotionSize), m_dirty);
}

// The first "DPN1" list says which names the records of "DPD1" give, in order. Counts are checked against the
// sub-chunk that holds them, and an index beyond the 1,000 names names nothing.
void CImportPcg::importZ6200UserPattern(std::istream& stream, std::int32_t length, std::uint16_t) {
  if (!m_importUserPatternNames || !CUserPatternNameHolder::theInstance.load() || length < 13) return;
  // The file's names replace all of them: those it does not give start over.
  m_names.assign(kUserPatternNames, CUserPatternName("InitDrumPattern"));
  std::vector<std::uint16_t> indexes;
  std::int64_t left = length;
  while (left >= static_cast<std::int64_t>(kChunkHeaderSize)) {
    const SChunkHeader sub = readChunkHeader(stream);
    if (sub.length < 0 || sub.length > left - static_cast<std::int64_t>(kChunkHeaderSize))
      fail("illegal parameter size");
    left -= kChunkHeaderSize + sub.length;
    const std::streamoff start = stream.tellg();
    // A further DPN1 counts as the list only while no index has been read, so an empty first list
    // does not block the next one.
    const bool list = is(sub.tag, "DPN1") && indexes.empty();
    if (list || is(sub.tag, "DPD1")) {
      if (sub.length < 12) fail("illegal parameter size");
      unsigned char header[12];
      readExact(stream, header, sizeof header);
      const auto count = static_cast<std::int32_t>(ReadBE32(header));
      const std::int64_t entrySize = list ? 4 : 32;
      // A list entry takes 4 bytes and a name 32, so three names need a sub-chunk of at least 12 +
      // 96 = 108 bytes.
      if (count < 0 || count * entrySize > sub.length - 12) fail("illegal parameter size");
      if (!list) {
        // Names that come before a list cannot be placed. The loop ends, and all names keep the
        // default given above.
        if (indexes.empty()) break;
        // More records than the list has indexes for: the list is shorter than declared.
        if (static_cast<std::size_t>(count) > indexes.size()) fail("illegal parameter size");
        for (std::int32_t i = 0; i < count; ++i) {
          char record[33] = {};  // a name of 32 characters has no zero of its own
          readExact(stream, record, 32);
          // Record i belongs to index i of the list: with indexes 5, 900 and 1200, the second
          // record names pattern 900 and the third is read but dropped.
          const std::uint16_t index = indexes[static_cast<std::size_t>(i)];
          if (index < kUserPatternNames) m_names[index].SetString(record);
        }
        break;
      }
      for (std::int32_t i = 0; i < count; ++i) {
        unsigned char entry[4];
        readExact(stream, entry, sizeof entry);
        // The index is in the first two bytes of the entry; the other two are not used.
        indexes.push_back(ReadBE16(entry));
      }
    }
    seekTo(stream, start + sub.length);
  }
}

bool CImportPcg::importPcgData(std::istream& stream, CHUNK_REMOTESYNTH* image, EPcmSet target, CDirtyFlagSet& dirty,
                               CHfcCriticalSection* namesLock) {
  try {
    if (!image) fail("CHUNK_REMOTESYNTH is null");
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>(*image);
    // The marks are collected apart from dirty, so a failed import leaves the caller's flags as
    // they were.
    CDirtyFlagSet marks;
    CImportPcg importer(copy.get(), target, marks, namesLock);
    if (!importer.import(stream)) return false;
    *image = *copy;
    // Merging keeps the marks dirty already had from earlier loads, which assigning would lose.
    MergeDirtyFlags(dirty, marks);
    return true;
  } catch (...) {
    return false;
  }
}

// Reads the same 28 bytes as walk and leaves the stream after them, so a caller that goes on
// reading from the start must seek back. The version rules here and in walk have to change
// together.
bool CImportPcg::getPcgStreamInfoEx(std::istream& stream, int* kind) {
  try {
    unsigned char head[16];
    unsigned char pcg[12];
    stream.read(reinterpret_cast<char*>(head), sizeof head);
    if (stream.gcount() != static_cast<std::streamsize>(sizeof head)) return false;
    stream.read(reinterpret_cast<char*>(pcg), sizeof pcg);
    if (stream.gcount() != static_cast<std::streamsize>(sizeof pcg)) return false;
    if (!is(reinterpret_cast<const char*>(head), "VELD") || head[5] != 0 ||
        !is(reinterpret_cast<const char*>(pcg), "PCG1") || ReadBE16(pcg + 8) != 0 || head[6] != 2)
      return false;
    if (head[4] == kProductH47 && head[7] == 0) {
      if (kind) *kind = 1;
      return true;
    }
    if (head[4] != kProductOwn || head[7] > 1) return false;
    // kind is set before the PCM set byte is tested, so it means something only when the result is
    // true.
    if (kind) *kind = 0;
    return head[7] == 0 || head[8] <= 1;
  } catch (...) {
    return false;
  }
}
