#pragma once
// A simulated synthesizer on a pair of virtual MIDI endpoints: it answers the device inquiry and the mode-and-state
// request, serves dumps from its own data image in the image's layout, applies dumps, writes and stores with
// results, takes parameter, drum-kit parameter, master-volume and mode changes, keeps bank-select and program-change
// state, keeps an edit buffer per sound mode (a program or combination change, or Song Select, makes the stored record
// current over the buffer's edit; a current dump or a panel edit changes the buffer only), sends any message on its
// own, and injects faults (no reply, late
// replies, another channel, cut messages, split deliveries, a port that never completes a send). Several may share one
// virtual MIDI system.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tools/simsynth/SimMessages.h"
#include "platform/midi/VirtualMidiSystem.h"
#include "model/RemoteImage.h"

namespace Z6200::sim {

class CSimSynth {
public:
  struct Setup {
    std::string deviceName = "J7";
    std::string maker = "VELD INC.";  // "VELD" with model "J7" makes a port of device type 2
    int channel = 0;                  // the global channel 0-15
    std::uint8_t version[4] = {2, 0, 2, 0};
    std::uint8_t mode = 2;
    std::uint8_t options = 0x01;    // a Tessel board
    std::uint8_t extension = 0x10;  // PCM set 1
  };
  // A change the synthesizer received.
  struct Change {
    std::uint8_t section;
    int id;
    int value;
  };

  CSimSynth(std::shared_ptr<CVirtualMidiSystem> system, Setup setup);
  ~CSimSynth();
  CSimSynth(const CSimSynth&) = delete;
  CSimSynth& operator=(const CSimSynth&) = delete;

  // The image the synthesizer serves and applies; test thread while no request runs.
  CHUNK_REMOTESYNTH& Image() { return *m_image; }
  // Changes its memory as a bank loaded from its own storage or a program written on its panel does: without a
  // message, so that the computer learns nothing of it. Any thread, also while requests run.
  void ChangeSilently(const std::function<void(CHUNK_REMOTESYNTH&)>& change);

  // Faults. Any thread.
  void SetSilent(bool silent);                       // answers nothing at all
  void SetReplyChannel(int channel);                 // answers model messages on another channel
  void SetCutReplies(std::size_t keep);              // replies end after keep bytes, without F7 (0: whole)
  void SetSplitPoints(std::vector<std::size_t> at);  // each reply leaves in pieces cut at these offsets
  void SetWriteProtected(std::set<int> wireProgBanks);
  void SetSongsWriteProtected(bool on);  // refuses every song dump
  // Has not these songs: a dump of one (control data, timbre set, events) is answered result 01 and changes nothing.
  void SetLackedSongs(std::set<int> songs);
  void HoldIncomingSysex(bool hold);  // the computer's sends to it never complete
  // A dump request of the type for wire bank asked is answered with the dump of wire bank served (asked == served:
  // no more).
  void SetMisnamedBank(std::uint8_t type, std::uint8_t asked, std::uint8_t served);

  // Sends on its own, as its panel or sequencer would. Any thread.
  void Send(const Bytes& message);
  void SendShort(std::uint8_t status, std::uint8_t d1, std::uint8_t d2, unsigned length = 3);
  // A mode chosen on its panel: taken as its own mode (what a mode-and-state request answers), then announced.
  void ChangeMode(std::uint8_t mode);
  // A sound chosen on its panel: bank select (MSB, LSB) and program change on the global channel.
  void SelectSound(std::uint8_t msb, std::uint8_t lsb, std::uint8_t number);

  // What it received. Any thread.
  std::vector<Bytes> Requests();
  // Every message in arrival order: system exclusive, channel and system common messages.
  std::vector<Bytes> Traffic();
  std::vector<Change> ParamChanges();
  std::vector<Change> DrumkitParamChanges();  // section = key index, id = kit, value
  std::uint8_t Mode();
  int MasterVolume();
  int ProgramChanges();  // count of Cn messages
  std::uint8_t BankMSB();
  std::uint8_t BankLSB();
  // Its selections (bank, number) as the image's progSelection, combiSelection and songSelection hold them; the edit
  // buffers are the image's currentProgram, currentCombi and currentSongTimbre.
  struct Selections {
    std::uint8_t progBank, prog, combiBank, combi, song;
    bool operator==(const Selections&) const = default;
  };
  Selections Selected();
  // Called with every system-exclusive message on the delivery thread, once it is recorded and before any answer
  // leaves: a test acts at an exact point of a transfer. Null: none. Any thread.
  void OnRequest(std::function<void(const Bytes&)> hook);
  // Each wait ends as soon as what it waits for has arrived, with everything the message changed recorded; the
  // bound is reached only when it never comes, however slowly a loaded machine delivers.
  static constexpr std::chrono::milliseconds kPatience{60000};
  // Waits (bounded) until count system-exclusive messages have arrived.
  bool WaitRequests(std::size_t count, std::chrono::milliseconds bound = kPatience);
  // Waits (bounded) until count parameter changes have arrived.
  bool WaitParamChanges(std::size_t count, std::chrono::milliseconds bound = kPatience);
  // Waits (bounded) until message has arrived as traffic entry from or later: a marker sent after other
  // messages on one ordered path shows that they have all arrived.
  bool WaitTraffic(const Bytes& message, std::size_t from, std::chrono::milliseconds bound = kPatience);

  MidiEndpointRef Destination() const { return m_destination; }
  MidiEndpointRef Source() const { return m_source; }

private:
  void OnPackets(const MidiPacketList& list);  // delivery thread
  void OnMessage(const Bytes& m);              // delivery thread
  void SelectSong(std::uint8_t song);          // delivery thread
  void SelectStored(std::uint8_t number);      // delivery thread, m_lock held: a program change in the mode
  void OnShort(const Bytes& m);                // delivery thread
  void Record(const Bytes& m);                 // delivery thread
  void RecordChange(const Bytes& m);           // delivery thread, m_lock held
  void Reply(Bytes message);                   // delivery thread: with the faults applied
  void Transmit(Bytes message);                // any thread: in pieces at the split points
  Bytes ServeDump(std::uint8_t type, std::uint8_t bank, std::uint8_t high, std::uint8_t number);
  std::uint8_t ApplyDump(const Bytes& m);
  Bytes ServeCurrent(std::uint8_t type);
  std::uint8_t ApplyCurrent(const Bytes& m);
  void StoreCurrent(std::uint8_t type, std::uint8_t bank, std::uint8_t number);  // m_lock held: a write request
  int Channel();

  std::shared_ptr<CVirtualMidiSystem> m_system;
  Setup m_setup;
  std::unique_ptr<CHUNK_REMOTESYNTH> m_image;
  MidiEndpointRef m_destination = 0;
  MidiEndpointRef m_source = 0;

  std::mutex m_hookLock;  // held while the hook runs
  std::function<void(const Bytes&)> m_onRequest;
  std::mutex m_lock;
  std::condition_variable m_arrived;
  Bytes m_collecting;  // delivery thread
  std::vector<Bytes> m_requests;
  std::vector<Bytes> m_traffic;
  std::vector<Change> m_paramChanges;
  std::vector<Change> m_kitChanges;
  bool m_silent = false;
  int m_replyChannel = -1;
  std::size_t m_cut = 0;
  std::vector<std::size_t> m_split;
  std::set<int> m_protected;
  bool m_songsProtected = false;
  std::set<int> m_lackedSongs;
  std::uint8_t m_misnamedType = 0;
  std::uint8_t m_misnamedAsked = 0;
  std::uint8_t m_misnamedServed = 0;
  int m_masterVolume = -1;
  int m_programChanges = 0;
  Bytes m_dumpedRecord;  // m_lock: the type, bank and number of the last record dump, which a write request stores
  std::uint8_t m_msb = 0;
  std::uint8_t m_lsb = 0;
};

}  // namespace Z6200::sim
