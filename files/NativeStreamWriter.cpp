/*
 * Turns the data image in PERSISTPARAMS into a native stream, bare or inside the VST wrapper, in
 * the byte order CBodyReader takes it back. PersistSaveStream picks the form by type; writeNative
 * then writes header and body between the start and the finish of a ChunkWrite, so the length is
 * settled once the last byte is out. The body is a run of image slices, compressed blocks in a
 * bank chunk, followed by a trailer and, for a bank chunk with origins, one more block. Helpers
 * report a refusal as false, writeNative raises it as an exception, and PersistSaveStream turns it
 * back into false for the caller.
 */
#include "files/NativeStreamWriter.h"

#include "files/BankFilter.h"
#include "files/BlockArchiveCache.h"
#include "files/BigEndian.h"
#include "files/CHfcFileStreamBuf.h"
#include "files/ImageSlices.h"
#include "files/PersistErrors.h"
#include "files/RecordFlagsBlock.h"
#include "files/VstChunk.h"

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Z6200 {
namespace {
// The reader compares these bytes at header offset 16 and takes a stream without them for another
// format.
constexpr char kIdentifier[4] = {'V', 'J', '7', 'E'};
constexpr char kZeros[8] = {};

// Copies ranges of the image to the stream without checking offsets, so callers settle bank, slot
// and index first. The archive cache may be null.
class CBodyWriter {
public:
  CBodyWriter(std::ostream& stream, const unsigned char* image, CBlockArchiveCache* archives)
      : m_stream(stream), m_image(image), m_archives(archives) {}

  void slice(std::size_t offset, std::size_t size) {
    m_stream.write(reinterpret_cast<const char*>(m_image + offset), static_cast<std::streamsize>(size));
  }
  // count must not exceed the 8 bytes of kZeros; the callers here pass 2 and 3.
  void zeros(std::size_t count) { m_stream.write(kZeros, static_cast<std::streamsize>(count)); }
  void bytes(const void* data, std::size_t size) {
    m_stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // With or without the cache, the reader extracts the block to the same size, so size has to
  // follow from the filter written ahead of it.
  void block(std::size_t offset, std::size_t size) {
    if (m_archives != nullptr)
      m_archives->write(m_stream, m_image, offset, size);
    else
      SaveVSTParameterBlock(m_stream, m_image + offset, size);
  }
  // A preset: the current sound's record and its selection.
  void currentSound(std::size_t record, std::size_t size, std::size_t selection) {
    slice(record, size);
    slice(selection, Slices::kSelectionSize);
  }
  // The three current sounds and their selections, as the all-data and bank-chunk bodies hold them.
  void currentState() {
    slice(Slices::kCurrentCombi, kCombiSize);
    // A current song record is kCombiSize long, unlike the records of the song bank, which take
    // kSongSize.
    slice(Slices::kCurrentSong, kCombiSize);
    slice(Slices::kCurrentProgram, kProgSize);
    slice(Slices::kCombiSelection, Slices::kSelectionSize);
    slice(Slices::kSongSelection, Slices::kSelectionSize);
    slice(Slices::kProgSelection, Slices::kSelectionSize);
  }

  // The state byte, three zero bytes and the knob state that close the all-data and bank-chunk bodies.
  void stateAndKnobs(const RTCSTAT& rtcStat) {
    slice(Slices::kMode, 1);
    zeros(3);
    // The knob state comes from the parameters, not from the image. The reader expects it from
    // version 1 on.
    bytes(&rtcStat, sizeof rtcStat);
  }

private:
  std::ostream& m_stream;
  const unsigned char* m_image;
  CBlockArchiveCache* m_archives;
};

// The filter goes out first because the reader derives from it which blocks follow and how large
// they are. The order below must stay that of CBodyReader::bankChunk, and BankChunkSelectedNumber
// steps through the same layout.
bool writeBankChunk(CBodyWriter& out, const PERSISTPARAMS& params) {
  const FXBFILTERINFO& f = params.filter;
  if (!BankFilterInRange(f)) return false;
  // The image has one song bank; a later one would lie beyond the songs.
  int songBank = static_cast<std::int8_t>(f.songBank) < 0 ? 0 : f.songBank;
  // A songBank byte of 0xFF is -1 as a signed byte and means bank 0, while 1 is refused. Without
  // songs the value does not matter.
  if (f.songCount != 0 && songBank != 0) return false;

  out.bytes(&f, sizeof f);
  // The count applies to each selected bank: with a count of 16, every one of them gives a block
  // of its first 16 records.
  if (f.combiCount != 0)
    for (int bank = 0; bank < kCombiBankCount; ++bank)
      if (CombiBankSelected(f, bank)) out.block(Slices::CombiBank(bank), f.combiCount * kCombiSize);
  if (f.songCount != 0) out.block(Slices::kSongs + songBank * Slices::kSongBankSize, f.songCount * kSongSize);
  if (f.progCount != 0)
    for (int slot = 0; slot < kImageProgBankCount; ++slot)
      if (ProgramSlotSelected(f, slot)) out.block(Slices::ProgramSlot(slot), f.progCount * kProgSize);
  if (f.drumKitCount != 0) out.block(Slices::kDrumKits, f.drumKitCount * kDrumKitSize);
  if (f.formantMotionCount != 0) out.block(Slices::kFormantMotions, f.formantMotionCount * kFormantMotionSize);
  out.currentState();
  // The two zero bytes belong to the global record: the reader skips them only when the filter's
  // global is set.
  if (f.global != 0) {
    out.slice(Slices::kGlobal, kGlobalSize);
    out.zeros(2);
  }
  out.stateAndKnobs(params.rtcStat);
  return true;
}

void writeAllData(CBodyWriter& out, const PERSISTPARAMS& params) {
  // One slice covers the combination banks, which the reader takes back bank by bank; this relies
  // on the banks lying next to each other in the image.
  out.slice(Slices::kCombis, kCombiBankCount * Slices::kCombiBankSize);
  out.slice(Slices::kSongs, Slices::kSongBankSize);
  out.slice(Slices::kPrograms, kImageProgBankCount * Slices::kProgSlotSize);
  out.slice(Slices::kDrumKits, Slices::kDrumKitsSize);
  out.slice(Slices::kFormantMotions, Slices::kFormantMotionsSize);
  out.currentState();
  out.slice(Slices::kGlobal, kGlobalSize);
  out.zeros(2);
  out.stateAndKnobs(params.rtcStat);
}

// Writes the body without its trailer; false for something outside the image.
bool writeBody(CBodyWriter& out, const PERSISTPARAMS& params) {
  const unsigned char* image = Slices::Bytes(params.pChunk);
  // The bank types take their bank from the image's current selection, whereas a single drum kit
  // or formant motion is chosen by params.index. Loading a bank uses params.index instead.
  switch (params.type) {
    case kFTypeAllData: writeAllData(out, params); return true;
    case kFTypeBankChunk:
    case kFTypeWrappedBankChunk: return writeBankChunk(out, params);
    case kFTypeAllPrograms: out.slice(Slices::kPrograms, kImageProgBankCount * Slices::kProgSlotSize); return true;
    case kFTypeAllCombinations: out.slice(Slices::kCombis, kCombiBankCount * Slices::kCombiBankSize); return true;
    case kFTypeAllSongs: out.slice(Slices::kSongs, Slices::kSongBankSize); return true;
    case kFTypeProgramBank: {
      // A General MIDI bank has no place in the image: a bare header would load as nothing, so
      // there is no such stream.
      int slot = ImageSlotOfBank(image[Slices::kProgSelection]);
      if (slot < 0) return false;
      out.slice(Slices::ProgramSlot(slot), Slices::kProgSlotSize);
      return true;
    }
    case kFTypeCombinationBank: {
      int bank = image[Slices::kCombiSelection];
      // The selection is an unsigned byte, so the upper bound is the only check needed.
      if (bank >= kCombiBankCount) return false;
      out.slice(Slices::CombiBank(bank), Slices::kCombiBankSize);
      return true;
    }
    case kFTypeProgram:
    case kFTypeWrappedProgram:
      out.currentSound(Slices::kCurrentProgram, kProgSize, Slices::kProgSelection);
      return true;
    case kFTypeCombination:
    case kFTypeWrappedCombination:
      out.currentSound(Slices::kCurrentCombi, kCombiSize, Slices::kCombiSelection);
      return true;
    case kFTypeSong:
    case kFTypeWrappedSong: out.currentSound(Slices::kCurrentSong, kCombiSize, Slices::kSongSelection); return true;
    case kFTypeAllDrumKits: out.slice(Slices::kDrumKits, Slices::kDrumKitsSize); return true;
    case kFTypeAllFormantMotions: out.slice(Slices::kFormantMotions, Slices::kFormantMotionsSize); return true;
    case kFTypeDrumKit:
      if (params.index >= static_cast<std::uint32_t>(kDrumKitCount)) return false;
      out.slice(Slices::kDrumKits + params.index * kDrumKitSize, kDrumKitSize);
      return true;
    case kFTypeFormantMotion:
      if (params.index >= static_cast<std::uint32_t>(kFormantMotionCount)) return false;
      out.slice(Slices::kFormantMotions + params.index * kFormantMotionSize, kFormantMotionSize);
      return true;
    default: return false;
  }
}

// This range test and the next depend on the FTYPE order: 1 to 14 are native, 15 to 18 wrapped.
bool isNative(FTYPE type) { return type >= kFTypeAllData && type <= kFTypeFormantMotion; }

bool isWrapped(FTYPE type) { return type >= kFTypeWrappedBankChunk && type <= kFTypeWrappedSong; }

void writeNative(std::ostream& stream, const PERSISTPARAMS* params, ePCMSET set) {
  // Takes the position before the header is written, since the length field lies within that
  // header.
  ChunkWrite length(stream, stream.tellp());
  if (!SaveStreamNativeHeader(stream, 0, params, set) || !SaveStreamNativeBody(stream, 0, params))
    throw std::runtime_error("save native failed");
  length.finish();
}
}  // namespace

const char* NativeStreamTag(FTYPE type) {
  // Indexed by FTYPE. The wrapped types reuse the native tags, so type 16 writes "trp " and loads
  // back as type 8.
  static const char* const kTags[] = {nullptr, "tra ", "trx ", "trpa", "trca", "trma", "trpb", "trcb", "trp ", "trc ",
                                      "trm ",  "trda", "trfa", "trd ", "trf ", "trx ", "trp ", "trc ", "trm "};
  if (type < kFTypeAllData || type > kFTypeWrappedSong) return nullptr;
  return kTags[type];
}

bool SaveStreamNativeHeader(std::ostream& stream, unsigned char, const PERSISTPARAMS* params, ePCMSET set) {
  const char* tag = params ? NativeStreamTag(params->type) : nullptr;
  if (!tag) return false;
  // Bytes 4 to 7, where the reader looks for the length, stay zero here; a caller using this
  // function alone has to fill them in.
  unsigned char header[kNativeHeaderSize] = {};
  std::memcpy(header, tag, 4);
  WriteBE32(header + 8, kNativeVersion);
  std::memcpy(header + 16, kIdentifier, 4);
  WriteBE32(header + 24, static_cast<std::uint32_t>(set));
  stream.write(reinterpret_cast<const char*>(header), sizeof header);
  return true;
}

bool SaveStreamNativeBody(std::ostream& stream, unsigned char, const PERSISTPARAMS* params) {
  if (!params || !params->pChunk) return false;
  CBodyWriter out(stream, Slices::Bytes(params->pChunk), params->archives);
  // A refusal here can come after the header is already in the stream.
  if (!writeBody(out, *params)) return false;
  // The bank chunk's trailer carries its set of banks that hold data; every other trailer is zeros.
  unsigned char trailer[kNativeTrailerSize] = {};
  const bool bankChunk = params->type == kFTypeBankChunk || params->type == kFTypeWrappedBankChunk;
  if (bankChunk) WriteBE32(trailer, params->heldBanks);
  // The trailer counts towards the header's length, and the reader refuses a stream whose length
  // leaves no room for it.
  out.bytes(trailer, sizeof trailer);
  // After the trailer, where a reader that knows no blocks never looks: the origins of the records it carries.
  if (bankChunk && params->origins != nullptr) WriteRecordFlagsBlock(stream, params->filter, *params->origins);
  return true;
}

// On false, part of the stream may already have been written, so the caller must discard the
// output.
bool PersistSaveStream(std::ostream& stream, unsigned char, const PERSISTPARAMS* params, ePCMSET set) {
  std::ios::iostate mask = stream.exceptions();
  bool saved = false;
  try {
    // An error left from earlier use would make the next call throw at once. With the new mask, a
    // failed write throws and ends in the catch below.
    stream.clear();
    stream.exceptions(std::ios::badbit | std::ios::failbit);
    if (!params || !params->pChunk) throw fileioerror("invalid argument");
    if (isNative(params->type)) {
      writeNative(stream, params, set);
    } else if (isWrapped(params->type)) {
      ChunkWrite wrapperLength(stream, stream.tellp());
      if (!SaveStreamVSTHeader(stream, 0, params)) throw std::runtime_error("save VST failed");
      writeNative(stream, params, set);
      // Finished after the native stream, so that the wrapper's length takes in the whole of it.
      wrapperLength.finish();
    } else {
      throw fileioerror("invalid argument");
    }
    saved = true;
  } catch (...) {
  }
  try {
    stream.exceptions(mask);
  } catch (...) {
    // The old mask reports the failure that already made the save false.
  }
  return saved;
}

bool PersistSaveStream(const char* path, unsigned char, const PERSISTPARAMS* params, ePCMSET set) {
  if (!path || !*path) return false;
  std::string full = path;
  std::size_t slash = full.rfind('/');
  // "a/b.trx" splits into "a/" and "b.trx"; a bare "b.trx" goes to the current folder ".".
  std::string folder = slash == std::string::npos ? "." : full.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
  CHfcFile file;
  if (!file.MacCreateOpen(folder.c_str(), name.c_str(), CHfcFile::kModeWrite, 0, 0)) return false;
  CHfcFileStreamBuf buffer(file);
  std::ostream stream(&buffer);
  if (!PersistSaveStream(stream, 0, params, set)) return false;  // the temporary file is discarded with the file object
  // Buffered bytes have to reach the file before Close. When the sync fails, Close is not called
  // and the save counts as failed.
  return buffer.pubsync() == 0 && file.Close();
}
}  // namespace Z6200
