#include "files/VstChunk.h"

#include "files/BigEndian.h"
#include "files/CVeldArchiver.h"
#include "platform/LargeBlock.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <istream>
#include <memory>
#include <ostream>
#include <vector>

namespace Z6200 {
namespace {
constexpr char kMagic[4] = {'C', 'c', 'n', 'k'};
constexpr char kPresetTag[4] = {'F', 'P', 'C', 'h'};
constexpr char kBankTag[4] = {'F', 'B', 'C', 'h'};
constexpr char kIdentifier[4] = {'V', 'J', '7', 'E'};
constexpr std::size_t kParsedBytes = 28;
}  // namespace

bool SaveStreamVSTHeader(std::ostream& stream, unsigned char, const PERSISTPARAMS* params) {
  if (!params) return false;
  const char* tag = nullptr;
  std::size_t size = 0;
  switch (params->type) {
    case kFTypeWrappedBankChunk:
      tag = kBankTag;
      size = kVstBankHeaderSize;
      break;
    case kFTypeWrappedProgram:
    case kFTypeWrappedCombination:
    case kFTypeWrappedSong:
      tag = kPresetTag;
      size = kVstPresetHeaderSize;
      break;
    default: return false;
  }
  char header[kVstBankHeaderSize] = {};
  std::memcpy(header, kMagic, 4);
  std::memcpy(header + 8, tag, 4);
  std::memcpy(header + 16, kIdentifier, 4);
  stream.write(header, static_cast<std::streamsize>(size));
  return true;
}

bool ParseStreamVSTHeader(std::istream& stream) {
  std::streampos start = stream.tellg();
  char header[kParsedBytes];
  stream.read(header, kParsedBytes);
  if (stream.gcount() != static_cast<std::streamsize>(kParsedBytes) || std::memcmp(header, kMagic, 4) != 0 ||
      std::memcmp(header + 16, kIdentifier, 4) != 0)
    return false;
  if (std::memcmp(header + 8, kPresetTag, 4) == 0)
    stream.seekg(start + static_cast<std::streamoff>(kVstPresetHeaderSize));
  else if (std::memcmp(header + 8, kBankTag, 4) == 0)
    stream.seekg(start + static_cast<std::streamoff>(kVstBankHeaderSize));
  else
    return false;
  return true;
}

void SaveVSTParameterBlock(std::ostream& stream, const void* source, unsigned long size) {
  std::size_t length = 0;
  std::unique_ptr<unsigned char[]> archive(
      CVeldArchiver::compressData(static_cast<const unsigned char*>(source), size, length));
  SaveVSTParameterArchive(stream, archive.get(), length);
}

void SaveVSTParameterArchive(std::ostream& stream, const unsigned char* archive, std::size_t length) {
  unsigned char prefix[4];
  WriteBE32(prefix, static_cast<std::uint32_t>(length));
  stream.write(reinterpret_cast<const char*>(prefix), 4);
  stream.write(reinterpret_cast<const char*>(archive), static_cast<std::streamsize>(length));
}

bool LoadVSTParameterBlock(std::istream& stream, void* destination, unsigned long size, bool& changed) {
  CParameterBlockBuffers buffers;
  return LoadVSTParameterBlock(stream, destination, size, changed, buffers);
}

bool LoadVSTParameterBlock(std::istream& stream, void* destination, unsigned long size, bool& changed,
                           CParameterBlockBuffers& buffers) {
  unsigned char prefix[4];
  stream.read(reinterpret_cast<char*>(prefix), 4);
  if (stream.gcount() != 4) return false;
  // The length comes from the file: the coder never makes an archive larger than its input plus its header,
  // so anything above that is not ours and is refused before it is allocated.
  std::uint32_t length = ReadBE32(prefix);
  if (length > size + CVeldArchiver::kHeaderSize) return false;
  unsigned char* archive = buffers.Archive(length);
  stream.read(reinterpret_cast<char*>(archive), static_cast<std::streamsize>(length));
  if (stream.gcount() != static_cast<std::streamsize>(length)) return false;
  unsigned char* data = buffers.Data(size);
  if (CVeldArchiver::extractData(archive, length, data, size) != size) return false;
  if (std::memcmp(destination, data, size) != 0) {
    changed = true;
    std::memcpy(destination, data, size);
  }
  return true;
}

unsigned char* CParameterBlockBuffers::Archive(std::size_t size) {
  if (m_archive.size() < size) m_archive.resize(size);
  return m_archive.data();
}

CParameterBlockBuffers::~CParameterBlockBuffers() { LargeBlockFree(m_data, m_dataSize); }

unsigned char* CParameterBlockBuffers::Data(std::size_t size) {
  // At least two megabytes, which hold the largest block of a bank chunk (the drum kits) and fill one huge page
  // where the system offers them: the buffer is then touched with one page fault rather than hundreds.
  constexpr std::size_t kLeast = std::size_t(2) << 20;
  if (m_data == nullptr || m_dataSize < size) {
    LargeBlockFree(m_data, m_dataSize);
    m_data = nullptr;
    m_dataSize = std::max(size, kLeast);
    m_data = static_cast<unsigned char*>(LargeBlockAllocate(m_dataSize));
  }
  return m_data;
}

ChunkWrite::ChunkWrite(std::ostream& stream, std::streamoff start)
    : m_stream(stream), m_start(start), m_uncaught(std::uncaught_exceptions()) {}

ChunkWrite::~ChunkWrite() {
  // A stream being abandoned for an error needs no length, and a destructor must not throw.
  if (m_finished || std::uncaught_exceptions() > m_uncaught) return;
  try {
    finish();
  } catch (...) {
  }
}

void ChunkWrite::finish() {
  m_finished = true;
  std::streamoff end = m_stream.tellp();
  if (end < m_start + 8) {
    m_stream.setstate(std::ios::badbit);  // the position is lost: the stream cannot be completed
    return;
  }
  unsigned char length[4];
  WriteBE32(length, static_cast<std::uint32_t>(end - m_start - 8));
  m_stream.seekp(m_start + 4);
  m_stream.write(reinterpret_cast<const char*>(length), 4);
  m_stream.seekp(end);
}
}  // namespace Z6200
