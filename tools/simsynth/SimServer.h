#pragma once
// The simulated synthesizer served over a UNIX-domain socket for the development MIDI backend
// (platform/midi/SocketMidiSystem.h): one plug-in at a time connects, and the next one after it
// has gone, while the synthesizer and its image stay.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/midi/VirtualMidiSystem.h"
#include "tools/simsynth/SimSynth.h"

namespace Z6200::sim {

class CSimSynthServer {
public:
  // Binds and listens at path (an old socket file there is replaced) and starts serving.
  // Throws std::runtime_error when the socket cannot be made.
  CSimSynthServer(const std::string& path, CSimSynth::Setup setup = {});
  // Ends the connection, stops serving and removes the socket file.
  ~CSimSynthServer();
  CSimSynthServer(const CSimSynthServer&) = delete;
  CSimSynthServer& operator=(const CSimSynthServer&) = delete;

  CSimSynth& Synth() { return *m_sim; }
  // How many connections have ended so far. Any thread.
  int EndedConnections() const { return m_ended.load(); }

private:
  static void ReadProc(const MidiPacketList& list, void* refCon, void*);
  void AcceptLoop();
  void Serve(int fd);

  std::string m_path;
  CSimSynth::Setup m_setup;
  std::shared_ptr<CVirtualMidiSystem> m_system;
  std::unique_ptr<CSimSynth> m_sim;
  MidiClientRef m_client = 0;
  MidiPortRef m_output = 0;
  MidiPortRef m_input = 0;
  int m_listen = -1;
  std::mutex m_lock;
  int m_peer = -1;  // the connected plug-in, guarded by m_lock
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_ended{0};
  std::thread m_thread;
};

// Gives every program and combination of the image a name of its own ("Program 2-017"), so that
// a plug-in shows something recognisable, and fills the board's bank with programs of the board's
// oscillator mode, as the instrument holds them (a send of that bank refuses any other).
void FillSounds(CHUNK_REMOTESYNTH& image);

}  // namespace Z6200::sim
