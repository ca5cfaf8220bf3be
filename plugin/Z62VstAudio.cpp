// Audio calls: blocks go to the option-board stream once it exists; until then the outputs are
// silent, the host's rate is kept for the stream, and the initial delay is estimated from the
// device's latency and the setup's latency text.

#include "plugin/Z62Vst.h"

#include "platform/HfcSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

void Z62Vst::process(float**, float**, int32_t) {
  m_blockTimeStamp.store(int64_t(HfcGetSystemTimeMs()) * 1000, std::memory_order_relaxed);
}

void Z62Vst::processReplacing(float** inputs, float** outputs, int32_t frames) {
  if (IOPBFWFsConvertManager* stream = m_pStream.load(std::memory_order_acquire)) {
    stream->processReplacing(inputs, outputs, frames);
    return;
  }
  // A host may hand in buffers with whatever it held before; without a stream they must be
  // silent, not stale.
  int32_t channels = m_effect.numOutputs;
  if (!outputs || frames <= 0 || (channels != 6 && channels != 2)) return;
  for (int32_t channel = 0; channel < channels; ++channel)
    if (outputs[channel]) std::memset(outputs[channel], 0, size_t(frames) * sizeof(float));
}

bool Z62Vst::setBypass(bool bypass) {
  m_bypass.store(bypass, std::memory_order_relaxed);
  return false;
}

void Z62Vst::suspend() {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) stream->releaseResources();
}

void Z62Vst::resume() {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) {
    float rate = getSampleRate();
    stream->prepareToPlay(rate <= 0 ? 48000.0 : double(rate), getBlockSize());
    setLatency();
  }
  AudioEffectX::resume();
  wantEvents(1);
}

void Z62Vst::setSampleRate(float sampleRate) { SetSampleRate(sampleRate, true); }

void Z62Vst::SetSampleRate(float sampleRate, bool started) {
  AudioEffectX::setSampleRate(sampleRate);
  m_midiSampleRate.store(sampleRate, std::memory_order_relaxed);
  SetLatency(started);
  if (IOPBFWFsConvertManager* stream = m_pStream.load())
    stream->prepareToPlay(sampleRate, getBlockSize());
  else
    m_pendingSampleRate.store(sampleRate);
}

void Z62Vst::setBlockSizeAndSampleRate(int32_t blockSize, float sampleRate) {
  AudioEffectX::setBlockSizeAndSampleRate(blockSize, sampleRate);
  m_midiSampleRate.store(sampleRate, std::memory_order_relaxed);
}

void Z62Vst::setCpuLoad(int load) {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) stream->setCpuLoad(load);
}

void Z62Vst::setLatency() { SetLatency(true); }

void Z62Vst::SetLatency(bool started) {
  if (IOPBFWFsConvertManager* stream = m_pStream.load()) {
    stream->UpdateLatency(stream->getLatency());
    return;
  }
  int32_t delay = kDefaultLatency;
  long inputLatency = 0;
  long outputLatency = 0;
  m_parts.GetDeviceLatencies(&inputLatency, &outputLatency);
  if (inputLatency == 0) {
    delay = 0;  // no device: nothing to wait for
  } else if (int32_t reported = m_reportedLatency.load(); reported != 0) {
    delay = reported;
  } else if (started && m_pModel) {
    // The remote synthesizer writes "<ms> ms  (<samples> samples)"; the samples count.
    std::string text = m_pModel->GetSetupParamS(kSetupAudioLatency);
    int milliseconds = 0;
    int samples = 0;
    if (std::sscanf(text.c_str(), "%d ms (%d ", &milliseconds, &samples) == 2) delay = samples;
  }
  if (started && m_pRemoteSynth) {
    m_pRemoteSynth->DispLatency("   ");
    m_pRemoteSynth->SaveLatency();
  }
  setInitialDelay(delay);
  m_reportedLatency.store(delay);
}
