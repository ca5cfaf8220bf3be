#pragma once
// The parts native streams are built from: the VST-style header that can wrap a stream, the compressed parameter
// block that carries a bank of the bank chunk, and the scope that fills in a stream's length once its end is
// known. Main thread.

#include "files/PersistParams.h"

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace Z6200 {
inline constexpr std::size_t kVstPresetHeaderSize = 60;  // "FPCh"
inline constexpr std::size_t kVstBankHeaderSize = 160;   // "FBCh"

// Type 15 writes the bank header, 16-18 the preset header; any other type writes nothing and answers false.
bool SaveStreamVSTHeader(std::ostream& stream, unsigned char, const PERSISTPARAMS* params);
// True when a wrapper header starts at the current position; the stream then stands at the wrapped stream. On
// false the stream is left where reading stopped. Sizes in the header are not checked.
bool ParseStreamVSTHeader(std::istream& stream);

// A big-endian archive length, then the archive of size bytes of source.
void SaveVSTParameterBlock(std::ostream& stream, const void* source, unsigned long size);
// The same block from an archive made earlier.
void SaveVSTParameterArchive(std::ostream& stream, const unsigned char* archive, std::size_t length);
// Reads one block and, when it extracts to exactly size bytes, copies it over destination and sets changed when
// the bytes differed (changed is never cleared). False, destination untouched, for a block that is short, larger
// than any archive of size bytes, or does not extract to size bytes.
bool LoadVSTParameterBlock(std::istream& stream, void* destination, unsigned long size, bool& changed);

// The buffers a reader of many blocks keeps from one block to the next, so that they are allocated and their pages
// touched once per stream rather than once per block.
class CParameterBlockBuffers {
public:
  CParameterBlockBuffers() = default;
  ~CParameterBlockBuffers();
  CParameterBlockBuffers(const CParameterBlockBuffers&) = delete;
  CParameterBlockBuffers& operator=(const CParameterBlockBuffers&) = delete;

  unsigned char* Archive(std::size_t size);  // at least size bytes
  unsigned char* Data(std::size_t size);     // at least size bytes

private:
  std::vector<unsigned char> m_archive;
  unsigned char* m_data = nullptr;  // a large block (platform/LargeBlock.h)
  std::size_t m_dataSize = 0;
};

// The same, with buffers kept by the caller.
bool LoadVSTParameterBlock(std::istream& stream, void* destination, unsigned long size, bool& changed,
                           CParameterBlockBuffers& buffers);

// Remembers where a stream starts; finish() writes the stream's length (end - start - 8) at start + 4 and goes
// back to the end. The destructor finishes a scope that was not finished, unless an exception is unwinding, and
// never throws.
class ChunkWrite {
public:
  ChunkWrite(std::ostream& stream, std::streamoff start);
  ~ChunkWrite();
  ChunkWrite(const ChunkWrite&) = delete;
  ChunkWrite& operator=(const ChunkWrite&) = delete;

  void finish();

private:
  std::ostream& m_stream;
  std::streamoff m_start;
  bool m_finished = false;
  int m_uncaught;
};
}  // namespace Z6200
