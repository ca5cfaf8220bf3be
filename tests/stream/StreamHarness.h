#pragma once
// A stream manager with a fake audio link and a fake plug-in of its own, fed host blocks and device
// cycles by the test on its own thread.

#include "stream/OPBFWFsConvertManager.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class FakeOPBFWLink : public Z6200::IOPBFWLink {
public:
  std::atomic<bool> connected{true};
  std::mutex mutex;
  std::vector<std::pair<long, long>> shown;
  std::atomic<int> saves{0};

  bool IsConnected() override { return connected.load(); }
  void DispLatency(long samples, long milliseconds) override {
    std::lock_guard lock(mutex);
    shown.emplace_back(samples, milliseconds);
  }
  void SaveLatency() override { ++saves; }
};

// The plug-in the stream runs in: the sample rate the host set and the initial delay last reported.
class FakeStreamHost : public IOPBFWStreamHost {
public:
  std::atomic<float> sampleRate{44100.0f};
  std::atomic<int> initialDelay{0};

  float GetStreamHostSampleRate() override { return sampleRate.load(); }
  void SetStreamHostInitialDelay(int frames) override { initialDelay = frames; }
};

struct StreamHarness {
  static constexpr int kCpuLow = 0;
  static constexpr int kCpuHigh = 1;

  FakeStreamHost host;
  FakeOPBFWLink link;
  std::unique_ptr<COPBFWFsConvertManager> stream;
  bool instrument = true;
  std::vector<std::vector<float>> hostIn, hostOut, deviceIn, deviceOut;

  // Main thread of the test: the plug-in object's order after it created the stream.
  void Make(bool isInstrument, float rate, int hostBlock, int cpuLoad, bool standalone = false) {
    instrument = isInstrument;
    host.sampleRate = rate;
    stream = std::make_unique<COPBFWFsConvertManager>(&host, &link, standalone, instrument, instrument ? 0 : 2,
                                                      instrument ? 6 : 2);
    stream->setCpuLoad(cpuLoad);
    stream->prepareToPlay(rate, hostBlock);
    stream->EnableFsConv();
    COPBFWFsConvertManager::s_LastUpdateSRCCount = 0;
    deviceIn.assign(6, {});
    deviceOut.assign(2, {});
  }

  int Outputs() const { return instrument ? 6 : 2; }

  // Host audio thread. Inputs carry value (effect build).
  void HostBlock(int frames, float value = 0.0f) {
    hostIn.assign(2, std::vector<float>(size_t(frames), value));
    hostOut.assign(size_t(Outputs()), std::vector<float>(size_t(frames), -99.0f));
    float* in[] = {hostIn[0].data(), hostIn[1].data()};
    std::vector<float*> out;
    for (auto& channel : hostOut) out.push_back(channel.data());
    stream->processReplacing(instrument ? nullptr : in, out.data(), frames);
  }

  // Device I/O thread. The board's six outputs carry value.
  void DeviceCycle(int frames, float value = 0.0f) {
    std::vector<const float*> in;
    for (auto& channel : deviceIn) {
      channel.assign(size_t(frames), value);
      in.push_back(channel.data());
    }
    std::vector<float*> out;
    for (auto& channel : deviceOut) {
      channel.assign(size_t(frames), -99.0f);
      out.push_back(channel.data());
    }
    COPBFWFsConvertManager::audioDeviceIOCallback(in.data(), Outputs(), out.data(), 2, frames);
  }
};
