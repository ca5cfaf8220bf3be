// Records of the sibling model rebuilt in the own layout, step by step on synthetic records.

#include "FilesTestSupport.h"

#include "files/BigEndian.h"
#include "files/PersistErrors.h"
#include "files/SiblingStorages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// The factor 7 is odd, so the values repeat only after 256 bytes and a byte copied from a nearby
// wrong offset shows up. Byte 93, for instance, gets 93 * 7 + 3 = 654, which the cast cuts to
// 0x8E.
unsigned char siblingByte(std::size_t i) { return static_cast<unsigned char>(i * 7 + 3); }

Bytes siblingRecord(std::size_t size) {
  Bytes s(size);
  for (std::size_t i = 0; i < size; ++i) s[i] = siblingByte(i);
  return s;
}

// One rule: the sibling bytes set before the conversion and the byte of the result they must give.
struct Rule {
  const char* name;
  // Pairs of offset and value, written in list order over the pattern from siblingRecord.
  std::vector<std::pair<std::size_t, unsigned char>> sibling;
  // Counts in the converted record, not in the sibling one.
  std::size_t at;
  int expected;  // a 16-bit value when wide
  bool wide = false;
};

// The expectations in here do not end the test: a wrong version or set is reported and the bytes
// are returned all the same.
Bytes convertProgram(const Bytes& s) {
  W25880PcmProgramStorage sibling(s.data(), s.size(), kParamVersionH47, kPcmSetH47);
  Z6200PcmProgramStorage out;
  sibling.convertToZ6200Version2(kPcmSet2, out);  // set 3 to 2 keeps every sample reference
  EXPECT_EQ(out.m_version, kParamVersion2);
  EXPECT_EQ(out.m_pcmSet, kPcmSet2);
  return out.m_data;
}

Bytes convertCombination(const Bytes& s) {
  W25880CombinationStorage sibling(s.data(), s.size(), kParamVersionH47);
  Z6200CombinationStorage out;
  sibling.convertToZ6200Version2(kPcmSet1, out);
  EXPECT_EQ(out.m_version, kParamVersion2);
  return out.m_data;
}

// Every rule converts a fresh record, so the bytes set for one rule cannot influence the next. The
// result is indexed without a size check, so a new rule must stay within the converted record.
void checkRules(const std::vector<Rule>& rules, std::size_t size, const std::function<Bytes(const Bytes&)>& convert) {
  for (const Rule& rule : rules) {
    Bytes s = siblingRecord(size);
    s[636] = 0x7F;  // a drum-track pattern without a row, so the upgrade leaves it
    for (auto [at, value] : rule.sibling) s[at] = value;
    Bytes d = convert(s);
    // A wide rule joins two bytes, high byte first: 0 at 3426 and 40 at 3427 read as 40. Read as a
    // single byte, the same place would give 0.
    int actual = rule.wide ? Z6200::ReadBE16(&d[rule.at]) : d[rule.at];
    EXPECT_EQ(actual, rule.expected) << rule.name;
  }
}

// The offsets in except count in the result d, not in the source s. Neither range is checked
// against its vector, so the callers assert the size of the result first.
bool sameRange(const Bytes& d, std::size_t to, const Bytes& s, std::size_t from, std::size_t size,
               const std::vector<std::size_t>& except = {}) {
  for (std::size_t i = 0; i < size; ++i) {
    if (std::find(except.begin(), except.end(), to + i) != except.end()) continue;
    if (d[to + i] != s[from + i]) return false;
  }
  return true;
}

}  // namespace

TEST(SiblingProgram, SharedFieldsAreCopiedAndTheRestFilled) {
  Bytes s = siblingRecord(1788);
  s[636] = 0x7F;
  // Mode 2 would have the 16-bit value at 1006 clamped as a drum kit number, and the plain copy
  // expected at 3426 would fail. The pattern alone would leave 223 here.
  s[836] = 0;  // oscillator mode 0
  Bytes d = convertProgram(s);
  ASSERT_EQ(d.size(), 4208u);
  // The excepted bytes, 76 apart, are the insert buses, whose low four bits are clamped. The
  // pattern puts 0x8E at 93, so an unchanged copy cannot be expected there.
  EXPECT_TRUE(sameRange(d, 0, s, 0, 632, {93, 169, 245, 321, 397}));
  EXPECT_EQ(d[641], s[633]);
  EXPECT_TRUE(sameRange(d, 692, s, 636, 12, {695}));
  // This block moves up by 2420 and ends with the record, at 4208. The exceptions are selectors
  // that have their own rules in the next test: sibling byte 843, for example, lands on 3263.
  EXPECT_TRUE(sameRange(d, 3232, s, 812, 976, {3242, 3243, 3244, 3245, 3246, 3247, 3250, 3251, 3263, 3270, 3271}));
  EXPECT_TRUE(sameRange(d, 1924, s, 648, 144));
  EXPECT_EQ(d[1728], s[792]);
  EXPECT_EQ(d[1729], s[793]);

  // These eight bytes have no source in the sibling record. They are also why sibling byte 633
  // ends up eight places higher, at 641.
  EXPECT_EQ(Bytes(d.begin() + 632, d.begin() + 640), (Bytes{1, 2, 3, 4, 15, 6, 68, 0}));
  EXPECT_EQ(d[642], 0);
  EXPECT_EQ(d[643], 1);
  // Six groups of eight bytes run from 644 to 691, right up to the block copied to 692. Only the
  // second byte varies: 0 in even groups, 127 in odd ones.
  for (int g = 0; g < 6; ++g)
    EXPECT_EQ(Bytes(d.begin() + 644 + 8 * g, d.begin() + 652 + 8 * g),
              (Bytes{127, static_cast<unsigned char>(g % 2 ? 127 : 0), 0, 0, 12, 0, 0, 0}))
        << "group " << g;
  // The 256 entries of four bytes fill 704 to 1727, so they end just before the copied byte at
  // 1728.
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Bytes(d.begin() + 704 + 4 * i, d.begin() + 708 + 4 * i), (Bytes{255, 255, 64, 64})) << i;
  // The default Plexa blocks (placeholder zeros), upgraded to Plexa 2.1 with the rest of the record.
  EXPECT_EQ(d[1728 + 485], 0x10);
  EXPECT_EQ(d[2440 + 15], 0x20);
  // Only the two bytes before this one come from the sibling record; from here the default block
  // shows through.
  EXPECT_EQ(d[1730], 0);
  EXPECT_EQ(d[2441], 0);
}

// Packed selectors change only in their own bits. In 0xE6 the low five bits hold 6, which becomes
// 12, and the upper three stay, giving 0xEC. The rows sit on both sides of each limit, so moving a
// limit by one breaks a row. Drum kits 140 and 143 fold by subtracting 96, but only while byte 836
// is 2.
TEST(SiblingProgram, SelectorsAreClampedToTheOwnModel) {
  const std::vector<Rule> rules = {
      {"insert bus 0 of 5 becomes 7", {{93, 0x35}}, 93, 0x37},
      {"insert bus off stays", {{93, 0x30}}, 93, 0x30},
      {"insert bus above 7 becomes 7", {{93, 0x9C}}, 93, 0x97},
      {"insert bus of effect 5", {{397, 0x41}}, 397, 0x47},
      {"bus select 5 stays", {{843, 0xE5}}, 3263, 0xE5},
      {"bus select 6 becomes 12", {{843, 0xE6}}, 3263, 0xEC},
      {"bus select 13 becomes 12", {{843, 0x6D}}, 3263, 0x6C},
      {"bus select 31 becomes 12", {{843, 0x1F}}, 3263, 0x0C},
      {"byte 3270 low bits 8 stays", {{850, 0xE8}}, 3270, 0xE8},
      {"byte 3270 low bits 9 cleared", {{850, 0xE9}}, 3270, 0xE0},
      {"byte 3271 low bits 31 cleared", {{851, 0x1F}}, 3271, 0x00},
      {"drum track bus 6 stays", {{827, 0xC6}}, 3247, 0xC6},
      {"drum track bus 7 becomes 13", {{827, 0xC7}}, 3247, 0xCD},
      {"drum track bus 63 becomes 13", {{827, 0x7F}}, 3247, 0x4D},
      {"whole-byte bus 5 stays", {{822, 5}}, 3242, 5},
      {"whole-byte bus 6 becomes 12", {{822, 6}}, 3242, 12},
      {"whole-byte bus 200 becomes 12", {{826, 200}}, 3246, 12},
      {"bits 1 and 2: bits clear stay clear", {{639, 0xF9}}, 695, 0xF9},
      {"bits 1 and 2: bit 2 becomes bit 1", {{639, 0x04}}, 695, 0x02},
      {"bits 1 and 2: both bits become bit 1", {{639, 0xFF}}, 695, 0xFB},
      {"control assign 0 becomes 2", {{632, 0xF8}}, 640, 2},
      {"control assign 1 becomes 3", {{632, 0x01}}, 640, 3},
      {"control assign 2 stays 2", {{632, 0x02}}, 640, 2},
      {"control assign 5 becomes 2", {{632, 0x05}}, 640, 2},
      {"reference bank 5 becomes 16", {{831, 5}, {830, 77}}, 3251, 16},
      {"reference bank 5 number 0", {{831, 5}, {830, 77}}, 3250, 0},
      {"reference bank 17 becomes 16", {{831, 17}, {830, 77}}, 3251, 16},
      {"reference bank 16 stays", {{831, 16}, {830, 77}}, 3250, 77},
      {"reference bank 4 stays", {{831, 4}, {830, 77}}, 3251, 4},
      {"drum kit 40 stays", {{836, 2}, {1006, 0}, {1007, 40}}, 3426, 40, true},
      {"drum kit 150 is none", {{836, 2}, {1006, 0}, {1007, 150}}, 3426, 0, true},
      {"drum kit 140 folds to 44", {{836, 2}, {1006, 0}, {1007, 140}}, 3426, 44, true},
      {"drum kit 143 folds to 47", {{836, 2}, {1006, 0}, {1007, 143}}, 3426, 47, true},
      {"drum kit 31 is none", {{836, 2}, {1006, 0}, {1007, 31}}, 3426, 0, true},
      {"drum kit 144 is none", {{836, 2}, {1006, 0}, {1007, 144}}, 3426, 0, true},
      {"not a drum program keeps 150", {{836, 3}, {1006, 0}, {1007, 150}}, 3426, 150, true},
  };
  checkRules(rules, 1788, convertProgram);
}

TEST(SiblingCombination, SharedFieldsAreCopiedAndTheRestFilled) {
  Bytes s = siblingRecord(2628);
  s[636] = 0x7F;
  // The pattern puts 230 into the first bank byte. A bank outside the own model is reset together
  // with the number before it, and the comparison of the timbres below would then fail.
  for (int t = 0; t < 16; ++t) s[836 + 112 * t + 1] = 0;  // timbre banks the own model has
  Bytes d = convertCombination(s);
  ASSERT_EQ(d.size(), 7492u);
  EXPECT_TRUE(sameRange(d, 0, s, 0, 632, {93, 169, 245, 321, 397}));
  EXPECT_TRUE(sameRange(d, 5608, s, 824, 12, {5610, 5614, 5615}));
  // The pattern gives byte 826 the value 0x99, so the expected 1 also shows that the upper bits
  // are dropped.
  EXPECT_EQ(d[5610], s[826] & 1);
  // Collected as offsets in the result, which is how sameRange reads its exceptions. Eight of the
  // 112 bytes of each timbre are left out of the comparison.
  std::vector<std::size_t> repaired;
  for (int t = 0; t < 16; ++t) {
    std::size_t b = 5700 + 112 * t;
    for (std::size_t i : {b + 17, b + 18, b + 19, b + 20, b + 21, b + 22, b + 28, b + 45}) repaired.push_back(i);
    EXPECT_EQ(d[b + 45], s[836 + 112 * t + 45] & 0x7F) << t;
    // The mask 0x9F clears bits 5 and 6 and keeps the rest; the line above clears only the top
    // bit.
    EXPECT_EQ(d[b + 28], s[836 + 112 * t + 28] & 0x9F) << t;
    EXPECT_EQ(d[5628 + 2 * t], t % 2 ? 127 : 0);
    EXPECT_EQ(d[5629 + 2 * t], 127);
  }
  // Sixteen timbres of 112 bytes make 1792, which takes both records exactly to their ends, 2628
  // and 7492.
  EXPECT_TRUE(sameRange(d, 5700, s, 836, 1792, repaired));
  const std::pair<std::size_t, int> fixed[] = {{5621, 100}, {5620, 48}, {5627, 64}, {5661, 64},  {5662, 20},
                                               {5663, 64},  {5664, 30}, {5698, 0},  {5626, 127}, {5625, 0},
                                               {5660, 3},   {642, 0},   {643, 1},   {638, 68},   {1728, s[792]}};
  for (auto [at, value] : fixed) EXPECT_EQ(d[at], value) << at;
  EXPECT_TRUE(sameRange(d, 1924, s, 648, 144));
  // The four blocks of 792 bytes end at 5608, where the bytes copied from 824 begin. A program has
  // one such block, ending at 3232.
  for (int m = 0; m < 4; ++m) EXPECT_EQ(d[2440 + 792 * m + 15], 0x20) << "module " << m;
}

// The limits and substitutes are not those of a program: an unknown timbre bank falls back to 0
// instead of 16, and control assign 0 becomes 3 instead of 2. The timbre bus occupies five bits,
// so 0xE7 turns into 0xED with its upper three bits kept.
TEST(SiblingCombination, SelectorsAndTimbreProgramsAreClamped) {
  // Timbre t of the sibling record starts at 836 + 112 t, of the result at 5700 + 112 t.
  const std::vector<Rule> rules = {
      {"insert bus", {{169, 0x12}}, 169, 0x17},
      {"byte 3270 low bits 9 cleared", {{830, 0xA9}}, 5614, 0xA0},
      {"byte 3270 low bits 8 stays", {{831, 0x08}}, 5615, 0x08},
      {"timbre send bus 6 becomes 12", {{836 + 17, 6}}, 5700 + 17, 12},
      {"timbre send bus 4 stays", {{836 + 112 * 15 + 21, 4}}, 5700 + 112 * 15 + 21, 4},
      {"timbre bus 6 stays", {{836 + 22, 0xE6}}, 5700 + 22, 0xE6},
      {"timbre bus 7 becomes 13", {{836 + 22, 0xE7}}, 5700 + 22, 0xED},
      {"timbre bus 31 becomes 13", {{836 + 22, 0x1F}}, 5700 + 22, 0x0D},
      {"timbre bank 5 becomes 0", {{836 + 112 * 3 + 1, 5}, {836 + 112 * 3, 9}}, 5700 + 112 * 3 + 1, 0},
      {"timbre bank 5 number 0", {{836 + 112 * 3 + 1, 5}, {836 + 112 * 3, 9}}, 5700 + 112 * 3, 0},
      {"timbre bank 18 number 0", {{836 + 1, 18}, {836, 9}}, 5700, 0},
      {"timbre bank 16 stays", {{836 + 1, 16}, {836, 9}}, 5700, 9},
      {"control assign 0 becomes 3", {{632, 0}}, 640, 3},
      {"control assign 1 becomes 4", {{632, 1}}, 640, 4},
      {"control assign 2 becomes 3", {{632, 0xFA}}, 640, 3},
      {"control assign 6 becomes 3", {{632, 6}}, 640, 3},
      {"bits 1 and 2: bit 1 stays", {{639, 0x02}}, 695, 0x02},
  };
  checkRules(rules, 2628, convertCombination);
}

TEST(SiblingGlobal, MergeCopiesTheNamedFieldsAndKeepsEveryOtherByte) {
  Bytes s = siblingRecord(17344);
  Bytes g(27452);
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = static_cast<unsigned char>(i * 13 + 5);
  // Bytes 5 and 6 are translated, not copied. 17 and 27 are values that both translations keep,
  // whereas the pattern would put 38 into byte 5, which switches the foot switch off.
  s[5] = 17;
  s[6] = 27;
  // The conversion merges into an existing record, so the target starts with a pattern of its own
  // and a byte overwritten by mistake can be seen.
  Z6200GlobalStorage out(g.data(), g.size(), kParamVersion2);
  W25880GlobalStorage(s.data(), s.size(), kParamVersionH47).convertToZ6200Version2(out);
  ASSERT_EQ(out.m_data.size(), 27452u);

  // Where each byte of the result comes from: -1 the old global record, otherwise the sibling offset.
  std::vector<long> source(27452, -1);
  // Takes the target offset first, then the sibling offset.
  auto from = [&](std::size_t to, std::size_t at, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) source[to + i] = static_cast<long>(at + i);
  };
  from(15730, 9558, 432);
  from(16162, 9990, 3456);
  from(19618, 13446, 432);
  from(20050, 13878, 3456);
  from(15410, 9238, 192);
  from(15602, 9430, 128);
  // A sibling entry has 72 bytes, an own entry 120. The first 56 keep their place and the last 16
  // move to offset 88 of the entry, so 48 bytes of each own entry keep their old contents.
  for (int n = 0; n < 128; ++n) {
    from(12 + 120 * n, 8 + 72 * n, 56);
    from(100 + 120 * n, 64 + 72 * n, 16);
  }
  from(15372, 9224, 1);
  from(0, 0, 4);
  from(27394, 17334, 2);
  // Byte 27396, between this range and the one above, is not taken over and keeps its old value.
  from(27397, 17337, 3);
  from(15392, 9230, 8);
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (i == 5 || i == 6) continue;
    unsigned char expected = source[i] < 0 ? g[i] : s[static_cast<std::size_t>(source[i])];
    ASSERT_EQ(out.m_data[i], expected) << "byte " << i;
  }
  EXPECT_EQ(out.m_data[5], 17);
  EXPECT_EQ(out.m_data[6], 27);
  EXPECT_EQ(out.m_version, kParamVersion2);
}

TEST(SiblingGlobal, FootSwitchAndPedalFunctionsTheOwnModelLacksAreOff) {
  // One input is tried in both bytes because the two translations differ: 15 is off for the switch
  // but stays 15 for the pedal, and 28 is the other way round.
  struct Case {
    unsigned char value;
    unsigned char footSwitch;
    unsigned char pedal;
  } cases[] = {{0, 0, 0},    {14, 14, 14}, {15, 0, 15}, {16, 0, 16}, {17, 17, 17}, {18, 0, 18}, {19, 0, 19},
               {20, 20, 20}, {27, 27, 27}, {28, 28, 0}, {31, 31, 0}, {32, 32, 0},  {37, 37, 0}, {38, 0, 0},
               {49, 0, 0},   {50, 50, 0},  {53, 53, 0}, {54, 0, 0},  {57, 0, 0},   {58, 0, 0},  {255, 0, 0}};
  for (const Case& c : cases) {
    Bytes s(17344, 0);
    s[5] = c.value;
    s[6] = c.value;
    // A non-zero fill separates a function that was switched off, 0, from a byte that was not
    // written at all.
    Bytes g(27452, 0xEE);
    Z6200GlobalStorage out(g.data(), g.size(), kParamVersion2);
    W25880GlobalStorage(s.data(), s.size(), kParamVersionH47).convertToZ6200Version2(out);
    EXPECT_EQ(out.m_data[5], c.footSwitch) << "switch " << int(c.value);
    EXPECT_EQ(out.m_data[6], c.pedal) << "pedal " << int(c.value);
  }
}

TEST(SiblingRecords, WrongVersionOrSizeIsRefusedBeforeAnythingChanges) {
  Bytes program(4208, 0x66);
  Z6200PcmProgramStorage programOut(program.data(), program.size(), kParamVersion2, kPcmSet1);
  Z6200CombinationStorage combiOut;
  Bytes global(27452, 0x66);
  Z6200GlobalStorage globalOut(global.data(), global.size(), kParamVersion2);
  // The constructor accepts a record of any length here; the wrong size is reported only by the
  // conversion.
  Z6200GlobalStorage shortGlobal(global.data(), 100, kParamVersion2);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"program of version 2",
       [&] {
         // The temporary vector lives until the end of the full expression, so its data is still
         // there while the conversion runs.
         W25880PcmProgramStorage(Bytes(1788).data(), 1788, kParamVersion2, kPcmSetH47)
             .convertToZ6200Version2(kPcmSet1, programOut);
       },
       "unknown parameter version"},
      {"program of 1,789 bytes",
       [&] {
         W25880PcmProgramStorage(Bytes(1789).data(), 1789, kParamVersionH47, kPcmSetH47)
             .convertToZ6200Version2(kPcmSet1, programOut);
       },
       "illegal parameter size"},
      {"combination of 2,627 bytes",
       [&] {
         W25880CombinationStorage(Bytes(2627).data(), 2627, kParamVersionH47)
             .convertToZ6200Version2(kPcmSet1, combiOut);
       },
       "illegal parameter size"},
      {"combination of version 1",
       [&] {
         W25880CombinationStorage(Bytes(2628).data(), 2628, kParamVersion1).convertToZ6200Version2(kPcmSet1, combiOut);
       },
       "unknown parameter version"},
      {"global of 17,343 bytes",
       [&] { W25880GlobalStorage(Bytes(17343).data(), 17343, kParamVersionH47).convertToZ6200Version2(globalOut); },
       "illegal parameter size"},
      {"global merged into a short record",
       [&] { W25880GlobalStorage(Bytes(17344).data(), 17344, kParamVersionH47).convertToZ6200Version2(shortGlobal); },
       "illegal parameter size"},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesTest::ImportErrorOf(c.call), c.error) << c.name;
  // The targets are shared by the cases and compared once after the loop, so a write by any
  // refused conversion would be noticed here.
  EXPECT_EQ(programOut.m_data, program);
  EXPECT_TRUE(combiOut.m_data.empty());
  EXPECT_EQ(globalOut.m_data, global);
  EXPECT_EQ(shortGlobal.m_data.size(), 100u);
}
