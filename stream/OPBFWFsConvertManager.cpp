/*
 * Couples two audio clocks: the host's callback at its own rate and the board's device callback at
 * 48 kHz. Host input is resampled into the send fifos, which the device callback drains; device
 * input fills the return fifos, which the host callback drains and resamples to the host's rate.
 * The device side runs the state machine, from waiting through filling to running, and sets the
 * fill target. While running, the host side nudges the resampling ratios about once a second to
 * hold the fifos near that target. Changes of block size or rate send the stream back to waiting.
 */
#include "stream/OPBFWFsConvertManager.h"

#include "platform/HfcSystem.h"
#include "stream/AudioOut.h"
#include "stream/OPBFWLog.h"

#include <algorithm>
#include <cmath>

// The device callbacks are static and find their manager here; null turns them into no-ops.
std::atomic<COPBFWFsConvertManager*> COPBFWFsConvertManager::theInstance{nullptr};
// Host frames counted since the last drift check, shared by all managers.
std::atomic<int> COPBFWFsConvertManager::s_LastUpdateSRCCount{0};
// Held during a device block, so that the destructor can wait for the block to end.
XAudioThreadGate COPBFWFsConvertManager::s_deviceGate;

namespace {

constexpr double kBoardRate = 48000.0;
// 1 - 0.95 in double, the weight of a new occupancy in the averages.
constexpr double kAverageKeep = 0.95;
// With this weight an average needs some 20 device blocks to follow a change, which hides the
// sawtooth of single blocks from the drift check.
constexpr double kAverageNew = 1.0 - kAverageKeep;

}  // namespace

COPBFWFsConvertManager::COPBFWFsConvertManager(IOPBFWStreamHost* host, Z6200::IOPBFWLink* link, bool standalone,
                                               bool instrument, int numInputs, int numOutputs)
    : m_sendBuffer(kSendChannels, kBufferFrames),
      m_returnBuffer(kReturnChannels, kBufferFrames),
      m_silentInput(kSendChannels, kBufferFrames),
      m_host(host),
      m_link(link),
      m_standalone(standalone),
      m_instrument(instrument),
      m_numInputs(numInputs),
      m_numOutputs(std::clamp(numOutputs, 0, kReturnChannels)) {
  for (auto& fifo : m_returnFifos) fifo.Resize(4096);
  for (auto& fifo : m_sendFifos) fifo.Resize(4096);
  m_sendBuffer.clear();
  m_returnBuffer.clear();
  InitializeResampling();
  SW_SET_LOG_OUTPUT_LEVEL(0);
  SW_SET_LOG_OUTPUT_FUNCTION(RawLOG);
  // Latency reports asked for by the device thread run from the main thread's loop; without
  // a loop (a test), the owner calls ServiceMainThread itself.
  if (RunLoop* loop = RunLoop::Current())
    m_latencyWake.Attach(*loop, std::chrono::milliseconds(0), [this] { ServiceMainThread(); });
  // Last: the device may already run, and reaches the manager only through this pointer.
  theInstance.store(this);
}

COPBFWFsConvertManager::~COPBFWFsConvertManager() {
  // The exchange clears the pointer only if it still names this manager, so a newer one stays
  // published. Clearing must precede the wait: a callback that starts later then finds null, and
  // one that already has the pointer is waited for.
  COPBFWFsConvertManager* self = this;
  theInstance.compare_exchange_strong(self, nullptr);
  s_deviceGate.WaitUntilLeft();
  // The owner unpublished this manager before deleting it; a block that began before that ends.
  m_hostGate.WaitUntilLeft();
  // Detached before the members go, because the wake's callback captures this.
  m_latencyWake.Detach();
  delete m_converters.exchange(nullptr);
}

void COPBFWFsConvertManager::InitializeResampling() {
  m_silentInput.clear();
  for (size_t c = 0; c < m_returnFifos.size(); ++c) {
    m_returnPending[c] = 0;
    m_returnFifos[c].Resize(kFifoSize);
  }
  for (size_t c = 0; c < m_sendFifos.size(); ++c) {
    m_sendPending[c] = 0;
    m_sendFifos[c].Resize(kFifoSize);
  }
  long cpu = HfcGetCpuSupport();
  m_mode = (cpu & 8) ? kDSPModeVector2 : (cpu & 4) ? kDSPModeVector1 : kDSPModeScalar;
  // Without a host the rate is 0 here; prepareToPlay designs a new set once it gets a usable rate
  // that differs from the prepared one.
  int rate = m_host ? int(m_host->GetStreamHostSampleRate()) : 0;
  m_effectRate = m_host ? double(m_host->GetStreamHostSampleRate()) : 0.0;
  delete m_converters.exchange(DesignConverters(rate).release());
}

// One single-channel converter per channel and direction, so each keeps its own history. The
// caller publishes the finished set through m_converters.
std::unique_ptr<COPBFWFsConvertManager::SConverters> COPBFWFsConvertManager::DesignConverters(int rate) const {
  auto conv = std::make_unique<SConverters>();
  for (auto& c : conv->send) {
    c = std::make_unique<Z6200::COPBFWFsConverter>(1, m_mode);
    c->SetFilterCoeffs(Z6200::COPBFWFsConverter::kSend, rate, m_numInputs == 0);
  }
  for (auto& c : conv->ret) {
    c = std::make_unique<Z6200::COPBFWFsConverter>(1, m_mode);
    c->SetFilterCoeffs(Z6200::COPBFWFsConverter::kReturn, rate, false);
  }
  return conv;
}

bool COPBFWFsConvertManager::LinkConnected() const { return m_link && m_link->IsConnected(); }

double COPBFWFsConvertManager::RateFactor(double rate) const {
  return float(rate) > kBoardRate ? rate / kBoardRate : kBoardRate / rate;
}

// The fifo fill to aim for, in frames. With a threshold of 512 and factors 5 and 3, a block of 256
// at 48 kHz gives 1280 and one of 512 gives 1536. The cap of 32768 also catches the infinite
// factor of a zero rate.
double COPBFWFsConvertManager::TargetFor(int blockFrames, double rate) const {
  int factor = blockFrames < m_blockThreshold ? m_smallBlockFactor : m_largeBlockFactor;
  return std::min(32768.0, double(blockFrames) * factor * RateFactor(rate));
}

// ---- host side ----

void COPBFWFsConvertManager::processReplacing(float** inputs, float** outputs, int frames) {
  if (!outputs || frames <= 0) return;
  // The whole block: the converters and the manager itself outlive it (see the destructor).
  XAudioThreadGate::Span span(m_hostGate);
  // Wraps the host's pointers without copying, so writes land directly in the host's buffers.
  juce::AudioSampleBuffer output(outputs, m_numOutputs, frames);
  if (inputs && m_numInputs == 2) {
    juce::AudioSampleBuffer input(inputs, 2, frames);
    processBlock(input, output);
    return;
  }
  // The silent input exists from construction; longer blocks reuse it piece by piece.
  juce::AudioSampleBuffer silent(m_silentInput.getArrayOfWritePointers(), kSendChannels,
                                 std::min(frames, kBufferFrames));
  processBlock(silent, output);
}

void COPBFWFsConvertManager::processBlock(const juce::AudioSampleBuffer& input, juce::AudioSampleBuffer& output) {
  const int frames = output.getNumSamples();
  if (input.getNumChannels() < 2) {
    output.clear();
    return;
  }
  // Silence without touching the fifos or the converters; the stream's state stays as it is.
  if (!m_rateUsable || !m_enabled || !LinkConnected()) {
    output.clear(0, frames);
    return;
  }
  // Loaded once for the whole block. prepareToPlay may publish another set meanwhile, but it waits
  // for the host gate before freeing this one.
  SConverters* conv = m_converters.load();
  double rate = m_host ? double(m_host->GetStreamHostSampleRate()) : m_effectRate.load();
  m_effectRate = rate;
  // Comes before the conversion, so a new drift correction already applies to this block.
  PluginCallbackOccured(frames, rate);
  // The staging and scratch buffers have fixed sizes, so a long host block is handled in pieces.
  // The modulo below wraps the start within the silent input, which may be shorter than the
  // output.
  for (int start = 0; start < frames; start += kMaxSubBlock) {
    int n = std::min(kMaxSubBlock, frames - start);
    if (m_instrument)
      ProcessHWSendNoInput(*conv, n);
    else
      ProcessHWSend(*conv, input, start % input.getNumSamples(), n);
    ProcessHWReturn(*conv, output, m_numOutputs, start, n);
  }
}

void COPBFWFsConvertManager::PluginCallbackOccured(int frames, double rate) {
  const int state = m_syncState;
  // A size of 0 marks the first host block since a restart, so the device cycles are counted
  // afresh from here.
  if (m_hostBlockSize == 0) m_waitCount = 0;
  m_hostBlockSize = frames;
  m_hostRate = rate;
  int count = (s_LastUpdateSRCCount += frames);
  // Goes on once more than a second of frames has passed: at 48000 with blocks of 480, on the
  // 101st block.
  if (double(count) <= rate) return;
  if (state == kRunning) {
    const double base = kBoardRate / rate;
    const double target = m_targetFill, low = m_lowFill, high = m_highFill;
    const double send = m_sendFillAverage, ret = m_returnFillAverage;
    auto normal = [&] {
      m_returnRatio = base;
      m_driftState = kDriftNone;
      m_sendAdjust = 1.0;
      m_returnAdjust = 1.0;
    };
    // Hysteresis: a correction starts when an average leaves the band of 0.5 to 1.5 targets and
    // ends when both have crossed the target itself. For a target of 1536 the band is 768 to 2304.
    // Ending at the band's edge would switch back and forth.
    switch (m_driftState.load()) {
      case kDriftSpedUp:
        if (send > target && ret < target) normal();
        break;
      case kDriftSlowed:
        if (send < target && ret > target) normal();
        break;
      default:
        if (low > send || ret > high) {
          // The send fifo runs low or the return fifo runs high, so 0.1% more device frames are
          // taken per host frame: at 96 kHz the ratio goes from 0.5 to 0.5005. The branch below
          // mirrors this.
          m_returnRatio = base * 1.001;
          m_driftState = kDriftSpedUp;
          m_sendAdjust = 1.001;
          m_returnAdjust = 0.999;
        } else if (send > high || low > ret) {
          m_returnRatio = base * 0.999;
          m_driftState = kDriftSlowed;
          m_sendAdjust = 0.999;
          m_returnAdjust = 1.001;
        }
        break;
    }
  }
  // Also cleared when not running, so a check after the start may come in less than a second.
  s_LastUpdateSRCCount = 0;
}

void COPBFWFsConvertManager::ProcessHWSend(SConverters& conv, const juce::AudioSampleBuffer& input, int start,
                                           int frames) {
  if (input.getNumChannels() < 2 || !LinkConnected()) return;
  // Read once, so that all channels keep or drop the same piece.
  const int state = m_syncState;
  for (int c = 0; c < kSendChannels; ++c) {
    float* staged = m_sendBuffer.getWritePointer(c);
    std::copy_n(input.getReadPointer(c, start), frames, staged);
    conv.send[c]->SetAdjustedDecimationRate(float(m_sendAdjust.load()));
    const float* in[] = {staged};
    float* out[] = {m_scratch.data()};
    // The converter runs even while waiting, which keeps its history current; its output is then
    // dropped.
    int produced = std::max(0, conv.send[c]->Process(in, out, frames));
    if (state != kWaiting)
      for (int i = 0; i < produced; ++i) m_sendFifos[c].Put(m_scratch[i]);
  }
}

void COPBFWFsConvertManager::ProcessHWSendNoInput(SConverters& conv, int frames) {
  if (!LinkConnected()) return;
  const int state = m_syncState;
  for (int c = 0; c < kSendChannels; ++c) {
    conv.send[c]->SetAdjustedDecimationRate(float(m_sendAdjust.load()));
    const float* in[] = {m_sendBuffer.getReadPointer(c)};
    float* out[] = {m_scratch.data()};
    // Only the count matters: the board gets silence at exactly the resampled rate.
    int produced = std::max(0, conv.send[c]->Process(in, out, frames));
    if (state != kWaiting)
      for (int i = 0; i < produced; ++i) m_sendFifos[c].Put(0.0f);
  }
}

void COPBFWFsConvertManager::ProcessHWReturn(SConverters& conv, juce::AudioSampleBuffer& output, int channels,
                                             int start, int frames) {
  if (channels < 2 || !LinkConnected()) return;
  // The fraction of a device frame left over is carried on. For 256 host frames at 44100, x is
  // 278.64, so 278 are taken; the next x is 279.28, which takes 279.
  double x = frames * m_returnRatio.load() + m_returnPhase.load();
  double whole = std::floor(x);
  m_returnPhase = x - whole;
  const int state = m_syncState;
  // Every used fifo, not fifo 0 alone: a channel whose fifo holds less must not be read past
  // its end, or the channels slip apart.
  uint32_t occupied = UINT32_MAX;
  for (int c = 0; c < channels; ++c) occupied = std::min(occupied, m_returnFifos[c].GetBufferOccupation());
  int take = int(std::min<double>(whole, occupied));
  const double hostRate = std::max(1.0, m_hostRate.load());
  for (int c = 0; c < channels; ++c) {
    int pending = std::clamp(m_returnPending[c].load(), 0, kBufferFrames);
    // The converted samples must fit behind the pending ones.
    int room = int((kBufferFrames - pending - 2) * (kBoardRate / hostRate) * 0.99);
    // Frames beyond the room stay in the fifo for a later block.
    int n = std::clamp(take, 0, std::max(0, room));
    if (state == kRunning)
      for (int i = 0; i < n; ++i) m_scratch[i] = m_returnFifos[c].Get();
    else
      std::fill_n(m_scratch.begin(), n, 0.0f);
    conv.ret[c]->SetAdjustedDecimationRate(float(m_returnAdjust.load()));
    const float* in[] = {m_scratch.data()};
    float* staged = m_returnBuffer.getWritePointer(c);
    // Converted samples go behind those left from the previous piece, which keeps the output in
    // order.
    float* out[] = {staged + pending};
    pending += std::max(0, conv.ret[c]->Process(in, out, n));

    float* dst = output.getWritePointer(c, start);
    // With 200 samples ready for 256 frames, 56 zeros come first and the 200 follow, leaving
    // nothing pending.
    if (pending < frames) {
      // An underrun shows as silence at the start of the block.
      std::fill_n(dst, frames - pending, 0.0f);
      std::copy_n(staged, pending, dst + (frames - pending));
      pending = 0;
    } else {
      // With 300 ready for 256 frames, the 44 left over move to the front for the next call. The
      // forward copy may overlap, since its destination lies before its source.
      std::copy_n(staged, frames, dst);
      std::copy(staged + frames, staged + pending, staged);
      pending -= frames;
    }
    m_returnPending[c] = pending;
  }
}

void COPBFWFsConvertManager::prepareToPlay(double sampleRate, int) {
  m_rateUsable = int(sampleRate) >= 44100;
  // Set before ResetFIFOs, which derives the base return ratio from it.
  m_effectRate = sampleRate;
  if (m_rateUsable && int(sampleRate) != m_preparedRate) {
    // Built here, off the audio thread, and published whole; the old set is freed once no
    // host block still uses it.
    SConverters* old = m_converters.exchange(DesignConverters(int(sampleRate)).release());
    m_hostGate.WaitUntilLeft();
    delete old;
    m_preparedRate = int(sampleRate);
  }
  // Puts the stream back to waiting before its fifos are emptied; the device side refills them
  // once host blocks arrive again.
  audioDeviceAboutToStart_sub();
  ResetFIFOs();
  m_returnPhase = 0.0;
  m_sendAdjust = 1.0;
  m_returnAdjust = 1.0;
}

// Not a pure query: it also sets the flag that lets processBlock produce sound.
bool COPBFWFsConvertManager::CheckEnableSampleRate(double sampleRate) {
  m_rateUsable = sampleRate >= 44100.0;
  return m_rateUsable;
}

void COPBFWFsConvertManager::EnableFsConv() {
  // Passing the rate already prepared keeps the converters and just restarts the stream. Enabling
  // comes last, so a host block gets silence until the restart is done.
  prepareToPlay(m_preparedRate, m_hostBlockSizeAtSync);
  m_enabled = true;
}

void COPBFWFsConvertManager::DisableFsConv() { m_enabled = false; }

void COPBFWFsConvertManager::setCpuLoad(int load) {
  // Higher load gets smaller targets: a block of 256 at 48 kHz aims for 768 frames here and 1280
  // at load 0. Other values change nothing.
  if (load == 1) {
    m_largeBlockFactor = 2;
    m_smallBlockFactor = 3;
    m_blockThreshold = 384;
  } else if (load == 0) {
    m_largeBlockFactor = 3;
    m_smallBlockFactor = 5;
    m_blockThreshold = 512;
  } else {
    return;
  }
  // The factors are read when a target is computed, which a running stream does not repeat, so the
  // published manager is sent back to waiting.
  if (m_link && m_enabled && m_link->IsConnected())
    if (COPBFWFsConvertManager* current = theInstance.load()) current->audioDeviceAboutToStart_sub();
}

// ---- latency ----

int COPBFWFsConvertManager::getLatency() {
  double rate = m_host ? double(m_host->GetStreamHostSampleRate()) : m_effectRate.load();
  // The larger block decides, as in the state machine. After a restart the host size is 0 and the
  // device size alone counts.
  int blockFrames = std::max(m_hostBlockSize.load(), m_deviceBlockSize.load());
  double target = TargetFor(blockFrames, rate);
  // One and a half targets, the upper edge of the drift band: a target of 1536 gives 2304.
  return int(0.5 * target + target);
}

void COPBFWFsConvertManager::UpdateLatency(int frames) {
  long input = 0, output = 0;
  CoreAudio::getLatencies(&input, &output);
  double hostRate = m_hostRate;
  // The board's latency is in 48 kHz frames, so it is scaled to the host's: 100 become 200 at 96
  // kHz.
  int latency = frames + int(double(input) * (hostRate / kBoardRate));
  if (latency == m_latency) return;
  m_latency = latency;
  // An effect's audio crosses both the send and the return fifos, so its figure is doubled.
  if (!m_instrument && !m_standalone) {
    latency *= 2;
    m_latency = latency;
  }
  // Before the first host block the rate is not known: no milliseconds to show.
  long milliseconds = hostRate > 0 ? long(float(latency) * 1000.0f / float(hostRate)) : 0;
  if (m_link) m_link->DispLatency(latency, milliseconds);
  if (m_host) m_host->SetStreamHostInitialDelay(latency);
  if (m_link) m_link->SaveLatency();
}

void COPBFWFsConvertManager::ServiceMainThread() {
  // Takes the request and leaves -1, meaning none. Requests that pile up before this runs collapse
  // into the latest.
  int frames = m_latencyRequest.exchange(-1);
  if (frames >= 0) UpdateLatency(frames);
}

// ---- device side ----

void COPBFWFsConvertManager::audioDeviceIOCallback(const float* const* inputs, int numInputs, float* const* outputs,
                                                   int numOutputs, int frames) {
  // Opened before the pointer is loaded; otherwise the destructor could finish between the load
  // and the use.
  XAudioThreadGate::Span span(s_deviceGate);
  if (COPBFWFsConvertManager* current = theInstance.load())
    current->audioDeviceIOCallback_sub(inputs, numInputs, outputs, numOutputs, frames);
}

void COPBFWFsConvertManager::audioDeviceAboutToStart(double, int) {
  if (COPBFWFsConvertManager* current = theInstance.load()) current->audioDeviceAboutToStart_sub();
}

void COPBFWFsConvertManager::audioDeviceStopped() {
  if (COPBFWFsConvertManager* current = theInstance.load()) current->audioDeviceStopped_sub();
}

// A host size of 0 holds the state machine in waiting until the host delivers a block.
void COPBFWFsConvertManager::audioDeviceAboutToStart_sub() {
  m_syncState = kWaiting;
  m_waitCount = 0;
  m_hostBlockSize = 0;
}

void COPBFWFsConvertManager::audioDeviceIOCallback_sub(const float* const* inputs, int numInputs, float* const* outputs,
                                                       int numOutputs, int frames) {
  frames = std::clamp(frames, 0, kMaxDeviceFrames);
  // Runs before any samples move, so a change of state applies to this very cycle.
  MonitorFIFOSyncState(frames);
  const int state = m_syncState;
  for (int i = 0; i < numInputs && i < m_numOutputs; ++i) {
    if (!inputs || !inputs[i] || state == kWaiting) continue;
    for (int k = 0; k < frames; ++k) m_returnFifos[i].Put(inputs[i][k]);
  }
  for (int j = 0; j < numOutputs; ++j) {
    if (!outputs || !outputs[j]) continue;
    // Outputs are filled in each state, with silence unless running, since the device would
    // otherwise play whatever the buffer held.
    if (state == kRunning && j < kSendChannels)
      for (int k = 0; k < frames; ++k) outputs[j][k] = m_sendFifos[j].Get();
    else
      std::fill_n(outputs[j], frames, 0.0f);
  }
}

void COPBFWFsConvertManager::MonitorFIFOSyncState(int deviceFrames) {
  m_deviceBlockSize = deviceFrames;
  if (!LinkConnected()) return;
  const double rate = m_effectRate;
  const double target = m_targetFill;
  // Channel 0 stands for its whole direction here.
  const double r = m_returnFifos[0].GetBufferOccupation();
  const double sd = m_sendFifos[0].GetBufferOccupation();
  const int state = m_syncState;
  if (state == kRunning) {
    // An average of 1536 with an occupancy of 1600 moves to 1539.2.
    m_returnFillAverage = kAverageKeep * m_returnFillAverage + kAverageNew * r;
    m_sendFillAverage = kAverageKeep * m_sendFillAverage + kAverageNew * sd;
    const double syncRate = m_hostRateAtSync, hostRate = m_hostRate;
    bool rateChanged = !(hostRate == syncRate);  // NaN counts as a change
    // The last test catches one side having stalled: for a target of 1536, more than 6144 frames
    // held in both directions together.
    if (m_hostBlockSize != m_hostBlockSizeAtSync || rateChanged || r + sd > 4.0 * target) {
      // The wait count carries on, so a stream whose block sizes did not grow apart
      // refills at once.
      m_syncState = kWaiting;
      ResetFIFOs();
      m_returnPhase = 0.0;
      m_sendAdjust = 1.0;
      m_returnAdjust = 1.0;
    }
    return;
  }
  // Outside running the averages follow the occupancy directly, so the drift check starts from
  // real fills rather than from zero.
  m_returnFillAverage = r;
  m_sendFillAverage = sd;
  const int hostBlock = m_hostBlockSize;
  if (state == kFilling) {
    if (hostBlock == 0) {
      m_syncState = kWaiting;
    } else if (r >= target && sd >= target) {
      // Drops the oldest samples so that both directions start at the same depth. A target of
      // 1671.8 counts as 1671, so a fifo holding 1900 loses 229.
      const double whole = std::trunc(target);
      for (auto& fifo : m_returnFifos)
        for (double n = fifo.GetBufferOccupation() - whole; n > 0; --n) fifo.Get();
      for (auto& fifo : m_sendFifos)
        for (double n = fifo.GetBufferOccupation() - whole; n > 0; --n) fifo.Get();
      // The running state compares against these two to notice a change by the host.
      m_hostBlockSizeAtSync = hostBlock;
      m_hostRateAtSync = m_hostRate.load();
      m_syncState = kRunning;
    }
    return;
  }
  if (hostBlock == 0) return;
  const int before = m_waitCount++;
  // Lets both sides settle for about four of the longer blocks: host 1024 and device 256 need a
  // count of 16, so the 17th cycle goes on. The minimum of 1 prevents a division by zero.
  const int larger = std::max(hostBlock, deviceFrames), smaller = std::max(1, std::min(hostBlock, deviceFrames));
  if (before < 4 * (larger / smaller)) return;
  ResetFIFOs();
  const double newTarget = TargetFor(larger, rate);
  m_targetFill = newTarget;
  m_lowFill = 0.5 * newTarget;
  m_highFill = 0.5 * newTarget + newTarget;
  // Set after the target and its limits, so that filling is judged by the new values.
  m_syncState = kFilling;
  // Reporting reaches the synthesizer and the host: the main thread does it, woken when no
  // report waited already.
  if (m_latencyRequest.exchange(int(1.5 * newTarget)) < 0) m_latencyWake.Raise();
}

void COPBFWFsConvertManager::ResetFIFOs() {
  for (size_t c = 0; c < m_returnFifos.size(); ++c) {
    // Leftover converted samples go too, or old audio would precede the new stream.
    m_returnPending[c] = 0;
    m_returnFifos[c].Clear();
  }
  for (size_t c = 0; c < m_sendFifos.size(); ++c) {
    m_sendPending[c] = 0;
    m_sendFifos[c].Clear();
  }
  m_driftState = kDriftNone;
  m_returnFillAverage = 0.0;
  m_sendFillAverage = 0.0;
  double rate = m_effectRate;
  // Device frames per host frame: 0.5 at 96 kHz, about 1.088 at 44.1 kHz, and 1 while no rate is
  // known.
  m_returnRatio = rate > 0 ? kBoardRate / rate : 1.0;
}
