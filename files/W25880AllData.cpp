/*
 * Converts a sibling stream into the data image section by section, seeking to an absolute offset
 * before each one. A record is read into one shared buffer, loaded into a storage object,
 * converted, flattened to a byte record and passed to RemoteSynthSetter. Because the buffer is
 * shared, a record has to be used up before the next one is read.
 */
#include "files/W25880AllData.h"

#include "files/DataStorages.h"
#include "files/PersistErrors.h"
#include "files/RemoteSynthSetter.h"
#include "files/SiblingStorages.h"
#include "files/SoundStorages.h"

#include <istream>
#include <vector>

namespace Z6200 {
namespace {
// The spacing of the offsets shows the record sizes: (1345568 - 32) / 512 gives 2628 bytes a
// combination, and (1682464 - 1345568) / 128 gives 2632 a song, which is the same plus a four-byte
// tail.
constexpr std::streamoff kCombinationsAt = 32;
constexpr int kCombinations = 512;
constexpr std::streamoff kSongsAt = 1345568;
constexpr int kSongs = 128;
constexpr std::streamoff kProgramsAt = 1682464;
constexpr int kPrograms = 640;
constexpr std::streamoff kDrumKitsAt = 2826784;
constexpr int kDrumKits = 48;
constexpr std::streamoff kGlobalAt = 3885276;

class CSiblingReader {
public:
  explicit CSiblingReader(std::istream& stream) : m_stream(stream) {}

  void seek(std::streamoff position) {
    m_stream.seekg(position);
    if (!m_stream) throw fileioerror("load H47 failed");
  }
  // The returned reference holds this record only until the next call, which resizes and
  // overwrites the same buffer.
  const std::vector<unsigned char>& read(std::size_t size) {
    m_record.resize(size);
    m_stream.read(reinterpret_cast<char*>(m_record.data()), static_cast<std::streamsize>(size));
    if (m_stream.gcount() != static_cast<std::streamsize>(size)) throw fileioerror("load H47 failed");
    return m_record;
  }

private:
  std::istream& m_stream;
  std::vector<unsigned char> m_record;
};

RemoteSynthSetter::Record combination(const std::vector<unsigned char>& bytes, EPcmSet target) {
  W25880CombinationStorage sibling(bytes.data(), W25880CombinationStorage::kSize, kParamVersionH47);
  Z6200CombinationStorage own;
  sibling.convertToZ6200Version2(target, own);
  RemoteSynthSetter::Record out;
  own.getData(out);
  return out;
}
}  // namespace

void LoadStreamW25880AllDataBody(std::istream& stream, CHUNK_REMOTESYNTH* image, CDirtyFlagSet& dirty, EPcmSet target) {
  RemoteSynthSetter setter(image);
  CSiblingReader in(stream);
  in.seek(kCombinationsAt);
  // The running index splits into bank and place: i = 511 goes to bank 3, place 127.
  for (int i = 0; i < kCombinations; ++i)
    setter.setCombination(i / 128, i % 128, combination(in.read(W25880CombinationStorage::kSize), target), &dirty);

  in.seek(kSongsAt);
  for (int i = 0; i < kSongs; ++i) {
    // The timbres are a record of their own, so reading the tail over the shared buffer does not
    // disturb them.
    RemoteSynthSetter::Record timbres = combination(in.read(W25880CombinationStorage::kSize), target);
    const std::vector<unsigned char>& tail = in.read(4);  // b1, b2, two bytes not used
    setter.setSequence(0, i, timbres, tail[0], tail[1], &dirty);
  }

  in.seek(kProgramsAt);
  for (int i = 0; i < kPrograms; ++i) {
    const std::vector<unsigned char>& bytes = in.read(W25880PcmProgramStorage::kSize);
    W25880PcmProgramStorage sibling(bytes.data(), bytes.size(), kParamVersionH47, kPcmSetH47);
    Z6200PcmProgramStorage own;
    sibling.convertToZ6200Version2(target, own);
    RemoteSynthSetter::Record program;
    own.getData(program);
    setter.setProgram(i / 128, i % 128, program, &dirty);
  }

  in.seek(kDrumKitsAt);
  for (int i = 0; i < kDrumKits; ++i) {
    const std::vector<unsigned char>& bytes = in.read(DrumKitStorage::kSize);
    DrumKitStorage kit(bytes.data(), bytes.size(), kParamVersionH47, kPcmSetH47);
    // The kit is converted in place, as one storage type serves both models.
    kit.convertToZ6200Version2(target);
    RemoteSynthSetter::Record record;
    kit.getData(record);
    setter.setDrumKit(i, record, &dirty);
  }

  in.seek(kGlobalAt);
  // The conversion starts from the image's present global data, so whatever the converter leaves
  // alone keeps its value.
  RemoteSynthSetter::Record current;
  setter.getGlobal(current);
  Z6200GlobalStorage global(current.data(), current.size(), kParamVersion2);
  const std::vector<unsigned char>& bytes = in.read(W25880GlobalStorage::kSize);
  W25880GlobalStorage sibling(bytes.data(), bytes.size(), kParamVersionH47);
  sibling.convertToZ6200Version2(global);
  global.getData(current);
  setter.setGlobal(current, &dirty);
}
}  // namespace Z6200
