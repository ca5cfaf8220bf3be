// Enumerated accessors translate list positions to raw values; text accessors keep fixed-size names.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorMapped.h"
#include "model/AccessorStr.h"
#include "model/TextHelpers.h"

namespace Z6200 {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(MappedAccessor, CombinationStatusTranslatesPositionsThroughItsCoding) {
  // Two translations follow each other: the list turns position 2 into raw 2, then the wrapped
  // class turns raw 2 into code 3 in bits 5-7, which is 0x60 on top of the kept 0x1F.
  const CAccessorMapped<CAccessorCMBSTS> status(0, 5, 7, {0, 1, 2, 3});
  Bytes image = {0x1F};
  EXPECT_EQ(status.Put(image.data(), 0, 2), 2);
  EXPECT_EQ(image[0], 0x7F);  // code 3, low bits kept
  EXPECT_EQ(status.GetRaw(image.data(), 0), 2);
  image[0] = 0x40;  // code 2, never written, reads as position 2 too
  EXPECT_EQ(status.Get(image.data(), 0), 2);
}

TEST(MappedAccessor, ReadsPositionsAndWritesLineValues) {
  // "-1\tOff\nC-1\nC#-1..." style list: -1, 0, 1, ..., 127.
  std::vector<int> values = {-1};
  // Position p now carries p - 1, in 129 entries from position 0 to 128.
  for (int v = 0; v <= 127; ++v) values.push_back(v);
  const CAccessorMapped<CAccessorSBF8> note(0, 0, 7, values);

  struct ReadCase {
    uint8_t stored;
    int position;
  };
  // Byte 200 is -56 as a signed value. It is not in the list and falls back to position 0, the
  // same answer as for a stored -1.
  for (const ReadCase& c : std::vector<ReadCase>{{0xFF, 0}, {0, 1}, {1, 2}, {127, 128}, {200, 0}}) {
    Bytes image = {c.stored};
    EXPECT_EQ(note.Get(image.data(), 0), c.position) << int(c.stored);
  }

  struct WriteCase {
    int position;
    uint8_t stored;
    int readBack;
  };
  // A position outside the list writes raw 0, not the first entry. Raw 0 sits at position 1 here,
  // hence the read-back of 1 for -1, 129 and 200; 129 is the first position past the end.
  for (const WriteCase& c :
       std::vector<WriteCase>{{5, 4, 5}, {0, 0xFF, 0}, {128, 127, 128}, {-1, 0, 1}, {200, 0, 1}, {129, 0, 1}}) {
    // The start value differs from all the expected bytes, so a write that did nothing would be
    // noticed.
    Bytes image = {0x55};
    EXPECT_EQ(note.Put(image.data(), 0, c.position), c.readBack) << c.position;
    EXPECT_EQ(image[0], c.stored) << c.position;
  }
}

TEST(MappedAccessor, RawAccessStaysUntranslatedAndFirstEqualLineWins) {
  const CAccessorMapped<CAccessorUBF16L> mapped(0, 0, 15, {2, 3, 4, 5, 3});
  Bytes image = {0, 0};
  // The 4 is a raw value here and is stored as it is, low byte first. Get then finds it at
  // position 2 of the list.
  EXPECT_EQ(mapped.PutRaw(image.data(), 0, 4), 4);
  EXPECT_EQ(image, (Bytes{4, 0}));
  EXPECT_EQ(mapped.Get(image.data(), 0), 2);
  EXPECT_EQ(mapped.Put(image.data(), 0, 4), 1);  // line 4 carries 3, first found at position 1
  EXPECT_EQ(mapped.GetRaw(image.data(), 0), 3);
  // The lookup itself has the same fallback: a value missing from the list gives position 0.
  EXPECT_EQ(mapped.vr2vp(99), 0);
}

// The name and file name accessors return their text twice in one string, so the expected value is
// built from one text used for both parts.
std::string Pair(const std::string& text) { return makemultisz(text, text); }

TEST(NameAccessor, ReadsUpToTheFirstNonNameByteAndPadsWithSpaces) {
  const CAccessorStr<24> name;
  struct Case {
    const char* what;
    std::string stored;
    std::string text;
  };
  // The explicit length 9 keeps the zero and the XYZ behind it, where a plain literal would stop
  // at the zero. The other literals are split because a hex escape swallows following hex digits:
  // an a or B right after it would become part of the code.
  const std::vector<Case> cases = {
      {"zero ends", std::string("Piano\0XYZ", 9), "Piano" + std::string(19, ' ')},
      {"control byte ends",
       "Org\x0D"
       "an",
       "Org" + std::string(21, ' ')},
      {"high byte ends", "Str\x80ings", "Str" + std::string(21, ' ')},
      {"0x7F is a name byte",
       "A\x7F"
       "B\x1F",
       "A\x7F"
       "B" +
           std::string(21, ' ')},
      {"30 printable bytes give 24", std::string(30, 'x'), std::string(24, 'x')},
  };
  for (const Case& c : cases) {
    // The filler is printable, so a reader that ran past the ending byte would show a Q in its
    // result.
    std::vector<char> image(40, 'Q');
    // The image has 40 bytes and the name starts at 3, which leaves room for at most 37.
    std::memcpy(image.data() + 3, c.stored.data(), std::min<size_t>(c.stored.size(), 37));
    EXPECT_EQ(name.Get(image.data(), 3), Pair(c.text)) << c.what;
  }
}

TEST(NameAccessor, WritesExactlyItsFieldWithoutATerminator) {
  struct Case {
    const char* what;
    const char* text;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"short text padded", "Lead", "Lead" + std::string(20, ' ')},
      {"long text cut", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"empty text blanks", "", std::string(24, ' ')},
      {"null text blanks", nullptr, std::string(24, ' ')},
  };
  const CAccessorStr<24> name;
  for (const Case& c : cases) {
    // Two guard bytes, the 24 of the field, and two more guards. A terminator written after the
    // name would overwrite the first of the rear guards.
    std::vector<char> image(28, '#');
    EXPECT_EQ(name.Put(image.data(), 2, c.text), Pair(c.field)) << c.what;
    EXPECT_EQ(std::string(image.data() + 2, 24), c.field) << c.what;
    EXPECT_EQ(std::string(image.data(), 2), "##") << c.what;
    EXPECT_EQ(std::string(image.data() + 26, 2), "##") << c.what;
  }
  std::vector<char> small(16, '#');
  // The buffer is exactly as long as the field, and the 18 characters are cut to 16.
  EXPECT_EQ(CAccessorStr<16>().Put(small.data(), 0, "0123456789ABCDEFGH"), Pair("0123456789ABCDEF"));
}

TEST(FileNameAccessor, TrimsTrailingSpacesAndIsClearedByAnEmptyText) {
  const CAccessorStrV<256> field;
  // One guard on each side of the 256-byte field.
  std::vector<char> image(258, '#');
  std::memset(image.data() + 1, ' ', 256);
  // A field of nothing but spaces trims down to the empty form, not to a pair of blank names.
  EXPECT_EQ(field.Get(image.data(), 1), emptymultisz());
  std::memcpy(image.data() + 1, "abc", 3);
  EXPECT_EQ(field.Get(image.data(), 1), Pair("abc"));

  // The space inside the path must survive, because only the trailing ones are padding.
  EXPECT_EQ(field.Put(image.data(), 1, "/home/me/a b.J7all"), Pair("/home/me/a b.J7all"));
  EXPECT_EQ(field.Get(image.data(), 1), Pair("/home/me/a b.J7all"));
  EXPECT_EQ(field.Put(image.data(), 1, ""), emptymultisz());
  EXPECT_EQ(std::string(image.data() + 1, 256), std::string(256, ' '));
  EXPECT_EQ(image[0], '#');
  EXPECT_EQ(image[257], '#');

  const std::string longText(300, 'z');
  EXPECT_EQ(field.Put(image.data(), 1, longText.c_str()), Pair(std::string(256, 'z')));
  EXPECT_EQ(image[257], '#');
}

TEST(PortNameAccessor, TrimsZerosAndSpacesReturnsPlainTextAndIsClearedByAnEmptyText) {
  const CAccessorStrVZ<32> field;
  std::vector<char> image(34, '#');
  std::memset(image.data() + 1, 0, 32);
  // Seven bytes with a space at the end, then zeros. The trim has to go back through the zeros and
  // then through the space to arrive at Synth1.
  std::memcpy(image.data() + 1, "Synth1 ", 7);
  EXPECT_EQ(field.Get(image.data(), 1), "Synth1");

  EXPECT_EQ(field.Put(image.data(), 1, "Port"), "Port");
  // Padding is zeros here, unlike the spaces of the other two text fields, and it also wipes what
  // the longer name left behind.
  EXPECT_EQ(std::string(image.data() + 1, 32), "Port" + std::string(28, '\0'));
  EXPECT_EQ(field.Put(image.data(), 1, ""), "");
  EXPECT_EQ(std::string(image.data() + 1, 32), std::string(32, '\0'));
  EXPECT_EQ(field.Get(image.data(), 1), "");

  const std::string full(40, 'p');
  EXPECT_EQ(field.Put(image.data(), 1, full.c_str()), std::string(32, 'p'));  // no terminator fits
  EXPECT_EQ(image[0], '#');
  EXPECT_EQ(image[33], '#');
}

}  // namespace
}  // namespace Z6200
