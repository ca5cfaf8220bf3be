#pragma once
// Runs part of a test in a child process with a small tmpfs mounted on a folder: a full or a read-only file system
// without touching the machine's. The mount lives in the child's own mount namespace and ends with it. Root makes
// one directly; anyone else through a user namespace of their own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace j7test {

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return ::close(fd) == 0 && ok;
}

// In the child: "" once the tmpfs is mounted on the folder, else why it is not.
inline std::string MountPrivateTmpfs(const std::string& folder, unsigned long flags, const char* options) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWNS) != 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      return std::string("no mount namespace can be made: ") + std::strerror(errno);
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return std::string("the user namespace cannot be mapped: ") + std::strerror(errno);
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("the mount namespace cannot be made private: ") + std::strerror(errno);
  if (::mount("j7-test", folder.c_str(), "tmpfs", flags, options) != 0)
    return std::string("a tmpfs cannot be mounted: ") + std::strerror(errno);
  return {};
}

// Runs the body in a child process with the tmpfs (mount flags, options such as "size=1m") on the folder; a failed
// expectation in the body fails the test. "" when it ran, else why no such file system could be made (to skip with).
inline std::string RunOnPrivateTmpfs(const std::string& folder, unsigned long flags, const char* options,
                                     const std::function<void()>& body) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = ::fork();
  if (child < 0) return std::string("fork: ") + std::strerror(errno);
  if (child == 0) {
    ::close(channel[0]);
    const std::string problem = MountPrivateTmpfs(folder, flags, options);
    if (!problem.empty()) {
      (void)!::write(channel[1], problem.data(), problem.size());
      ::_exit(0);
    }
    body();
    std::fflush(stdout);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  ::close(channel[1]);
  std::string problem;
  char buffer[256];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    problem.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!problem.empty()) return problem;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the part run on the tmpfs failed (see above)";
  return {};
}

}  // namespace j7test
