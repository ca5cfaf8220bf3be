// The simulated synthesizer as a program: it serves named sounds to a program that connects as soon as
// the socket exists, and answers --help with its usage instead of serving at a socket of that name.

#include "platform/midi/SocketMidiSystem.h"
#include "remote/link/ChunkCodec.h"
#include "remote/link/SysExWire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class SimSynthProgram : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "j7-simsynth-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Starts the program in the folder with extra environment entries; its output goes to files there.
  void Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    std::vector<std::string> entries(environment);
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
    std::vector<char*> env;
    for (std::string& entry : entries) env.push_back(entry.data());
    env.push_back(nullptr);
    std::vector<std::string> args{J7_SIMSYNTH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder + "/out.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder + "/err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  // The program's exit status; -1 when it did not end by itself. The bound only guards against a program
  // that goes on serving.
  int Wait() {
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (waitpid(pid, &status, WNOHANG) != pid) {
      if (std::chrono::steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output(const char* name) {
    std::string text;
    if (FILE* file = std::fopen((folder + "/" + name).c_str(), "r")) {
      char buffer[256];
      while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
      std::fclose(file);
    }
    return text;
  }

  std::string folder;
  pid_t pid = -1;
};

// Connects as soon as the socket file exists; the bound only guards against a program that never serves. The
// file appears at the bind, a moment before the listen: a connection refused meanwhile is tried again.
int ConnectOnceThere(const std::string& path, pid_t server) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    if (std::chrono::steady_clock::now() > end || waitpid(server, nullptr, WNOHANG) != 0) return -1;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
      std::this_thread::yield();
      continue;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval limit{60, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    const int error = errno;
    close(fd);
    if (error != ECONNREFUSED) return -1;
    std::this_thread::yield();
  }
}

// The name of the first program of the first bank, as the synthesizer dumps it.
std::string FirstProgramName(int fd) {
  std::vector<std::uint8_t> frame;
  if (!MidiSocketFrames::Read(fd, &frame)) return "(no greeting)";
  std::vector<std::uint8_t> request = Z6200::ModelHeader(0, Z6200::kFnDumpReq);
  request.insert(request.end(), {Z6200::kTypeProg, 0x00, 0x00, 0x00, 0xF7});
  if (!MidiSocketFrames::Write(fd, request)) return "(request not taken)";
  constexpr std::size_t kDumpHeader = 10;  // F0 42 3g 75 73 type bank high number tail
  while (MidiSocketFrames::Read(fd, &frame)) {
    if (frame.size() <= kDumpHeader + 1 || frame[4] != Z6200::kFnDump) continue;
    std::vector<std::uint8_t> program;
    Z6200::ChunkDecode(&program).Write(frame.data() + kDumpHeader, std::uint32_t(frame.size() - kDumpHeader - 1), true);
    constexpr std::size_t kNameLength = 24;
    program.resize(std::max(program.size(), kNameLength));
    return std::string(reinterpret_cast<const char*>(program.data()), kNameLength).c_str();
  }
  return "(no dump)";
}

TEST_F(SimSynthProgram, AProgramConnectingAsSoonAsTheSocketExistsReceivesTheNamedSounds) {
  // The program gets the reading end alone: closing the writing end here releases it.
  int hold[2];
  ASSERT_EQ(pipe2(hold, O_CLOEXEC), 0);
  ASSERT_EQ(fcntl(hold[0], F_SETFD, 0), 0);
  const std::string socket = folder + "/j7.sock";
  // What the program does after it begins to serve waits until the dump has been read.
  // The shim comes before the sanitizer's run-time in a sanitized build.
  const char* asan = std::getenv("ASAN_OPTIONS");
  Start({socket},
        {"LD_PRELOAD=" J7_HOLD_SHIM, "J7_HOLD_AFTER_SOCKET=" + socket, "J7_HOLD_FD=" + std::to_string(hold[0]),
         "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":verify_asan_link_order=0"});
  close(hold[0]);
  const int fd = ConnectOnceThere(socket, pid);
  ASSERT_GE(fd, 0) << Output("err.txt");
  const std::string name = FirstProgramName(fd);
  close(hold[1]);
  close(fd);
  EXPECT_EQ(name.rfind("Program ", 0), 0u) << "served before its sounds were named: \"" << name << "\"";
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(), 0) << Output("err.txt");
}

TEST_F(SimSynthProgram, HelpPrintsTheUsageAndServesNowhere) {
  Start({"--help"});
  EXPECT_EQ(Wait(), 0);
  EXPECT_NE(Output("out.txt").find("usage: "), std::string::npos) << Output("out.txt");
  EXPECT_FALSE(fs::exists(folder + "/--help")) << "took --help for a socket path";
}

}  // namespace
