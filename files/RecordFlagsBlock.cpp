/*
 * Packs per-record flags into a tagged block and finds that block again among others. Writer and
 * parser walk the banks in the same order and take the record counts from the same filter; the
 * payload names no banks, so a chunk must be read with the filter it was written with.
 * CarriedRecordFlags cuts a flag set down to what such a chunk can hold, and FlaggedBanks sums up
 * the result of a read.
 */
#include "files/RecordFlagsBlock.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "files/BankFilter.h"
#include "files/BigEndian.h"

namespace Z6200 {
namespace {

constexpr char kTag[4] = {'o', 'r', 'g', 'n'};
constexpr std::size_t kBlockHeaderSize = 8;
enum : unsigned char { kNone = 0, kAll = 1, kEach = 2 };

int Count(const SImageRecordFlags& flags, int bank, int records) {
  int count = 0;
  for (int record = 0; record < records; ++record) count += flags.Get(bank, record) ? 1 : 0;
  return count;
}

// The payload's flags of filter's banks into flags; false where it is not exactly that.
bool Parse(const unsigned char* at, std::size_t size, const FXBFILTERINFO& filter, SImageRecordFlags& flags) {
  const ImageBankSet carried = CarriedBanks(filter);
  std::size_t read = 0;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((carried & ImageBankBit(bank)) == 0) continue;
    const int records = CarriedRecords(filter, bank);
    // Each carried bank needs at least its form byte, so a payload that ends early is refused.
    if (read >= size) return false;
    const unsigned char form = at[read++];
    if (form == kNone) continue;
    if (form == kAll) {
      for (int record = 0; record < records; ++record) flags.Put(bank, record, true);
      continue;
    }
    // Rounds up to whole bytes: 128 records take 16 bytes, 9 take 2.
    const auto bytes = static_cast<std::size_t>(records + 7) / 8;
    if (form != kEach || size - read < bytes) return false;
    for (int record = 0; record < records; ++record)
      flags.Put(bank, record, (at[read + static_cast<std::size_t>(record / 8)] >> (record % 8) & 1) != 0);
    read += bytes;
  }
  // Bytes left over mean that the payload was made for other banks or record counts, so it is
  // refused as well.
  return read == size;
}

}  // namespace

SImageRecordFlags CarriedRecordFlags(const SImageRecordFlags& flags, const FXBFILTERINFO& filter) {
  SImageRecordFlags carried;
  const ImageBankSet banks = CarriedBanks(filter);
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((banks & ImageBankBit(bank)) == 0) continue;
    const int records = CarriedRecords(filter, bank);
    const auto index = static_cast<std::size_t>(bank);
    for (int word = 0; word < SImageRecordFlags::kWordsPerBank; ++word) {
      const int bits = records - 64 * word;
      if (bits <= 0) break;
      // Shifting a 64-bit value by 64 is undefined, hence the separate case for a full word. With
      // 100 records, word 0 is kept whole and word 1 keeps its low 36 bits.
      const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
      carried.words[index][static_cast<std::size_t>(word)] = flags.words[index][static_cast<std::size_t>(word)] & mask;
    }
  }
  return carried;
}

ImageBankSet FlaggedBanks(const PERSISTPARAMS& read) {
  return read.originsRead && read.origins != nullptr ? read.origins->Banks() & CarriedBanks(read.filter) : 0;
}

void WriteRecordFlagsBlock(std::ostream& stream, const FXBFILTERINFO& filter, const SImageRecordFlags& flags) {
  const ImageBankSet carried = CarriedBanks(filter);
  if (carried == 0) return;
  std::string payload;
  for (int bank = 0; bank < kImageBankCount; ++bank) {
    if ((carried & ImageBankBit(bank)) == 0) continue;
    const int records = CarriedRecords(filter, bank);
    const int flagged = Count(flags, bank, records);
    // Uniform banks cost one byte. If only record 10 of 128 is flagged, the bank takes form 2 and
    // 16 bytes, with 0x04 in the second.
    if (flagged == 0 || flagged == records) {
      payload.push_back(static_cast<char>(flagged == 0 ? kNone : kAll));
      continue;
    }
    payload.push_back(static_cast<char>(kEach));
    std::string bits(static_cast<std::size_t>(records + 7) / 8, '\0');
    for (int record = 0; record < records; ++record)
      if (flags.Get(bank, record)) bits[static_cast<std::size_t>(record / 8)] |= static_cast<char>(1 << (record % 8));
    payload += bits;
  }
  unsigned char header[kBlockHeaderSize];
  std::memcpy(header, kTag, sizeof kTag);
  WriteBE32(header + 4, static_cast<std::uint32_t>(payload.size()));
  stream.write(reinterpret_cast<const char*>(header), sizeof header);
  stream.write(payload.data(), static_cast<std::streamsize>(payload.size()));
}

bool ReadRecordFlagsBlock(std::istream& stream, std::size_t size, const FXBFILTERINFO& filter,
                          SImageRecordFlags* flags) {
  if (size < kBlockHeaderSize) return false;
  std::vector<unsigned char> blocks(size);
  stream.read(reinterpret_cast<char*>(blocks.data()), static_cast<std::streamsize>(size));
  // A stream shorter than the stated size gives no flags at all, even if a complete block was
  // read.
  if (stream.gcount() != static_cast<std::streamsize>(size)) return false;
  for (std::size_t at = 0; size - at >= kBlockHeaderSize;) {
    const std::size_t length = ReadBE32(blocks.data() + at + 4);
    const std::size_t payload = at + kBlockHeaderSize;
    // Compared with the bytes left rather than added to the position, so a huge length cannot
    // overflow. It also keeps at within size, which the unsigned subtraction in the loop condition
    // relies on.
    if (length > size - payload) return false;
    if (std::memcmp(blocks.data() + at, kTag, sizeof kTag) == 0) {
      // Parsed into a local set, so a malformed block leaves the caller's flags as they were. It
      // also ends the search: later blocks are not tried.
      SImageRecordFlags read;
      if (!Parse(blocks.data() + payload, length, filter, read)) return false;
      *flags = read;
      return true;
    }
    at = payload + length;
  }
  return false;
}

}  // namespace Z6200
