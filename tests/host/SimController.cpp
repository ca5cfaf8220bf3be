/*
 * Plays the device side of the host's dialogue. Each packet that reaches the destination goes to
 * Receive, which records it, compares its bytes with the known requests and replies from the
 * source through Answer and SendRaw. Channel, mode, answers and the record are shared between the
 * test's thread and the delivery thread under one lock. That lock is released before a reply is
 * sent.
 */
#include "tests/host/SimController.h"

#include <utility>

CSimController::CSimController(CVirtualMidiSystem& system, const std::string& name, int variant, int channel)
    : m_system(system), m_variant(variant), m_channel(channel) {
  m_source = system.AddSource({"VELD", name, name, name + " Out", true});
  // The callback keeps this pointer, so the controller must outlive deliveries to its destination.
  // Every packet is taken as one whole message; a message split over two packets would match no
  // request.
  m_destination = system.AddDestination({"VELD", name, name, name + " In", true}, [this](const MidiPacketList& list) {
    for (std::size_t i = 0; i < list.Count(); ++i) {
      const auto packet = list.Packet(i);
      Receive(Bytes(packet.begin(), packet.end()));
    }
  });
}

void CSimController::SetAnswers(const Answers& answers) {
  std::lock_guard lock(m_lock);
  m_answers = answers;
}

int CSimController::Channel() {
  std::lock_guard lock(m_lock);
  return m_channel;
}

bool CSimController::ExclusiveMode() {
  std::lock_guard lock(m_lock);
  return m_exclusive;
}

std::vector<CSimController::Bytes> CSimController::TakeReceived() {
  std::lock_guard lock(m_lock);
  return std::exchange(m_received, {});
}

void CSimController::SendEvent(int function, int b6, int b7) {
  // Channel() takes and releases the lock by itself, so nothing is held while sending. On channel
  // 3 the third byte becomes 0x43.
  const std::uint8_t c = std::uint8_t(Channel());
  SendRaw({0xF0, 0x42, std::uint8_t(0x40 | c), 0x6E, std::uint8_t(m_variant), std::uint8_t(function), std::uint8_t(b6),
           std::uint8_t(b7), 0xF7});
}

void CSimController::SendRaw(const Bytes& bytes) {
  MidiPacketList list;
  list.Add(bytes);
  m_system.Emit(m_source, std::move(list));
}

void CSimController::Answer(EReply reply, Bytes good, Bytes bad) {
  // For Missing nothing is sent, so the host's wait ends without a reply.
  if (reply != EReply::Missing) SendRaw(reply == EReply::Good ? good : bad);
}

void CSimController::Receive(const Bytes& m) {
  std::unique_lock lock(m_lock);
  // Recorded before any matching, so messages that are ignored below still show up in
  // TakeReceived.
  m_received.push_back(m);
  // A copy, because the answers are still read after the lock is released.
  const Answers answers = m_answers;
  const std::uint8_t v = std::uint8_t(m_variant);
  const std::uint8_t header = std::uint8_t(0x40 | m_channel);
  if (m == Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}) {
    const std::uint8_t family = m_variant == 2 ? 0x02 : 0x00;
    Bytes reply{0xF0, 0x7E, std::uint8_t(m_channel), 0x06, 0x02, 0x42, 0x6E, 0x00, family, 0x00, 1, 0, 2, 0, 0xF7};
    Bytes bad = reply;
    bad[8] = 0x01;  // a family member this host does not drive
    lock.unlock();
    Answer(answers.identity, reply, bad);
    return;
  }
  // Matched with fixed bytes, whatever channel and variant the controller has; the reply tells the
  // host both.
  if (m == Bytes{0xF0, 0x42, 0x40, 0x6E, 0x7F, 0x1E, 0x00, 0x01, 0xF7}) {
    Bytes reply{0xF0, 0x42, header, 0x6E, v, 0x1E, 0x05, 0x00, 0x03, 0x02, 0x02, 0x02, 0xF7};
    Bytes bad = reply;
    bad[6] = 0x04;
    lock.unlock();
    Answer(answers.query, reply, bad);
    return;
  }
  // Everything else is addressed to one channel; another channel's messages are not ours.
  if (m.size() < 9 || m[1] != 0x42 || m[2] != header || m[3] != 0x6E || m[4] != v) return;
  if (m[5] == 0x00 && m.size() == 9) {  // exclusive mode
    const bool on = m[7] == 0x01;
    const EReply reply = on ? answers.modeOn : answers.modeOff;
    // The mode changes only together with a good reply; after a bad or missing one the controller
    // stays as it was.
    if (reply == EReply::Good) m_exclusive = on;
    lock.unlock();
    const std::uint8_t ack = on ? 0x03 : 0x02;
    // The bad reply flips the lowest bit and so reports the opposite state: 0x02 for on, 0x03 for
    // off.
    Answer(reply, {0xF0, 0x42, header, 0x6E, v, 0x00, 0x00, ack, 0xF7},
           {0xF0, 0x42, header, 0x6E, v, 0x00, 0x00, std::uint8_t(ack ^ 0x01), 0xF7});
    return;
  }
  if (m[5] == 0x3F && m.size() >= 9) {  // initial data; the first moves the controller to its channel
    const int step = m[6] == 0x27 ? 0 : m[6] == 0x12 ? 1 : m[7] == 0x02 ? 2 : 3;
    // The header was built before this move, so the reply still carries the old channel. Moving
    // from 2 to 5, it answers with 0x42, and from then on accepts messages with 0x45.
    if (step == 0 && answers.initial[0] == EReply::Good) m_channel = m[9] & 0x0F;
    lock.unlock();
    Answer(answers.initial[step], {0xF0, 0x42, header, 0x6E, v, 0x1F, std::uint8_t(step), 0x00, 0xF7},
           {0xF0, 0x42, header, 0x6E, v, 0x1F, std::uint8_t(step), 0x01, 0xF7});
  }
}
