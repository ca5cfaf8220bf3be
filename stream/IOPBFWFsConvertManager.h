#pragma once

// What the plug-in object needs of the option-board stream.
class IOPBFWFsConvertManager {
public:
  virtual ~IOPBFWFsConvertManager() = default;
  // Message thread.
  virtual void EnableFsConv() = 0;
  // Message thread.
  virtual void DisableFsConv() = 0;
  // Message thread or host thread.
  virtual void prepareToPlay(double sampleRate, int blockSize) = 0;
  // Message thread or host thread.
  virtual void releaseResources() = 0;
  // Host audio thread. Never allocates or waits.
  virtual void processReplacing(float** inputs, float** outputs, int frames) = 0;
  // Host or message thread. The initial delay the stream needs at the present rate, in frames.
  virtual int getLatency() = 0;
  // Host or message thread. Reports frames (plus the device's latency) to the host.
  virtual void UpdateLatency(int frames) = 0;
  // Message or host thread. 0 low, 1 high processor load.
  virtual void setCpuLoad(int load) = 0;
};
