// The utility menu on the main window: built from the page on view with hidden entries dropped,
// entries greyed by the bank and the option board, separators only where they separate; every
// chosen command bracketed as a utility (All Sound Off excepted), confirmed with its text, sent
// to the simulated synthesizer, and a failure reported once with the synthesizer's status.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowBench.h"
#include "files/PersistParams.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/SetupIds.h"
#include "tools/simsynth/SimMessages.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"

namespace Z6200::test {
namespace {

// A page offering whatever entries the test gives it.
class ListingPage : public EditTabPageLayerBase {
public:
  explicit ListingPage(IRemoteSynth* synth) : EditTabPageLayerBase(synth, eMode(2)) {}
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override {
    list.insert(list.end(), entries.begin(), entries.end());
  }
  std::vector<MenuItemInfo> entries;
};

class UtilityMenu : public MainWindowBench {
protected:
  // Puts a listing page on view in the program strip; the strip deletes it with the window.
  ListingPage* ShowListingPage(std::vector<MenuItemInfo> entries) {
    auto* page = new ListingPage(&bench.Synth());
    EXPECT_TRUE(page->Create(0, 100, 10, 10, editor.get()));
    page->entries = std::move(entries);
    CTabControl* strip = Main().GetMainTab(2);
    strip->AddTabPageLayer(nullptr, page);
    strip->SetActivePageByIndex(strip->GetTabPageCount() - 1, false);
    return page;
  }
  // Presses the utility switch with the menu answering position (-1 cancels).
  const CHfcPopupMenuScripted::Shown& Choose(int position) {
    menus.QueueChoice(position);
    CHfcControl* utilitySwitch = Control(BackgroundLayer::kIdUtilitySwitch);
    EXPECT_TRUE(Main().OnHfcCtrlMouseLButtonDown(utilitySwitch, 0, 0, 0));
    EXPECT_EQ(utilitySwitch->GetIntValue(), 0);
    Idle();
    return menus.GetShown().back();
  }
  std::size_t Requests() {
    bench.Settle();
    return bench.Sim().Requests().size();
  }
};

using M = MenuItemInfo;
// Transmit All with nothing waiting: what it sends over the synthesizer's data, then what keeps it.
constexpr const char* kTransmitAllAsked = "Transmit All?\n\nTransmit All sends the records with data";

TEST(UtilityMenuEntries, HiddenEntriesVanishAndFlagsFollowTheBankAndTheBoard) {
  struct Case {
    std::list<MenuItemInfo> page;
    bool sync, gm, tessel;
    std::vector<std::pair<int, int>> shown;  // id and flag
  } cases[] = {
      {{M::kMenuItemInfo_WriteProgram, M::kMenuItemInfo_CopyOscillator, M::kMenuItemInfo_Load,
        M::kMenuItemInfo_Receive1Prog, M::kMenuItemInfo_CopyScale, M::kMenuItemInfo_ReceiveFormantMotion},
       false,
       true,
       false,
       {{1000, 0}, {1003, 0}, {1011, 2}, {1037, 2}, {-1, 1}, {1053, 0}}},
      {{M::kMenuItemInfo_Receive1Prog, M::kMenuItemInfo_ReceiveFormantMotion,
        M::kMenuItemInfo_PatchProgramOrderOnProgram},
       true,
       false,
       true,
       {{1011, 0}, {1037, 0}, {1061, 0}, {-1, 1}, {1055, 0}, {1056, 0}, {-1, 1}, {1053, 0}}},
      // A page without entries (or only hidden ones) gets no leading separator.
      {{}, true, false, true, {{1055, 0}, {1056, 0}, {-1, 1}, {1053, 0}}},
      {{M::kMenuItemInfo_CopyDrumKit}, false, true, true, {{-1, 1}, {1053, 0}}},
      {{}, false, true, false, {{1053, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> shown;
    for (const MenuItemInfo& e : BackgroundLayer::MakeUtilityMenuEntries(c.page, c.sync, c.gm, c.tessel))
      shown.push_back({e.id, e.flag});
    EXPECT_EQ(shown, c.shown) << c.page.size() << " " << c.sync << c.gm << c.tessel;
  }
}

TEST_F(UtilityMenu, ShowsThePagesEntriesAndBracketsEveryCommandButAllSoundOff) {
  ShowListingPage({M::kMenuItemInfo_WriteProgram, M::kMenuItemInfo_CopyOscillator, M::kMenuItemInfo_Receive1Prog,
                   M::kMenuItemInfo_ReceiveFormantMotion});
  const bool sync = bench.Synth().IsEnableSyncSampleNames();
  std::vector<std::string> texts = {"Write Program...", "Receive Current Prog", "Receive Formant Motion", "-"};
  if (sync) texts.insert(texts.end(), {"Synchronize RAM Banks", "Synchronize Borvane Banks", "-"});
  texts.push_back("All Sound Off");

  const CHfcPopupMenuScripted::Shown& cancelled = Choose(-1);
  EXPECT_EQ(cancelled.texts, texts);
  // The bench's synthesizer has the option board and a user bank current: nothing greyed.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(cancelled.enabled[i], texts[i] != "-") << texts[i];
  EXPECT_TRUE(utility.events.empty());

  Choose(static_cast<int>(texts.size()) - 1);
  EXPECT_TRUE(utility.events.empty()) << "All Sound Off is no utility";
  EXPECT_EQ(ChannelTraffic().size(), 32u);

  Choose(0);  // the write dialog is posted inside a utility and opens on the next idle
  EXPECT_EQ(utility.events, (std::vector<std::string>{"begin", "end"}));
  XECommand command;
  EXPECT_FALSE(Main().PeekCommand(command));
  EXPECT_NE(Main().GetModalBrowserTab(), nullptr);
  Main().CloseModalBrowser();
  Idle();

  // A General MIDI bank greys the current-program transfers.
  bench.Synth().PutCurSound({16, 0});
  Idle();
  const CHfcPopupMenuScripted::Shown& gm = Choose(-1);
  ASSERT_EQ(gm.texts[1], "Receive Current Prog");
  EXPECT_FALSE(gm.enabled[1]);
  EXPECT_TRUE(gm.enabled[2]);
}

TEST_F(UtilityMenu, RemoteCommandsAreConfirmedSentAndTheirFailuresReportedOnce) {
  ShowListingPage({M::kMenuItemInfo_TransmitAll, M::kMenuItemInfo_RestoreData, M::kMenuItemInfo_Transmit1Prog,
                   M::kMenuItemInfo_ReceiveBankProg, M::kMenuItemInfo_TransmitGlobal,
                   M::kMenuItemInfo_PatchProgramOrderOnProgram});
  // Cancelling the confirmation sends nothing and shows nothing further.
  std::size_t before = Requests();
  Alerts().Answer(kHfcAlertCancel);
  Choose(0);
  ASSERT_EQ(Alerts().Shown().size(), 1u);
  // Transmit All says what it sends over the synthesizer's data and what keeps it.
  EXPECT_EQ(Alerts().Shown()[0].text.rfind(kTransmitAllAsked, 0), 0u) << Alerts().Shown()[0].text;
  EXPECT_EQ(Alerts().Shown()[0].kind, kHfcAlertCaution);
  EXPECT_EQ(Alerts().Shown()[0].caption, Main().GetProductName());
  EXPECT_EQ(Requests(), before);
  EXPECT_EQ(utility.events, (std::vector<std::string>{"begin", "end"}));

  // Confirmed commands reach the synthesizer and show nothing after the question.
  struct Row {
    int position;
    const char* question;
  } rows[] = {{0, "Transmit All?"},
              {1, "Restore Data?"},
              {2, "Transmit Current Prog?"},
              {3, "Receive Current Prog Bank?"},
              {4, "Transmit Global Data?"}};
  for (const Row& row : rows) {
    const std::size_t shown = Alerts().Shown().size();
    before = Requests();
    Alerts().Answer(kHfcAlertDefault);
    Choose(row.position);
    ASSERT_EQ(Alerts().Shown().size(), shown + 1) << row.question << ": " << Alerts().Shown().back().text;
    if (row.position == 0) {
      EXPECT_EQ(Alerts().Shown().back().text.rfind(kTransmitAllAsked, 0), 0u) << Alerts().Shown().back().text;
    } else {
      EXPECT_EQ(Alerts().Shown().back().text, row.question);
    }
    if (row.position != 1) {
      EXPECT_GT(Requests(), before) << row.question;
    }
  }

  // A write-protected bank: the synthesizer's status names the failure in one stop alert.
  const SOUNDINDEX sound = bench.Synth().GetCurSound();
  bench.Sim().SetWriteProtected({sound.bank});
  const std::size_t shown = Alerts().Shown().size();
  Alerts().Answer(kHfcAlertDefault);
  Choose(2);
  ASSERT_EQ(Alerts().Shown().size(), shown + 2);
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertStop);
  EXPECT_EQ(Alerts().Shown().back().text.rfind("Transmit Current Prog Error", 0), 0u) << Alerts().Shown().back().text;
  // What was sent before the refusal stays there: the alert says so and what brings the two together.
  EXPECT_NE(Alerts().Shown().back().text.find("may now hold part of the data:\nTransmit All or Receive All"),
            std::string::npos)
      << Alerts().Shown().back().text;
  bench.Sim().SetWriteProtected({});

  // The program-order conversion asks its own question.
  Alerts().Answer(kHfcAlertCancel);
  Choose(5);
  EXPECT_EQ(Alerts().Shown().back().text, "You can't undo this operation.\nAre you sure?");
}

// While a restored project waits to be sent, a receive would give it up for the synthesizer's data: the question
// says so, in a caution alert. Cancelled, nothing is asked of the synthesizer and the project still waits; confirmed,
// the receive runs and nothing waits any more.
TEST_F(UtilityMenu, AReceiveOverAProjectWaitingToBeSentAsksBeforeGivingItUp) {
  ShowListingPage({M::kMenuItemInfo_ReceiveAll});
  bench.Synth().SetRecallPending(true);
  std::size_t before = Requests();
  Alerts().Answer(kHfcAlertCancel);
  Choose(0);
  ASSERT_FALSE(Alerts().Shown().empty());
  const tagHfcAlert& asked = Alerts().Shown().back();
  EXPECT_EQ(asked.text.rfind("Receive All?", 0), 0u) << asked.text;
  EXPECT_NE(asked.text.find("may not hold the whole restored project"), std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find("Transmit All sends the project instead"), std::string::npos) << asked.text;
  EXPECT_EQ(asked.kind, kHfcAlertCaution);
  EXPECT_EQ(Requests(), before);
  EXPECT_TRUE(bench.Synth().GetRecallPending());

  before = Requests();
  Alerts().Answer(kHfcAlertDefault);
  Choose(0);
  EXPECT_GT(Requests(), before);
  EXPECT_FALSE(bench.Synth().GetRecallPending());
  // Nothing waits: the plain question again.
  Alerts().Answer(kHfcAlertCancel);
  Choose(0);
  EXPECT_EQ(Alerts().Shown().back().text, "Receive All?");
}

// While a restored project waits to be sent, the synthesizer may hold what the user wrote on it since: Transmit All
// would replace that where the editor holds data, and its question says so, and what it sends, in a caution alert.
// Cancelled, nothing is sent and the project still waits; confirmed, the project is sent and nothing waits any more.
TEST_F(UtilityMenu, TransmitAllOverAProjectWaitingToBeSentSaysWhatItReplaces) {
  ShowListingPage({M::kMenuItemInfo_TransmitAll});
  {
    // The project's own program: what the editor only received stays the synthesizer's.
    CCriticalSectionLock guard(bench.Synth().GetModelLock());
    bench.Synth().GetRawChunk()->programs[0][5].raw[100] ^= 0x22;
  }
  bench.Synth().SetRecallPending(true);
  std::size_t before = Requests();
  Alerts().Answer(kHfcAlertCancel);
  Choose(0);
  ASSERT_FALSE(Alerts().Shown().empty());
  const tagHfcAlert& asked = Alerts().Shown().back();
  EXPECT_EQ(asked.text.rfind("Transmit All?", 0), 0u) << asked.text;
  EXPECT_NE(asked.text.find("A restored project waits. Transmit All sends the records with data ("), std::string::npos)
      << asked.text;
  EXPECT_NE(
      asked.text.find(") over the synthesizer's, which is then lost; the others keep its data.\nTransmit anyway?"),
      std::string::npos)
      << asked.text;
  EXPECT_LE(asked.text.size(), kHfcAlertTextMax) << "the alert cuts its text";
  EXPECT_EQ(asked.kind, kHfcAlertCaution);
  EXPECT_EQ(Requests(), before);
  EXPECT_TRUE(bench.Synth().GetRecallPending());

  before = Requests();
  Alerts().Answer(kHfcAlertDefault);
  Choose(0);
  EXPECT_GT(Requests(), before);
  EXPECT_FALSE(bench.Synth().GetRecallPending());
  // Nothing waits: the question still says what goes, without the project.
  Alerts().Answer(kHfcAlertCancel);
  Choose(0);
  EXPECT_EQ(Alerts().Shown().back().text.rfind(kTransmitAllAsked, 0), 0u) << Alerts().Shown().back().text;
}

// What Transmit All sent and the synthesizer did not take is named at its end, in a caution alert: a song with data
// that the synthesizer has not (its control dump is answered so and the song is passed over), whether the whole image
// goes or a waiting project; and over the project, the records the synthesizer's panel dumped meanwhile, which were
// not taken, each by its number, though the project no longer waits once sent.
TEST_F(UtilityMenu, TransmitAllEndsNamingWhatTheSynthesizerDidNotTake) {
  ShowListingPage({M::kMenuItemInfo_TransmitAll});
  CRemoteSynthImpl& synth = bench.Synth();
  {
    CCriticalSectionLock guard(synth.GetModelLock());
    CHUNK_SONG& song = synth.GetRawChunk()->songs[3];
    song.empty = 0;
    song.timbreSet[100] ^= 0x11;
  }
  bench.Sim().SetLackedSongs({3});
  const auto transmitAll = [&] {
    const std::size_t shown = Alerts().Shown().size();
    Alerts().Answer(kHfcAlertDefault);
    Choose(0);
    EXPECT_EQ(Alerts().Shown().size(), shown + 2) << "the question and the end";
    return Alerts().Shown().back();
  };
  const std::string lacked = "Not taken by the synthesizer, which has no such song: song 003.";
  {
    SCOPED_TRACE("the whole image");
    const tagHfcAlert end = transmitAll();
    EXPECT_EQ(end.text, "Transmit All done.\n" + lacked);
    EXPECT_EQ(end.kind, kHfcAlertCaution);
    EXPECT_EQ(bench.Sim().Image().songs[3].timbreSet[100], synth.GetRawChunk()->songs[3].timbreSet[100] ^ 0x11);
  }

  // The project holds combinations I-A 005 and I-C 005 of its own, and the song; restored with the switches off, it
  // waits.
  std::string project;
  {
    CCriticalSectionLock guard(synth.GetModelLock());
    synth.GetRawChunk()->combis[0][5][100] ^= 0x22;
    synth.GetRawChunk()->combis[2][5][100] ^= 0x22;
  }
  synth.GetSetup()->PutParamI(setupid::kAllSw, 1);
  std::ostringstream out;
  ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
  synth.GetSetup()->PutParamI(setupid::kAllSw, 0);
  std::istringstream in(out.str());
  ASSERT_TRUE(synth.LoadStreamFromHost(in, false, false));
  Idle();
  ASSERT_TRUE(synth.GetRecallPending());
  ShowListingPage({M::kMenuItemInfo_TransmitAll});
  const auto kept = std::make_unique<CHUNK_REMOTESYNTH>(*synth.GetRawChunk());
  const CHUNK_REMOTESYNTH& held = *kept;
  // The panel dumps combinations I-A 007 and I-C 003, unlike the project's, once the transfer sends combinations.
  bool dumped = false;
  bench.Sim().OnRequest([&](const sim::Bytes& m) {
    if (dumped || m.size() < 6 || m[4] != kFnDump || (m[5] != kTypeCombi && m[5] != kTypeCombiBank)) return;
    dumped = true;
    for (const auto& [bank, number] : {std::pair{0, 7}, std::pair{2, 3}}) {
      std::vector<std::uint8_t> record(held.combis[bank][number], held.combis[bank][number] + kCombiSize);
      record[100] ^= 0x44;
      bench.Sim().Send(sim::Dump(0, kTypeCombi, WireCombiBank(bank), 0, static_cast<std::uint8_t>(number), 0,
                                 record.data(), kCombiSize));
    }
  });
  {
    SCOPED_TRACE("over the waiting project");
    const tagHfcAlert end = transmitAll();
    bench.Sim().OnRequest(nullptr);
    ASSERT_TRUE(dumped) << "no combination was sent";
    EXPECT_EQ(end.text.rfind("Transmit All done.\n" + lacked +
                                 "\nNot taken, sent meanwhile: combination I-A 007 "
                                 "and combination I-C 003 (the editor keeps the project's).",
                             0),
              0u)
        << end.text;
    EXPECT_LE(end.text.size(), kHfcAlertTextMax);
    EXPECT_EQ(end.kind, kHfcAlertCaution);
  }
  EXPECT_FALSE(synth.GetRecallPending());
  EXPECT_EQ(synth.GetRawChunk()->combis[0][7][100], held.combis[0][7][100]) << "the panel's combination was taken";
  EXPECT_EQ(synth.GetRawChunk()->combis[2][3][100], held.combis[2][3][100]) << "the panel's combination was taken";
  // Told once.
  Idle();
  EXPECT_EQ(synth.TakeCommandEndWords(255), "");
  EXPECT_EQ(synth.TakeRestoreNotice(), "");
}

// A song only renamed in the editor is still flagged empty, yet its name is data that Transmit All sends: where the
// synthesizer has no such song, its control dump is refused and the name never arrives, which the end names as for a
// song with data. An empty song of the initial records that it lacks too is passed over without a word.
TEST_F(UtilityMenu, TransmitAllEndsNamingASongOnlyRenamedThatTheSynthesizerHasNot) {
  ShowListingPage({M::kMenuItemInfo_TransmitAll});
  CRemoteSynthImpl& synth = bench.Synth();
  std::vector<int> empty;
  for (int n = 1; n < kSongCount && empty.size() < 2; ++n)
    if (!synth.IsEnableProgramChangeProgBank(4, eBankID(0), n)) empty.push_back(n);
  ASSERT_EQ(empty.size(), 2u) << "two empty songs";
  synth.RenameMultiName(empty[0], const_cast<char*>("Renamed only"));
  ASSERT_NE(synth.GetRawChunk()->songs[empty[0]].empty, 0) << "renamed, not made";
  bench.Sim().SetLackedSongs({empty[0], empty[1]});
  const std::size_t shown = Alerts().Shown().size();
  Alerts().Answer(kHfcAlertDefault);
  Choose(0);
  bench.Sim().SetLackedSongs({});
  ASSERT_EQ(Alerts().Shown().size(), shown + 2) << "the question and the end";
  char song[16];
  std::snprintf(song, sizeof song, "%03d", empty[0]);
  EXPECT_EQ(
      Alerts().Shown().back().text,
      std::string("Transmit All done.\nNot taken by the synthesizer, which has no such song: song ") + song + ".");
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertCaution);
}

}  // namespace
}  // namespace Z6200::test
