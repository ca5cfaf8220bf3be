#pragma once
// One ALSA sequencer client with its ports: a read thread that turns incoming events back into
// MIDI bytes for the input ports, and a sender thread that sends system exclusive in pieces.

#include <alsa/asoundlib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/midi/MidiSystem.h"

class CAlsaMidiClient {
public:
  // Opens a sequencer client with the given name; the error of the sequencer otherwise
  // (e.g. -ENOENT on a machine without a sequencer device).
  static MidiStatus Open(const std::string& name, std::unique_ptr<CAlsaMidiClient>* client);
  ~CAlsaMidiClient();
  CAlsaMidiClient(const CAlsaMidiClient&) = delete;
  CAlsaMidiClient& operator=(const CAlsaMidiClient&) = delete;

  int ClientId() const { return m_clientId; }

  MidiStatus CreatePort(const std::string& name, bool input, MidiReadProc readProc, void* refCon, int* port);
  MidiStatus ConnectSource(int port, int sourceClient, int sourcePort, void* connRefCon);
  MidiStatus DisconnectSource(int port, int sourceClient, int sourcePort);
  // The sequencer's announcements of clients and ports that come or go reach the procedure on
  // the read thread; the first call subscribes a hidden port to them.
  MidiStatus SetNotifyProc(MidiNotifyProc proc, void* refCon);
  // Any thread.
  MidiStatus Send(int port, int destClient, int destPort, const MidiPacketList& list);
  // Any thread; the transfer runs on the sender thread.
  MidiStatus SendSysex(int port, int destClient, int destPort, MidiSysexSendRequest* request);
  // Stops both threads; drops the pending transfers without completing them.
  void Shutdown();

private:
  struct InputPort {
    MidiReadProc readProc = nullptr;
    void* refCon = nullptr;
    std::map<int, void*> connRefCons;  // by the source's client << 8 | port
  };
  struct Transfer {
    int port;
    int destClient;
    int destPort;
    MidiSysexSendRequest* request;
  };

  CAlsaMidiClient(snd_seq_t* seq, int wakeFd);
  MidiStatus OutputEvent(int port, int destClient, int destPort, snd_seq_event_t* event);  // m_outputLock held

  void StartReader();                                 // m_portsLock held
  void ReadLoop();                                    // read thread
  void DispatchPending();                             // read thread
  void SendLoop();                                    // sender thread
  bool RunTransfer(const Transfer& transfer);         // sender thread
  bool PauseSender(std::chrono::microseconds delay);  // sender thread; false when asked to stop

  snd_seq_t* m_seq;
  int m_clientId;
  int m_wakeFd;  // wakes the read thread's poll for shutting down

  std::mutex m_outputLock;  // the sequencer's output side and the encoder
  snd_midi_event_t* m_encoder = nullptr;

  std::mutex m_portsLock;
  std::map<int, InputPort> m_inputs;
  int m_announcePort = -1;
  MidiNotifyProc m_notify = nullptr;
  void* m_notifyRefCon = nullptr;
  snd_midi_event_t* m_decoder = nullptr;  // read thread only
  std::thread m_reader;

  std::mutex m_sendLock;
  std::condition_variable m_sendWake;
  std::deque<Transfer> m_transfers;
  bool m_stopping = false;
  std::thread m_sender;
};
