// The generated artwork against what the editor's layout requires of it: every image the editor names exists
// under its exact (case-sensitive) name, decodes, and has the size and frame count its users rely on; the
// generator is deterministic and what is embedded is what it writes.

#include "gui/artwork/EmbeddedArtwork.h"
#include "tools/artwork/Manifest.h"
#include "tools/artwork/PngDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace j7::artwork {
namespace {

namespace fs = std::filesystem;
using test::DecodePng;
using test::Rgba;

const std::string kManifest = std::string(J7_SOURCE_DIR) + "/tools/artwork/manifest.txt";

Rgba Decode(const std::string& name) {
  ImageData data = FindImage(name);
  Rgba image;
  if (data.data) DecodePng(data.data, data.size, image);
  return image;
}

TEST(ArtworkManifest, EveryEntryIsEmbeddedWithItsSizeAndWholeFrames) {
  std::vector<ManifestEntry> entries = ReadManifest(kManifest);
  ASSERT_GT(entries.size(), 200u);
  for (const ManifestEntry& e : entries) {
    SCOPED_TRACE(e.name);
    Rgba image = Decode(e.name);
    ASSERT_EQ(image.width, e.width);
    ASSERT_EQ(image.height, e.Height());
  }
  EXPECT_EQ(ImageCount(), entries.size() + FontCount());
}

// Frames of a strip that look the same would hide a state from the user.
TEST(ArtworkManifest, EveryFrameOfAStripDiffersFromTheOthers) {
  for (const ManifestEntry& e : ReadManifest(kManifest)) {
    if (e.frames < 2) continue;
    SCOPED_TRACE(e.name);
    Rgba image = Decode(e.name);
    size_t frameBytes = static_cast<size_t>(e.width) * e.frameHeight * 4;
    std::set<std::vector<uint8_t>> seen;
    for (int f = 0; f < e.frames; ++f) {
      auto begin = image.pixels.begin() + static_cast<std::ptrdiff_t>(f * frameBytes);
      EXPECT_TRUE(seen.insert(std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(frameBytes))).second)
          << "frame " << f << " repeats an earlier frame";
    }
  }
}

// A name that carries a size ("DropdownList_154X13", "SoundSelector_Box_94x11") has that size per frame:
// controls size themselves from the image, and pages place them by the name.
TEST(ArtworkManifest, SizesWrittenInNamesAreTheImageSizes) {
  const std::regex sized("_([0-9]+)[Xx]([0-9]+)(_|$)");
  int checked = 0;
  for (const ManifestEntry& e : ReadManifest(kManifest)) {
    std::smatch m;
    if (!std::regex_search(e.name, m, sized)) continue;
    SCOPED_TRACE(e.name);
    Rgba image = Decode(e.name);
    EXPECT_EQ(image.width, std::stoi(m[1]));
    EXPECT_EQ(image.height, std::stoi(m[2]) * e.frames);
    ++checked;
  }
  EXPECT_GT(checked, 40);
}

struct Required {
  const char* name;
  int width;        // 0: not fixed
  int frameHeight;  // 0: not fixed
  int frames;
};

// Sizes and frame counts the editor's code depends on.
const Required kRequired[] = {
    {"ControllerKeyboard", 676, 70, 8},  // 52 white keys of 13 pixels; eight key-group states
    {"ControllerWheel", 0, 0, 128},
    {"Knob_RealTimeKnob", 0, 0, 127},
    {"Knob_Meter", 37, 37, 1},  // ring centred at 18.5 with radius 18
    {"Knob_MeterBack", 37, 37, 1},
    {"Switch_TabSw", 48, 24, 1},          // two 24 x 24 page-select switches side by side
    {"SceneSelectIndicator", 20, 10, 2},  // one lamp, lit row above unlit row
    {"Image_Logo_J7", 0, 0, 6},
    {"Switch_CheckBox", 0, 0, 2},
    {"Switch_CheckBox_Medium", 0, 0, 2},
    {"Switch_OscillatorMode", 0, 0, 3},
    {"Switch_OscillatorMode_s", 0, 0, 4},
    {"Image_LFO", 0, 0, 18},
    {"Image_LFO_Tessel", 0, 0, 4},
    {"Image_LFO2_Tessel", 0, 0, 4},
    {"Image_Waveform_Tessel", 0, 0, 8},
    {"Image_FilterRouting", 0, 0, 4},
    {"Image_FilterRouting_mini", 0, 0, 4},
    {"Image_FilterRouting_Tessel", 0, 0, 4},
    {"Image_FilterRouting_Tessel_mini", 0, 0, 4},
    {"Image_FilterType", 0, 0, 4},
    {"Image_FilterType_Tessel_A", 0, 0, 128},
    {"Image_FilterType_Tessel_B", 0, 0, 4},
    {"Image_AMSMixerType", 0, 0, 7},
    {"PointNameFilterAmpEg", 0, 0, 6},
    {"PointNameTesselAmpEg", 0, 0, 6},
    {"FxBusSelect", 0, 0, 8},
    {"FxArrowG", 0, 0, 4},
    {"FxArrowE", 0, 0, 4},
    {"FxArrowB", 0, 0, 4},
    {"Scrollbar_Blue_Horizontal_IncDec", 0, 0, 4},
    {"Scrollbar_Blue_Vertical_IncDec", 0, 0, 4},
    {"Scrollbar_Red_Vertical_IncDec", 0, 0, 4},
    {"Scrollbar_Param_Vertical_IncDec", 0, 0, 4},
    {"Image_BackCombiPX", 46, 47, 0},  // cells 47 tall shown in the 46-pixel-wide X-Y area
    {"Image_BackCombiMX", 46, 47, 0},
    {"Image_BackCombiPY", 46, 47, 0},
    {"Image_BackCombiMY", 46, 47, 0},
    {"Image_BackCombiEqualAmount", 46, 47, 0},
    {"Image_BackProgEqualSingle", 46, 47, 0},
    {"Image_BackProgEqualDouble", 46, 47, 0},
    {"Image_BackProgPXMX", 46, 47, 25},  // cell 5 x c1 + c0 for c0, c1 in 0..4
    {"Image_XY_BackFrame", 77, 71, 1},
    {"Image_VeloZone", 50, 175, 1},
};

TEST(ArtworkManifest, RequiredSizesAndFrameCounts) {
  std::map<std::string, ManifestEntry> byName;
  for (ManifestEntry& e : ReadManifest(kManifest)) byName[e.name] = e;
  for (const Required& r : kRequired) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(byName.count(r.name));
    const ManifestEntry& e = byName[r.name];
    Rgba image = Decode(r.name);
    ASSERT_GT(image.width, 0);
    if (r.width) {
      EXPECT_EQ(image.width, r.width);
    }
    if (r.frameHeight) {
      EXPECT_EQ(e.frameHeight, r.frameHeight);
    }
    if (r.frames) {
      EXPECT_EQ(e.frames, r.frames);
    }
    EXPECT_EQ(image.height % e.frames, 0);
  }
}

// The MIDI activity lamp of track t is "MidiIndicatorNum" + two digits + "Sw" (+ "_s" for the small one), six
// frames: dark, four levels, disabled.
TEST(ArtworkManifest, MidiIndicatorsForSixteenTracksInBothSizes) {
  for (int t = 1; t <= 16; ++t) {
    for (const char* suffix : {"", "_s"}) {
      char name[40];
      std::snprintf(name, sizeof name, "MidiIndicatorNum%02dSw%s", t, suffix);
      SCOPED_TRACE(name);
      Rgba image = Decode(name);
      ASSERT_GT(image.height, 0);
      EXPECT_EQ(image.height % 6, 0);
    }
  }
}

// Tab pictures hold two rows (selected, unselected) of tabHeight; tab d starts at d x (tabWidth + spacing) +
// firstExtra and the last tab is lastExtra wider, so the picture width follows from the tab count.
TEST(ArtworkManifest, TabStripsHoldTheirTabsInTwoRows) {
  struct Strip {
    const char* name;
    int tabs, tabWidth, firstExtra, lastExtra;
  };
  const Strip strips[] = {
      {"Tab_Prog_Main", 10, 76, 2, 9},         {"Tab_Tessel_Main", 10, 76, 2, 9},
      {"Tab_Combi_Main", 10, 76, 2, 9},        {"Tab_Seq_Main", 10, 76, 2, 9},
      {"Tab_Global_Main", 8, 76, 2, 9},        {"Tab_Low_Prog_Basic", 4, 76, 2, 4},
      {"Tab_Low_Prog_Pitch", 6, 76, 2, 4},     {"Tab_Low_Prog_Filter", 8, 76, 2, 4},
      {"Tab_Low_Prog_Amp", 7, 76, 2, 4},       {"Tab_Low_Prog_LFOs", 5, 76, 2, 4},
      {"Tab_Low_Prog_AMS", 3, 76, 2, 4},       {"Tab_Low_Prog_Play", 3, 76, 2, 4},
      {"Tab_Low_InsertFX", 8, 76, 2, 4},       {"Tab_Low_MasterFX", 4, 76, 2, 4},
      {"Tab_Low_Combi_PLEXA", 16, 61, 2, 4},   {"Tab_Low_Prog_PLEXA", 6, 76, 2, 4},
      {"Tab_Low_Global_DrumKit", 3, 76, 2, 4},
  };
  for (const Strip& s : strips) {
    SCOPED_TRACE(s.name);
    Rgba image = Decode(s.name);
    EXPECT_EQ(image.height, 64);
    EXPECT_EQ(image.width, (s.tabs - 1) * (s.tabWidth + 3) + s.firstExtra + s.tabWidth + s.lastExtra);
  }
}

// The window is the size of "Background_Base": the main strips and their pages, the keyboard and the wheels
// must lie inside it, and the pages must end above the keyboard bed.
TEST(ArtworkManifest, WindowHoldsPanelPagesAndKeyboard) {
  Rgba base = Decode("Background_Base");
  Rgba page = Decode("Background_MainTab_Large");
  Rgba strip = Decode("Tab_Prog_Main");
  ASSERT_GT(base.width, 0);
  EXPECT_LE(131 + 676, base.width);
  EXPECT_LE(529 + 70, base.height);
  EXPECT_LE(96 + Decode("ControllerWheel").width, 131);
  // Pages end at x 804 of their own (the OSC2 columns built from the panel images reach it), so the
  // page background is at least that wide, wider than the strip above it, and still inside the
  // window from x 8.
  EXPECT_GE(page.width, 804);
  EXPECT_GE(page.width, strip.width);
  EXPECT_LE(8 + page.width, base.width);
  EXPECT_LE(90 + 32 + page.height, base.height - 72);
  // Sub-pages hang below a strip at y 130 of their page, or 63 and 45 for the taller ones.
  EXPECT_LE(130 + 32 + Decode("Background_SubTab").height, page.height);
  EXPECT_LE(63 + 32 + Decode("Background_SubTab_Middle").height, page.height);
  EXPECT_LE(45 + 32 + Decode("Background_SubTab_Large").height, page.height);
}

// The front panel's category and bank fields print their text from 13 and 10 pixels in: the list marker must
// end before that, or the first letter ("I" of "I-A") is lost on it.
TEST(ArtworkManifest, FrontPanelListMarkersEndBeforeTheirText) {
  const struct {
    const char* name;
    int textLeft;
  } fields[] = {{"DropdownList_Cat_137X13", 13}, {"DropdownList_Bank_25X13", 10}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.name);
    Rgba image = Decode(field.name);
    ASSERT_GT(image.width, field.textLeft);
    // The window's fill changes only from top to bottom: every column of the text matches the last inner one.
    for (int y = 2; y < image.height - 2; ++y) {
      const uint8_t* window = image.At(image.width - 2, y);
      for (int x = field.textLeft; x < image.width - 1; ++x)
        ASSERT_TRUE(std::equal(window, window + 4, image.At(x, y))) << "at " << x << ", " << y;
    }
  }
}

// The logo's six frames are the connection states the front panel sets: 0 offline, 1 MIDI, 2 audio, and the
// same three again for the second sample set. The lamp is dark offline, green for MIDI and blue for audio.
TEST(ArtworkManifest, LogoFramesFollowTheConnectionStates) {
  Rgba logo = Decode("Image_Logo_J7");
  const int frameHeight = 50;
  ASSERT_EQ(logo.height, 6 * frameHeight);
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    // Beside the lamp's hot centre, where its colour shows.
    const uint8_t* lamp = logo.At(8, frame * frameHeight + frameHeight - 8);
    const int r = lamp[0], g = lamp[1], b = lamp[2];
    switch (frame % 3) {
      case 0: EXPECT_LT(std::max({r, g, b}), 0x90) << r << " " << g << " " << b; break;
      case 1: EXPECT_GT(g, std::max(r, b) + 0x30) << r << " " << g << " " << b; break;
      case 2: EXPECT_GT(b, std::max(r, g) + 0x30) << r << " " << g << " " << b; break;
    }
  }
}

TEST(ArtworkManifest, NamesAreCaseSensitive) {
  EXPECT_NE(FindImage("SoundSelector_Box_94x11").data, nullptr);
  EXPECT_EQ(FindImage("SoundSelector_Box_94X11").data, nullptr);
  EXPECT_EQ(FindImage("background_base").data, nullptr);
  EXPECT_EQ(FindImage("").data, nullptr);
  EXPECT_EQ(FindImage("Background_Base.png").data, nullptr);
  for (size_t i = 0; i < ImageCount(); ++i)
    EXPECT_EQ(std::string(ImageFileName(i)), std::string(ImageName(i)) + ".png");
  EXPECT_EQ(ImageFileName(ImageCount()), nullptr);
}

// Every image name written as a literal in the project's sources must be embedded. Literals that end in '_' are
// building blocks of names formed at run time, which the tests above check instead.
TEST(ArtworkManifest, EveryImageNameInTheSourcesExists) {
  const std::regex literal(
      "\"((Background|Container|DropdownList|DropdownSwitch|EditText|HorizontalValueBarBack|HorizontalValueBar|Image|"
      "Knob|LED|Label|Scrollbar|SoundSelector|Switch|Tab)_[A-Za-z0-9_\\-]*|PointName[A-Za-z]+|"
      "Font(Geneva|Helv|Arial)[A-Za-z0-9_]*|TextW4H9|Fx(ArrowB|ArrowE|ArrowG|BusSelect|Src|Src_Prog)|"
      "MidiIndicatorNum[0-9]+Sw(_s)?|HorizontalValueBar|SceneSelectIndicator|SlopeBar|ZoneBar|ZoneSlopeBarBack|"
      "ControllerKeyboard|ControllerWheel)\"");
  for (const char* name : {"\"Knob_Meter\"", "\"PointNameFilter\"", "\"MidiIndicatorNum01Sw_s\"", "\"FontHelvB11\"",
                           "\"Image_About-Ovarel\"", "\"Switch_Scene_\""}) {
    EXPECT_TRUE(std::regex_match(name, literal)) << name;
  }
  for (const char* text : {"\"Switch\"", "\"Tablas\"", "\"Labels\"", "\"FontManager\"", "\"Images\""}) {
    EXPECT_FALSE(std::regex_match(text, literal)) << text;
  }
  int checked = 0;
  for (const char* folder : {"gui", "editor", "plugin", "host", "platform"}) {
    fs::path root = fs::path(J7_SOURCE_DIR) / folder;
    if (!fs::exists(root)) continue;
    for (const auto& file : fs::recursive_directory_iterator(root)) {
      std::string ext = file.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(file.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        if (name.back() == '_') continue;
        EXPECT_NE(FindImage(name).data, nullptr) << file.path() << " names the missing image " << name;
        ++checked;
      }
    }
  }
  RecordProperty("names_checked", checked);
}

// The play pages set their overview panels side by side at fixed places; a panel must end before its neighbour
// begins, and the last one inside the page.
TEST(ArtworkManifest, OverviewPanelsFitBetweenTheirNeighbours) {
  struct Gap {
    const char* name;
    int start, next;  // where the panel starts and where the next one does, along the axis
    bool vertical;
  };
  const Gap gaps[] = {
      {"Container_ProgPlay_Overview_Basic", 5, 37, true},
      {"Container_ProgPlay_Overview_EG", 37, 95, true},
      {"Container_ProgPlay_Overview_FLT", 201, 294, false},
      {"Container_ProgPlay_Overview_FEG", 294, 367, false},
      {"Container_ProgPlay_Overview_AEG", 367, 440, false},
      {"Container_ProgPlay_Overview_EQ", 607, 675, false},
      {"Container_ProgPlay_Overview_EQ", 199, 261, false},
      {"Container_ProgPlay_Overview_16VB", 509, 559, false},
      {"Container_ProgPlay_Overview_16VB2", 559, 611, false},
      {"Container_ProgPlay_PLEXA", 547, 675, false},
      {"Container_CombiPlay_PLEXA", 546, 675, false},
      {"Container_CombiPlay_FX", 675, 798, false},
      {"Container_FxKnob", 320, 371, false},
      {"Container_XYSetup_Timbre", 110, 197, false},
  };
  for (const Gap& g : gaps) {
    SCOPED_TRACE(g.name);
    Rgba image = Decode(g.name);
    ASSERT_GT(image.width, 0);
    EXPECT_LE(g.start + (g.vertical ? image.height : image.width), g.next);
  }
  // The common LFO panel follows the oscillator LFO panels at 443 plus their width, before the EQ at 607.
  EXPECT_LE(443 + Decode("Container_ProgPlay_Overview_LFO2").width + Decode("Container_ProgPlay_Overview_LFO").width,
            607);
}

// Two runs of the generator give the same bytes, and the embedded images are exactly what it writes.
TEST(ArtworkManifest, GeneratorIsDeterministicAndEmbeddedBytesMatchIt) {
  fs::path base = fs::temp_directory_path() / ("j7-artwork-" + std::to_string(::getpid()));
  std::vector<std::map<std::string, std::vector<unsigned char>>> runs;
  for (int run = 0; run < 2; ++run) {
    fs::path dir = base / std::to_string(run);
    fs::create_directories(dir);
    std::string command = std::string("\"") + J7_ARTGEN + "\" --manifest \"" + kManifest + "\" --fonts \"" +
                          J7_DEJAVU_DIR + "\" --out \"" + dir.string() + "\" --source \"" +
                          (dir / "data.cpp").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& file : fs::directory_iterator(dir)) files[file.path().filename()] = test::ReadBytes(file.path());
    runs.push_back(std::move(files));
  }
  fs::remove_all(base);
  ASSERT_EQ(runs[0].size(), ImageCount() + 1);
  EXPECT_TRUE(runs[0] == runs[1]);
  for (size_t i = 0; i < ImageCount(); ++i) {
    std::string name(ImageName(i));
    ImageData embedded = FindImage(name);
    const std::vector<unsigned char>& written = runs[0][name + ".png"];
    EXPECT_TRUE(written.size() == embedded.size && std::equal(written.begin(), written.end(), embedded.data)) << name;
  }
}

}  // namespace
}  // namespace j7::artwork
