// Two instances of the shipped instrument in one process (each with a lock folder of its own), offline, their
// editors opened and painted at once from two host threads, again and again. The editors share the process-wide
// artwork cache, and each of its images is decoded by the first paint that draws it, whichever instance's thread
// that is; each instance's windows stand on a window system of its own message thread, with their own mouse and key
// objects. Nothing crashes or leaks, every editor opens, and under ThreadSanitizer no shared access is unguarded.
// The instances close after each round, so that the next one decodes the artwork afresh.

#include "tests/plugin/host/VstTestHost.h"

#include "tests/product/HeldHostCalls.h"
#include "tests/product/OfflineEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

using OfflineEnvironment = COfflineEnvironment;

::testing::Environment* const kOffline = ::testing::AddGlobalTestEnvironment(new COfflineEnvironment("j7-two-editors"));

constexpr int kInstances = 2;

// An instance put to use, its start (it takes the single-instance lock of the runtime folder) ended. The host names
// itself as the wrapper whose idle calls drive the editor: the first idle after the open paints the whole window.
std::unique_ptr<CVstTestHost> StartedInstance(int number) {
  const std::string folder = OfflineEnvironment::folder + "/instance-" + std::to_string(number);
  fs::create_directories(folder);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  CVstTestHost::Options options;
  options.productString = "J7EditorRTAS";
  auto host = std::make_unique<CVstTestHost>(options);
  std::string error;
  const bool opened = host->Load(J7_EDITOR_SO, &error) && host->Open() != nullptr;
  if (opened) AwaitPluginThread(*host);
  setenv("XDG_RUNTIME_DIR", OfflineEnvironment::folder.c_str(), 1);
  return opened ? std::move(host) : nullptr;
}

TEST(ProductTwoEditors, EditorsOpenedAndPaintedAtOnceOnTwoThreadsShareTheArtworkSafely) {
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::unique_ptr<CVstTestHost>> hosts;
    for (int i = 0; i < kInstances; ++i) {
      hosts.push_back(StartedInstance(i));
      ASSERT_NE(hosts.back(), nullptr) << "instance " << i << " did not start";
    }
    std::atomic<int> waiting{kInstances};
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (auto& host : hosts)
      threads.emplace_back([&, h = host.get()] {
        waiting.fetch_sub(1);
        while (waiting.load() > 0) std::this_thread::yield();
        // Into a host window of the headless window system.
        if (h->Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(1)) == 1) opened.fetch_add(1);
        for (int idle = 0; idle < 10; ++idle) h->Dispatch(effEditIdle);
        h->Dispatch(effEditClose);
      });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(opened.load(), kInstances);
    for (auto& host : hosts) host->Close();
  }
}

}  // namespace
