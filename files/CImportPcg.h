#pragma once
// Imports the synthesizer's PCG files, of this model (product 0x75) and of the sibling model H47 (0x85), into the
// data image: every record goes through its storage (H47 records first through the sibling converters) to the
// current parameter version and the target PCM set, and is written by the image setter, which marks what
// changed. Files come from anywhere: every length and count is checked against what is left before it is used.
// Main thread.

#include "files/RecordTypes.h"
#include "files/RemoteSynthSetter.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class CDirtyFlagSet;
class CHfcCriticalSection;
namespace Z6200 {
class CUserPatternName;
}

class CImportPcg {
public:
  // Throws ImportPcgError "CHUNK_REMOTESYNTH is null" for a null image. namesLock guards the user drum-pattern
  // names (the model lock the link writes them under); null when nobody else uses them.
  CImportPcg(Z6200::CHUNK_REMOTESYNTH* image, EPcmSet target, CDirtyFlagSet& dirty,
             CHfcCriticalSection* namesLock = nullptr);

  // Validates the header and walks the body from position 0 into the bound image; true when the body was walked
  // to its end. Every fault throws ImportPcgError with the reason; records written before it stay written. The
  // user drum-pattern names are kept aside and replace the names (under namesLock) only after the whole walk.
  bool import(std::istream& stream);

  // Imports into a copy of the image, which replaces the image and marks dirty only when the whole file was
  // read: a file that fails part-way changes nothing, user drum-pattern names included. False for any fault.
  static bool importPcgData(std::istream& stream, Z6200::CHUNK_REMOTESYNTH* image, EPcmSet target, CDirtyFlagSet& dirty,
                            CHfcCriticalSection* namesLock = nullptr);
  // From the stream's position, without seeking: true for a header import accepts, kind 0 for this model and 1
  // for H47. The file size and body length are not checked.
  static bool getPcgStreamInfoEx(std::istream& stream, int* kind);

private:
  struct SChunkHeader {
    char tag[4];
    std::int32_t length;
    std::uint16_t word;
  };
  using Record = RemoteSynthSetter::Record;

  bool walk(std::istream& stream);
  SChunkHeader readChunkHeader(std::istream& stream);
  bool importZ6200(std::istream& stream, std::int64_t length);
  bool importW25880(std::istream& stream, std::int64_t length);
  void importBank(std::istream& stream, const SChunkHeader& chunk, bool h47);
  void importBankRecords(const SChunkHeader& chunk, const SChunkHeader& sub, std::int32_t count, std::int32_t size,
                         std::uint32_t bankId, const unsigned char* first, bool h47);
  void importZ6200PCMProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importZ6200TesselProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importZ6200CombinationBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importZ6200DrumKitBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importW25880PCMProgramBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importW25880CombinationBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importW25880DrumKitBank(int count, int size, std::uint32_t bankId, const unsigned char* first);
  void importZ6200Global(std::istream& stream, std::int32_t length, std::uint16_t word);
  void importW25880Global(std::istream& stream, std::int32_t length, std::uint16_t word);
  void importZ6200FormantMotion(std::istream& stream, std::int32_t length, std::uint16_t word);
  void importZ6200UserPattern(std::istream& stream, std::int32_t length, std::uint16_t word);

  RemoteSynthSetter m_setter;
  Z6200::CHUNK_REMOTESYNTH* m_image;
  EParameterVersion m_fileVersion = static_cast<EParameterVersion>(0);
  EPcmSet m_filePcmSet = kPcmSetNone;
  EPcmSet m_target;
  bool m_importPcmPrograms = true;
  bool m_importTesselPrograms = true;
  bool m_importCombinations = true;
  bool m_importDrumKits = true;
  bool m_importGlobal = true;
  bool m_importFormantMotions = true;
  bool m_importUserPatternNames = true;
  CDirtyFlagSet* m_dirty;
  CHfcCriticalSection* m_namesLock;
  std::vector<Z6200::CUserPatternName> m_names;  // read from the file, not yet given to the holder
};
