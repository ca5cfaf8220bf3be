#pragma once
// The input port: receives from one source and hands complete short messages and
// system-exclusive messages to a callback on the MIDI read thread.

#include <memory>
#include <span>

#include "platform/CHfcCriticalSection.h"
#include "platform/midi/MIDIPorts.h"
#include "platform/midi/MidiSystem.h"

class CCoreMIDIIn : public IMIDIIn {
public:
  explicit CCoreMIDIIn(std::shared_ptr<IMidiSystem> system);
  ~CCoreMIDIIn() override;
  CCoreMIDIIn(const CCoreMIDIIn&) = delete;
  CCoreMIDIIn& operator=(const CCoreMIDIIn&) = delete;

  void AppendEnumDevices(std::vector<MIDIDevKey>* keys) override;
  bool Open(const MIDIDevKey* key, IMIDIInCallback* callback, int, int) override;
  void Close() override;
  bool IsOpen() override;

  // MIDI read thread.
  static void MIDIReadProcStatic(const MidiPacketList& list, void* readProcRefCon, void* srcConnRefCon);
  // The system's thread that tells of endpoints coming and going.
  static void MIDINotifyProcStatic(void* refCon);

private:
  void MIDIReadProc(const MidiPacketList& list);           // MIDI read thread
  void MIDINotifyProc();                                   // the system's notifying thread
  void ParsePacket(std::span<const std::uint8_t> packet);  // MIDI read thread, buffer lock held
  std::size_t CollectSysex(std::span<const std::uint8_t> packet, std::size_t position);  // same
  void DeliverSysex();                                                                   // same

  std::shared_ptr<IMidiSystem> m_system;
  MidiClientRef m_client = 0;
  MidiPortRef m_port = 0;
  MidiEndpointRef m_source = 0;
  IMIDIInCallback* m_callback = nullptr;
  bool m_inSysex = false;
  bool m_sourceGone = false;  // told to the callback; the notifying thread's once the port is open
  CHfcMutex m_bufferLock;     // guards the system-exclusive buffer and flag
  std::vector<std::uint8_t> m_buffer;
};
