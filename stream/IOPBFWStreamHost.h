#pragma once

// What the option-board stream asks of the plug-in it runs in: the host's sample rate and where
// the stream's latency is reported to the host.
class IOPBFWStreamHost {
public:
  virtual ~IOPBFWStreamHost() = default;
  // Any thread, including the host audio thread. The host's sample rate; 0 until known.
  virtual float GetStreamHostSampleRate() = 0;
  // Main thread. Reports the stream's latency in frames to the host as the initial delay.
  virtual void SetStreamHostInitialDelay(int frames) = 0;
};
