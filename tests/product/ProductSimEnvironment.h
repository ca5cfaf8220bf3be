#pragma once
// One simulated synthesizer for a whole test program of the shipped plug-in: the plug-in keeps the
// MIDI backend it found first for as long as its link lasts. The configuration, the runtime
// folder and the synthesizer's socket live in a fresh temporary folder; the editor's setup is the
// one a user leaves (receive all data when connecting), the synthesizer left in the combination mode. No display is
// offered, so an editor opens on the headless window system, unless the program's window tests keep the one they run
// on.

#include "platform/services/HfcPreferences.h"
#include "remote/link/SysExWire.h"
#include "tools/simsynth/SimServer.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

class ProductSimEnvironment : public ::testing::Environment {
public:
  enum class EDisplay { Hidden, Kept };

  // setup: the synthesizer's; the maker "VELD" makes a port whose requests wait minutes for an answer.
  explicit ProductSimEnvironment(std::string folderPrefix, EDisplay display = EDisplay::Hidden,
                                 Z6200::sim::CSimSynth::Setup setup = {})
      : m_prefix(std::move(folderPrefix)), m_display(display), m_setup(std::move(setup)) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / (m_prefix + "-XXXXXX")).string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    setenv("J7_MIDI_SOCKET", (m_folder + "/midi.sock").c_str(), 1);
    // The simulated synthesizer needs none of the instrument's pauses.
    setenv("J7_LINK_PAUSE_PERCENT", "0", 1);
    if (m_display == EDisplay::Hidden) unsetenv("DISPLAY");
    CHfcPreferences preferences;
    ASSERT_TRUE(preferences.Open("J7 Editor"));
    preferences.WriteInteger("Filter.AllSw", 1);
    preferences.Synchronize();
    preferences.Close();
    Z6200::sim::CSimSynth::Setup setup = m_setup;
    setup.mode = 0;
    server = std::make_unique<Z6200::sim::CSimSynthServer>(m_folder + "/midi.sock", setup);
    Z6200::sim::FillSounds(server->Synth().Image());
  }
  void TearDown() override {
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  static Z6200::sim::CSimSynth& Sim() { return server->Synth(); }

  static inline std::unique_ptr<Z6200::sim::CSimSynthServer> server;

private:
  std::string m_prefix;
  EDisplay m_display;
  Z6200::sim::CSimSynth::Setup m_setup;
  std::string m_folder;
};

// A request for the synthesizer's global data: the connection's first, before it takes the synthesizer's mode, the
// first of its receive-all after it, and the first of a restore's check of the synthesizer's state.
inline bool IsGlobalRequest(const Z6200::sim::Bytes& m) {
  return m.size() == 10 && m[4] == Z6200::kFnDumpReq && m[5] == Z6200::kTypeGlobal;
}
// A request for the synthesizer's current program: a restore's check of its state makes one after the global data's.
inline bool IsCurrentProgramRequest(const Z6200::sim::Bytes& m) {
  return m.size() > 6 && m[4] == Z6200::kFnCurDumpReq && m[5] == Z6200::kTypeProg;
}
// A request for a bank of sounds: the first one a receive-all sends after the global data.
inline bool IsBankRequest(const Z6200::sim::Bytes& m) {
  return m.size() == 10 && m[4] == Z6200::kFnDumpReq && m[5] != Z6200::kTypeGlobal;
}
// A dump of a program bank: what a restore of programs sends.
inline bool IsProgramBankDump(const Z6200::sim::Bytes& m) {
  return m.size() > 6 && m[4] == Z6200::kFnDump && m[5] == Z6200::kTypeProgBank;
}
