#include "platform/midi/MidiSystem.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/midi/AlsaMidiSystem.h"
#include "platform/midi/SocketMidiSystem.h"

void MidiPacketList::Add(const std::uint8_t* bytes, std::size_t length)
{
    const std::size_t offset = m_bytes.size();
    if (length > 0) {
        m_bytes.resize(offset + length);
        std::memcpy(m_bytes.data() + offset, bytes, length);
    }
    m_packets.push_back({offset, length});
}

void MidiPacketList::Clear()
{
    m_bytes.clear();
    m_packets.clear();
}

std::span<const std::uint8_t> MidiPacketList::Packet(std::size_t index) const
{
    const Extent& extent = m_packets.at(index);
    return {m_bytes.data() + extent.offset, extent.length};
}

namespace {

std::mutex g_systemLock;
std::shared_ptr<IMidiSystem> g_system;

}  // namespace

std::shared_ptr<IMidiSystem> GetMidiSystem()
{
    std::lock_guard lock(g_systemLock);
    if (!g_system) {
        // The development backend, when asked for, in place of the sequencer.
        const char* socketPath = std::getenv(kMidiSocketVariable);
        g_system = socketPath && *socketPath ? CreateSocketMidiSystem(socketPath) : CreateAlsaMidiSystem();
    }
    return g_system;
}

void SetMidiSystem(std::shared_ptr<IMidiSystem> system)
{
    std::lock_guard lock(g_systemLock);
    g_system = std::move(system);
}
