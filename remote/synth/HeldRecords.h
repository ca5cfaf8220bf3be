#pragma once
// Which records of an image hold data rather than the editor's initial fill, bank by bank: what Transmit All and the
// restores send, so that no record of the initial fill goes over what the synthesizer holds and a bank that holds
// data only in part goes record by record. A record holds data where its bytes differ from the initial record, or
// where its origin says so whatever its bytes (RecordOrigins.h: received, edited, loaded from a file); without
// origins (a host's chunk, which cannot say) its bytes alone tell. Read once for Transmit All's question and once for
// its send, under the owner's model lock.

#include <array>
#include <string>
#include <vector>

#include "model/ImageBanks.h"
#include "remote/synth/RecordOrigins.h"

namespace Z6200 {

struct SHeldRecords {
  // The banks with at least one record that holds data.
  ImageBankSet banks = 0;
  // Of those, each that holds data only in part: which records do, one flag a record in the bank's order. Empty for a
  // bank held whole (or not at all).
  std::array<std::vector<bool>, kImageBankCount> parts;

  bool Whole(int bank) const {
    return (banks & ImageBankBit(bank)) != 0 && parts[static_cast<std::size_t>(bank)].empty();
  }
  // Leaves banks out, whole.
  void Drop(ImageBankSet dropped);
  // Leaves the records flagged out: a bank held whole goes record by record, one left with none goes out.
  void Leave(const SImageRecordFlags& records);
};

// The records of image with data. The song that the send gives the current song timbre set (the selected one, unless
// that set is the initial one, which the send leaves out) is read with it.
// origins: where the image's records came from; null: the bytes alone tell. withCurrentSong false: the send leaves
// the current song timbre set out, and the selected song holds what it holds itself.
SHeldRecords HeldRecordsOf(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records,
                           const CRecordOrigins* origins = nullptr, bool withCurrentSong = true);

// The records named for a person, shortly, as DescribeImageBanks names banks: "program bank I-A, program I-B 000,
// 12 combinations of bank I-C, drum kit 004 and song 003" (up to two records of a bank each by its number); more than
// namedMax partly held banks of a kind are "programs of 5 banks"; namedMax below 0 names kinds alone ("programs, drum
// kits"). Empty for none. NameHeldRecords gives the parts, the kinds from kindsFrom on (programs 0, combinations,
// songs, drum kits, formant motions 4) named alone.
std::vector<std::string> NameHeldRecords(const SHeldRecords& held, int namedMax, int kindsFrom = 5);
std::string DescribeHeldRecords(const SHeldRecords& held, int namedMax = 3);
// The same in at most room characters, the records named as far as they fit: the last kinds are named alone first.
// Empty when not even the kinds fit.
std::string DescribeHeldRecordsWithin(const SHeldRecords& held, std::size_t room);

}  // namespace Z6200
