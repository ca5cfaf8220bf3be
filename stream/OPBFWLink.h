#pragma once
// What the option-board stream needs of the remote synthesizer and its audio link: whether the
// board is connected, and where the stream's latency is shown and saved.

namespace Z6200 {

class IOPBFWLink {
public:
  virtual ~IOPBFWLink() = default;
  // Any thread, including the host audio and the device I/O threads: one atomic read.
  virtual bool IsConnected() = 0;
  // Main thread. Writes "<ms> ms  (<samples> samples)" into the setup for display.
  virtual void DispLatency(long samples, long milliseconds) = 0;
  // Main thread. Stores the displayed latency in the editor's preferences.
  virtual void SaveLatency() = 0;
};

}  // namespace Z6200
