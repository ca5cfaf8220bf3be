/*
 * Gives a host test an application of its own: the fakes stand in for audio, MIDI, clock and
 * alerts, and Start builds the application from an environment that points at them. Fakes, loop
 * and folder belong to the rig and not to the application, so Stop and then Start act as a
 * relaunch on the same settings file and hardware. Devices and files that start-up has to see are
 * added before Start. Window, Controls and Idle go through the application, so they need Start
 * first and do not work after Stop.
 */
#pragma once
// The host application on simulated audio and virtual MIDI in a temporary configuration folder,
// with alerts recorded instead of shown and a clock whose sleeps move its time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "host/IdleTaskQueue.h"
#include "host/app/HostApplication.h"
#include "host/audio/HostAudioFakes.h"
#include "platform/audio/SimulatedAudioSystem.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "platform/services/HfcAlertScripted.h"

inline constexpr J7ComponentDescription kTestComponent{'aumf', 'Test', 'VELD'};

class CTempConfig {
public:
  CTempConfig() {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array.
    char pattern[] = "/tmp/j7hostXXXXXX";
    m_dir = mkdtemp(pattern);
  }
  ~CTempConfig() { std::filesystem::remove_all(m_dir); }
  std::string SettingsPath() const { return m_dir + "/J7FxHost/VELD J7 Fx Preferences"; }
  const std::string& Dir() const { return m_dir; }

private:
  std::string m_dir;
};

struct HostRig {
  CTempConfig config;
  RunLoop loop;
  CFakeHostClock clock;
  std::shared_ptr<CSimulatedAudioSystem> audio = std::make_shared<CSimulatedAudioSystem>();
  std::shared_ptr<CVirtualMidiSystem> midi = std::make_shared<CVirtualMidiSystem>();
  CHfcScriptedAlertView alerts;
  // Declared last and so destroyed first, while the loop and the clock it was given by address
  // still exist.
  std::unique_ptr<CHostApplication> app;

  HostRig() {
    // The idle queue is shared by the whole process, so tasks left by an earlier test would run in
    // this one.
    while (gIdleTaskQueue().PopIdleTask()) {
    }
    gIdleTaskQueue().SetDoingIdleTaskID(0);
  }

  SHostEnvironment Environment(const std::string& folder = J7_TEST_COMPONENT_DIR,
                               J7ComponentDescription component = kTestComponent) {
    SHostEnvironment env;
    env.audio = audio;
    env.midi = midi;
    env.componentFolders = {folder};
    env.settingsPath = config.SettingsPath();
    env.clock = &clock;
    env.component = component;
    env.componentFile = component.subtype == kTestComponent.subtype ? "J7TestComponent.so" : "J7Fx.so";
    return env;
  }
  // A new application started as at program start; its status.
  int Start(const std::string& folder = J7_TEST_COMPONENT_DIR, J7ComponentDescription component = kTestComponent) {
    // The old application is destroyed before the new one is built; assigning alone would let the
    // two overlap.
    app.reset();
    app = std::make_unique<CHostApplication>(loop, Environment(folder, component));
    return app->Start();
  }
  void Stop() { app.reset(); }
  CSettingsWindow& Window() { return app->SettingsWindow(); }
  SSettingsControls& Controls() { return app->SettingsWindow().Controls(); }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (const tagHfcAlert& alert : alerts.Shown()) texts.push_back(alert.text);
    return texts;
  }
  // Runs the idle timer once, after the notifications posted to the main loop.
  void Idle() {
    // The order matters: a posted notification may demand a task, which the idle call below then
    // runs.
    loop.RunUntilIdle();
    app->IdleTimerProc();
  }
  std::vector<std::uint8_t> FileBytes() const {
    // A file that does not exist reads as an empty vector.
    std::ifstream in(config.SettingsPath(), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::vector<std::uint8_t>& bytes) const {
    std::filesystem::create_directories(config.Dir() + "/J7FxHost");
    std::ofstream out(config.SettingsPath(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

// A device offering 44.1 and 48 kHz float stereo out, 2 in, with two clock sources.
inline SSimulatedAudioDevice DeskCard(const char* name = "Desk Card") {
  SSimulatedAudioDevice d;
  d.name = name;
  d.inputBuffers = {2};
  d.outputBuffers = {2};
  auto stereo = [](double rate) {
    AudioStreamBasicDescription f = PcmFormat(rate, 32, true);
    f.mChannelsPerFrame = 2;
    // Two channels of 4 bytes make 8 bytes a frame, and a packet holds one frame.
    f.mBytesPerFrame = f.mBytesPerPacket = 8;
    return f;
  };
  const AudioStreamBasicDescription f48 = stereo(48000);
  const AudioStreamBasicDescription f44 = stereo(44100);
  d.outputFormat = f48;
  d.inputFormat = f48;
  d.outputFormats = {{f48, f44}};
  d.inputFormats = {{f48, f44}};
  d.clockSources = {'intr', 'wclk'};
  d.clockSourceSettable = true;
  return d;
}
