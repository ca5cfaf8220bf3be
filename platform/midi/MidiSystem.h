#pragma once
// The computer's MIDI as the ports see it: endpoints with maker, model, device and endpoint
// names; clients owning output and input ports; packet lists; system exclusive sent with a
// completion. One interface, a backend per file: the ALSA sequencer for real devices and
// in-process virtual endpoints for tests and the simulated synthesizer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Handles of a backend's objects; 0 is never a valid object.
using MidiObjectRef = std::uint32_t;
using MidiEndpointRef = MidiObjectRef;
using MidiDeviceRef = MidiObjectRef;
using MidiClientRef = MidiObjectRef;
using MidiPortRef = MidiObjectRef;

// 0 on success, else a negative errno-style code.
using MidiStatus = std::int32_t;
inline constexpr MidiStatus kMidiNoError = 0;

enum class EMidiProperty {
    Manufacturer,  // of an endpoint (its device's maker)
    Model,         // of an endpoint (its device's model)
    Name,          // of an endpoint or of a device
};

// Packets in arrival order, each a run of MIDI bytes; the bytes are stored back to back.
class MidiPacketList {
public:
    void Add(const std::uint8_t* bytes, std::size_t length);
    void Add(std::span<const std::uint8_t> bytes) { Add(bytes.data(), bytes.size()); }
    void Clear();

    std::size_t Count() const { return m_packets.size(); }
    bool Empty() const { return m_packets.empty(); }
    std::span<const std::uint8_t> Packet(std::size_t index) const;

private:
    struct Extent {
        std::size_t offset;
        std::size_t length;
    };
    std::vector<std::uint8_t> m_bytes;
    std::vector<Extent> m_packets;
};

// Runs on the backend's read thread for every packet list that reaches a connected source.
using MidiReadProc = void (*)(const MidiPacketList& list, void* readProcRefCon, void* srcConnRefCon);

struct MidiSysexSendRequest;
// Runs on a backend thread once the request has ended; the backend never touches the request
// afterwards, so the completion may free it.
using MidiCompletionProc = void (*)(MidiSysexSendRequest* request);

// One system-exclusive transfer. The caller owns it and its data until the completion has run
// or the client of the port it was sent on has been disposed.
struct MidiSysexSendRequest {
    MidiEndpointRef destination = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t bytesToSend = 0;
    bool complete = false;  // set by the backend when every byte went out; false when it gave up
    MidiCompletionProc completionProc = nullptr;
    void* completionRefCon = nullptr;
};

class IMidiSystem {
public:
    virtual ~IMidiSystem() = default;

    // Endpoint lists. A count is taken now; an index past the current list gives 0.
    virtual std::size_t GetNumberOfSources() = 0;
    virtual MidiEndpointRef GetSource(std::size_t index) = 0;
    virtual std::size_t GetNumberOfDestinations() = 0;
    virtual MidiEndpointRef GetDestination(std::size_t index) = 0;

    virtual MidiStatus GetEndpointDevice(MidiEndpointRef endpoint, MidiDeviceRef* device) = 0;
    // A text property of an endpoint or device; a property the object lacks is an error.
    virtual MidiStatus GetStringProperty(MidiObjectRef object, EMidiProperty property, std::string* value) = 0;

    virtual MidiStatus CreateClient(const std::string& name, MidiClientRef* client) = 0;
    // Disposes the client with its ports and drops their pending system-exclusive requests
    // without completing them. Once it returns no read procedure or completion of the client
    // runs any more; it must not be called from inside one of them.
    virtual MidiStatus DisposeClient(MidiClientRef client) = 0;
    virtual MidiStatus CreateOutputPort(MidiClientRef client, const std::string& name, MidiPortRef* port) = 0;
    virtual MidiStatus CreateInputPort(MidiClientRef client, const std::string& name, MidiReadProc readProc,
                                       void* refCon, MidiPortRef* port) = 0;
    virtual MidiStatus ConnectSource(MidiPortRef port, MidiEndpointRef source, void* connRefCon) = 0;

    // Sends the packets now, in order; any thread.
    virtual MidiStatus Send(MidiPortRef port, MidiEndpointRef destination, const MidiPacketList& list) = 0;
    // Queues a system-exclusive transfer and returns at once; its completion runs later. Any thread.
    virtual MidiStatus SendSysex(MidiPortRef port, MidiSysexSendRequest* request) = 0;
};

// Any thread. The system the ports of this process use: the one installed by SetMidiSystem,
// else the development backend over the socket J7_MIDI_SOCKET names (SocketMidiSystem.h) when
// that variable is set, else the ALSA sequencer. A port keeps the system it was made with alive.
std::shared_ptr<IMidiSystem> GetMidiSystem();
// Any thread. Installs the system for ports created from now on; null goes back to the ALSA sequencer.
void SetMidiSystem(std::shared_ptr<IMidiSystem> system);
