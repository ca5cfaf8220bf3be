// Expansion banks and sample names: the bank-list and sample-name handlers on short and hostile bodies, the
// request sequences of the name synchronisations against a synthesizer that answers each request at once, the
// placeholder RAM banks, the user GE and drum-pattern requests, and the two notifications.

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "tests/remote/synth/ReceiveTestSupport.h"
#include "model/ExBank.h"
#include "platform/services/HfcAlertScripted.h"
#include "remote/link/RemoteMIDITypes.h"
#include "tests/remote/link/DetachedTransport.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

using Calls = std::vector<std::string>;
// The status the handlers return when they refuse a call. The cast turns the unsigned pattern into
// the negative int it is compared with.
constexpr int kRejected = static_cast<int>(0x80000001u);

// One expansion bank as the synthesizer describes it.
struct SimBank {
  // One byte of the id reaches the record, and the count travels in two bytes, so 65535 is the
  // largest that fits.
  int id;
  const char* shortName;
  const char* longName;
  int count;
};

// Packs each bank into 40 bytes: the id at 0, a zero at 1, the short name at 2 to 5, the long name
// at 6 to 37 and the count, high byte first, at 38 and 39. A count of 300 becomes 1 and 44.
std::vector<std::uint8_t> BankList(const std::vector<SimBank>& banks) {
  std::vector<std::uint8_t> body;
  for (const SimBank& b : banks) {
    std::uint8_t record[40] = {};
    record[0] = static_cast<std::uint8_t>(b.id);
    // Names are cut to their field and get no terminator of their own. A shorter one is followed
    // by the zeros of the cleared record, but a long name of 32 characters or more runs straight
    // into the count, so the reader has to bound its copy.
    std::memcpy(record + 2, b.shortName, std::min<std::size_t>(4, std::strlen(b.shortName)));
    std::memcpy(record + 6, b.longName, std::min<std::size_t>(32, std::strlen(b.longName)));
    record[38] = static_cast<std::uint8_t>(b.count >> 8);
    record[39] = static_cast<std::uint8_t>(b.count);
    body.insert(body.end(), record, record + 40);
  }
  return body;
}

// Sample records numbered from first, named "<prefix> n".
std::vector<std::uint8_t> SampleNames(int first, int count, const char* prefix) {
  // Each record takes 28 bytes: the number high byte first, 24 characters of name at 2, then two
  // bytes derived from the number. For n = 9 these are 1 (9 & 1) and 1 (9 % 8), and neighbouring
  // records differ in both.
  std::vector<std::uint8_t> body;
  for (int n = first; n < first + count; ++n) {
    std::uint8_t record[28] = {};
    record[0] = static_cast<std::uint8_t>(n >> 8);
    record[1] = static_cast<std::uint8_t>(n);
    // Blanks rather than zeros fill the name, so "MS 0" arrives as four characters and twenty
    // blanks, which is the form the tests compare with.
    std::memset(record + 2, ' ', 24);
    const std::string name = std::string(prefix) + " " + std::to_string(n);
    std::memcpy(record + 2, name.data(), std::min<std::size_t>(24, name.size()));
    record[26] = static_cast<std::uint8_t>(n & 1);
    record[27] = static_cast<std::uint8_t>(n % 8);
    body.insert(body.end(), record, record + 28);
  }
  return body;
}

// A transport whose synthesizer answers every name request at once through the remote synthesizer's handlers, and
// which records the requests, the progress window's calls and (through the pause hook) the fixed sleeps.
class NameLink : public IRemoteMIDI, public ILinkPauseHook {
public:
  // Taking over the pause hook puts the fixed sleeps into the same log as the requests, in order.
  // The previous hook is kept and put back by the destructor, so no pause is reported to a
  // destroyed link.
  NameLink() { m_previous = SetLinkPauseHook(this); }
  ~NameLink() override { SetLinkPauseHook(m_previous); }

  std::uint32_t SendParamChange(unsigned char, int, int) override { return 0; }
  bool UIActivate() override { return Log("UIActivate"), true; }
  void UIDeactivate() override { Log("UIDeactivate"); }
  bool UIConfigure(const char* text, std::uint32_t total, std::uint32_t span, std::uint32_t offset) override {
    Log(std::string("Configure ") + text + " " + std::to_string(total) + " " + std::to_string(span) + " " +
        std::to_string(offset));
    return true;
  }
  void UIProgress(std::uint32_t count, std::uint32_t position, const char* text) override {
    Log("Progress " + std::to_string(count) + " " + std::to_string(position) + " " + text);
  }
  std::int32_t UIWait(std::uint32_t ms) override { return Log("Wait " + std::to_string(ms)), 0; }
  unsigned OnLinkPause(unsigned ms) override { return Log("Sleep " + std::to_string(ms)), 0; }
  int GetDevType() override { return m_devType; }
  SMSDSBankDumpInfo* GetMSDSBankDumpInfo() override { return &m_info; }

  // The answer is delivered inside the request: the handler runs on the caller's stack before this
  // returns, so the data has already been taken in when the synchronisation begins its wait.
  std::int32_t SendNumOfPCMTitleReq() override {
    Log("TitlesReq");
    return Answer("TitlesReq", [&] { m_synth->OnRcvPCMBankInfoNumOfTitlesInfo(this, m_titles, &m_info); });
  }
  std::int32_t SendPCMBankListReq(bool multisample, int expected) override {
    Log("BankListReq " + std::to_string(multisample) + " " + std::to_string(expected));
    return Answer("BankListReq", [&] {
      // The body is built at the time of the request, so a test may fill the banks after the
      // fixture has been made. It is a local and lives just for the handler's call.
      const auto body = BankList(multisample ? m_multisampleBanks : m_drumBanks);
      m_synth->OnRcvPCMBankInfoBankListDump(this, multisample, &m_info, body.data(),
                                            static_cast<unsigned>(body.size()));
    });
  }
  std::int32_t SendBankSampleNameListReq(bool multisample, int bank, int expected) override {
    // The state is logged before the answer runs, so the log shows what the synchronisation set up
    // for the request and not what the handler left behind.
    Log("NamesReq " + std::to_string(multisample) + " " + std::to_string(bank) + " " + std::to_string(expected) +
        " state " + std::to_string(m_info.state.load()));
    return Answer("NamesReq", [&] {
      // The expected size counts 33 bytes a name, so the division gives the number of records to
      // send: 99 gives 3, 33000 gives 1000. The records built here take 28 bytes each, so the body
      // is shorter than the size announced.
      const auto body = SampleNames(0, expected / 33, multisample ? "MS" : "DS");
      m_synth->OnRcvPCMBankInfoSampleNameListDump(this, multisample, bank, &m_info, body.data(),
                                                  static_cast<unsigned>(body.size()));
    });
  }
  // This request and the drum-pattern one are logged without an answer, so their test sees the
  // request sequence alone.
  std::int32_t SendUserGEBankReq(int bank) override {
    Log("UserGEBankReq " + std::to_string(bank));
    return 0;
  }
  std::int32_t SendUserDrumPatternReq(int index) override {
    Log("UserDrumPatternReq " + std::to_string(index));
    return 0;
  }

  // Set by the fixture once the synthesizer exists, because the link has to be made first; the
  // answers are delivered through it.
  CRemoteSynthImpl* m_synth = nullptr;
  std::vector<std::string> m_log;
  // The key is the bare request name without its arguments, so "BankListReq" fails the multisample
  // and the drum request alike.
  std::map<std::string, std::int32_t> m_failing;  // request -> status
  // The dump state both sides share: the synthesizer gets it from GetMSDSBankDumpInfo, the answers
  // pass the same object to the handlers, and the tests read it afterwards to see that it was
  // cleared.
  SMSDSBankDumpInfo m_info;
  int m_devType = 2;
  int m_titles = 1;
  std::vector<SimBank> m_multisampleBanks;
  std::vector<SimBank> m_drumBanks;

private:
  // A request listed in m_failing returns its status without running the answer, so none of its
  // data arrives; otherwise the answer runs first and 0 is returned.
  template <typename F>
  std::int32_t Answer(const std::string& request, F answer) {
    const auto failing = m_failing.find(request);
    if (failing != m_failing.end()) return failing->second;
    answer();
    return 0;
  }
  void Log(const std::string& line) { m_log.push_back(line); }
  ILinkPauseHook* m_previous = nullptr;
};

// Counts the parameter-property notifications of one section.
class PropsSink : public ISectionSink {
public:
  void OnSectionReinitialized(ISection*) override {}
  // The ids are kept in order of arrival, so a test can check which came as well as how many. The
  // section is not recorded: sections that must be told apart need a sink each.
  void OnSectionParamPropsChanged(ISection*, int id) override { m_ids.push_back(id); }
  void OnSectionParamChanged(ISection*, int) override {}
  std::vector<int> m_ids;
};

// Puts a remote synthesizer on a NameLink and listens for parameter-property changes on its drum
// kit and its program oscillators, the sections whose displayed names depend on the bank lists.
class Names : public ::testing::Test {
protected:
  Names() {
    auto link = std::make_unique<NameLink>();
    // The plain pointer has to be taken before the link is moved into Make; the tests use it to
    // script answers and read the log.
    m_link = link.get();
    m_synth = &m_bench.Make(std::move(link));
    m_link->m_synth = m_synth;
    m_synth->DrumKit().AdviseSink(&m_drumKitProps);
    m_synth->ProgEdit().GetOSC()->AdviseSink(&m_oscProps);
  }
  // The sinks are declared after m_bench and so are destroyed before it. They are unadvised here,
  // while the sections and the sinks both still exist.
  ~Names() override {
    m_synth->DrumKit().UnadviseSink(&m_drumKitProps);
    m_synth->ProgEdit().GetOSC()->UnadviseSink(&m_oscProps);
  }
  CExBankList& List(bool multisample) {
    return multisample ? *m_synth->GetExBankManager()->GetMultisampleList()
                       : *m_synth->GetExBankManager()->GetSampleList();
  }
  static std::string Name(const CExBank& bank, unsigned i) { return bank.GetSampleNameEntry(i)->m_name; }

  RemoteSynthBench m_bench;
  NameLink* m_link = nullptr;
  CRemoteSynthImpl* m_synth = nullptr;
  PropsSink m_drumKitProps;
  PropsSink m_oscProps;
};

TEST_F(Names, DrumKitNamesReachThePresetKits) {
  // Kits 0 to 143 of the image, then the nine preset kits: a drum program on kit 150 keeps it.
  IStringConverter* kits = m_synth->GetDrumKitName();
  ASSERT_NE(kits, nullptr);
  // 144 image kits and nine presets make 153 names, and the range includes its end, so the last
  // number is 152.
  EXPECT_EQ(kits->Range().second, 152);
  EXPECT_EQ(kits->Parse(kits->Format(150).c_str()), 150) << kits->Format(150);
}

TEST_F(Names, BankListRecordsAreBoundedByTheExpectedSizeAndTheBody) {
  // Six records of 40 bytes, 240 in all. Those with id 1, with a count of 0 and with a repeated id
  // are expected to leave no bank behind.
  const auto body = BankList({{1, "ROM!", "a ROM bank", 5},
                              {4, "EXB1", "Expansion One", 300},
                              {5, "EXB2", "Expansion Two", 0},
                              {4, "DUP!", "the same id again", 7},
                              {6, "LongNameX", "A long name of more than thirty-two characters", 65535},
                              {7, "EXB7", "Past the expected size", 3}});
  SMSDSBankDumpInfo info;
  // The expected size counts 46 bytes a record although a record in the body takes 40; 45 is one
  // short of a single record, so none is read.
  info.expectedSize = 45;
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoBankListDump(nullptr, true, &info, body.data(), 240), 0);
  EXPECT_EQ(List(true).GetNumOfBanks(), 0);
  // Room for five records: the sixth, id 7, lies past the limit although the body holds it. Of the
  // five, ids 4 and 6 remain.
  info.expectedSize = 5 * 46;
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoBankListDump(nullptr, true, &info, body.data(), 240), 0);
  ASSERT_EQ(List(true).GetNumOfBanks(), 2);
  const CExBank* one = List(true).GetExBankFromExId(4);
  // The first record with id 4 wins; "DUP!" changes neither its names nor its count.
  EXPECT_STREQ(one->m_shortName, "EXB1");
  EXPECT_STREQ(one->m_longName, "Expansion One");
  EXPECT_EQ(one->m_sampleCount, 300);
  const CExBank* six = List(true).GetExBankFromExId(6);
  EXPECT_STREQ(six->m_shortName, "Long");
  // Exactly 32 characters, the whole field: the count's two bytes of 255 that follow must not be
  // read as part of the name.
  EXPECT_STREQ(six->m_longName, "A long name of more than thirty-");
  EXPECT_EQ(six->m_sampleCount, 65535);
  EXPECT_EQ(List(false).GetNumOfBanks(), 0);

  info.expectedSize = 100 * 46;  // far more records announced than sent
  // Here the body is the limit: 119 bytes hold two whole records, and the third lacks its last
  // byte. The first has id 1, so one bank is listed.
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoBankListDump(nullptr, false, &info, body.data(), 2 * 40 + 39), 0);
  EXPECT_EQ(List(false).GetNumOfBanks(), 1);
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoBankListDump(nullptr, false, nullptr, body.data(), 240), kRejected);
}

TEST_F(Names, SampleNamesAreBoundedByTheCountAndTheBody) {
  List(true).AddExBank(4, "EXB1", "Expansion One", 3);
  List(true).AddExBank(5, "EXB0", "Declares none", 0);
  auto body = SampleNames(0, 5, "MS");
  std::memset(&body[28 + 2], ' ', 24);  // sample 1: blanks only
  body[2 * 28 + 2] = 0;                 // sample 2: starts with a zero byte
  SMSDSBankDumpInfo info;
  // Bank 1 is in neither list, yet its names are accepted with 0 and dropped, whereas the unknown
  // bank 9 is refused. Bank 4 is refused as a drum bank because it was added to the multisample
  // list alone.
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, true, 1, &info, body.data(), 140), 0);
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, true, 9, &info, body.data(), 140), kRejected);
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, false, 4, &info, body.data(), 140), kRejected);
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, true, 5, &info, body.data(), 140), 0);
  EXPECT_EQ(List(true).GetExBankFromExId(5)->GetNumOfEntries(), 0u);

  // 83 bytes are two whole records and 27 bytes of a third.
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, true, 4, &info, body.data(), 2 * 28 + 27), 0);
  const CExBank& bank = *List(true).GetExBankFromExId(4);
  ASSERT_EQ(bank.GetNumOfEntries(), 2u);  // the third record is cut short
  EXPECT_EQ(Name(bank, 0), "MS 0" + std::string(20, ' '));
  // A name of blanks, like one that starts with a zero byte, is replaced by four dashes and padded
  // to the full 24 characters.
  EXPECT_EQ(Name(bank, 1), "----" + std::string(20, ' '));
  EXPECT_TRUE(bank.GetSampleNameEntry(0)->m_compressed);   // bit 0 clear
  EXPECT_FALSE(bank.GetSampleNameEntry(1)->m_compressed);  // bit 0 set
  EXPECT_EQ(bank.GetSampleNameEntry(1)->m_secondStart, 1);

  // The whole body now repeats samples 0 and 1 and brings 2, 3 and 4. The first two are already
  // there, and the declared count of 3 leaves room for sample 2 alone. The reference taken above
  // must still show the same bank.
  EXPECT_EQ(m_synth->OnRcvPCMBankInfoSampleNameListDump(nullptr, true, 4, &info, body.data(), 140), 0);
  ASSERT_EQ(bank.GetNumOfEntries(), 3u);  // no more than the bank declares, no number twice
  EXPECT_EQ(Name(bank, 2), "----" + std::string(20, ' '));
}

TEST_F(Names, DummyRamBanksHoldNumberedPlaceholders) {
  m_synth->CreateDummyRamBank();
  // The second call must add nothing: each list still holds two banks afterwards.
  m_synth->CreateDummyRamBank();
  struct Case {
    bool multisample;
    long id;
    const char* shortName;
    const char* longName;
    unsigned count;
    unsigned last;
    const char* lastName;
  };
  const Case cases[] = {
      {true, 2, "RamM", "RAM Mono", 1000, 999, "RAM Multisample 999"},
      {true, 3, "RamS", "RAM Stereo", 1000, 0, "RAM Multisample 000"},
      {false, 2, "RamM", "RAM Mono", 4000, 3999, "RAM Sample 3999"},
      {false, 3, "RamS", "RAM Stereo", 4000, 17, "RAM Sample 0017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastName);
    ASSERT_EQ(List(c.multisample).GetNumOfBanks(), 2);
    // The RAM banks have ids 2 and 3 and stand first in the list, at indexes 0 and 1, hence the
    // subtraction.
    const CExBank* bank = List(c.multisample).GetExBankFromBankIndex(static_cast<int>(c.id - 2));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->m_id, c.id);
    EXPECT_STREQ(bank->m_shortName, c.shortName);
    EXPECT_STREQ(bank->m_longName, c.longName);
    EXPECT_EQ(bank->m_sampleCount, static_cast<int>(c.count));
    ASSERT_EQ(bank->GetNumOfEntries(), c.count);
    const SExBankNameEntry* entry = bank->GetSampleNameEntry(c.last);
    EXPECT_EQ(entry->m_sampleNumber, static_cast<int>(c.last));
    // The number is padded with zeros to three digits for 1000 multisamples and four for 4000
    // samples; blanks then fill the name to 24 characters, five of them after "RAM Multisample
    // 999".
    EXPECT_EQ(std::string(entry->m_name), std::string(c.lastName) + std::string(24 - std::strlen(c.lastName), ' '));
    EXPECT_EQ(entry->m_secondStart, 1);
    EXPECT_FALSE(entry->m_compressed);
  }
}

// The RAM banks already hold all their placeholders, so no names are requested for them. The bank
// lists are fetched first, because the names are asked for by the ids and counts they bring.
TEST_F(Names, PCMSampleNamesAskForIncompleteBanksAndSkipCompleteOnes) {
  m_synth->CreateDummyRamBank();
  m_link->m_multisampleBanks = {{4, "EXB1", "Expansion One", 3}, {0, "ROM!", "not listed", 9}};
  m_link->m_drumBanks = {{5, "EXB2", "Expansion Two", 2}};
  m_link->m_log.clear();
  EXPECT_EQ(m_synth->HandleReceivePCMSampleNames(), 0);
  // 92 is room for two bank records at 46 bytes, and 99 and 66 are three and two names at 33. The
  // multisample banks are finished before the drum banks.
  const Calls expected = {"UIActivate",
                          "Wait 200",
                          "Configure PCM Option Info.. 1000 1000 0",
                          "Progress 50 50 PCM Option Info",
                          "TitlesReq",
                          "Wait 500",
                          "Configure PCM Bank List.. 1000 1000 0",
                          "Progress 50 50 Bank List",
                          "BankListReq 1 92",
                          "Sleep 100",
                          "BankListReq 0 92",
                          "Sleep 100",
                          "Wait 500",
                          "Configure Synchronize EXB1 Multisample  Names.. 990 990 0",
                          "Progress 50 50 Sample Name List",
                          "NamesReq 1 4 99 state 21",
                          "Sleep 200",
                          "Wait 500",
                          "Wait 500",
                          "Configure Synchronize EXB2 Drumsample  Names.. 990 990 0",
                          "Progress 50 50 Sample Name List",
                          "NamesReq 0 5 66 state 21",
                          "Sleep 200",
                          "Wait 500",
                          "Wait 500",
                          "UIDeactivate"};
  EXPECT_EQ(m_link->m_log, expected);
  // The two RAM banks and EXB1; the record with id 0 is not listed.
  ASSERT_EQ(List(true).GetNumOfBanks(), 3);
  EXPECT_EQ(List(true).GetExBankFromExId(4)->GetNumOfEntries(), 3u);
  EXPECT_EQ(List(false).GetExBankFromExId(5)->GetNumOfEntries(), 2u);
  EXPECT_EQ(m_link->m_info.state, 0u);
  EXPECT_EQ(m_link->m_info.expectedSize, 0u);
  // Eight notifications for each of 128, twice as many as after a RAM refresh, which leaves the
  // bank parameters out.
  EXPECT_EQ(m_drumKitProps.m_ids.size(), 128u * 8);
  // Two groups 4096 apart, each of four pairs that lie 6 apart: 769 and 770, then 775 and 776. The
  // second of each pair is the one a RAM refresh also reports.
  EXPECT_EQ(m_oscProps.m_ids,
            (std::vector<int>{769, 770, 775, 776, 781, 782, 787, 788, 4865, 4866, 4871, 4872, 4877, 4878, 4883, 4884}));
}

// A failure must come back as the caller's result with the progress window closed and the dump
// state cleared, and no section is told of new names.
TEST_F(Names, AFailedRequestEndsTheSynchronisationAndKeepsWhatArrived) {
  m_link->m_multisampleBanks = {{4, "EXB1", "Expansion One", 3}};
  m_link->m_failing["BankListReq"] = static_cast<std::int32_t>(0xC0000003u);
  EXPECT_EQ(m_synth->HandleReceivePCMSampleNames(), static_cast<std::int32_t>(0xC0000003u));
  EXPECT_EQ(m_link->m_log.back(), "UIDeactivate");
  EXPECT_EQ(m_link->m_info.state, 0u);
  EXPECT_TRUE(m_drumKitProps.m_ids.empty());

  m_link->m_failing.clear();
  m_link->m_failing["TitlesReq"] = -5;
  m_link->m_log.clear();
  EXPECT_EQ(m_synth->HandleReceivePCMSampleNames(), -5);
  // The log ends right after the failing request: neither the wait that normally follows it nor a
  // bank-list request appears.
  EXPECT_EQ(m_link->m_log, (Calls{"UIActivate", "Wait 200", "Configure PCM Option Info.. 1000 1000 0",
                                  "Progress 50 50 PCM Option Info", "TitlesReq", "UIDeactivate"}));
}

// Unlike the PCM synchronisation, this one asks again for banks that are already complete, since
// the placeholders fill every entry.
TEST_F(Names, RAMSampleNamesRefreshBothRamBanksOfBothLists) {
  m_synth->CreateDummyRamBank();
  m_link->m_devType = 1;
  m_link->m_log.clear();
  EXPECT_EQ(m_synth->HandleReceiveRAMSampleNames(), 0);
  const Calls expected = {"UIActivate",
                          "Wait 200",
                          "Configure Synchronize RAM Mono Multisample  Names.. 990 990 0",
                          "Progress 50 50 Sample Names",
                          "NamesReq 1 2 33000 state 21",
                          "Wait 100",
                          "Sleep 200",
                          "Configure Synchronize RAM Stereo Multisample  Names.. 990 990 0",
                          "Progress 50 50 Sample Names",
                          "NamesReq 1 3 33000 state 21",
                          "Wait 100",
                          "Sleep 200",
                          "Configure Synchronize RAM Mono Drumsample  Names.. 990 990 0",
                          "Progress 50 50 Sample Names",
                          "NamesReq 0 2 132000 state 21",
                          "Wait 100",
                          "Sleep 200",
                          "Configure Synchronize RAM Stereo Drumsample  Names.. 990 990 0",
                          "Progress 50 50 Sample Names",
                          "NamesReq 0 3 132000 state 21",
                          "Wait 100",
                          "Sleep 200",
                          "UIDeactivate"};
  EXPECT_EQ(m_link->m_log, expected);
  const CExBank* stereo = List(false).GetExBankFromExId(3);
  ASSERT_EQ(stereo->GetNumOfEntries(), 4000u);
  // The received name has replaced the placeholder "RAM Sample 0007", and the count stays at 4000.
  EXPECT_EQ(Name(*stereo, 7), "DS 7" + std::string(20, ' '));
  EXPECT_EQ(m_link->m_info.state, 0u);
  EXPECT_EQ(m_drumKitProps.m_ids.size(), 128u * 4);  // sample parameters only
  EXPECT_EQ(m_oscProps.m_ids, (std::vector<int>{770, 776, 782, 788, 4866, 4872, 4878, 4884}));
}

// The first and last of the sixteen timbres and tracks stand for the rest. Each section has its
// own sink, because a sink does not record who called it.
TEST_F(Names, TheToneAdjustBlocksOfEveryModeAreTold) {
  PropsSink program;
  PropsSink firstTimbre;
  PropsSink lastTimbre;
  PropsSink firstTrack;
  PropsSink lastTrack;
  const std::pair<ISection*, PropsSink*> watched[] = {
      {&m_synth->ProgPlay().ToneAdjust(), &program},       {&m_synth->CombiPlay().ToneAdjust(0), &firstTimbre},
      {&m_synth->CombiPlay().ToneAdjust(15), &lastTimbre}, {&m_synth->Multi().ToneAdjust(0), &firstTrack},
      {&m_synth->Multi().ToneAdjust(15), &lastTrack},
  };
  for (const auto& [section, sink] : watched) section->AdviseSink(sink);
  m_synth->SyncParamOnReceiveSampleNames(false);
  for (const auto& [section, sink] : watched) {
    EXPECT_EQ(sink->m_ids.size(), 16u);
    // The sinks are locals and the synthesizer belongs to the fixture, so they have to be
    // unadvised before the test returns.
    section->UnadviseSink(sink);
  }
}

// No placeholder banks are created, so both lists are empty. The steps are still labelled "RAM
// Mono" and so on, which shows that the labels do not come from a listed bank.
TEST_F(Names, RAMSampleNamesWithoutRamBanksOnlyLabelTheSteps) {
  m_link->m_log.clear();
  EXPECT_EQ(m_synth->HandleReceiveRAMSampleNames(), 0);
  EXPECT_EQ(std::count_if(m_link->m_log.begin(), m_link->m_log.end(),
                          [](const std::string& l) { return l.rfind("NamesReq", 0) == 0; }),
            0);
  EXPECT_EQ(m_link->m_log[2], "Configure Synchronize RAM Mono Multisample  Names.. 990 990 0");
}

// Bank 2 is shown as U-C, counting from U-A at 0, and the pattern list is requested with index -1.
// The log is not cleared first, so this also shows that making the synthesizer logs nothing.
TEST_F(Names, UserGEAndDrumPatternRequests) {
  EXPECT_EQ(m_synth->HandleReceiveNewPLEXAGE(2), 0);
  EXPECT_EQ(m_synth->HandleReceiveUserPatternList(), 0);
  EXPECT_EQ(m_link->m_log, (Calls{"UIActivate", "Wait 200", "Configure USER GE Bank U-C  Synchronizing... 1000 1000 0",
                                  "Progress 200 200 USER GE", "UserGEBankReq 2", "UIDeactivate", "UIActivate",
                                  "Wait 200", "Configure USER Drum Pattern  Synchronizing... 1000 1000 0",
                                  "Progress 10 10 User Drum Pattern", "UserDrumPatternReq -1", "UIDeactivate"}));
}

// The notifications arrive on the main thread and go through the bulk half, as the commands do.
class Notifications : public ReceiveRig {};

// One call has two effects: the sinks get event 17 with the bank number, and the bulk half is
// asked to fetch that same bank.
TEST_F(Notifications, AChangedUserGEBankIsToldAndFetched) {
  EXPECT_EQ(m_synth->OnRcvNotifyUserGEChanged(3), 0);
  EXPECT_EQ(Events(), (Calls{"17 3"}));
  EXPECT_EQ(m_bench.m_bulk->calls, (Calls{"UserGE 3"}));
}

// Automatic synchronisation is switched on so that the bank change raises no question, which would
// need a scripted answer.
TEST_F(Notifications, NotificationsFromTheReadThreadRunOnTheMainThread) {
  m_bench.SetSetup(setupid::kAutoSyncPCMBank, 1);
  sim::CDetachedTransport wire(m_synth);
  std::thread reader([&] {
    for (const auto& message : {sim::Notify(0, 1, 3), sim::Notify(0, 0)}) wire.Feed(message.data(), message.size());
  });
  // Joining first means that the check below cannot race with the reader. The calls must still be
  // waiting then, and they run in the order received once the loop is run.
  reader.join();
  EXPECT_TRUE(m_bench.m_bulk->calls.empty());
  m_bench.m_sims.m_loop.RunUntilIdle();
  EXPECT_EQ(m_bench.m_bulk->calls, (Calls{"UserGE 3", "PCMSampleNames"}));
  EXPECT_EQ(Events(), (Calls{"17 3"}));
}

TEST_F(Notifications, ChangedBanksAreFetchedAutomaticallyOrAfterAsking) {
  struct Case {
    const char* name;
    int autoSync;
    int answer;  // -1: no question
    Calls calls;
  };
  const Case cases[] = {
      {"automatic", 1, -1, {"PCMSampleNames"}},
      {"asked, OK", 0, kHfcAlertDefault, {"PCMSampleNames"}},
      {"asked, cancelled", 0, kHfcAlertCancel, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    m_bench.SetSetup(setupid::kAutoSyncPCMBank, c.autoSync);
    const std::size_t shown = m_bench.m_sims.m_alerts.Shown().size();
    // The answer has to be scripted before the notification, because the question is asked and
    // answered inside that call.
    if (c.answer >= 0) m_bench.m_sims.m_alerts.Answer(c.answer);
    EXPECT_EQ(m_synth->OnRcvNotifyExPCMBankChanged(), 0);
    EXPECT_EQ(m_bench.m_bulk->calls, c.calls);
    // The alerts are compared with the number shown before this case, so earlier cases do not
    // count; the automatic case must add none.
    ASSERT_EQ(m_bench.m_sims.m_alerts.Shown().size(), shown + (c.answer >= 0 ? 1 : 0));
    if (c.answer >= 0) {
      EXPECT_EQ(m_bench.m_sims.m_alerts.Shown().back().text,
                "Borvane Bank was changed.\nSynchronize Borvane Bank information with J7?");
    }
  }
}

}  // namespace
}  // namespace Z6200::test
