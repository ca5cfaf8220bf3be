#pragma once
// The simulated synthesizer served over a UNIX-domain socket for the development MIDI backend
// (platform/midi/SocketMidiSystem.h). Any number of programs connect at once, as to a MIDI port:
// each hears everything the synthesizer sends, and what each sends reaches the synthesizer; the
// synthesizer and its image stay while they come and go.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/VirtualMidiSystem.h"
#include "tools/simsynth/SimSynth.h"

namespace Z6200::sim {

class CSimSynthServer {
public:
  // Binds and listens at path and starts serving. A socket file nobody answers at is replaced;
  // throws std::runtime_error when another server answers there or the socket cannot be made.
  // prepare, when given, runs on the synthesizer before the socket exists: a program that connects
  // as soon as it can never sees the synthesizer unprepared.
  CSimSynthServer(const std::string& path, CSimSynth::Setup setup = UsersSetup(),
                  const std::function<void(CSimSynth&)>& prepare = {});
  // The synthesizer as a user leaves it between sessions: in the combination mode, which a connection keeps.
  static CSimSynth::Setup UsersSetup() {
    CSimSynth::Setup setup;
    setup.mode = 0;
    return setup;
  }
  // Ends the connections, stops serving and removes the socket file.
  ~CSimSynthServer();
  CSimSynthServer(const CSimSynthServer&) = delete;
  CSimSynthServer& operator=(const CSimSynthServer&) = delete;

  CSimSynth& Synth() { return *m_sim; }
  // How many connections have ended so far. Any thread.
  int EndedConnections() const { return m_ended.load(); }

private:
  static void ReadProc(const MidiPacketList& list, void* refCon, void*);
  struct Connection {
    std::thread thread;
    bool ended = false;  // guarded by m_lock
  };
  void AcceptLoop();
  void Serve(int fd, Connection* connection);

  std::string m_path;
  CSimSynth::Setup m_setup;
  std::shared_ptr<CVirtualMidiSystem> m_system;
  std::unique_ptr<CSimSynth> m_sim;
  MidiClientRef m_client = 0;
  MidiPortRef m_output = 0;
  MidiPortRef m_input = 0;
  int m_listen = -1;
  std::mutex m_lock;
  std::vector<int> m_peers;             // the connected programs, guarded by m_lock
  std::list<Connection> m_connections;  // guarded by m_lock
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_ended{0};
  std::thread m_thread;
};

// Gives every program and combination of the image a name of its own ("Program 2-017"), so that
// a plug-in shows something recognisable, and fills the board's bank with programs of the board's
// oscillator mode, as the instrument holds them (a send of that bank refuses any other).
void FillSounds(CHUNK_REMOTESYNTH& image);

}  // namespace Z6200::sim
