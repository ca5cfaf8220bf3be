// The shipped instrument opened again and again in one host process while the synthesizer comes and
// goes: an instance finds the synthesizer that serves when it opens, whatever the instances before it
// found (nothing at all, or a synthesizer that has gone away since).

#include "tests/plugin/host/VstTestHost.h"
#include "tests/product/HeldHostCalls.h"

#include "platform/services/HfcPreferences.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class ReconnectEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "j7-reconnect-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    setenv("J7_MIDI_SOCKET", Socket().c_str(), 1);
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    unsetenv("DISPLAY");
    // Receive all data when connecting: the synthesizer's names show that an instance reached it.
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.Synchronize();
    preferences.Close();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  static std::string Socket() { return folder + "/midi.sock"; }

  static inline std::string folder;
};

::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ReconnectEnvironment);

// Opens an instance, reads its current sound's name and closes it again. With a synthesizer serving, once the
// connection has ended, so that the name is the synthesizer's once it was reached; with none, the connection runs
// on the plug-in's main thread ahead of the read.
std::string NameSeenByANewInstance(bool serving) {
  CVstTestHost host;
  std::string error;
  if (!host.Load(J7_EDITOR_SO, &error)) return "(not loaded: " + error + ")";
  if (host.Open() == nullptr) return "(refused)";
  if (serving && !AwaitConnectionEnded(host)) return "(the connection never ended)";
  return host.Text(effGetProgramName);
}

// The simulated synthesizer names its sounds "Combination b-nnn" and "Program b-nnn"; which one shows is its mode.
bool Reached(const std::string& name) { return name.rfind("Combination ", 0) == 0 || name.rfind("Program ", 0) == 0; }

std::unique_ptr<Z6200::sim::CSimSynthServer> Serve() {
  auto server = std::make_unique<Z6200::sim::CSimSynthServer>(ReconnectEnvironment::Socket());
  Z6200::sim::FillSounds(server->Synth().Image());
  return server;
}

TEST(ProductReconnect, AnInstanceReachesTheSynthesizerServingWhenItOpensWhateverTheInstancesBeforeItFound) {
  // The host keeps the plug-in's module loaded between its instances, as hosts do.
  CVstTestHost module;
  std::string error;
  ASSERT_TRUE(module.Load(J7_EDITOR_SO, &error)) << error;

  const std::string offline = NameSeenByANewInstance(false);
  EXPECT_FALSE(Reached(offline)) << "nothing serves yet, yet: " << offline;

  auto server = Serve();
  std::string name = NameSeenByANewInstance(true);
  EXPECT_TRUE(Reached(name)) << "after an instance that found nothing: " << name;

  // The synthesizer goes away and another serves at the same socket.
  server.reset();
  server = Serve();
  name = NameSeenByANewInstance(true);
  EXPECT_TRUE(Reached(name)) << "after the synthesizer the last instance reached went away: " << name;
}

}  // namespace
