// The option-board stream through the plug-in's two audio entries (the host's processing call and
// the device I/O procedure), one 256-frame host block and one 256-frame device cycle per step, with
// ordinary input and with denormal input. The ratio benchmark times runs of both kinds in turn and
// reports how much slower the denormal ones are; with denormals flushed it stays near 1.

#include "platform/audio/SimulatedAudioSystem.h"
#include "plugin/AudioEffect.h"
#include "stream/AudioOut.h"
#include "stream/IOPBFWStreamHost.h"
#include "stream/OPBFWFsConvertManager.h"
#include "stream/StreamHarness.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kFrames = 256;
constexpr float kNormal = 0.25f;
constexpr float kDenormal = 1e-39f;

struct BoardOwner : IAudioOutOwner {
  int GetNumOutputs() override { return 2; }
  bool IsInst() override { return false; }
  int GetAudioOutCh() override { return 0; }
  void resume() override {}
};

// An effect whose processing call is the stream's, reached through the host's record.
struct StreamEffect : AudioEffect, IOPBFWStreamHost {
  StreamEffect() : AudioEffect(nullptr, 1, 0) { setSampleRate(44100); }
  float GetStreamHostSampleRate() override { return getSampleRate(); }
  void SetStreamHostInitialDelay(int frames) override { setInitialDelay(frames); }
  COPBFWFsConvertManager* stream = nullptr;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override {
    stream->processReplacing(inputs, outputs, frames);
  }
};

class StreamRig {
public:
  StreamRig()
      : m_stream(&m_effect, &m_link, false, false, 2, 2),
        m_system(std::make_shared<CSimulatedAudioSystem>()),
        m_driver(&m_owner, m_system),
        m_in(2, std::vector<float>(kFrames)),
        m_out(2, std::vector<float>(kFrames)) {
    m_effect.stream = &m_stream;
    m_stream.setCpuLoad(1);
    m_stream.prepareToPlay(44100, kFrames);
    m_stream.EnableFsConv();
    SSimulatedAudioDevice board;
    board.name = "J7 OPB";
    m_device = m_system->AddDevice(board);
    m_system->SetGenerator(m_device,
                           [this](std::uint32_t, std::uint64_t frame) { return frame % 2 ? m_value : -m_value; });
    AudioDevKey key("", &m_device, sizeof m_device);
    m_open = m_driver.Open(&key);
    for (int i = 0; i < 400; ++i)  // past synchronisation
      Step(kNormal);
  }

  bool Running() const { return m_open && m_stream.GetSRSyncState() == COPBFWFsConvertManager::kRunning; }

  void Step(float value) {
    m_value = value;
    for (auto& channel : m_in)
      for (int f = 0; f < kFrames; ++f) channel[size_t(f)] = f % 2 ? value : -value;
    float* in[] = {m_in[0].data(), m_in[1].data()};
    float* out[] = {m_out[0].data(), m_out[1].data()};
    AEffect* e = m_effect.getAeffect();
    e->processReplacing(e, in, out, kFrames);
    m_system->Step(m_device, kFrames);
    benchmark::DoNotOptimize(m_out[0][kFrames - 1]);
  }

private:
  StreamEffect m_effect;
  FakeOPBFWLink m_link;
  COPBFWFsConvertManager m_stream;
  BoardOwner m_owner;
  std::shared_ptr<CSimulatedAudioSystem> m_system;
  CoreAudio::CAudioOut m_driver;
  AudioDeviceID m_device = 0;
  bool m_open = false;
  float m_value = kNormal;
  std::vector<std::vector<float>> m_in, m_out;
};

void BM_StreamStep(benchmark::State& state, float value) {
  StreamRig rig;
  if (!rig.Running()) {
    state.SkipWithError("the stream did not start");
    return;
  }
  for (auto _ : state) rig.Step(value);
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK_CAPTURE(BM_StreamStep, normal, kNormal);
BENCHMARK_CAPTURE(BM_StreamStep, denormal, kDenormal);

// Runs of normal and of denormal steps in turn on one stream; "ratio" is denormal time over normal
// time. Only the later steps of a run are timed: the first ones still meet the other kind of
// samples in the converters' history.
void BM_StreamDenormalRatio(benchmark::State& state) {
  constexpr int kSettle = 6, kTimed = 4;
  StreamRig rig;
  if (!rig.Running()) {
    state.SkipWithError("the stream did not start");
    return;
  }
  // This thread's processor time: both entries run on it, and other load on the machine stays out.
  const auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
  };
  double normal = 0, denormal = 0;
  const auto run = [&rig, &now](float value, double& total) {
    for (int i = 0; i < kSettle; ++i) rig.Step(value);
    const double start = now();
    for (int i = 0; i < kTimed; ++i) rig.Step(value);
    total += now() - start;
  };
  for (auto _ : state) {
    run(kNormal, normal);
    run(kDenormal, denormal);
  }
  const double steps = double(state.iterations()) * kTimed;
  state.counters["normal us"] = normal / steps;
  state.counters["denormal us"] = denormal / steps;
  state.counters["ratio"] = normal > 0 ? denormal / normal : 0.0;
}
BENCHMARK(BM_StreamDenormalRatio);

}  // namespace

BENCHMARK_MAIN();
