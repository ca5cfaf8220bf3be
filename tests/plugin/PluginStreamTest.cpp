// The plug-in object with the real option-board stream behind its seam: once the audio link
// reports a connection, host blocks and device cycles stream through it without allocating,
// and the latency reaches the host from the message thread.

#include "AudioThreadAllocations.h"
#include "PluginFixture.h"
#include "stream/StreamHarness.h"

#include <chrono>
#include <thread>

namespace {

// Streams constant signals both ways between a host and a fake board link, and checks values,
// latency and allocations. RealStreamParts hands the plug-in a real converter over that link and
// keeps a pointer to it, so that the test can switch it on and question it. The test starts an
// instance, reports the connection on the message thread, then alternates host blocks with device
// cycles on one thread.
class RealStreamParts : public FakeParts {
public:
  FakeOPBFWLink link;
  COPBFWFsConvertManager* real = nullptr;

  IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) override {
    real = new COPBFWFsConvertManager(params.host, &link, params.standalone, params.instrument, params.numInputs,
                                      params.numOutputs);
    return real;
  }
};

class PluginStream : public ::testing::Test {
protected:
  PluginStream() { FakeVstHost::current = &host; }
  // The pointer is static and host is a member, so it is cleared before host goes.
  ~PluginStream() override { FakeVstHost::current = nullptr; }

  FakeVstHost host;
  RealStreamParts parts;
};

}  // namespace

TEST_F(PluginStream, BoardAudioReachesTheHostOutputsOnceConnected) {
  for (const SZ62VstIdentity* identity : {&kJ7EditorIdentity, &kJ7FxIdentity}) {
    PluginPtr plugin(Z62VstPluginMain(&FakeVstHost::Callback, *identity, parts));
    ASSERT_NE(plugin, nullptr);
    AEffect* e = plugin.get();
    Z62Vst* object = ObjectOf(e);
    e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, 44100.f);
    e->dispatcher(e, effSetBlockSize, 0, 256, nullptr, 0);
    e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0);
    object->RunOnMessageThread([&] { parts.synth->sink->OnRemoteSynthAudioConnectionStateChanged(parts.synth, true); });
    // The empty call returns only after what the notification posted to that thread has run, so
    // the stream must exist by the check below.
    object->RunOnMessageThread([] {});
    ASSERT_NE(parts.real, nullptr) << identity->effectName;
    object->RunOnMessageThread([&] { parts.real->EnableFsConv(); });

    const int outputs = e->numOutputs;
    std::vector<std::vector<float>> out(size_t(outputs), std::vector<float>(256));
    std::vector<float*> outPointers;
    for (auto& channel : out) outPointers.push_back(channel.data());
    // Different constants show which signal arrived where: 0.5 comes from the host, 0.25 from the
    // board.
    std::vector<float> in(256, 0.5f);
    float* inputs[] = {in.data(), in.data()};
    std::vector<std::vector<float>> board(6, std::vector<float>(96, 0.25f)), toBoard(2, std::vector<float>(96));
    const float* boardPointers[6];
    for (int c = 0; c < 6; ++c) boardPointers[c] = board[size_t(c)].data();
    float* toBoardPointers[] = {toBoard[0].data(), toBoard[1].data()};

    const int allocations = AudioThreadAllocations();
    SetAudioThread(true);
    for (int block = 0; block < 300; ++block) {
      e->processReplacing(e, inputs, outPointers.data(), 256);
      for (int cycle = 0; cycle < (block % 3 == 2 ? 2 : 3); ++cycle)  // about 256 * 48 / 44.1 frames
        COPBFWFsConvertManager::audioDeviceIOCallback(boardPointers, outputs, toBoardPointers, 2, 96);
    }
    // Unmarked before the checks, whose own allocations are not the audio path's.
    SetAudioThread(false);
    EXPECT_EQ(AudioThreadAllocations(), allocations) << identity->effectName;
    EXPECT_EQ(parts.real->GetSRSyncState(), COPBFWFsConvertManager::kRunning) << identity->effectName;
    for (const auto& channel : out) EXPECT_NEAR(channel[200], 0.25f, 1e-3) << identity->effectName;
    // Only the effect identity passes the host's input on to the board; the editor identity sends
    // silence.
    EXPECT_NEAR(toBoard[0][50], identity == &kJ7FxIdentity ? 0.5f : 0.0f, 1e-3) << identity->effectName;

    // The message thread's loop picks up the latency the device thread asked for.
    auto deadline = std::chrono::steady_clock::now() + kFakePartsPatience;
    while (parts.link.saves == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(parts.link.mutex);
    ASSERT_FALSE(parts.link.shown.empty());
    EXPECT_EQ(e->initialDelay, parts.link.shown.back().first);
    EXPECT_EQ(parts.link.shown.back().first, parts.real->GetLatencyField());
    // Both passes share the link: left as it is, the first pass's save count would end the
    // second's wait at once.
    parts.link.shown.clear();
    parts.link.saves = 0;
    // Cleared so that the next pass's check for a stream cannot succeed on this one's pointer.
    parts.real = nullptr;
  }
}
