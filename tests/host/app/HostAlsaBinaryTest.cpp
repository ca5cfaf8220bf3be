// The shipped J7FxHost without windows on ALSA devices of a configuration of its own: a saved file
// PCM (over the null PCM, which never makes the writer wait) is held to real time, a saved device
// that is gone is named, and none of ALSA's own lines reach the user.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "host/app/SettingsFile.h"
#include "host/app/SettingsRecord.h"
#include "host/audio/AudioEngine.h"
#include "host/audio/HostAudioFakes.h"
#include "platform/audio/AlsaAudioSystem.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kRate = 48000;
constexpr std::uint32_t kFrames = 256;
constexpr std::uint32_t kBytesPerFrame = 4;  // 16 bits, 2 channels

class CHostRun {
public:
  CHostRun() {
    char pattern[] = "/tmp/j7hostalsaXXXXXX";
    dir = mkdtemp(pattern);
    fs::create_directories(dir + "/home");
    output = dir + "/file-pcm.raw";
    std::ofstream(dir + "/alsa.conf") << "pcm.j7file {\n"
                                         "  type asym\n"
                                         "  playback.pcm { type file slave.pcm { type null } file \""
                                      << output
                                      << "\" format \"raw\" }\n"
                                         "  capture.pcm { type null }\n"
                                         "  hint { show on description \"File test output\" }\n"
                                         "}\n";
  }
  ~CHostRun() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  // The settings file naming the device in the 16-bit format at 48 kHz, as the catalogue of this
  // configuration lists it.
  void SaveDevice(const std::string& name) {
    setenv("ALSA_CONFIG_PATH", (dir + "/alsa.conf").c_str(), 1);
    CFakeHostClock clock;
    CAlsaAudioSystem system;
    CDeviceProperties properties(system, clock);
    CAudioDeviceCatalogue catalogue(properties, nullptr);
    catalogue.getAllDevices();
    SSettingsRecord record;
    for (const OutputDevice& device : catalogue.Devices()) {
      if (device.name != "File test output") continue;
      for (const Stream& format : device.formats)
        if (format.name == "16Bits/48000Hz/2CH") record.format = format.format;
    }
    ASSERT_EQ(record.format.mSampleRate, kRate) << "the file PCM is listed with its formats";
    record.deviceName = name;
    record.bufferFrameSize = kFrames;
    const std::string path = SettingsFilePath(dir + "/config", "");
    fs::create_directories(fs::path(path).parent_path());
    const std::vector<std::uint8_t> bytes = EncodeSettingsRecord(record);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }

  void Start() {
    std::vector<std::string> env = {"HOME=" + dir + "/home",  "XDG_CONFIG_HOME=" + dir + "/config",
                                    "XDG_RUNTIME_DIR=" + dir, "ALSA_CONFIG_PATH=" + dir + "/alsa.conf",
                                    "J7FX_COMPONENT_PATH=",   "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string host = J7_HOST_BINARY, headless = "--headless";
    char* argv[] = {host.data(), headless.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    started = Clock::now();
    ASSERT_EQ(posix_spawn(&pid, host.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }

  std::string Output() const {
    std::ifstream in(dir + "/out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Waits for the line that tells the start-up is over (bounded only against a hang).
  bool WaitRunning() {
    const Clock::time_point guard = Clock::now() + std::chrono::seconds(60);
    while (Output().find("Ctrl+C quits") == std::string::npos) {
      if (Clock::now() > guard || waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // SIGTERM; the exit status (-1 when it did not exit normally).
  int Terminate() {
    kill(pid, SIGTERM);
    int status = 0;
    const pid_t waited = waitpid(pid, &status, 0);
    ended = Clock::now();
    pid = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir, output;
  pid_t pid = -1;
  Clock::time_point started, ended;
};

}  // namespace

TEST(HostBinaryAlsa, ADeviceThatNeverWaitsIsHeldToRealTime) {
  CHostRun run;
  run.SaveDevice("File test output");
  run.Start();
  ASSERT_TRUE(run.WaitRunning()) << run.Output();
  ASSERT_NE(run.Output().find("Audio device: File test output (16 bits, 48000 Hz, 2 channels, "), std::string::npos)
      << run.Output();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the play whose frames are counted
  ASSERT_EQ(run.Terminate(), 0) << run.Output();

  const double seconds = std::chrono::duration<double>(run.ended - run.started).count();
  std::error_code error;
  const auto frames = double(fs::file_size(run.output, error) / kBytesPerFrame);
  ASSERT_FALSE(error) << "the device was played";
  EXPECT_GT(frames, 0);
  // Real time allows `seconds` of frames (plus the ring's lead of periods of at most 8,192
  // frames); an unpaced loop writes hundreds of times that. The bound is loose on purpose: a
  // loaded machine only ever writes less.
  EXPECT_LE(frames, 4 * kRate * seconds + 4 * 8192)
      << frames << " frames in " << seconds << " s: " << frames / kRate / seconds << " x real time";
  EXPECT_EQ(run.Output().find("ALSA lib"), std::string::npos) << run.Output();
}

TEST(HostBinaryAlsa, ASavedDeviceThatIsGoneIsNamed) {
  CHostRun run;
  run.SaveDevice("Unplugged Card");
  run.Start();
  ASSERT_TRUE(run.WaitRunning()) << run.Output();
  EXPECT_NE(run.Output().find("no audio device: the saved device \"Unplugged Card\" was not found"), std::string::npos)
      << run.Output();
  EXPECT_EQ(run.Terminate(), 0) << run.Output();
}
