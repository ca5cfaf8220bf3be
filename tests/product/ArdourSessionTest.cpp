// The shipped instrument in a real host: Ardour's headless Lua session interpreter makes a session with J7Editor.so
// on a track, the plug-in reaches the simulated synthesizer, and a change the synthesizer sends (a knob turned on
// its panel) must mark the session modified, or quitting loses it; pages shown and hidden must not, or every look at
// the editor asks for a save; a reopened session's automation must not make its open send the project over again.
// Skipped where Ardour is not installed.

#include "platform/services/HfcPreferences.h"
#include "tests/product/ArdourHome.h"
#include "tests/product/MessageHold.h"

#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimMessages.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program run with its standard input and output on pipes to this process.
class Child {
public:
  explicit Child(const std::vector<std::string>& argv) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    m_in = in[1];
    m_out = out[0];
  }
  ~Child() {
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
    if (m_pid > 0) {
      if (!m_reaped) kill(m_pid, SIGKILL);
      if (!m_reaped) waitpid(m_pid, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_pid > 0; }
  // The next line that starts with prefix, without it; empty at the end of the output or when nothing came for
  // guardSeconds (only a guard against a host that hangs).
  std::string NextLine(const std::string& prefix, int guardSeconds) {
    for (;;) {
      const std::size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        continue;
      }
      pollfd fd{m_out, POLLIN, 0};
      const int ready = poll(&fd, 1, guardSeconds * 1000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return {};
      char chunk[4096];
      const ssize_t n = read(m_out, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return {};
      m_buffer.append(chunk, std::size_t(n));
    }
  }
  void WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(m_in, text.data(), text.size()), ssize_t(text.size()));
  }
  int Wait() {
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid) m_reaped = true;
    return status;
  }

private:
  pid_t m_pid = -1;
  bool m_reaped = false;
  int m_in = -1;
  int m_out = -1;
  std::string m_buffer;
};

// Holds the synthesizer's answer to the first dump request (the connection's receive-all) until released; Ardour's
// start on a loaded machine may take minutes.
CMessageHold FirstDumpHeld(Z6200::sim::CSimSynth& synth) {
  return CMessageHold(
      synth, [](const Z6200::sim::Bytes& m) { return m.size() >= 6 && m[4] == Z6200::kFnDumpReq; },
      std::chrono::minutes(5));
}

// The editor's preferences as a user leaves them: receive all data when connecting (the "ALL" switch).
void TickAll() {
  CHfcPreferences preferences;
  ASSERT_TRUE(preferences.Open("J7 Editor"));
  preferences.WriteInteger("Filter.AllSw", 1);
  preferences.Synchronize();
  preferences.Close();
}

// The dumps the synthesizer received from request number from on: how many were of banks, and the bytes of all of
// them, current sounds included.
struct SentDumps {
  std::size_t banks = 0;
  std::size_t bytes = 0;
};

SentDumps SentSince(Z6200::sim::CSimSynth& synth, std::size_t from) {
  SentDumps sent;
  const std::vector<Z6200::sim::Bytes> requests = synth.Requests();
  for (std::size_t i = from; i < requests.size(); ++i) {
    const Z6200::sim::Bytes& m = requests[i];
    if (m.size() <= 6 || (m[4] != Z6200::kFnDump && m[4] != Z6200::kFnCurDump)) continue;
    sent.bytes += m.size();
    if (m[4] == Z6200::kFnDump) ++sent.banks;
  }
  return sent;
}

class ArdourSession : public ::testing::Test {
protected:
  void SetUp() override {
    if (J7_ARDOUR_SANITIZED)
      GTEST_SKIP() << "this plug-in is built with the sanitizers, which Ardour's own programs do not load";
    if (std::string(J7_ARDOUR_LUA).empty() || std::string(J7_ARDOUR_VST_SCANNER).empty())
      GTEST_SKIP() << "Ardour is not installed (Debian: apt-get install ardour): no ardour7-lua and "
                      "ardour-vst-scanner to run the plug-in in";
    folder = MakeArdourHome("j7-ardour-", J7_EDITOR_SO);
    ASSERT_FALSE(folder.empty());
    unsetenv("DISPLAY");
    server = std::make_unique<Z6200::sim::CSimSynthServer>(folder + "/midi.sock");
    Z6200::sim::FillSounds(server->Synth().Image());
  }
  // Ardour finds a VST 2 plug-in only once its scanner has described it in the cache.
  void Scan() {
    setenv("LD_LIBRARY_PATH", fs::path(J7_ARDOUR_VST_SCANNER).parent_path().c_str(), 1);
    Child scanner({J7_ARDOUR_VST_SCANNER, "-f", folder + "/vst/J7Editor.so"});
    unsetenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(scanner.Started());
    const int status = scanner.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the scanner failed: " << status;
  }
  // Ardour's Lua interpreter running the session's script, once it has made the session with the plug-in (or, with
  // reopen, opened the session saved before).
  void StartSession(bool reopen = false) {
    ASSERT_NO_FATAL_FAILURE(Scan());
    setenv("J7_ARDOUR_REOPEN", reopen ? "1" : "0", 1);
    ardour = std::make_unique<Child>(
        std::vector<std::string>{J7_ARDOUR_LUA, std::string(J7_ARDOUR_SCRIPTS) + "/Session.lua"});
    ASSERT_TRUE(ardour->Started());
    ASSERT_EQ(ardour->NextLine("ardour-test: ", kGuardSeconds), "READY") << "the session with the plug-in was not made";
  }
  // One command to the script, and its answer.
  std::string ask(const std::string& command) {
    ardour->WriteLine(command);
    return ardour->NextLine("ardour-test: ", kGuardSeconds);
  }
  void TearDown() override {
    ardour.reset();
    server.reset();
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  static constexpr int kGuardSeconds = 300;
  std::string folder;
  std::unique_ptr<Z6200::sim::CSimSynthServer> server;
  std::unique_ptr<Child> ardour;
};

TEST_F(ArdourSession, AChangeFromTheSynthesizerMarksTheSessionModified) {
  ASSERT_NO_FATAL_FAILURE(StartSession());
  // The connection's receive-all may end after the session is ready (later on a loaded machine); what it took is a
  // change of the plug-in's state, which Ardour hears of whatever it saved meanwhile. The state is marked the user's
  // own again until no change comes after the mark.
  std::string before = "MODIFIED";
  for (int attempt = 0; attempt < 60 && before != "UNMODIFIED"; ++attempt) {
    ASSERT_EQ(ask("CLEAN"), "CLEAN");
    before = ask("MODIFIED 5");
  }
  ASSERT_EQ(before, "UNMODIFIED") << "modified before any change";
  // The current program's tempo, changed on the synthesizer's panel. The session is ready before the plug-in has
  // surely connected (later on a loaded machine), and a change sent meanwhile may be lost to the connection: the same
  // change is sent again until the session is marked. Again the same value, so that a change taken and not told is
  // never told by a later one.
  std::string state;
  for (int attempt = 0; attempt < 60 && state != "MODIFIED"; ++attempt) {
    server->Synth().Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
    state = ask("MODIFIED 20");
  }
  EXPECT_EQ(state, "MODIFIED");
  EXPECT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
}

// The synthesizer's panel moves between the program play page, the program edit pages and the global pages, as the
// editor's tabs do (both make the same mode change): the project keeps the program mode throughout, so Ardour hears
// nothing. A change of the project still reaches it: an edit, and a switch to the combination mode (which a save
// carries). The effect switches the host automates follow the sound mode and have no target in the global mode: the
// driver waits for the value each mode gives them, so every mode change sent before has reached the plug-in.
TEST_F(ArdourSession, PagesShownAndHiddenLeaveTheSessionUnmodified) {
  ASSERT_NO_FATAL_FAILURE(StartSession());
  ASSERT_EQ(ask("CONNECTED"), "CONNECTED");

  // The connection leaves the synthesizer in the combination mode of the plug-in's image. The host switches the
  // first insert effect on there (automation parameter 8); the program mode chosen at the panel shows its own,
  // off, and the host switches the program's second one on (parameter 9).
  constexpr std::uint8_t kCombiPlay = 0, kProgPlay = 2, kProgEdit = 3, kGlobal = 6;
  Z6200::sim::CSimSynth& synth = server->Synth();
  ASSERT_EQ(ask("SET 8 1"), "true");
  ASSERT_EQ(ask("WAIT 8 1"), "ok");
  synth.ChangeMode(kProgPlay);
  ASSERT_EQ(ask("WAIT 8 0"), "ok");
  ASSERT_EQ(ask("SET 9 1"), "true");
  ASSERT_EQ(ask("WAIT 9 1"), "ok");
  ASSERT_EQ(ask("CLEAN"), "CLEAN");
  ASSERT_EQ(ask("STATE"), "UNMODIFIED");

  for (int round = 0; round < 3; ++round) {
    for (std::uint8_t mode : {kProgEdit, kProgPlay, kProgEdit, kGlobal}) synth.ChangeMode(mode);
    ASSERT_EQ(ask("WAIT 9 0"), "ok") << "round " << round;
    synth.ChangeMode(kProgPlay);
    ASSERT_EQ(ask("WAIT 9 1"), "ok") << "round " << round;
    EXPECT_EQ(ask("STATE"), "UNMODIFIED") << "round " << round;
  }

  // The current program's tempo, changed at the panel.
  synth.Send(Z6200::sim::ParamChange(0, 2, 0x1100, 12345));
  EXPECT_EQ(ask("MODIFIED"), "MODIFIED") << "an edit";
  ASSERT_EQ(ask("CLEAN"), "CLEAN");
  ASSERT_EQ(ask("STATE"), "UNMODIFIED");
  synth.ChangeMode(kCombiPlay);
  ASSERT_EQ(ask("WAIT 8 1"), "ok");
  EXPECT_EQ(ask("MODIFIED"), "MODIFIED") << "a switch to the combination mode";
  EXPECT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
}

// Ardour saves its session while the plug-in's connection receives the synthesizer's data, held at its first dump
// request (the global data: a newcomer's switches ask for no bank) until the save has returned. A save that waited
// for the receive-all would return only after the link's time-out, and the plug-in, with nobody to ask, would go
// offline. The save returns, with no chunk of the plug-in, which has received nothing yet; the receive-all then goes
// on to its end, and a save holds the chunk.
TEST_F(ArdourSession, ASaveDuringTheConnectionsReceiveAllReturnsAtOnce) {
  CMessageHold held = FirstDumpHeld(server->Synth());
  ASSERT_NO_FATAL_FAILURE(StartSession());
  ASSERT_TRUE(held.WaitHeld()) << "no dump was asked for";
  const std::string saved = ask("SAVE");
  held.Release();
  EXPECT_EQ(saved, "SAVED NONE");
  EXPECT_EQ(ask("CONNECTED"), "CONNECTED");
  EXPECT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
}

// A session with an automation lane in Play on the plug-in's "Filter Cutoff" is saved, then reopened with the
// synthesizer on and nothing done, the editor set up as a user leaves it (receive all data when connecting). The
// connection's receive-all is held at its first dump request until the plug-in has taken the lane's value, which
// Ardour plays as the session starts (the transport stopped), and the host has set the filter's resonance too: both
// are kept until the receive-all has ended, with the session's restore, and are the host's own writes. Once they have
// run (the resonance, set after the restore, reaches the synthesizer only after it), the lane's value stays, and the
// open has sent no bank over the synthesizer, which holds the project already, nor does it until the session closes.
// Whether the values were told back is left to the restore tests with the project's own host: Ardour sets its saved
// value of the parameter before the restore, which puts the project's over it, and then plays the lane again, which
// marks the plug-in's state changed just as a value told back would (the session's own mark Lua cannot read).
TEST_F(ArdourSession, AnAutomationLaneAtTheOpenSendsNoBank) {
  // Filter Cutoff (parameter 0, control change 74) at 100 and Filter Resonance (parameter 1, control change 71) at 90
  // of their 128 steps: values the plug-in reports back as the host gives them, so that Ardour sets each again only
  // when the plug-in reports another, and not the values a fresh instance reports before its connection.
  const std::string lane = "0.787401574803";
  const std::string resonance = "0.708661417323";
  ASSERT_NO_FATAL_FAILURE(TickAll());
  ASSERT_NO_FATAL_FAILURE(StartSession());
  ASSERT_EQ(ask("CONNECTED"), "CONNECTED");
  ASSERT_EQ(ask("LANE 0 " + lane), "Filter Cutoff");
  ASSERT_EQ(ask("WAIT 0 " + lane), "ok");
  ASSERT_EQ(ask("SAVE"), "SAVED CHUNK");
  ASSERT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
  ardour.reset();

  Z6200::sim::CSimSynth& synth = server->Synth();
  CMessageHold held = FirstDumpHeld(synth);
  const std::size_t reopened = synth.Requests().size();
  ASSERT_NO_FATAL_FAILURE(StartSession(true));
  ASSERT_TRUE(held.WaitHeld()) << "no dump was asked for";
  ASSERT_EQ(ask("WAIT 0 " + lane), "ok") << "the lane's value never reached the plug-in";
  ASSERT_EQ(ask("SET 1 " + resonance), "true");
  const std::size_t heard = synth.Traffic().size();
  held.Release();
  EXPECT_TRUE(synth.WaitTraffic({0xB0, 74, 100}, heard)) << "the lane's value never reached the synthesizer";
  EXPECT_TRUE(synth.WaitTraffic({0xB0, 71, 90}, heard)) << "the resonance never reached the synthesizer";
  EXPECT_EQ(ask("WAIT 0 " + lane), "ok") << "the lane's value did not stay";
  EXPECT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
  const SentDumps sent = SentSince(synth, reopened);
  EXPECT_EQ(sent.banks, 0u) << "the open sent " << sent.banks << " banks, " << sent.bytes << " bytes";
}

// A session made against the synthesizer, the editor set up to receive all data when connecting, is saved, and
// reopened with nothing done but the program mode chosen on the synthesizer meanwhile: the synthesizer holds the
// project, and Ardour selects the saved program before it restores the chunk, both kept beside the connection's
// receive-all. The open's restore sends no bank, at most the project's mode and current sounds. The host sets a value
// once the session is open: kept behind the restore, it reaches the synthesizer after the restore's send, which has
// then ended.
TEST_F(ArdourSession, AReopenedSessionWithAllTickedSendsNoBank) {
  const std::string resonance = "0.708661417323";  // Filter Resonance (control change 71) at 90 of its 128 steps
  ASSERT_NO_FATAL_FAILURE(TickAll());
  ASSERT_NO_FATAL_FAILURE(StartSession());
  ASSERT_EQ(ask("CONNECTED"), "CONNECTED");
  ASSERT_EQ(ask("SAVE"), "SAVED CHUNK");
  ASSERT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
  ardour.reset();

  Z6200::sim::CSimSynth& synth = server->Synth();
  synth.ChangeMode(2);  // the program mode
  const std::size_t reopened = synth.Requests().size();
  const std::size_t heard = synth.Traffic().size();
  ASSERT_NO_FATAL_FAILURE(StartSession(true));
  ASSERT_EQ(ask("SET 1 " + resonance), "true");
  EXPECT_TRUE(synth.WaitTraffic({0xB0, 71, 90}, heard, std::chrono::minutes(5)))
      << "the value set after the restore never reached the synthesizer";
  EXPECT_EQ(ask("QUIT"), "DONE");
  ardour->Wait();
  const SentDumps sent = SentSince(synth, reopened);
  EXPECT_EQ(sent.banks, 0u) << "the open sent " << sent.banks << " banks, " << sent.bytes << " bytes";
  EXPECT_LT(sent.bytes, 1'000'000u) << "the open sent " << sent.bytes << " bytes";
}

}  // namespace
