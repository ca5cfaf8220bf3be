// The sound-mode init images and the records a fresh data image is filled with: what a new program,
// combination and song hold, that every stored field lies inside its row's range, and the General
// MIDI program storage built from its sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/Accessor.h"
#include "model/DisplayPair.h"
#include "model/ParamTable.h"
#include "model/SectionFakes.h"
#include "model/SectionImplBase.h"
#include "model/TextHelpers.h"
#include "model/tables/InitImages.h"
#include "model/tables/SoundModeImageFill.h"
#include "model/tables/Tables.h"

namespace Z6200 {
namespace {

// Checks the start images of programs, combinations and songs at three levels: raw bytes, values
// and texts reported by a section, and records written by the fill functions. A range test walks
// completed tables over the images and confirms that what a record stores is something its row
// allows. The fill tests then compare single records with the images, and afterwards build a whole
// image area from one call and look at its record borders. Most buffers are reused between fills,
// so a check has to follow directly after the fill it belongs to.
std::string Text(const std::uint8_t* image, unsigned offset, unsigned count = 24) {
  return std::string(reinterpret_cast<const char*>(image) + offset, count);
}

// Names fill a 24-byte field, so a longer argument would wrap the unsigned subtraction and make
// the string constructor throw.
std::string Padded(const std::string& name) { return name + std::string(24 - name.size(), ' '); }

class CSoundSection : public CSectionImplBaseT<CSoundSection, ISection> {
public:
  // Hands the caller's buffer to Bind, so the section works on that storage and the buffer has to
  // outlive its use.
  void Init(IHostProxy* host, const TABLEDESC& table, void* data, unsigned size, const void* init) {
    Bind(host, table, 255, 0, data, size, init);
  }
};

struct SoundImages : ::testing::Test {
  test::CFakeHostProxy host;

  // The text a section over a copy of `image` shows for `id`.
  std::string Shown(const TABLEDESC& table, const std::uint8_t* image, unsigned size, std::uint32_t id) {
    // The section needs writable storage and the image is constant, hence the copy. Both locals
    // end with the call, so the text is returned as a string of its own.
    std::vector<std::uint8_t> data(image, image + size);
    CSoundSection section;
    section.Init(&host, table, data.data(), size, image);
    return j7test::SplitPair(section.GetParamS(int(id))).first;
  }
};

TEST_F(SoundImages, FreshProgramShowsItsStatedValues) {
  EXPECT_EQ(Text(INITCHUNK_PROG, 0), Padded("InitProgramUA000"));
  // Comparing whole vectors also compares lengths: the program record must end with exactly one
  // PCM part, with no bytes left over after it.
  EXPECT_EQ(std::vector<std::uint8_t>(INITCHUNK_PROG + kProgramOscPart, INITCHUNK_PROG + kProgramBytes),
            std::vector<std::uint8_t>(INITCHUNK_PCMOSC, INITCHUNK_PCMOSC + sizeof INITCHUNK_PCMOSC));
  const struct {
    std::uint32_t id;
    const char* shown;
  } cases[] = {
      {0x00, "16"},       {0x07, nullptr},  {0x0D, nullptr},  {0x15, "127"},     {0x16, "127"},
      {0x1100, "120.00"}, {0x1700, "0.50"}, {0x1704, "MIDI"}, {0x1C00, nullptr}, {0x2200, nullptr},
  };
  std::vector<std::uint8_t> data(INITCHUNK_PROG, INITCHUNK_PROG + kProgramBytes);
  CSoundSection play;
  play.Init(&host, TABLEDESC_PROGPLAY, data.data(), kProgramBytes, INITCHUNK_PROG);
  for (const auto& c : cases) {
    // A null text marks a row whose display is not compared. Those four ids, 0x07, 0x0D, 0x1C00
    // and 0x2200, are read as numbers further down.
    if (c.shown != nullptr) {
      EXPECT_EQ(j7test::SplitPair(play.GetParamS(int(c.id))).first, c.shown) << std::hex << c.id;
    }
  }
  EXPECT_EQ(play.GetParamI(0x07), 1);
  EXPECT_EQ(play.GetParamI(0x08), 1);
  // Ids 0x0D to 0x10 must hold 1, 2, 3 and 4 in turn, so a swapped pair fails as well as a wrong
  // value.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(play.GetParamI(0x0D + k), 1 + k) << "slider " << k + 5;
  for (int id : {0x1C00, 0x1C01, 0x1C02, 0x1C03, 0x1C04, 0x2200, 0x2201, 0x2500}) {
    EXPECT_EQ(play.GetParamI(id), 0) << std::hex << id;
  }
  // Tempos are held in hundredths, 12000 being "120.00". 3999 lies one below the lowest real
  // tempo, 4000, and is the value shown as "MIDI" above.
  EXPECT_EQ(play.GetParamI(0x1704), 3999);

  const struct {
    std::uint32_t id;
    int value;
  } osc[] = {{0x00, 0}, {0x02, 0}, {0x05, 2}, {0x08, 2}, {0x0A, 5}, {0x303, 127}, {0x800, 0}, {0xC00, 127}};
  std::vector<std::uint8_t> part(INITCHUNK_PCMOSC, INITCHUNK_PCMOSC + sizeof INITCHUNK_PCMOSC);
  CSoundSection pcm;
  pcm.Init(&host, TABLEDESC_PROGEDITPCM, part.data(), unsigned(part.size()), INITCHUNK_PCMOSC);
  for (const auto& c : osc) EXPECT_EQ(pcm.GetParamI(int(c.id)), c.value) << std::hex << c.id;
  EXPECT_EQ(j7test::SplitPair(pcm.GetParamS(0x05)).first, "Last");
  EXPECT_EQ(j7test::SplitPair(pcm.GetParamS(0x800)).first, "LPF");

  // The low three bits of a part's first byte hold the oscillator mode. The mask keeps the other
  // five bits out of the comparison.
  EXPECT_EQ(INITCHUNK_TESSELOSC[0] & 7, 3);
  EXPECT_EQ(Shown(TABLEDESC_PROGEDITTESSEL, INITCHUNK_TESSELOSC, sizeof INITCHUNK_TESSELOSC, 0x00), "Tessel");
}

TEST_F(SoundImages, FreshCombinationAndSongSetShowTheirTimbres) {
  EXPECT_EQ(Text(INITCHUNK_COMBI, 0), Padded("InitCombi  UA000"));
  EXPECT_EQ(Shown(TABLEDESC_COMBIPLAY, INITCHUNK_COMBI, kCombinationBytes, 0x0100), "16");
  EXPECT_EQ(Shown(TABLEDESC_COMBIPLAY, INITCHUNK_COMBI, kCombinationBytes, 0x0D00), "120.00");
  EXPECT_EQ(Text(INITCHUNK_SEQTIMBRE, 0), std::string(24, ' '));
  for (unsigned i : {0u, 1u, 15u}) {
    // Timbre records are 112 bytes long from byte 5700 in both images, so timbre 15 starts at 5700
    // + 1680 = 7380. The first two and the last are sampled to confirm the spacing.
    const unsigned timbre = 5700 + 112 * i;
    const struct {
      std::uint32_t id;
      const char* combi;
      const char* song;
    } cases[] = {
        {0x00, "I-A000", "I-A000"}, {0x03, "INT", "BTH"}, {0x01, "C064", "C064"}, {0x02, "127", "127"},
        {0x38, "G9", "G9"},         {0x3B, "C-1", "C-1"}, {0x3C, "127", "127"},   {0x3F, "001", "001"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(Shown(TABLEDESC_COMBIPLAYTRK, INITCHUNK_COMBI + timbre, 112, c.id), c.combi) << i << "/" << c.id;
      EXPECT_EQ(Shown(TABLEDESC_MULTITRK, INITCHUNK_SEQTIMBRE + timbre, 112, c.id), c.song) << i << "/" << c.id;
    }
    EXPECT_EQ(Shown(TABLEDESC_COMBIPLAYTRK, INITCHUNK_COMBI + timbre, 112, 0x04),
              i < 9 ? "0" + std::to_string(i + 1) : std::to_string(i + 1));
    // The same channel row is written differently by the two tables: timbre 0 is "01" in a
    // combination but "1" in a song, while timbre 15 is "16" in both.
    EXPECT_EQ(Shown(TABLEDESC_MULTITRK, INITCHUNK_SEQTIMBRE + timbre, 112, 0x04), std::to_string(i + 1));
  }
  // Adds one for each unequal byte pair, since a bool counts as 0 or 1. The name accounts for 14
  // of them, the letters and digits of "InitCombi  UA000" against blanks. A changed total means
  // that one image was altered without the other.
  unsigned differing = 0;
  for (unsigned b = 0; b < kCombinationBytes; ++b) differing += INITCHUNK_COMBI[b] != INITCHUNK_SEQTIMBRE[b];
  EXPECT_EQ(differing, 147u);

  for (unsigned t = 0; t < 16; ++t) {
    char name[16];
    std::snprintf(name, sizeof name, "MIDI TRACK %02u", t + 1);
    // Track names are 36 bytes apart from byte 12, so track 16 has its name at 12 + 36 * 15 = 552.
    EXPECT_EQ(Text(INITCHUNK_SEQCTRL, 12 + 36 * t), Padded(name));
  }
  EXPECT_EQ(sizeof INITCHUNK_SEQCTRL, 5840u);
  const std::vector<std::uint8_t> event = {0x01, 0x00, 0x00, 0x13, 0x00, 0x02, 0x00, 0x00, 0x0B, 0x6B, 0x80, 0x00,
                                           0x2E, 0xE0, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(MINIMUM_SEQEVENT, MINIMUM_SEQEVENT + sizeof MINIMUM_SEQEVENT), event);
}

// A program of the bank that starts as analog-modelling programs.
const std::uint8_t* AnalogProgram() {
  // The static vector is filled once, on the first call, and lives until the program ends. The
  // returned pointer therefore stays valid while the case table of the range test holds it.
  static std::vector<std::uint8_t> prog = [] {
    std::vector<std::uint8_t> p(kProgramBytes);
    FillInitProgram(p.data(), kTesselInitBank, 0);
    return p;
  }();
  return prog.data();
}

TEST(SoundModeInitImages, EveryStoredFieldLiesInsideItsRange) {
  const struct {
    const char* name;
    const TABLEDESC& table;
    // Points at the byte where the table's offsets start counting, which need not be the start of
    // an image. Timbre 3's tone adjust, for example, begins at 5700 + 336 + 48 = 6084.
    const std::uint8_t* image;
  } cases[] = {
      {"program", TABLEDESC_PROGPLAY, INITCHUNK_PROG},
      {"PCM part", TABLEDESC_PROGEDITPCM, INITCHUNK_PCMOSC},
      {"analog-modelling part", TABLEDESC_PROGEDITTESSEL, INITCHUNK_TESSELOSC},
      {"combination", TABLEDESC_COMBIPLAY, INITCHUNK_COMBI},
      {"combination timbre 0", TABLEDESC_COMBIPLAYTRK, INITCHUNK_COMBI + 5700},
      {"combination timbre 15", TABLEDESC_COMBIEDITTRK, INITCHUNK_COMBI + 5700 + 112 * 15},
      {"timbre 3 tone adjust", TABLEDESC_COMBITRKTADJ, INITCHUNK_COMBI + 5700 + 112 * 3 + 48},
      {"song set", TABLEDESC_MULTI, INITCHUNK_SEQTIMBRE},
      {"song track 7", TABLEDESC_MULTITRK, INITCHUNK_SEQTIMBRE + 5700 + 112 * 7},
      {"GM drum program", TABLEDESC_PROGPLAY, VINITCHUNK_PROG_GMD + 4208 * 8},
      {"analog-modelling program", TABLEDESC_PROGPLAY, AnalogProgram()},
  };
  for (const auto& c : cases) {
    // The completed table is needed here because the plain columns may leave a range to the format
    // text, and a plain 0 to 0 would then reject good values.
    const CParamTable& done = *CParamTable::GetInstance(c.table, 0);
    for (unsigned i = 0; i < done.m_rows.size(); ++i) {
      const PARAMDESC& row = done.m_rows[i];
      // Section state (solo bits, local switches, seeds) and the alternative control rows are not record fields.
      if (row.ptype < 5 || row.ptype > 10 || row.id < 0 || (row.flags & 0xF0) != 0) continue;
      // This cast has no run-time check, so it relies on the filter above having dropped rows with
      // types outside 5 to 10.
      const auto* accessor = static_cast<const IAccessorI*>(row.accessor);
      if (IsEnumPType(row.ptype)) {
        std::vector<int> raw;
        breakenumstring(row.format, &raw, nullptr, nullptr);
        // A list row is judged by its raw stored number, which must be one of those its format
        // names. A comparison with a lowest and highest value would miss gaps between the listed
        // numbers.
        const int stored = accessor->GetRaw(c.image, unsigned(row.offset));
        EXPECT_NE(std::find(raw.begin(), raw.end(), stored), raw.end())
            << c.name << " row " << i << " id 0x" << std::hex << row.id << std::dec << " holds " << stored;
      } else {
        const int value = accessor->Get(c.image, unsigned(row.offset));
        EXPECT_TRUE(value >= row.minValue && value <= row.maxValue)
            << c.name << " row " << i << " id 0x" << std::hex << row.id << std::dec << " holds " << value;
      }
    }
  }
}

TEST(SoundModeImageFill, FreshBanksAreNamedByPlaceAndBankFiveIsAnalogModelling) {
  std::vector<std::uint8_t> prog(kProgramBytes);
  const struct {
    unsigned bank, number;
    const char* name;
  } programs[] = {{0, 0, "InitProgIA000"},
                  {0, 127, "InitProgIA127"},
                  {5, 64, "InitProgIF064"},
                  {6, 0, "InitProgUA000"},
                  {12, 127, "InitProgUG127"}};
  for (const auto& c : programs) {
    FillInitProgram(prog.data(), c.bank, c.number);
    EXPECT_EQ(Text(prog.data(), 0), Padded(c.name));
  }
  for (unsigned bank = 0; bank < kProgramBanks; ++bank) {
    FillInitProgram(prog.data(), bank, 3);
    // Of all the banks, only the one equal to kTesselInitBank starts in mode 3. The others start
    // in mode 0.
    EXPECT_EQ(prog[kProgramOscPart] & 7, bank == kTesselInitBank ? 3 : 0) << bank;
    // Whichever oscillator table serves the program, its stored fields are those of its init image.
    const std::uint8_t* osc = bank == kTesselInitBank ? INITCHUNK_TESSELOSC : INITCHUNK_PCMOSC;
    // The analog-modelling part is shorter than the PCM part, so the comparison stops at the
    // chosen part's own size and leaves any bytes after it unchecked.
    const unsigned size = bank == kTesselInitBank ? sizeof INITCHUNK_TESSELOSC : sizeof INITCHUNK_PCMOSC;
    EXPECT_EQ(std::vector<std::uint8_t>(prog.begin() + kProgramOscPart, prog.begin() + kProgramOscPart + size),
              std::vector<std::uint8_t>(osc, osc + size))
        << bank;
    EXPECT_EQ(std::vector<std::uint8_t>(prog.begin() + 24, prog.begin() + kProgramOscPart),
              std::vector<std::uint8_t>(INITCHUNK_PROG + 24, INITCHUNK_PROG + kProgramOscPart))
        << bank;
  }

  std::vector<std::uint8_t> combi(kCombinationBytes);
  const struct {
    unsigned bank, number;
    const char* name;
  } combis[] = {
      {0, 0, "InitCombiIA000"}, {6, 5, "InitCombiIG005"}, {7, 0, "InitCombiUA000"}, {13, 127, "InitCombiUG127"}};
  for (const auto& c : combis) {
    FillInitCombination(combi.data(), c.bank, c.number);
    EXPECT_EQ(Text(combi.data(), 0), Padded(c.name));
    EXPECT_EQ(std::vector<std::uint8_t>(combi.begin() + 24, combi.end()),
              std::vector<std::uint8_t>(INITCHUNK_COMBI + 24, INITCHUNK_COMBI + kCombinationBytes));
  }

  std::vector<std::uint8_t> song(kSongBytes, 0xAA);
  for (unsigned number : {0u, 1u, 127u}) {
    FillInitSong(song.data(), number);
    // The byte right after the combination-sized set tells the songs apart: 0 for song 0, which
    // also gets a name, and 1 for the blank-named others.
    EXPECT_EQ(song[kCombinationBytes], number == 0 ? 0 : 1) << number;
    EXPECT_EQ(Text(song.data(), 0), number == 0 ? Padded("NEW SONG") : std::string(24, ' ')) << number;
    EXPECT_EQ(song[kSongBytes - 1], 0xAA) << "the song's last bytes are not the set's";
  }
}

TEST(SoundModeImageFill, FreshDataImageHoldsEverySoundModeRecord) {
  // The sound-mode part of a data image, laid out as the remote synthesizer keeps it.
  constexpr unsigned kPrograms = 0, kCombinations = kPrograms + kProgramBanks * 128 * kProgramBytes;
  constexpr unsigned kSongs = kCombinations + kCombinationBanks * 128 * kCombinationBytes;
  // After the songs come one current program, one current combination and one current song set of
  // combination size, then the state bytes.
  constexpr unsigned kCurrent = kSongs + kSongCount * kSongBytes,
                     kState = kCurrent + kProgramBytes + 2 * kCombinationBytes;
  // The state area gets 32 bytes although 25 are expected to be cleared. The last 7 keep 0xEE and
  // reveal a fill that runs too far.
  std::vector<std::uint8_t> image(kState + 32, 0xEE);
  std::uint8_t* base = image.data();
  // The seven pointers are given by position: programs, combinations, songs, current program,
  // current combination, current song set, state. Swapping two of them would still compile.
  FillInitSoundModes({base + kPrograms, base + kCombinations, base + kSongs, base + kCurrent,
                      base + kCurrent + kProgramBytes, base + kCurrent + kProgramBytes + kCombinationBytes,
                      base + kState});
  for (unsigned bank = 0; bank < kProgramBanks; ++bank) {
    for (unsigned number = 0; number < 128; ++number) {
      // Records run by number within a bank, so bank 5 number 64 is record 128 * 5 + 64 = 704.
      const std::uint8_t* prog = base + kPrograms + kProgramBytes * (128 * bank + number);
      char name[16];
      std::snprintf(name, sizeof name, "InitProg%c%c%03u", bank < 6 ? 'I' : 'U', 'A' + (bank < 6 ? bank : bank - 6),
                    number);
      ASSERT_EQ(Text(prog, 0), Padded(name)) << bank << "/" << number;
      ASSERT_EQ(prog[kProgramOscPart] & 7, bank == 5 ? 3 : 0) << bank << "/" << number;
    }
  }
  EXPECT_EQ(Text(base + kPrograms, 0), Padded("InitProgIA000"));
  // The record just before the combinations is the last program. UG is bank 6 + 6 = 12, so the
  // name also confirms that the banks fill the area up to its end.
  EXPECT_EQ(Text(base + kCombinations - kProgramBytes, 0), Padded("InitProgUG127"));
  EXPECT_EQ(Text(base + kSongs - kCombinationBytes, 0), Padded("InitCombiUG127"));
  // The current program keeps the name of the plain image instead of getting one built from a bank
  // and number.
  EXPECT_EQ(Text(base + kCurrent, 0), Padded("InitProgramUA000"));
  EXPECT_EQ(Text(base + kCurrent + kProgramBytes, 0), Padded("InitCombi  UA000"));
  EXPECT_EQ(Text(base + kCurrent + kProgramBytes + kCombinationBytes, 0), Padded("NEW SONG"));
  EXPECT_EQ(std::vector<std::uint8_t>(base + kState, base + kState + 25), std::vector<std::uint8_t>(25));
  EXPECT_EQ(image[kState + 25], 0xEE) << "the rest of the state area is left alone";
}

TEST(SoundModeImageFill, GeneralMidiStorageComesFromItsSets) {
  std::vector<std::uint8_t> prog(kProgramBytes);
  ASSERT_TRUE(FillGMProgram(prog.data(), 6, 0));
  EXPECT_EQ(Text(prog.data(), 0), Padded("Acoustic Piano"));
  ASSERT_TRUE(FillGMProgram(prog.data(), 6, 127));
  EXPECT_EQ(Text(prog.data(), 0), Padded("Gun Shot"));

  const struct {
    unsigned number;
    const char* kit;
  } drums[] = {{0, "STANDARD Kit"}, {8, "ROOM Kit"},     {16, "POWER Kit"}, {24, "ELECTRONIC Kit"},
               {25, "ANALOG Kit"},  {32, "JAZZ Kit"},    {40, "BRUSH Kit"}, {48, "ORCHESTRA Kit"},
               {63, "SFX Kit"},     {64, "STANDARD Kit"}};
  // Programs 0 and 64 both give the STANDARD kit, so a number with no kit listed of its own can
  // still succeed.
  for (const auto& c : drums) {
    ASSERT_TRUE(FillGMProgram(prog.data(), 16, c.number));
    EXPECT_EQ(Text(prog.data(), 0), Padded(c.kit)) << c.number;
    EXPECT_EQ(prog[kProgramOscPart] & 7, 2) << "drum programs use the Drums oscillator mode";
  }

  EXPECT_EQ(Text(VINITCHUNK_PROG_GM_VARIATION, 0), Padded("Acoustic Piano w"));
  EXPECT_EQ(Text(VINITCHUNK_PROG_GM_VARIATION, 127 * kProgramBytes), Padded("Explosion"));
  // These counts add up to 128, which agrees with the last variation record being number 127.
  const unsigned perBank[] = {64, 31, 18, 7, 4, 1, 1, 1, 1};
  for (unsigned v = 0; v < 9; ++v) {
    unsigned variations = 0;
    for (unsigned p = 0; p < 128; ++p) {
      // The table's bytes are read as signed, so 255 becomes -1. A negative index means that this
      // bank has no variation for the program.
      const int index = std::int8_t(VINITINDICES_PROG_GM_VARIATION[128 * v + p]);
      ASSERT_TRUE(FillGMProgram(prog.data(), 7 + v, p));
      if (index >= 0) {
        ++variations;
        EXPECT_EQ(Text(prog.data(), 0), Text(VINITCHUNK_PROG_GM_VARIATION, kProgramBytes * unsigned(index)));
      } else {
        // No variation: the capital sound with an asterisk in front, its last character dropped.
        EXPECT_EQ(Text(prog.data(), 0), "*" + Text(VINITCHUNK_PROG_GM_CAPITAL, kProgramBytes * p, 23)) << v << "/" << p;
        // Apart from the changed name, the fallback must be the capital program byte for byte.
        EXPECT_EQ(std::vector<std::uint8_t>(prog.begin() + 24, prog.end()),
                  std::vector<std::uint8_t>(VINITCHUNK_PROG_GM_CAPITAL + kProgramBytes * p + 24,
                                            VINITCHUNK_PROG_GM_CAPITAL + kProgramBytes * (p + 1)));
      }
    }
    EXPECT_EQ(variations, perBank[v]) << v;
  }
  // One step outside each limit: banks 6 to 16 are accepted above, so 5 and 17 must be refused, as
  // must number 128 in a good bank.
  for (const auto& [bank, number] : {std::pair{5u, 0u}, {17u, 0u}, {6u, 128u}}) {
    EXPECT_FALSE(FillGMProgram(prog.data(), bank, number)) << bank << "/" << number;
  }
}

}  // namespace
}  // namespace Z6200
