// The setup section: settings round-trip through the preferences (in a sandboxed configuration
// folder), the bank filter, the latency tables, the rows' enabled states and what a change applies.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "SectionSandbox.h"
#include "model/tables/InitImages.h"
#include "platform/services/HfcPreferences.h"
#include "sections/SectionServices.h"
#include "sections/SetupSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using Bytes = std::vector<std::uint8_t>;

// The ids have their top bit set, so as unsigned constants they would be a narrowing error in the
// brace-initialised case tables below. The cast gives the signed value the section's calls take,
// e.g. 0x80008100 becomes -2147450624.
constexpr int Id(std::uint32_t id) { return int(id); }
constexpr int kAllSw = Id(0x80008100);
constexpr int kProgSw = Id(0x80008200);
constexpr int kProgIA = Id(0x80008300);
constexpr int kProgIF = Id(0x80008800);
constexpr int kProgUG = Id(0x80008F00);
constexpr int kProgNum = Id(0x80009000);
constexpr int kCombiIB = Id(0x80009300);
constexpr int kCombiUA = Id(0x80009900);
constexpr int kDrumkitSw = Id(0x8000A300);
constexpr int kFormantSw = Id(0x8000A500);
constexpr int kAutoLoadFileName = Id(0x8000AB00);
constexpr int kAudioOutName = Id(0x8000AF00);
constexpr int kMIDIInName = Id(0x8000AC00);
constexpr int kPlugInMIDIOut = Id(0x8000B000);
constexpr int kAudioOutCh = Id(0x8000B100);
constexpr int kAutoSyncPCMBank = Id(0x8000B300);
constexpr int kLatency = Id(0x8000B500);
constexpr int kAudioLatency = Id(0x8000B600);
constexpr int kCPULoad = Id(0x8000B700);
constexpr int kAutoSyncUserDrumPat = Id(0x8000B800);

// Answers the section's host questions from two flags a test can flip. Both start false, so
// neither plug-in rule locks a row until a test asks for it.
class CFakePlugIn : public IPlugInHostInfo {
public:
  bool IsHostStandalone() override { return m_standalone; }
  bool IsHostAUWrapper() override { return false; }
  bool IsHostRTASWrapper() override { return false; }
  bool IsInst() override { return m_inst; }
  bool m_standalone = false;
  bool m_inst = false;
};

class SetupSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    std::memcpy(m_data.bytes, INITCHUNK_SETUP, sizeof m_data.bytes);
    // The section works on m_data itself, not on a copy. Tests rely on this when they write bytes
    // directly, past the checks of PutParamI, and expect flags, texts and filter to follow.
    m_setup.Init(&m_host, &m_data, &m_plugIn);
  }

  std::string Stored(const char* key) {
    CHfcPreferences store;
    EXPECT_TRUE(store.Open("J7 Editor"));
    // The marker tells a key whose read left the buffer alone from one stored as an empty text.
    // 300 bytes leave room for the 250-character file name used below.
    char buffer[300] = "<missing>";
    store.GetKey(key, buffer, sizeof buffer);
    return buffer;
  }
  std::uint32_t Flags(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_setup.GetParamDesc(id, &desc)) << std::hex << id;
    // Keeps the low three bits, the ones the row-state tests compare: 0 for a free row, 3 for a
    // locked one, 7 for one the system version rules out.
    return desc.flags & 7u;
  }
  // The text a row shows (the first string of its value).
  std::string Shown(int id) const { return m_setup.GetParamS(id).c_str(); }
  // Every row's value as the section shows it; a text's padding is the accessor's business.
  static std::vector<std::string> Values(CSetupSectionImpl& section) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < section.GetParamCount(); ++i) {
      std::string text = section.GetParamS(section.GetParamIDByIndex(i)).c_str();
      // For a text of spaces alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole text is erased. "ab  " is cut from position 2.
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  Bytes Filter() {
    // Starts zeroed, so a byte BuildFilter leaves alone compares as 0. The whole struct is then
    // compared byte by byte.
    FXBFILTERINFO f{};
    EXPECT_TRUE(m_setup.BuildFilter(&f));
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&f);
    return Bytes(raw, raw + sizeof f);
  }

  // Declared first, so the sandbox folder exists before the section is built and outlives it.
  test::CTempConfigHome m_config;
  CFakeSectionHost m_host;
  CFakePlugIn m_plugIn;
  CHUNK_SETUP m_data{};
  CSetupSectionImpl m_setup;
};

TEST_F(SetupSectionTest, SettingsRoundTripThroughPreferences) {
  m_setup.PutParamI(kLatency, 3);
  // The switch has to come before the number: while it is off, the number's row is locked and the
  // 5 would not be taken.
  m_setup.PutParamI(kProgSw, 1);
  m_setup.PutParamI(kProgNum, 5);
  m_setup.PutParamI(kCombiIB, 1);
  m_setup.PutParamS(kAudioOutName, "Board Out 1234567890");
  m_setup.PutParamS(kAutoLoadFileName, "/home/u/data.J7  ");
  ASSERT_TRUE(m_setup.PersistSave());

  EXPECT_EQ(Stored("Latency"), "3");
  EXPECT_EQ(Stored("Filter.ProgNum"), "5");
  EXPECT_EQ(Stored("AudioOutName"), "Board Out 1234567890");
  // This name was never put; its untouched field is stored as an empty text.
  EXPECT_EQ(Stored("MIDIInName"), "");

  CHUNK_SETUP fresh{};
  // The second section starts from the initial image, so values that match the edited ones can
  // only have come from the preferences.
  std::memcpy(fresh.bytes, INITCHUNK_SETUP, sizeof fresh.bytes);
  CSetupSectionImpl loaded;
  loaded.Init(&m_host, &fresh, nullptr);
  ASSERT_TRUE(loaded.PersistLoad());
  EXPECT_EQ(Values(loaded), Values(m_setup));
  EXPECT_EQ(loaded.GetParamI(kLatency), 3);
  EXPECT_EQ(loaded.GetParamI(kProgNum), 5);
  // Loading replaces all rows at once, so the last event is one reinitialisation with argument 0
  // and not a change of a single row.
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&loaded).back(), std::make_pair(kSectionEventReinitialized, 0L));
}

TEST_F(SetupSectionTest, MissingKeysLoadTheInitialValues) {
  const std::vector<std::string> initial = Values(m_setup);
  // These edits are not saved. The sandbox holds no keys yet, so the load must overwrite both the
  // number and the text.
  m_setup.PutParamI(kLatency, 1);
  m_setup.PutParamS(kAudioLatency, "12 ms");
  ASSERT_TRUE(m_setup.PersistLoad());
  EXPECT_EQ(Values(m_setup), initial);
  EXPECT_EQ(m_setup.GetParamI(kLatency), 6);
  EXPECT_EQ(CSetupSectionImpl::Value2Latency(m_setup.GetParamI(kLatency)), 1920);
  EXPECT_EQ(m_setup.GetParamI(kProgNum), -1);
}

TEST_F(SetupSectionTest, StoredTextsTrimTheirPadding) {
  struct Case {
    int id;
    const char* key;
    std::string field;
    std::string stored;
  };
  // The first two texts fill all 32 characters of the name field and the last all 256 of the file
  // name, so the trimming is also tried on a full field and on one of spaces only.
  const Case cases[] = {
      {kAudioOutName, "AudioOutName", std::string(20, 'x') + std::string(12, ' '), std::string(20, 'x')},
      {kAudioOutName, "AudioOutName", std::string(32, ' '), ""},
      {kMIDIInName, "MIDIInName", "Synth:Port 1   ", "Synth:Port 1"},
      {kAutoLoadFileName, "AutoLoadFileName", std::string(250, 'p') + std::string(6, ' '), std::string(250, 'p')},
  };
  for (const Case& c : cases) {
    m_setup.PutParamS(c.id, c.field.c_str());
    ASSERT_TRUE(m_setup.PersistSave(c.id));
    EXPECT_EQ(Stored(c.key), c.stored) << c.key;
  }
  EXPECT_FALSE(m_setup.PersistSave(Id(0x8000FF00)));

  // A stored text longer than the field's share is cut, not dropped.
  {
    // The inner scope closes this store before PersistLoad reads the preferences.
    CHfcPreferences store;
    ASSERT_TRUE(store.Open("J7 Editor"));
    store.WriteString("AudioOutName", std::string(40, 'n').c_str());
  }
  ASSERT_TRUE(m_setup.PersistLoad());
  EXPECT_EQ(std::string(m_setup.GetParamS(kAudioOutName).c_str()).substr(0, 32), std::string(32, 'n'));
}

TEST_F(SetupSectionTest, TheAutoLoadPlaceholderIsTheMenuHint) {
  std::string text = Shown(kAutoLoadFileName);
  text.erase(text.find_last_not_of(' ') + 1);
  EXPECT_EQ(text, "(no file. Do \"Select Auto Load File\" menu)");
}

// The lists the setup page offers show texts; the preferences keep the numbers.
TEST_F(SetupSectionTest, ListRowsShowTheirTextsAndStoreTheirNumbers) {
  struct Case {
    int id;
    const char* key;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {kAudioOutCh, "AudioOutCh", 0, "Main L/R"},
      {kAudioOutCh, "AudioOutCh", 1, "Individual 1/2"},
      {kAudioOutCh, "AudioOutCh", 2, "Individual 3/4"},
      {kCPULoad, "CPULoad", 0, "Low"},
      {kCPULoad, "CPULoad", 1, "High"},
      {kLatency, "Latency", 4, "10.0 ms"},
      {kProgNum, "Filter.ProgNum", -1, "All"},
      {kProgNum, "Filter.ProgNum", 0, "0"},
      {kProgNum, "Filter.ProgNum", 127, "127"},
      {Id(0x8000A000), "Filter.CombiNum", -1, "All"},
      {Id(0x8000A200), "Filter.MultiNum", -1, "All"},
      {Id(0x8000A200), "Filter.MultiNum", 64, "64"},
      {Id(0x8000A400), "Filter.DrumkitNum", -1, "All"},
      {Id(0x8000A600), "Filter.FormantMotionNum", -1, "All"},
      {Id(0x8000A600), "Filter.FormantMotionNum", 15, "15"},
  };
  // A category's number takes values while its switch is on.
  m_host.m_midi.m_tessel = 1;
  // The Tessel board set above matters here, because the formant switch is locked without it. A
  // returned 1 shows the put was taken; a refused one returns 0.
  for (int sw : {kProgSw, Id(0x80009100), Id(0x8000A100), kDrumkitSw, kFormantSw})
    ASSERT_EQ(m_setup.PutParamI(sw, 1), 1);
  for (const Case& c : cases) {
    // Chosen by its text, as a drop-down list does, the row takes the number.
    m_setup.PutParamI(c.id, c.value == 0 ? 1 : 0);
    // The row holds a different number at this point (1 for a case of 0, else 0), so a text put
    // that did nothing would fail the next check.
    m_setup.PutParamS(c.id, c.text);
    EXPECT_EQ(m_setup.GetParamI(c.id), c.value) << c.key;
    EXPECT_EQ(Shown(c.id), c.text) << c.key;
    ASSERT_TRUE(m_setup.PersistSave(c.id));
    // The number is stored, not the text: "10.0 ms" is kept as "4".
    EXPECT_EQ(Stored(c.key), std::to_string(c.value)) << c.key;
  }
  // The initial image: every item of each category, the main outputs, the low load.
  std::memcpy(m_data.bytes, INITCHUNK_SETUP, sizeof m_data.bytes);
  // No new Init is needed after the copy, since the rows read m_data directly.
  for (int id : {kProgNum, Id(0x8000A000), Id(0x8000A200), Id(0x8000A400), Id(0x8000A600)})
    EXPECT_EQ(Shown(id), "All") << std::hex << id;
  EXPECT_EQ(Shown(kAudioOutCh), "Main L/R");
  EXPECT_EQ(Shown(kCPULoad), "Low");
}

TEST_F(SetupSectionTest, LatencyTables) {
  const int frames[] = {48, 96, 192, 384, 480, 960, 1920};
  for (int v = 0; v < 7; ++v) EXPECT_EQ(CSetupSectionImpl::Value2Latency(v), frames[v]);
  // Values outside 0 to 6 are held to the nearest end of the table.
  EXPECT_EQ(CSetupSectionImpl::Value2Latency(-3), 48);
  EXPECT_EQ(CSetupSectionImpl::Value2Latency(9), 1920);
  struct Case {
    int frames;
    int value;
  };
  const Case cases[] = {{0, 0},   {48, 0},  {49, 1},  {96, 1},  {97, 2},  {192, 2}, {193, 3},
                        {384, 3}, {385, 4}, {480, 4}, {481, 5}, {960, 5}, {961, 6}, {100000, 6}};
  // A frame count between two entries goes to the larger one: 480 stays at value 4, 481 moves to 5
  // (960 frames). Counts above 1920 end at 6.
  for (const Case& c : cases) EXPECT_EQ(CSetupSectionImpl::Latency2Value(c.frames), c.value) << c.frames;
}

TEST_F(SetupSectionTest, BankFilter) {
  m_host.m_midi.m_tessel = 0;
  EXPECT_EQ(Filter(), (Bytes{0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));

  m_setup.PutParamI(kProgSw, 1);
  m_setup.PutParamI(kProgIA, 1);
  m_setup.PutParamI(kProgIF, 1);  // refused: no Tessel board
  EXPECT_EQ(Flags(kProgIF), kParamFlagsLocked);
  // Bit 5 of byte 2 is the IF bank's stored bit.
  m_data.bytes[2] |= 0x20;  // even when stored, the bit stays out
  m_setup.PutParamI(kProgUG, 1);
  EXPECT_EQ(m_setup.PutParamI(kCombiUA, 1), 0);  // refused while the group switch is off ...
  m_data.bytes[7] |= 1;                          // ... but a stored bank bit counts all the same
  m_setup.PutParamI(kFormantSw, 1);
  // Byte 5 carries IA as 0x01, byte 6 UG as 0x40 and byte 1 the combination bank UA as 0x01. Bytes
  // 8 and 9 stay 0 because the formant switch, too, is refused without the board.
  EXPECT_EQ(Filter(), (Bytes{0, 0x01, 0, 0xFF, 0, 0x01, 0x40, 0x80, 0, 0, 0, 0}));

  m_host.m_midi.m_tessel = 1;
  m_setup.PutParamI(kFormantSw, 1);
  m_setup.PutParamI(kDrumkitSw, 1);
  // With the board present, the IF bit stored earlier counts without a new put: byte 5 goes from
  // 0x01 to 0x21. The formant and drum-kit switches now fill bytes 8 and 9.
  EXPECT_EQ(Filter(), (Bytes{0, 0x01, 0, 0xFF, 0, 0x21, 0x40, 0x80, 0x90, 0x10, 0, 0}));

  // Clears the switches and bank bits left by the steps above, so that the next result comes from
  // the "all" switch alone.
  std::memset(m_data.bytes, 0, 16);
  m_setup.PutParamI(kAllSw, 1);
  m_host.m_midi.m_tessel = 0;
  // Under the "all" switch, bytes 8 and 9 match the result with drum kits and formants switched
  // on, although the board is gone again.
  EXPECT_EQ(Filter(), (Bytes{0x80, 0x80, 0x80, 0xFF, 0x80, 0x80, 0x80, 0x80, 0x90, 0x10, 0, 0}));
}

TEST_F(SetupSectionTest, RowStatesFollowSwitchesBoardVersionAndPlugIn) {
  struct Case {
    int id;
    bool all;
    bool prog;
    int tessel;
    unsigned version;
    bool standalone;
    bool inst;
    std::uint32_t flags;
  };
  // The "all" switch locks the category switches, and a category switch that is off locks its
  // number. The version cases sit on either side of each limit: 0x20002 and 0x20003, 0x104FF and
  // 0x10500. Any of the tried board values but 0 frees the IF bank.
  const Case cases[] = {
      {kProgSw, true, false, 1, 0x20003, false, false, 3},
      {kProgSw, false, false, 1, 0x20003, false, false, 0},
      {kProgNum, false, false, 1, 0x20003, false, false, 3},
      {kProgNum, false, true, 1, 0x20003, false, false, 0},
      {kProgIF, false, true, 0, 0x20003, false, false, 3},
      {kProgIF, false, true, 2, 0x20003, false, false, 0},
      {kFormantSw, false, false, 0, 0x20003, false, false, 3},
      {kAutoSyncUserDrumPat, false, false, 1, 0x20002, false, false, 7},
      {kAutoSyncUserDrumPat, false, false, 1, 0x20003, false, false, 0},
      {kAutoSyncPCMBank, false, false, 1, 0x104FF, false, false, 7},
      {kAutoSyncPCMBank, false, false, 1, 0x10500, false, false, 0},
      {kPlugInMIDIOut, false, false, 1, 0x20003, true, false, 3},
      {kPlugInMIDIOut, false, false, 1, 0x20003, false, false, 0},
      {kAudioOutCh, false, false, 1, 0x20003, false, true, 3},
  };
  for (const Case& c : cases) {
    // Written straight into the image, since a put could be refused by the very locks under test.
    // Byte 0 is the "all" switch, byte 1 the program switch.
    m_data.bytes[0] = c.all;
    m_data.bytes[1] = c.prog;
    m_host.m_midi.m_tessel = c.tessel;
    m_host.m_midi.m_systemVersion = c.version;
    m_plugIn.m_standalone = c.standalone;
    m_plugIn.m_inst = c.inst;
    EXPECT_EQ(Flags(c.id), c.flags) << std::hex << c.id;
  }
  // Without the plug-in object its two rules do not apply.
  m_setup.Init(&m_host, &m_data, nullptr);
  // m_inst is still true from the last case, which locked this row; only the missing object makes
  // the difference.
  EXPECT_EQ(Flags(kAudioOutCh), 0u);
}

TEST_F(SetupSectionTest, ChangesApplyLatencyAndNotify) {
  struct Case {
    int id;
    int value;
    std::vector<std::string> log;
    long event;
  };
  // The order matters, as the data is kept between cases. The first three reapply the initial
  // latency, value 6 or 1920 frames; placed after the kLatency case they would log 192. The
  // program switch reinitialises because other rows' locks depend on it.
  const Case cases[] = {
      {kCPULoad, 1, {"synth.SetCpuLoad 1", "synth.SetFWLatency 1920"}, kSectionEventParamChanged},
      {kPlugInMIDIOut, 1, {"synth.SetMIDIOUTtoDAW 1", "synth.SetFWLatency 1920"}, kSectionEventParamChanged},
      {Id(0x8000B200), 1, {"synth.SetPrgChgToGUI 1", "synth.SetFWLatency 1920"}, kSectionEventParamChanged},
      {kLatency, 2, {"synth.SetFWLatency 192"}, kSectionEventParamChanged},
      {kAudioOutCh, 1, {}, kSectionEventParamChanged},
      {kProgSw, 1, {}, kSectionEventReinitialized},
  };
  for (const Case& c : cases) {
    m_host.m_log.Clear();
    m_host.m_dispatch.Clear();
    m_setup.PutParamI(c.id, c.value);
    EXPECT_EQ(m_host.m_log.Entries(), c.log) << std::hex << c.id;
    const auto posted = m_host.m_dispatch.PostedFor(&m_setup);
    // Asserted, because posted[0] is read next.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].first, c.event) << std::hex << c.id;
  }
  m_host.m_dispatch.Clear();
  m_setup.PutParamS(kAudioLatency, "5.0 ms");
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_setup),
            (std::vector<std::pair<long, long>>{{kSectionEventReinitialized, 0}}));
  // Nothing clears this list during the test, so it covers all the puts above: none of them sends
  // a parameter change over MIDI.
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

}  // namespace
}  // namespace Z6200
