// The global-side init images hold the values a fresh data image starts from, and sections bound
// to them show those values (not the row defaults, where the two differ).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/DisplayPair.h"
#include "model/SectionFakes.h"
#include "model/SectionImplBase.h"
#include "model/tables/InitImageFill.h"
#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"

namespace Z6200 {
namespace {

// Compares constant start images byte for byte at fixed offsets, then binds a bare section to a
// writable copy of an image and compares what the section reports. The raw checks pin the layout,
// while the section checks pin how table rows turn those bytes into values and text. The vector
// made in a section test is that section's storage: puts land in it and are read back both through
// the section and as raw bytes. A section must therefore be initialised before it is read, and its
// vector must stay alive and unresized while it is used.
std::string Text(const std::uint8_t* image, unsigned offset, unsigned count) {
  return std::string(reinterpret_cast<const char*>(image) + offset, count);
}

// The name must not be longer than the width: the subtraction is unsigned, so a longer name wraps
// to a huge count and the string constructor throws. "Drumkit000" has 10 characters and gets 14
// spaces.
std::string Padded(const std::string& name, unsigned width = 24) {
  return name + std::string(width - name.size(), ' ');
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* image, unsigned offset, unsigned count) {
  return std::vector<std::uint8_t>(image + offset, image + offset + count);
}

TEST(GlobalInitImage, HoldsTheSystemMidiAndAudioInputSettings) {
  EXPECT_EQ(Bytes(INITCHUNK_GLOBAL, 0, 10), (std::vector<std::uint8_t>{0, 0, 3, 2, 152, 0, 0, 0, 0, 30}));
  EXPECT_EQ(Bytes(INITCHUNK_GLOBAL, 27394, 8), (std::vector<std::uint8_t>{0, 0, 209, 63, 0, 1, 0, 0}));
  EXPECT_EQ(INITCHUNK_GLOBAL[15372], 0);
  for (unsigned b = 15373; b < 15408; ++b) EXPECT_EQ(INITCHUNK_GLOBAL[b], 255) << b;
  EXPECT_EQ(INITCHUNK_GLOBAL[15408], 118);
  EXPECT_EQ(INITCHUNK_GLOBAL[15409], 119);
  // This run of zeros ends at 15729, directly before the category names that start at 15730.
  for (unsigned b = 15410; b < 15730; ++b) EXPECT_EQ(INITCHUNK_GLOBAL[b], 0) << b;
  for (unsigned n = 0; n < 6; ++n) {
    // Pans alternate between the two ends, so inputs 0, 2 and 4 hold 0 and inputs 1, 3 and 5 hold
    // 127. The section test below sees the first two as L000 and R127.
    const std::uint8_t pan = n % 2 == 0 ? 0 : 127;
    EXPECT_EQ(Bytes(INITCHUNK_GLOBAL, 27404 + 8 * n, 8), (std::vector<std::uint8_t>{127, pan, 0, 0, 12, 0, 0, 0})) << n;
  }
}

TEST(GlobalInitImage, ExternalControlSetsDifferOnlyInTheirNames) {
  for (unsigned i : {0u, 1u, 99u, 127u}) {
    // A set takes 120 bytes: 24 of name, 16 records of 4 bytes up to offset 88, then 8 more of 4
    // bytes. Set 127 starts at 12 + 15240 = 15252 and ends just before byte 15372.
    const unsigned set = 12 + 120 * i;
    char name[32];
    std::snprintf(name, sizeof name, "External Set %03u", i);
    EXPECT_EQ(Text(INITCHUNK_GLOBAL, set, 24), Padded(name));
    for (unsigned s = 0; s < 16; ++s) {
      EXPECT_EQ(Bytes(INITCHUNK_GLOBAL, set + 24 + 4 * s, 4), (std::vector<std::uint8_t>{16, 255, 0, 0})) << s;
    }
    for (unsigned p = 0; p < 8; ++p) {
      EXPECT_EQ(Bytes(INITCHUNK_GLOBAL, set + 88 + 4 * p, 4), (std::vector<std::uint8_t>{16, 127, 255, 255})) << p;
    }
  }
}

TEST(GlobalInitImage, NamesEveryCategory) {
  const struct {
    unsigned type, index;  // index < 18: main category; else sub category 8 * m + s, counted from 18
    const char* name;
  } cases[] = {
      {0, 0, "Keyboard"},
      {0, 18 + 0, "A.Piano"},
      {0, 18 + 4, "User 4"},
      {0, 18 + 8 * 1 + 2, "Drawbar Control"},
      {0, 18 + 8 * 15 + 2, "Perc"},
      {0, 16, "User 1"},
      {0, 18 + 8 * 17 + 7, "User 7"},
      {1, 6, "World"},
      {1, 18 + 8 * 8 + 3, "Vocal"},
      {1, 13, "Complex&SFX"},
      {2, 17, "PLEXACategory17"},
      {2, 18 + 8 * 17 + 7, "PLEXA17SubCategory7"},
      {2, 18, "PLEXA00SubCategory0"},
  };
  for (const auto& c : cases) {
    // A type holds 18 main and 18 * 8 = 144 sub names, and 162 * 24 = 3888 bytes. "Vocal" has type
    // 1 and index 18 + 64 + 3 = 85, so it lies at 15730 + 3888 + 2040 = 21658.
    EXPECT_EQ(Text(INITCHUNK_GLOBAL, 15730 + 3888 * c.type + 24 * c.index, 24), Padded(c.name)) << c.name;
  }
}

TEST(DrumKitInitImages, KitsAreNamedByNumberAndOnlyBottomVelocitiesAreSet) {
  EXPECT_EQ(Text(INITCHUNK_DRUMKIT, 0, 24), Padded("Drumkit00"));
  for (unsigned k = 0; k < 128; ++k) {
    for (unsigned o = 0; o < 100; ++o) {
      // Keys are 100 bytes apart after the 24-byte name, and just three bytes of a key are 1. Key
      // 1 thus has its ones at 204, 208 and 212.
      const bool bottomVelocity = o == 80 || o == 84 || o == 88;
      ASSERT_EQ(INITCHUNK_DRUMKIT[24 + 100 * k + o], bottomVelocity ? 1 : 0) << k << "/" << o;
    }
  }
  std::vector<std::uint8_t> kit(kDrumKitBytes);
  const struct {
    unsigned index;
    const char* name;
  } cases[] = {{0, "Drumkit000"}, {7, "Drumkit007"}, {143, "Drumkit143"}};
  for (const auto& c : cases) {
    FillInitDrumKit(kit.data(), c.index);
    EXPECT_EQ(Text(kit.data(), 0, 24), Padded(c.name));
    // Beyond the name a filled kit must equal the image whatever its index, so the index may
    // influence the first 24 bytes alone.
    EXPECT_EQ(Bytes(kit.data(), 24, kDrumKitBytes - 24), Bytes(INITCHUNK_DRUMKIT, 24, kDrumKitBytes - 24));
  }
  const char* presets[] = {"STANDARD", "ROOM", "POWER", "ELECTRONIC", "ANALOG", "JAZZ", "BRUSH", "ORCHESTRA", "SFX"};
  for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(Text(VINITCHUNK_DRUMKIT_Z6200, 12824 * i, 24), Padded(presets[i]));
}

TEST(FormantMotionInitImages, MotionsAreNamedByNumber) {
  EXPECT_EQ(Text(INITCHUNK_FMOTION, 0, 24), Padded("Formant Motion 00"));
  // The buffer starts as 0xAA so that the zeros expected after the name prove the fill wrote them.
  // A zeroed buffer would pass even if the fill stopped after the name.
  std::vector<std::uint8_t> motion(kFormantMotionBytes, 0xAA);
  FillInitFormantMotion(motion.data(), 15);
  EXPECT_EQ(Text(motion.data(), 0, 24), Padded("Formant Motion 15"));
  EXPECT_EQ(Bytes(motion.data(), 24, kFormantMotionBytes - 24), std::vector<std::uint8_t>(kFormantMotionBytes - 24));
}

TEST(SetupAndPanelInitImages, HoldTheEditorsFirstSettings) {
  EXPECT_EQ(Bytes(INITCHUNK_SETUP, 0, 18),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 1, 0}));
  const std::string autoLoad = Text(INITCHUNK_SETUP, 18, 256);
  EXPECT_EQ(autoLoad, Padded("(no file. Do \"Select Auto Load File\" menu)", 256));
  EXPECT_EQ(Text(INITCHUNK_SETUP, 274, 128), std::string(128, ' '));
  EXPECT_EQ(Bytes(INITCHUNK_SETUP, 402, 4), (std::vector<std::uint8_t>{0, 6, 0, ' '}));
  EXPECT_EQ(Bytes(INITCHUNK_SETUP, 406, 255), std::vector<std::uint8_t>(255));
  // Each resize fills just the newly added elements, which gives one 1, eight 64s and eight 0s, 17
  // bytes in total.
  std::vector<std::uint8_t> panel{1};
  panel.resize(9, 64);
  panel.resize(17, 0);
  EXPECT_EQ(Bytes(INITCHUNK_RTCTL, 0, 17), panel);
}

// A bare section over one table: what every concrete global-side section builds on.
class CTableSection : public CSectionImplBaseT<CTableSection, ISection> {
public:
  // Makes the binding callable from the tests. The table gives the rows, data is the storage that
  // puts change, and init is the image the fresh values are compared with.
  void Init(IHostProxy* host, const TABLEDESC& table, void* data, unsigned size, const void* init) {
    Bind(host, table, 255, 0, data, size, init);
  }
};

struct SSectionFixture : ::testing::Test {
  test::CFakeHostProxy host;

  std::string Shown(CTableSection& section, std::uint32_t id) {
    return j7test::SplitPair(section.GetParamS(int(id))).first;
  }
  // Reads the value from the row's description instead of through GetParamI. A failed lookup is
  // recorded without ending the test, and the zeroed description then supplies a defined result.
  int Initial(CTableSection& section, std::uint32_t id) {
    PARAMDESC desc{};
    EXPECT_TRUE(section.GetParamDesc(int(id), &desc)) << std::hex << id;
    return desc.value;
  }
};

TEST_F(SSectionFixture, FreshGlobalSectionShowsItsInitValues) {
  std::vector<std::uint8_t> data(INITCHUNK_GLOBAL, INITCHUNK_GLOBAL + sizeof INITCHUNK_GLOBAL);
  CTableSection global;
  global.Init(&host, TABLEDESC_GLOBAL, data.data(), unsigned(data.size()), INITCHUNK_GLOBAL);
  const struct {
    std::uint32_t id;
    int value;
    const char* shown;
  } cases[] = {
      {0x80000102, 3, "4"},  // Velocity Curve
      {0x80000103, 2, "3"},  // AfterTouch Curve
      {0x80000107, 1, "On"},   {0x80000200, 1, "GM(2)"},
      {0x80000402, 1, "On"},   {0x80000406, 1, "SysEx-Param Change"},
      {0x80000407, 1, "2"},    {0x8000051B, 118, "CC#118"},
      {0x80000513, -1, "Off"}, {0x401, 0, "L000"},  // Analog 1 pan from the image, though the row's default is 64
      {0x501, 127, "R127"},    {0x404, 12, "Off"},
      {0x407, 0, "000"},
  };
  // Number and text are checked apart because a row may display something other than what it
  // holds: a stored 3 appears as "4", and 12 as "Off".
  for (const auto& c : cases) {
    EXPECT_EQ(Initial(global, c.id), c.value) << std::hex << c.id;
    EXPECT_EQ(Shown(global, c.id), c.shown) << std::hex << c.id;
  }
  EXPECT_EQ(Shown(global, 0x90000000), Padded("Keyboard"));
}

TEST_F(SSectionFixture, PlayMuteHoldsWhatWasPut) {
  std::vector<std::uint8_t> data(INITCHUNK_GLOBAL, INITCHUNK_GLOBAL + sizeof INITCHUNK_GLOBAL);
  CTableSection global;
  global.Init(&host, TABLEDESC_GLOBAL, data.data(), unsigned(data.size()), INITCHUNK_GLOBAL);
  // A value beyond the single bit is clamped instead of being cut to its low bit.
  for (const int put : {1, 0, 2, 99}) {
    // Putting 2 is the telling case: its low bit is 0, so cutting would store 0 where clamping
    // stores 1. 99 would give 1 either way.
    global.PutParamIEx(0x407, put, 0, eChgSourceEditor);
    EXPECT_EQ(global.GetParamI(0x407), put == 0 ? 0 : 1) << put;
  }
  // Byte 27409 is byte 5 of the first input's record at 27404. It starts at 0, and the last put of
  // 99 is held as 1, which leaves 0x80.
  EXPECT_EQ(data[27409], 0x80) << "only bit 7 of the byte changes";
}

TEST_F(SSectionFixture, FreshDrumKitShowsRandomPanWhileItsDefaultIsCentre) {
  std::vector<std::uint8_t> kit(kDrumKitBytes);
  FillInitDrumKit(kit.data(), 0);
  CTableSection drumKit;
  drumKit.Init(&host, TABLEDESC_DRUMKIT, kit.data(), kDrumKitBytes, INITCHUNK_DRUMKIT);
  PARAMDESC pan{};
  ASSERT_TRUE(drumKit.GetParamDesc(0xA, &pan));
  EXPECT_EQ(pan.defaultValue, 64);
  EXPECT_EQ(pan.value, 0);
  EXPECT_EQ(Shown(drumKit, 0xA), "RND");
  EXPECT_EQ(Shown(drumKit, 0x7F1E), "001") << "key 127's bottom velocity of layer 0";
  // The bound init image is named "Drumkit00", so the three digits show that the text comes from
  // the filled kit and not from the init argument.
  EXPECT_EQ(Shown(drumKit, 0xFFFF0000), Padded("Drumkit000"));
}

TEST_F(SSectionFixture, FreshSetupShowsLatencyAndHoldsLongPortNames) {
  std::vector<std::uint8_t> setup(INITCHUNK_SETUP, INITCHUNK_SETUP + sizeof INITCHUNK_SETUP);
  CTableSection section;
  section.Init(&host, TABLEDESC_SETUP, setup.data(), unsigned(setup.size()), INITCHUNK_SETUP);
  EXPECT_EQ(Initial(section, 0x8000B500), 6);
  EXPECT_EQ(Shown(section, 0x8000B500), "40.0 ms");
  EXPECT_EQ(section.GetParamI(0x80009000), -1);
  EXPECT_EQ(section.GetParamI(0x8000A800), 1);
  // The drum-kit filter number lies in a signed byte: a kit above 127 would read back negative.
  for (const auto& [put, held] : {std::pair{127, 127}, {143, 127}, {-1, -1}}) {
    // As a signed byte 143 would read back as 143 - 256 = -113, so the put has to stop at 127. The
    // lower end, -1, must pass unchanged.
    section.PutParamIEx(0x8000A400, put, 0, eChgSourceEditor);
    EXPECT_EQ(section.GetParamI(0x8000A400), held) << put;
  }

  const std::string port = "USB MIDI Interface with a long device name:Port 1 of the interface" + std::string(29, 'x');
  // 95 characters plus the terminator fill the 96 bytes from 274 to 369 exactly, which makes this
  // the longest name that fits before the next field at 370.
  ASSERT_EQ(port.size(), 95u);
  section.PutParamS(0x8000AC00, port.c_str());
  EXPECT_EQ(section.GetParamS(0x8000AC00).substr(0, 95), port);
  EXPECT_EQ(setup[274 + 95], 0) << "the field keeps its terminator";
  EXPECT_EQ(setup[370], ' ') << "the audio output name after it is untouched";
}

TEST_F(SSectionFixture, PanelStartsFromItsDefaults) {
  std::vector<std::uint8_t> state(INITCHUNK_RTCTL, INITCHUNK_RTCTL + sizeof INITCHUNK_RTCTL);
  CTableSection panel;
  panel.Init(&host, TABLEDESC_RTCTL, state.data(), unsigned(state.size()), INITCHUNK_RTCTL);
  for (unsigned i = 0; i < 17; ++i) {
    PARAMDESC desc{};
    // Rows are fetched by position, not id, because the comparison needs row i to describe byte i
    // of the image.
    ASSERT_TRUE(panel.GetParamDescByIndex(i, &desc));
    EXPECT_EQ(desc.value, INITCHUNK_RTCTL[i]) << "the defaults agree with the panel's image, row " << i;
  }
  EXPECT_EQ(Shown(panel, 0x8000), "B");
}

}  // namespace
}  // namespace Z6200
