// The main window following what the synthesizer does on its own: a mode chosen on its panel moves
// the strips, the mode switches and the display; its sequencer and its clock source change the
// tempo field; a sound chosen there exchanges the PCM and Tessel program strips (also while the
// editor shows another mode); a page asked for from another mode arrives with the mode change, and a
// play-page click always asks the synthesizer. And the editor's idle order: the MIDI the queue held
// when the idle began, then the host parameters, then the layers bottom up (one made meanwhile
// included; one shown, hidden or deleted meanwhile idled, passed over or forgotten in the same pass).

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "MainWindowBench.h"
#include "editor/main/ParamListener.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/EditTabPageLayerBase.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "model/Section.h"
#include "remote/link/CriticalSectionLock.h"
#include "remote/link/SysExWire.h"
#include "remote/synth/SetupIds.h"
#include "files/PersistParams.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

constexpr int kTesselBank = 5;             // I-F holds the Tessel programs
constexpr std::size_t kClockByte = 27396;  // of the global data: the MIDI clock source in bits 1-3

class SynthDriven : public MainWindowBench {
protected:
  std::vector<int> LitModeSwitches() {
    std::vector<int> lit;
    for (int i = 0; i < 4; ++i) lit.push_back(Control(BackgroundLayer::kIdModeSwitch + i, i)->GetIntValue());
    return lit;
  }
  // A field's or a drop-down's text.
  std::string Text(int id) {
    if (auto* dropdown = dynamic_cast<CHfcCtrlTextSwitch*>(Control(id))) return dropdown->GetText();
    const char* text = static_cast<const char*>(Control(id)->GetPtrValue());
    return text ? text : "";
  }
  void ChangeMode(int mode) {
    bench.Sim().ChangeMode(static_cast<std::uint8_t>(mode));
    Idle();
  }
  void SelectSound(int bank, int number) {
    // Combinations and programs of the internal banks: bank select 0, bank in the LSB.
    bench.Sim().SelectSound(0, static_cast<std::uint8_t>(bank), static_cast<std::uint8_t>(number));
    Idle();
  }
  // The modes the editor asked the synthesizer for, in order, from request `from` on. A mode change
  // returns once the synthesizer has answered it: nothing is still on its way.
  std::vector<int> ModeRequests(std::size_t from) {
    std::vector<int> modes;
    const std::vector<sim::Bytes> requests = bench.Sim().Requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
      const sim::Bytes& m = requests[i];
      if (m.size() == 7 && m[1] == kMakerId && m[4] == kFnModeChange) modes.push_back(m[5]);
    }
    return modes;
  }
};

TEST_F(SynthDriven, ModesChosenOnTheSynthesizerMoveTheStripsTheSwitchesAndTheDisplay) {
  // The global strip was left at its fifth page.
  Main().GetMainTab(3)->SetActivePageByIndex(4, false);
  struct Step {
    int mode;
    int strip, page;  // what the editor shows afterwards
  } steps[] = {
      {0, 0, 0},  // combination play: its strip at the play page
      {1, 0, 1},  // combination edit from the play page: the first edit page
      {6, 3, 4},  // global keeps its page
      {4, 1, 0},  // sequencer
      {3, 2, 1},  // program edit: a program mode entered from elsewhere
      {2, 2, 0},  // program play always selects the play page
  };
  for (const Step& step : steps) {
    ChangeMode(step.mode);
    EXPECT_EQ(bench.Synth().GetMode(), step.mode);
    EXPECT_EQ(ShownStrip(), step.strip) << step.mode;
    EXPECT_EQ(Main().GetMainTab(step.strip)->GetActiveIndex(), step.page) << step.mode;
    std::vector<int> lit(4, 0);
    lit[static_cast<std::size_t>(step.strip)] = 1;
    EXPECT_EQ(LitModeSwitches(), lit) << step.mode;
  }
  // A sound chosen there reaches the display with its number, name and category.
  SelectSound(0, 42);
  EXPECT_EQ(Control(BackgroundLayer::kIdProgNumber)->GetIntValue(), 42);
  EXPECT_NE(Text(BackgroundLayer::kIdSoundName).find(EditorSeeds::kProgIA042), std::string::npos)
      << Text(BackgroundLayer::kIdSoundName);
  EXPECT_EQ(Text(BackgroundLayer::kIdCategory), std::string("Category: ") + EditorSeeds::kProgCategory7);
  ChangeMode(0);
  SelectSound(1, 5);
  EXPECT_EQ(bench.Synth().GetCurSound(), (SOUNDINDEX{1, 5}));
  EXPECT_EQ(Control(BackgroundLayer::kIdProgNumber)->GetIntValue(), 5);
  EXPECT_NE(Text(BackgroundLayer::kIdSoundName).find(EditorSeeds::kCombiIB005), std::string::npos)
      << Text(BackgroundLayer::kIdSoundName);
  // Entering combination edit while the strip shows page 5 keeps page 5.
  Main().GetMainTab(0)->SetActivePageByIndex(5, false);
  ChangeMode(1);
  EXPECT_EQ(Main().GetMainTab(0)->GetActiveIndex(), 5);
}

TEST_F(SynthDriven, TheSequencerAndAnExternalClockTakeOverTheTempoField) {
  CHfcControl* tempo = Control(BackgroundLayer::kIdTempo);
  // The program tempo, changed on the synthesizer.
  auto sendTempo = [&](int value) {
    bench.Sim().Send(sim::ParamChange(0, 2, 0x1100, value));
    Idle();
  };
  sendTempo(12005);
  EXPECT_EQ(Text(BackgroundLayer::kIdTempo), "120.05");
  EXPECT_EQ(tempo->GetIntValue(), 12005);
  EXPECT_TRUE(tempo->IsEnabled());

  // The clock source comes with the synthesizer's global data (bits 1-3 of byte 27,396): 1-3 external
  // (MIDI, USB, FireWire), 0 internal, 4 auto. An external clock keeps the value the field had.
  struct Case {
    int clock;
    int sent;
    const char* text;
    int kept;
  } cases[] = {{1, 9000, "EXT", 12005},   {2, 9100, "EXT", 12005}, {3, 9200, "EXT", 12005},
               {4, 9300, "093.00", 9300}, {1, 9400, "EXT", 9300},  {0, 9500, "095.00", 9500}};
  for (const Case& c : cases) {
    std::uint8_t* global = bench.Sim().Image().global;
    global[kClockByte] = static_cast<std::uint8_t>((global[kClockByte] & ~0x0E) | c.clock << 1);
    bench.Sim().Send(sim::Dump(0, kTypeGlobal, 0, 0, 0, 0x10, global, kGlobalSize));
    Idle();
    EXPECT_EQ(bench.Synth().GetExtCtlState().clock, c.clock);
    if (c.clock >= 1 && c.clock <= 3) {
      EXPECT_EQ(Text(BackgroundLayer::kIdTempo), "EXT") << "at once " << c.clock;
    }
    sendTempo(c.sent);
    EXPECT_EQ(Text(BackgroundLayer::kIdTempo), c.text) << c.clock;
    EXPECT_EQ(tempo->GetIntValue(), c.kept) << c.clock;
    EXPECT_TRUE(tempo->IsEnabled()) << c.clock;
  }

  // The synthesizer's song starts: no sound fields, the tempo field disabled; when it stops, the
  // next update enables it again.
  ChangeMode(4);
  bench.Sim().SendShort(0xFA, 0, 0, 1);
  Idle();
  ASSERT_TRUE(bench.Synth().GetSongRunning());
  EXPECT_EQ(Text(BackgroundLayer::kIdSoundName), "SEQ Running....");
  for (int id : {BackgroundLayer::kIdProgNumber, BackgroundLayer::kIdCategory, BackgroundLayer::kIdBank})
    EXPECT_EQ(Text(id), "") << id;
  EXPECT_FALSE(tempo->IsEnabled());
  bench.Sim().SendShort(0xFC, 0, 0, 1);
  Idle();
  EXPECT_FALSE(bench.Synth().GetSongRunning());
  EXPECT_TRUE(tempo->IsEnabled());
  EXPECT_NE(Text(BackgroundLayer::kIdSoundName), "SEQ Running....");
}

TEST_F(SynthDriven, SoundsChosenOnTheSynthesizerExchangeTheProgramStrips) {
  ASSERT_EQ(bench.Synth().GetProgramMode(kTesselBank, 0), 3) << "bank I-F holds Tessel programs";
  ASSERT_EQ(bench.Synth().GetProgramMode(0, 42), 0);
  CTabControl* pcm = Main().GetProgMainTab();
  CTabControl* tessel = Main().GetTesselMainTab();
  ASSERT_EQ(Main().GetMainTab(2), pcm);
  // The page the Tessel strip showed last.
  tessel->SetActivePageByIndex(4, false);

  // In program edit mode the Tessel strip takes the PCM strip's place at once, and back.
  ChangeMode(3);
  ASSERT_EQ(pcm->GetActiveIndex(), 1);
  SelectSound(kTesselBank, 0);
  EXPECT_EQ(Main().GetProgOSCMode(), 3);
  EXPECT_EQ(Main().GetMainTab(2), tessel);
  EXPECT_TRUE(tessel->IsShown());
  EXPECT_FALSE(pcm->IsShown());
  EXPECT_EQ(tessel->GetActiveIndex(), 4);
  EXPECT_EQ(ShownStrip(), 2);
  SelectSound(0, 42);
  EXPECT_NE(Main().GetProgOSCMode(), 3);
  EXPECT_EQ(Main().GetMainTab(2), pcm);
  EXPECT_TRUE(pcm->IsShown());
  EXPECT_FALSE(tessel->IsShown());
  EXPECT_EQ(pcm->GetActiveIndex(), 1);

  // Global mode entered right after a Tessel program was chosen: the notification finds the sound
  // mode still a program one and exchanges the strips' roles without showing either; the Tessel
  // strip shows at the next entry into a program mode.
  bench.Sim().SelectSound(0, kTesselBank, 1);
  ChangeMode(6);
  EXPECT_EQ(Main().GetMainTab(2), tessel);
  EXPECT_EQ(ShownStrip(), 3);
  EXPECT_FALSE(pcm->IsShown());
  EXPECT_FALSE(tessel->IsShown());
  ChangeMode(2);
  EXPECT_TRUE(tessel->IsShown());
  EXPECT_EQ(tessel->GetActiveIndex(), 0);
  EXPECT_EQ(ShownStrip(), 2);

  // Combination mode entered right after a PCM program was chosen: the notification arrives in a
  // combination sound mode and changes nothing, not even the remembered oscillator mode; the strip
  // follows at the next such notification in a program mode.
  bench.Sim().SelectSound(0, 0, 42);
  ChangeMode(0);
  EXPECT_EQ(Main().GetProgOSCMode(), 3);
  EXPECT_EQ(Main().GetMainTab(2), tessel);
  ChangeMode(2);
  EXPECT_EQ(bench.Synth().GetProgramMode(0, 42), 0);
  EXPECT_EQ(Main().GetMainTab(2), tessel) << "the strip waits for the next notification";
  EXPECT_TRUE(tessel->IsShown());
  SelectSound(0, 43);
  EXPECT_EQ(Main().GetMainTab(2), pcm);
  EXPECT_TRUE(pcm->IsShown());
  EXPECT_FALSE(tessel->IsShown());
}

TEST_F(SynthDriven, APageAskedForFromAnotherModeArrivesWithTheModeChange) {
  CTabControl* programs = Main().GetMainTab(2);
  ASSERT_EQ(programs->GetActiveIndex(), 0);
  auto* filter = dynamic_cast<EditTabPageLayerBase*>(programs->GetTabPageLayer(3));
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->GetSubTabControl(), nullptr) << "the filter page has sub-tabs";
  const std::size_t requests = bench.Sim().Requests().size();

  // From the play page: page and sub-tab at once, program edit mode asked for (a mode change
  // returns once the synthesizer has answered it).
  Main().SelectEditTabPage(eMode(3), 3, 1);
  EXPECT_EQ(programs->GetActiveIndex(), 3);
  EXPECT_EQ(bench.Synth().GetMode(), 3);
  EXPECT_EQ(bench.Sim().Mode(), 3);
  // The mode change that follows keeps the page asked for (not the first edit page).
  Idle();
  EXPECT_EQ(ShownStrip(), 2);
  EXPECT_EQ(programs->GetActiveIndex(), 3);
  EXPECT_EQ(filter->GetSubTabControl()->GetActiveIndex(), 1);

  // In the mode already current: the page at once, no mode change.
  Main().SelectEditTabPage(eMode(3), 5, -1);
  EXPECT_EQ(programs->GetActiveIndex(), 5);
  Idle();
  EXPECT_EQ(programs->GetActiveIndex(), 5);
  // The combination strip's page 4 with combination edit mode.
  Main().SelectEditTabPage(eMode(1), 4, -1);
  EXPECT_EQ(ModeRequests(requests), (std::vector<int>{3, 1}));
  Idle();
  EXPECT_EQ(ShownStrip(), 0);
  EXPECT_EQ(Main().GetMainTab(0)->GetActiveIndex(), 4);
}

TEST_F(SynthDriven, APlayPageClickAsksTheSynthesizerEvenInItsPlayMode) {
  // The synthesizer itself went to program play: the click on the play page still asks for it;
  // clicks on edit pages ask for the edit mode once.
  ChangeMode(2);
  const std::size_t before = bench.Sim().Requests().size();
  CTabControl* programs = Main().GetMainTab(2);
  for (int page : {0, 2, 4, 0}) {
    Main().OnHfcCtrlIntValueChanged(programs, page);
    Idle();
    EXPECT_EQ(programs->GetActiveIndex(), page);
  }
  EXPECT_EQ(ModeRequests(before), (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(bench.Sim().Mode(), 2);
}

// --- The idle order ---------------------------------------------------------------------------------

using Log = std::vector<std::string>;

// A page that wants notes; the first one it hears makes it push another into the editor's queue.
class EchoingReceiver : public XESynthLayer, public IMIDIReceiver {
public:
  EchoingReceiver(Log& log, Z62VstEditor& editor) : XESynthLayer(nullptr), m_log(log), m_editor(editor) {}
  void OnMidiIn(unsigned char, unsigned char data1, unsigned char) override {
    m_log.push_back("midi " + std::to_string(data1));
    if (!m_echoed) m_echoed = m_editor.PushMidi(0x90, static_cast<unsigned char>(data1 + 1), 1);
  }

private:
  Log& m_log;
  Z62VstEditor& m_editor;
  bool m_echoed = false;
};

// A layer that logs its idles; one may make another layer on the window during its first idle.
class LoggingLayer : public XELayerBase {
public:
  LoggingLayer(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void OnIdle(unsigned long) override {
    m_log.push_back("idle " + m_name);
    if (m_makes && !m_made) {
      m_made = true;
      ASSERT_TRUE(m_makes->Create(0, 0, 10, 10, m_window));
      m_makes->Show(false);
    }
    if (m_changes) {
      m_changes();
      m_changes = nullptr;
    }
  }
  LoggingLayer* m_makes = nullptr;
  CHfcWindow* m_window = nullptr;
  std::function<void()> m_changes;  // once, on the next idle

private:
  Log& m_log;
  std::string m_name;
  bool m_made = false;
};

// A host's restore that did not wholly reach the synthesizer waits to be sent: the open editor tells it at once in a
// caution alert, once, in the synthesizer's words (what it holds, what sends the project). Meanwhile the combination
// bank the synthesizer sends on its own (another program's receive) leaves the project's bank alone; once nothing
// waits, the synthesizer's dumps are taken again.
TEST_F(SynthDriven, ARestoreLeftUnsentIsToldOnceInAnAlertAndTheSynthesizersDumpsLeaveItsBanks) {
  CRemoteSynthImpl& synth = bench.Synth();
  const auto combiName = [&] {
    CCriticalSectionLock guard(synth.GetModelLock());
    return std::string(reinterpret_cast<const char*>(synth.GetRawChunk()->combis[0][5]), 16);
  };
  const auto sendCombiBankA = [&] {
    const CHUNK_REMOTESYNTH& image = bench.Sim().Image();
    bench.Sim().Send(sim::Dump(0, kTypeCombiBank, 0, 0, 0, 0, image.combis[0][0], sizeof image.combis[0]));
    Idle();
  };
  const std::string synthName(reinterpret_cast<const char*>(bench.Sim().Image().combis[0][5]), 16);
  ASSERT_NE(synthName, "Project restored");
  // The project holds the combination bank, restored over the image.
  std::string project;
  {
    CCriticalSectionLock guard(synth.GetModelLock());
    std::memcpy(synth.GetRawChunk()->combis[0][5], "Project restored", 16);
    synth.GetRawChunk()->combis[0][5][100] ^= 0x22;
  }
  {
    // Every bank in the chunk.
    synth.GetSetup()->PutParamI(setupid::kAllSw, 1);
    std::ostringstream out;
    ASSERT_TRUE(synth.SaveStream(out, kFTypeBankChunk, 0));
    project = out.str();
  }
  {
    CCriticalSectionLock guard(synth.GetModelLock());
    std::memcpy(synth.GetRawChunk()->combis[0][5], bench.Sim().Image().combis[0][5],
                sizeof synth.GetRawChunk()->combis[0][5]);
  }
  // Restored with the switches off, its banks wait to be sent.
  synth.GetSetup()->PutParamI(setupid::kAllSw, 0);
  std::istringstream in(project);
  ASSERT_TRUE(synth.LoadStreamFromHost(in, false, false));
  Idle();
  const std::size_t shown = Alerts().Shown().size();
  synth.SetRecallPending(true);
  const std::string said =
      "Sending the restored project was cancelled: the synthesizer holds only part of the project. The project is "
      "kept; Transmit All sends the whole of it.";
  synth.TellRestoreUnsent(said.c_str());
  Idle();
  ASSERT_EQ(Alerts().Shown().size(), shown + 1);
  EXPECT_EQ(Alerts().Shown().back().text, said);
  EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertCaution);
  EXPECT_EQ(Alerts().Shown().back().caption, Main().GetProductName());
  Idle();
  EXPECT_EQ(Alerts().Shown().size(), shown + 1) << "told twice";

  sendCombiBankA();
  EXPECT_EQ(combiName(), "Project restored") << "the synthesizer's bank replaced the project's";
  synth.SetRecallPending(false);
  sendCombiBankA();
  EXPECT_EQ(combiName(), synthName);
}

struct LoggingListener : CParamListener {
  explicit LoggingListener(Log& log) : m_log(log) {}
  void OnSetParameter(long index, float) override { m_log.push_back("parameter " + std::to_string(index)); }
  Log& m_log;
};

TEST_F(SynthDriven, AnIdleRunsQueuedMidiThenHostParametersThenTheLayersBottomUp) {
  Log log;
  EchoingReceiver receiver(log, *editor);
  Main().RegistLayerAsMIDIReceiver(&receiver, false);
  LoggingListener listener(log);
  ASSERT_TRUE(editor->AddParamListener(&listener));
  // The window deletes its layers when it closes.
  auto* lower = new LoggingLayer(log, "lower");
  auto* upper = new LoggingLayer(log, "upper");
  auto* made = new LoggingLayer(log, "made");
  lower->m_makes = made;
  lower->m_window = editor.get();
  ASSERT_TRUE(lower->Create(0, 0, 10, 10, editor.get()));
  ASSERT_TRUE(upper->Create(0, 0, 10, 10, editor.get()));
  lower->Show(false);
  upper->Show(false);

  ASSERT_TRUE(editor->PushMidi(0x90, 60, 100));
  editor->SetParameterChanged(1);
  editor->OnIdle();
  // The note pushed while the queue was being drained waits; the layer made during the idle is
  // idled in the same pass, above the others.
  EXPECT_EQ(log, (Log{"midi 60", "parameter 1", "idle lower", "idle upper", "idle made"}));
  EXPECT_EQ(editor->GetQueuedMidiCount(), 1);
  log.clear();
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"midi 61", "idle lower", "idle upper", "idle made"}));
  EXPECT_EQ(editor->GetQueuedMidiCount(), 0);
  editor->RemoveParamListener(&listener);
}

TEST_F(SynthDriven, ALayerShownHiddenOrDeletedByAnIdleBelowItIsIdledPassedOverOrForgottenInTheSamePass) {
  Log log;
  // The window deletes its layers when it closes.
  auto* lower = new LoggingLayer(log, "lower");
  auto* hidden = new LoggingLayer(log, "hidden");
  auto* shown = new LoggingLayer(log, "shown");
  auto* deleted = new LoggingLayer(log, "deleted");
  for (LoggingLayer* layer : {lower, hidden, shown, deleted}) ASSERT_TRUE(layer->Create(0, 0, 10, 10, editor.get()));
  for (LoggingLayer* layer : {lower, shown, deleted}) layer->Show(false);
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle lower", "idle shown", "idle deleted"}));

  // Each change on its own: any one of them leaves the shown layers found before out of date.
  log.clear();
  lower->m_changes = [&] { hidden->Show(false); };
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle lower", "idle hidden", "idle shown", "idle deleted"}));
  log.clear();
  lower->m_changes = [&] { shown->Hide(false); };
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle lower", "idle hidden", "idle deleted"}));
  log.clear();
  lower->m_changes = [&] {
    editor->RemoveLayer(deleted, false);
    delete deleted;
  };
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle lower", "idle hidden"}));
  log.clear();
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle lower", "idle hidden"}));
  // A layer taken out of the list and put back on top is idled there.
  ASSERT_TRUE(editor->OrderLayer(lower, 0, false));
  log.clear();
  editor->OnIdle();
  EXPECT_EQ(log, (Log{"idle hidden", "idle lower"}));
}

}  // namespace
}  // namespace Z6200::test
