#pragma once
// The option-board stream: joins the host's audio blocks (host audio thread, host rate) and the
// board's device cycles (device I/O thread, 48 kHz) through sample-rate converters and
// single-producer single-consumer fifos. A synchronisation state machine waits until both sides
// run, lets the fifos fill to a target, trims them and streams; a drift correction nudges both
// paths by 0.1 % once per second of host audio to keep the fill levels near the target.

#include "platform/LoopWake.h"
#include "stream/IOPBFWFsConvertManager.h"
#include "stream/IOPBFWStreamHost.h"
#include "stream/OPBFWFsConverter.h"
#include "stream/OPBFWLink.h"
#include "stream/XAudioThreadGate.h"
#include "stream/XLockFreeFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

class COPBFWFsConvertManager : public IOPBFWFsConvertManager {
public:
  static constexpr int kBufferFrames = 32768;
  static constexpr uint32_t kFifoSize = 65536;
  static constexpr int kMaxDeviceFrames = 65536;
  // Host blocks are converted in pieces of at most this many frames: the converters' positions
  // would wrap at 16,384 input frames, and offline hosts render with far larger blocks.
  static constexpr int kMaxSubBlock = 4096;
  static constexpr int kSendChannels = 2;
  static constexpr int kReturnChannels = 6;
  enum ESyncState : int { kWaiting = 0, kFilling = 1, kRunning = 2 };
  enum EDriftState : int { kDriftNone = 0, kDriftSlowed = 1, kDriftSpedUp = 2 };

  // Main thread. Becomes the current instance as its last step.
  COPBFWFsConvertManager(IOPBFWStreamHost* host, Z6200::IOPBFWLink* link, bool standalone, bool instrument,
                         int numInputs, int numOutputs);
  // Main thread, after the owner unpublished the manager. Clears the current instance when it
  // is this one, then waits for a device cycle and a host block still running to end.
  ~COPBFWFsConvertManager() override;

  // Host audio thread. Never waits or allocates.
  void processReplacing(float** inputs, float** outputs, int frames) override;
  // Main or host thread (not the audio thread). Redesigns the converters off the audio thread
  // when the rate changed, then restarts synchronisation.
  void prepareToPlay(double sampleRate, int blockSize) override;
  bool CheckEnableSampleRate(double sampleRate);
  void releaseResources() override {}
  // Main thread.
  void EnableFsConv() override;
  // Main thread.
  void DisableFsConv() override;
  // Main thread. 0 "Low", 1 "High"; other values change nothing.
  void setCpuLoad(int load) override;
  // Main thread.
  int getLatency() override;
  // Main thread. Reports frames plus the device's input latency to the synthesizer and the host.
  void UpdateLatency(int frames) override;
  // Main thread. Runs a latency report that the device I/O thread asked for.
  void ServiceMainThread();
  // Any thread.
  int GetSRSyncState() const { return m_syncState.load(); }

  // Device I/O thread. The driver's entries; each does nothing without a current instance.
  static void audioDeviceIOCallback(const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                    int frames);
  // Main thread.
  static void audioDeviceAboutToStart(double sampleRate, int blockSize);
  // Main thread.
  static void audioDeviceStopped();

  // Device I/O thread.
  virtual void audioDeviceIOCallback_sub(const float* const* inputs, int numInputs, float* const* outputs,
                                         int numOutputs, int frames);
  // Main or device thread. Restarts synchronisation.
  virtual void audioDeviceAboutToStart_sub();
  virtual void audioDeviceStopped_sub() {}

  static std::atomic<COPBFWFsConvertManager*> theInstance;
  // Host frames since the last drift check; one for the process.
  static std::atomic<int> s_LastUpdateSRCCount;

  // Read by tests; shared by both audio threads.
  double GetTargetFill() const { return m_targetFill.load(); }
  double GetLowFill() const { return m_lowFill.load(); }
  double GetHighFill() const { return m_highFill.load(); }
  int GetDriftState() const { return m_driftState.load(); }
  double GetReturnRatio() const { return m_returnRatio.load(); }
  double GetSendRateAdjustment() const { return m_sendAdjust.load(); }
  double GetReturnRateAdjustment() const { return m_returnAdjust.load(); }
  int GetWaitCount() const { return m_waitCount.load(); }
  int GetLatencyField() const { return m_latency.load(); }
  uint32_t GetReturnFifoOccupation(int channel) const { return m_returnFifos[channel].GetBufferOccupation(); }
  uint32_t GetSendFifoOccupation(int channel) const { return m_sendFifos[channel].GetBufferOccupation(); }

private:
  // The eight converters, replaced as a whole when the host rate changes.
  struct SConverters {
    std::array<std::unique_ptr<Z6200::COPBFWFsConverter>, kSendChannels> send;
    std::array<std::unique_ptr<Z6200::COPBFWFsConverter>, kReturnChannels> ret;
  };

  void InitializeResampling();
  std::unique_ptr<SConverters> DesignConverters(int rate) const;
  void ResetFIFOs();
  double RateFactor(double rate) const;
  double TargetFor(int blockFrames, double rate) const;
  bool LinkConnected() const;

  // Host audio thread.
  void processBlock(const juce::AudioSampleBuffer& input, juce::AudioSampleBuffer& output);
  void PluginCallbackOccured(int frames, double rate);
  void ProcessHWSend(SConverters& conv, const juce::AudioSampleBuffer& input, int start, int frames);
  void ProcessHWSendNoInput(SConverters& conv, int frames);
  void ProcessHWReturn(SConverters& conv, juce::AudioSampleBuffer& output, int channels, int start, int frames);
  // Device I/O thread.
  void MonitorFIFOSyncState(int deviceFrames);

  std::array<float, kBufferFrames> m_scratch{};

  std::atomic<int> m_syncState{kWaiting};
  std::atomic<int> m_deviceBlockSize{0};
  std::atomic<int> m_hostBlockSize{0};
  std::atomic<int> m_hostBlockSizeAtSync{0};
  std::atomic<double> m_hostRate{0.0};
  std::atomic<double> m_hostRateAtSync{0.0};
  std::atomic<int> m_driftState{kDriftNone};
  std::atomic<double> m_returnRatio{0.0};
  std::atomic<double> m_returnPhase{0.0};
  std::atomic<double> m_targetFill{0.0};
  std::atomic<double> m_lowFill{0.0};
  std::atomic<double> m_highFill{0.0};
  std::atomic<double> m_returnFillAverage{0.0};
  std::atomic<double> m_sendFillAverage{0.0};
  std::atomic<int> m_waitCount{0};
  // The host's sample rate as the host thread last saw it, for the device I/O thread.
  std::atomic<double> m_effectRate{0.0};

  std::array<XLockFreeFifo<float>, kReturnChannels> m_returnFifos;
  std::array<XLockFreeFifo<float>, kSendChannels> m_sendFifos;

  std::atomic<SConverters*> m_converters{nullptr};
  XAudioThreadGate m_hostGate;
  static XAudioThreadGate s_deviceGate;

  std::atomic<double> m_sendAdjust{1.0};
  std::atomic<double> m_returnAdjust{1.0};

  juce::AudioSampleBuffer m_sendBuffer;
  std::array<std::atomic<int>, kSendChannels> m_sendPending{};
  juce::AudioSampleBuffer m_returnBuffer;
  std::array<std::atomic<int>, kReturnChannels> m_returnPending{};
  juce::AudioSampleBuffer m_silentInput;

  std::atomic<int> m_latency{0};
  // -1 when the device I/O thread has no report waiting for the main thread.
  std::atomic<int> m_latencyRequest{-1};

  std::atomic<int> m_largeBlockFactor{2};
  std::atomic<int> m_smallBlockFactor{3};
  std::atomic<int> m_blockThreshold{384};

  IOPBFWStreamHost* m_host;
  Z6200::IOPBFWLink* m_link;
  bool m_standalone;
  EDSPMODE m_mode = kDSPModeScalar;
  std::atomic<bool> m_rateUsable{false};
  std::atomic<bool> m_enabled{false};
  int m_preparedRate = 0;
  bool m_instrument;
  int m_numInputs;
  int m_numOutputs;

  // Runs ServiceMainThread on the main thread's loop; raised when a report starts waiting.
  CLoopWake m_latencyWake;
};
