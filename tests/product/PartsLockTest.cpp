// The plug-in object with the shipped parts, in process and offline: the host's audio thread
// runs blocks, automates and reads parameters while another thread holds the model lock.

#include "plugin/PrivateLockFolder.h"
#include "SectionSandbox.h"
#include "model/HostProxy.h"
#include "plugin/Z62Vst.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

intptr_t HostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(PartsLock, TheAudioThreadNeverWaitsForTheModelLock) {
  Z6200::test::CTempConfigHome home;
  // Nothing serves there: the plug-in goes offline at once instead of asking the sequencer.
  setenv("J7_MIDI_SOCKET", (home.Path() + "/nobody.sock").c_str(), 1);
  AEffect* e = Z62VstPluginMain(&HostCallback, kJ7EditorIdentity, Z62VstBuildParts());
  ASSERT_NE(e, nullptr);
  e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);  // the parts are made at the first activation
  auto* object = static_cast<Z62Vst*>(static_cast<AudioEffect*>(e->object));
  Z6200::IHostProxy* proxy = nullptr;
  object->RunOnMessageThread([&] { proxy = dynamic_cast<Z6200::IHostProxy*>(object->GetRemoteSynth()); });
  ASSERT_NE(proxy, nullptr) << "the shipped parts make the remote synthesizer";
  CHfcCriticalSection& lock = proxy->GetModelLock();

  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool audioDone = false;
  bool doneWhileHeld = false;
  std::thread holder([&] {
    lock.Lock();
    std::unique_lock guard(mutex);
    held = true;
    changed.notify_all();
    // Generous: only an audio thread that waits for the lock runs into it.
    changed.wait_for(guard, std::chrono::seconds(60), [&] { return audioDone; });
    doneWhileHeld = audioDone;
    guard.unlock();
    lock.Unlock();
  });
  {
    std::unique_lock guard(mutex);
    changed.wait(guard, [&] { return held; });
  }
  std::vector<std::vector<float>> buffers(6, std::vector<float>(512, 1.f));
  std::vector<float*> outputs;
  for (auto& buffer : buffers) outputs.push_back(buffer.data());
  for (int block = 0; block < 64; ++block) {
    e->setParameter(e, block % 16, float(block) / 64.f);
    EXPECT_FLOAT_EQ(e->getParameter(e, block % 16), float(block) / 64.f);
    e->processReplacing(e, nullptr, outputs.data(), 512);
  }
  {
    std::lock_guard guard(mutex);
    audioDone = true;
    changed.notify_all();
  }
  holder.join();
  EXPECT_TRUE(doneWhileHeld);
  EXPECT_EQ(buffers[0][0], 0.f) << "silent without a stream";

  // With the lock free again, the message thread takes the last values into the model.
  char text[64] = {};
  e->dispatcher(e, effGetParamDisplay, 15, 0, text, 0);
  e->dispatcher(e, effClose, 0, 0, nullptr, 0);
}

}  // namespace
