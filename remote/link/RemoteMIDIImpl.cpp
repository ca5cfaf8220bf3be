/*
 * Sets up and tears down the link to the synthesizer and turns its short messages into callbacks.
 * Both forms of Connect go through StartConnection, try ports with an identity inquiry and end in
 * FinishConnection, which keeps the link only when a mode and state request succeeds and otherwise
 * calls Disconnect. One current input decides whose messages and loss reports count; those of
 * other ports are dropped. Bank select bytes are collected per slot until a program change uses
 * them, and the inquiry and state records have a lock of their own.
 */
#include "remote/link/RemoteMIDIImpl.h"

#include <cstdarg>
#include <cstdio>

#include "platform/midi/MidiSystem.h"
#include "platform/services/HfcAlert.h"
#include "remote/link/CMIDIOut.h"
#include "remote/link/IRemoteMIDICallback.h"
#include "remote/link/LinkTime.h"
#include "model/RemoteImage.h"
#include "remote/link/RemoteStatus.h"
#include "remote/link/SysExWire.h"

namespace Z6200 {

namespace {

constexpr const char* kProductName = "J7 Editor";
constexpr const char* kSearchingText = "Searching...";
constexpr std::uint8_t kNoBank = 0xFF;
// Longer than the due messages of a disconnect take to leave; a frozen test clock must not hang it.
constexpr unsigned kDisconnectDrainMs = 2000;
const MIDIDevKey kEmptyKey(kDevTypeNone, "", nullptr, 0);

// Inputs of other types are not opened by either Connect. An output must have the type of its
// input, so this limits the outputs as well.
bool IsLinkPortType(eDevType type) { return type == kDevTypeSynth || type == kDevTypeMaker; }

}  // namespace

CRemoteMIDIImpl* RemoteMIDICreate() { return new CRemoteMIDIImpl(); }

std::string GetModalCaption(unsigned, bool standalone) { return standalone ? "J7 Editor" : "J7Editor"; }

// Longer results are cut to 255 characters, which can happen to a label made of two long port
// names. The arguments must match the format, as with printf.
std::string formatstring(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The name depends on the list: the second of two synth ports is "USB-MIDI #2", while a lone one
// is plain "USB-MIDI". A key that is not in the list gives an empty string.
std::string MIDIPortDisplayName(const std::vector<MIDIDevKey>& list, const MIDIDevKey& key) {
  int position = 0;
  int sameType = 0;
  for (const MIDIDevKey& k : list) {
    if (k.devType != key.devType) continue;
    ++sameType;
    // Only the first match sets the position, but the count runs on to the end, because the total
    // decides whether a number is shown.
    if (position == 0 && k == key) position = sameType;
  }
  if (position == 0) return {};
  const char* name = key.devType == kDevTypeSynth   ? "USB-MIDI"
                     : key.devType == kDevTypeMaker ? "FW-MIDI"
                     : key.devType == kDevTypeAVC   ? "AV/C-MIDI"
                                                    : nullptr;
  if (name == nullptr) return "Unknown";
  return sameType >= 2 ? std::string(name) + " #" + std::to_string(position) : std::string(name);
}

CRemoteMIDIImpl::CRemoteMIDIImpl() {
  m_inquiry.makerId = kMakerId;
  for (auto& b : m_bankMSB) b = 0;
  for (auto& b : m_bankLSB) b = 0;
}

CRemoteMIDIImpl::~CRemoteMIDIImpl() {
  // The inputs were opened with this object as their receiver, so they must be closed before its
  // members go.
  Disconnect();
  StopSender();
  m_notify.Stop();
}

// Ends any earlier link, then starts the sender and the notifier and lists the ports anew. The
// progress object is made ready before the window is asked for.
bool CRemoteMIDIImpl::StartConnection(IRemoteMIDICallback* callback, bool standalone, bool* windowShown) {
  Disconnect();
  AttachInput(nullptr, callback);
  Receive().Reserve(kHeaderReserve, kBodyReserve);
  InitializeProgress(standalone);
  // On this return *windowShown has not been written, so the caller must have set it to false.
  if (!StartSender()) return false;
  m_connected = false;
  m_standalone = standalone;
  m_notify.Start(callback);
  *windowShown = UIActivate();
  BuildMidiDeviceArray();
  return true;
}

// When the system gives no input or output object, that list simply stays empty and the search
// finds no pair.
void CRemoteMIDIImpl::BuildMidiDeviceArray() {
  m_inKeys.clear();
  m_outKeys.clear();
  RenewEndedMidiSystem();  // a device that serves since the last search is found
  if (std::unique_ptr<IMIDIIn> in{MIDIInCreate()}) in->AppendEnumDevices(&m_inKeys);
  if (std::unique_ptr<IMIDIOut> out{MIDIOutCreate()}) out->AppendEnumDevices(&m_outKeys);
}

// Answers null both when no port object can be made and when it does not open, so a port held by
// the caller is an open one.
std::unique_ptr<IMIDIIn> CRemoteMIDIImpl::OpenInputPort(const MIDIDevKey& key) {
  std::unique_ptr<IMIDIIn> port(MIDIInCreate());
  if (port && !port->Open(&key, this, 1024, 2048)) port.reset();
  return port;
}

bool CRemoteMIDIImpl::OpenOutput(const MIDIDevKey& key) {
  m_output = std::make_unique<CMIDIOut>();
  // The input is left out here; RunInquiry attaches one for each pair it tries.
  SetPorts(m_output.get(), nullptr);
  if (m_output->Open(&key, 4, 1024, CMIDIOut::kCapacity)) return true;
  CloseOutput();
  return false;
}

void CRemoteMIDIImpl::CloseOutput() {
  // The pointer is withdrawn before the port is closed and destroyed, so that it is not left
  // behind in use. The current input stays as it is.
  SetPorts(nullptr, m_currentInput.load());
  if (m_output) m_output->Close();
  m_output.reset();
}

// Sets which input counts: OnMIDIShort and OnMIDISourceGone compare their port with
// m_currentInput. Null makes them ignore every port.
void CRemoteMIDIImpl::AttachInput(IMIDIIn* input, IRemoteMIDICallback* callback) {
  m_callback = callback;
  SetCallback(callback);
  m_currentInput = input;
  SetPorts(m_output.get(), input);
}

std::int32_t CRemoteMIDIImpl::TryPair(const MIDIDevKey& outKey, const MIDIDevKey& inKey, IMIDIIn* input,
                                      std::uint32_t total, std::uint32_t count) {
  const std::string label = formatstring("\"%s\" -> \"%s\"", outKey.name.c_str(), inKey.name.c_str());
  UIProgress(total, count, label.c_str());
  UIWait(50);
  return RunInquiry(input);
}

std::int32_t CRemoteMIDIImpl::RunInquiry(IMIDIIn* input) {
  AttachInput(input, m_callback.load());
  SXRequest inquiry;
  // The universal identity request, with device ID 0x7F, which addresses every device.
  inquiry.header = {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
  inquiry.flags = kSXSend | kSXAwaitReply;
  inquiry.transmitSize = 6;
  inquiry.expected = 15;
  inquiry.reply = SXSig{0xF0, 0x7E, 0xFF, 0x06, 0x02, 0x42};
  inquiry.timeoutMs = kInquiryTimeoutMs;
  const std::int32_t status = RunSession(inquiry);
  // After a failure the input is detached, so whatever it still reports is ignored. After a
  // success it stays attached and becomes the link's input.
  if (status < 0) AttachInput(nullptr, m_callback.load());
  return status;
}

bool CRemoteMIDIImpl::AcceptPair(const MIDIDevKey& outKey, const MIDIDevKey& inKey) {
  m_outKey = outKey;
  m_inKey = inKey;
  // Takes the major number out of the packed version: major 2, minor 1, release 3 pack to
  // 0x020103, and the shift leaves 2, which passes.
  if (((GetSystemVersion() >> 16) & 0xFF) >= 2) {
    m_connected = true;
    return true;
  }
  HfcMessageBoxForWindow(kOldSystemText, kProductName, m_parent, 0, 4);
  return false;
}

bool CRemoteMIDIImpl::FinishConnection(bool found, bool windowShown) {
  if (windowShown) UIDeactivate();
  // The order matters: the request goes out only for an accepted pair, and a failed request leads
  // to Disconnect just as a failed search does.
  if (found && m_connected && SendModeAndStateReq() >= 0) return true;
  Disconnect();
  return false;
}

bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone) {
  bool found = false;
  bool windowShown = false;
  try {
    if (!StartConnection(callback, standalone, &windowShown)) return FinishConnection(false, windowShown);

    // Each input is opened once, before the outputs, as each output is tried against all of them.
    std::vector<OpenInput> inputs;
    for (const MIDIDevKey& key : m_inKeys) {
      if (!IsLinkPortType(key.devType)) continue;
      if (auto port = OpenInputPort(key)) inputs.push_back({std::move(port), key});
    }
    // An upper limit, since pairs of unlike types and outputs that do not open count here but are
    // never tried. With 3 outputs and 2 inputs it is 6; if 3 pairs are tried, the positions
    // reported are 0, 1 and 2.
    const auto total = static_cast<std::uint32_t>(m_outKeys.size() * inputs.size());
    UIConfigure(kSearchingText, total, total, 0);
    std::uint32_t count = 0;
    for (const MIDIDevKey& outKey : m_outKeys) {
      if (found || UIIsAborted()) break;
      if (!OpenOutput(outKey)) continue;
      for (OpenInput& input : inputs) {
        if (UIIsAborted()) break;
        if (input.key.devType != outKey.devType) continue;
        const std::int32_t status = TryPair(outKey, input.key, input.port.get(), total, count++);
        if (status >= 0) {
          // Moved out before the version check, so the closing loop below finds null here and
          // leaves the link's port open.
          m_input = std::move(input.port);
          found = AcceptPair(outKey, input.key);
          // Also reached when AcceptPair refused the version: m_input is set by then, so the outer
          // loop ends too, and FinishConnection closes the link.
          break;
        }
      }
      if (!m_input)
        CloseOutput();
      else
        break;
    }
    for (OpenInput& input : inputs) {
      if (input.port) input.port->Close();
    }
    return FinishConnection(found, windowShown);
  } catch (...) {
    // A port that failed in an unexpected way: nothing stays open.
    return FinishConnection(false, windowShown);
  }
}

bool CRemoteMIDIImpl::Connect(IRemoteMIDICallback* callback, bool standalone, std::string port) {
  // Returns before StartConnection, so a link that is up is not touched.
  if (port.empty()) return false;
  bool windowShown = false;
  try {
    if (!StartConnection(callback, standalone, &windowShown)) return FinishConnection(false, windowShown);
    std::unique_ptr<IMIDIIn> input;
    const MIDIDevKey* inKey = nullptr;
    for (const MIDIDevKey& key : m_inKeys) {
      if (!IsLinkPortType(key.devType) || MIDIPortDisplayName(m_inKeys, key) != port) continue;
      input.reset(MIDIInCreate());
      if (!input) continue;  // the next port of that name may be made
      // Points into m_inKeys, which must not be rebuilt while the pointer is in use.
      inKey = &key;
      if (!input->Open(&key, this, 1024, 2048)) input.reset();
      // The first port of that name settles it even if it did not open; then no output is looked
      // for.
      break;
    }
    const MIDIDevKey* outKey = nullptr;
    if (input) {
      for (const MIDIDevKey& key : m_outKeys) {
        // The name is formed within the output list, so "#2" means the second output of the type,
        // which is taken to belong to the second input.
        if (key.devType == inKey->devType && MIDIPortDisplayName(m_outKeys, key) == port) {
          outKey = &key;
          break;
        }
      }
    }
    bool found = false;
    if (outKey && OpenOutput(*outKey)) {
      UIConfigure(kSearchingText, 1, 1, 0);
      if (TryPair(*outKey, *inKey, input.get(), 1, 0) >= 0) {
        m_input = std::move(input);
        found = AcceptPair(*outKey, *inKey);
      }
    }
    // Null when the pair answered, as the port then belongs to m_input.
    if (input) input->Close();
    return FinishConnection(found, windowShown);
  } catch (...) {
    return FinishConnection(false, windowShown);
  }
}

void CRemoteMIDIImpl::Disconnect() {
  // What is already due leaves before the port closes: the last short messages (Local Control
  // given back to the keyboard) must not be dropped with the queue.
  if (m_output) m_output->DrainDue(LinkMicroseconds(), kDisconnectDrainMs);
  // The sender and the notifier stop before the ports they may use are closed.
  StopSender();
  m_notify.Stop();
  // From here on late messages and loss reports are turned away at the port comparison.
  m_currentInput = nullptr;
  SetPorts(nullptr, nullptr);
  if (m_input) {
    m_input->Close();  // waits for a read procedure or a notification that still runs
    m_input.reset();
  }
  // Cleared only after the close, because a loss report still running until then could have set
  // it.
  m_lostInput = nullptr;
  CloseOutput();
  m_connected = false;
  m_standalone = false;
  SetGlobalChannel(0);
  m_mode = 0;
  // No received pair can equal 0xFFFF, as a program number has at most seven bits.
  m_progPair = 0xFFFF;
  m_combiPair = 0xFFFF;
  m_songPair = 0xFFFF;
  m_bankMap = false;
  {
    // The lock covers the two records only and is released before the calls that follow.
    std::lock_guard lock(m_recordLock);
    m_inquiry = {};
    m_modeState = {};
  }
  OnModeChanged();
  Session().End();
  Receive().End();
  m_callback = nullptr;
  SetCallback(nullptr);
  m_outKey = kEmptyKey;
  m_inKey = kEmptyKey;
}

bool CRemoteMIDIImpl::GetConnectionState(MIDIDevKey* out, MIDIDevKey* in, DEVICEINQUIRYDATA* inquiry,
                                         MODEANDSTATE* state) {
  if (out) *out = m_outKey;
  if (in) *in = m_inKey;
  std::lock_guard lock(m_recordLock);
  if (inquiry) *inquiry = m_inquiry;
  if (state) *state = m_modeState;
  return m_connected.load();
}

// A received data byte is at most 0x7F, so 0xFF marks a slot that has had no bank select in this
// mode. BankOf matches no such MSB and answers its fallback.
void CRemoteMIDIImpl::OnModeChanged() {
  for (auto& b : m_bankMSB) b = kNoBank;
  for (auto& b : m_bankLSB) b = kNoBank;
}

// The bank is in the high byte and the number in the low one: bank 3, program 5 is 0x0305. A song
// has its number alone.
std::uint16_t CRemoteMIDIImpl::GetBnkPgmPair() {
  switch (m_mode.load()) {
    case 0: return m_combiPair.load();
    case 2: return m_progPair.load();
    case 4: return m_songPair.load();
    default: return 0;
  }
}

int CRemoteMIDIImpl::GetDevType() { return m_output ? m_output->GetDevType() : 0; }

unsigned CRemoteMIDIImpl::GetSystemVersion() {
  std::lock_guard lock(m_recordLock);
  return static_cast<unsigned>(m_inquiry.versionMajor) << 16 | m_inquiry.versionMinor << 8 | m_inquiry.versionRelease;
}

// Answers 0 without valid state or without the option, otherwise 1 or 2 by the lowest bit of the
// extension.
int CRemoteMIDIImpl::HasOPBTessel() {
  std::lock_guard lock(m_recordLock);
  if (m_modeState.validity != MODEANDSTATE::kValid || !(m_modeState.options & 1)) return 0;
  return 1 + (m_modeState.extension & 1);
}

bool CRemoteMIDIImpl::HasOPBM256() {
  std::lock_guard lock(m_recordLock);
  return m_modeState.validity == MODEANDSTATE::kValid && (m_modeState.options & 4);
}

bool CRemoteMIDIImpl::HasOPBFireWire() {
  std::lock_guard lock(m_recordLock);
  return m_modeState.validity == MODEANDSTATE::kValid && (m_modeState.options & 2);
}

void CRemoteMIDIImpl::Fake_FullOption() {
  std::lock_guard lock(m_recordLock);
  // Sets the three bits the HasOPB methods test; the extension's lowest bit makes HasOPBTessel
  // answer 2.
  m_modeState.options = 0x07;
  m_modeState.extension = 0x11;
  m_modeState.validity = MODEANDSTATE::kValid;
}

// The bank map decides which MSB the ordinary banks need, 0x3F or 0x00. LSB 0 to 5 give the same
// bank number and 8 to 14 give 17 to 23; 6 and 7 give the fallback.
int CRemoteMIDIImpl::BankOf(std::uint8_t msb, std::uint8_t lsb, int fallback) const {
  if (msb == 0x78) return eBankGMDrums;
  if (msb == 0x79) return lsb + 6;
  if (msb != (m_bankMap.load() ? 0x3F : 0x00)) return fallback;
  if (lsb <= 5) return lsb;
  if (lsb >= 8 && lsb <= 14) return lsb + 9;
  return fallback;
}

void CRemoteMIDIImpl::OnMIDISourceGone(IMIDIIn* port) {
  // A port of the search that found nothing, or one already closed, is no loss.
  if (port == nullptr || port != m_currentInput.load()) return;
  // Stored before the notification, since OnLinkLost takes the port from here. Its exchange
  // empties the member, so one loss is told once.
  m_lostInput = port;
  m_connected = false;
  NotifyLinkLost();
}

void CRemoteMIDIImpl::OnLinkLost() {
  // Only the connection's own input: a port the search tried, or a link disconnected since, has nothing to tell.
  IMIDIIn* lost = m_lostInput.exchange(nullptr);
  if (lost == nullptr || lost != m_input.get()) return;
  if (IRemoteMIDICallback* callback = m_callback.load()) callback->OnLinkLost(this);
}

void CRemoteMIDIImpl::OnMIDIShort(IMIDIIn* port, std::int64_t time, const std::uint8_t* data, unsigned length) {
  if (port == nullptr || port != m_currentInput.load() || data == nullptr || length == 0) return;
  IRemoteMIDICallback* callback = m_callback.load();
  if (!callback) return;
  try {
    const std::uint8_t s = data[0];
    const std::uint8_t d1 = length > 1 ? data[1] & 0x7F : 0;
    const std::uint8_t d2 = length > 2 ? data[2] & 0x7F : 0;
    const int n = s & 0x0F;
    const int mode = m_mode.load();
    const bool globalChannel = n == m_channel.load();
    if (mode == 4 && (s == 0xFC || s == 0xFA || s == 0xFB)) {
      const bool running = s != 0xFC;
      // The exchange fetches the old state in the same step, so the callback can tell a real
      // change from a repeat.
      const bool previous = m_songRunning.exchange(running);
      callback->OnRcvPlayStopContinue(this, s, running, previous);
    }
    if ((s & 0xF0) == 0xB0 && length >= 3 && (d1 == 0 || d1 == 32)) {
      auto& target = d1 == 0 ? m_bankMSB : m_bankLSB;
      if (mode == 4) {
        if (m_songRunning) {
          // Several timbres may listen on one channel, so the byte goes to each slot whose channel
          // matches. In the other modes slot 0 serves alone.
          for (int t = 0; t < 16; ++t) {
            if (callback->GetCurTimbreMIDICh(this, 4, t) == n) target[t] = d2;
          }
        }
      } else if (globalChannel) {
        target[0] = d2;
      }
    } else if ((s & 0xF0) == 0xC0 && length >= 2) {
      if (mode == 4) {
        if (m_songRunning) {
          for (int t = 0; t < 16; ++t) {
            if (callback->GetCurTimbreMIDICh(this, 4, t) == n)
              callback->OnRcvTimbreSound(this, 4, t, BankOf(m_bankMSB[t], m_bankLSB[t], -1), d1);
          }
        }
      } else if ((mode == 0 || mode == 1) && globalChannel) {
        int bank = m_bankLSB[0];
        // In these modes the bank comes from the LSB alone, and values above 7 move down by one: 8
        // gives 7 and 9 gives 8.
        if (bank > 7) bank -= 1;
        if (mode == 0) m_combiPair = static_cast<std::uint16_t>((bank & 0xFF) << 8 | d1);
        callback->OnRcvProgramChange(this, static_cast<eBankID>(bank), d1);
      } else if ((mode == 2 || mode == 3) && globalChannel) {
        // Without a usable bank select the program counts as one of bank 0.
        const int bank = BankOf(m_bankMSB[0], m_bankLSB[0], 0);
        if (mode == 2) m_progPair = static_cast<std::uint16_t>((bank & 0xFF) << 8 | d1);
        callback->OnRcvProgramChange(this, static_cast<eBankID>(bank), d1);
      }
    } else if (s == 0xF3 && mode == 4 && length >= 2) {
      m_songPair = d1;
      callback->OnRcvProgramChange(this, static_cast<eBankID>(0), d1);
    }
    // The raw message follows the specific callbacks, also when one of them has already handled
    // it.
    callback->OnRcvShortMsg(this, time, data, length, static_cast<eChgSource>(5));
  } catch (...) {
    // A handler's failure must not reach the MIDI read thread.
  }
}

}  // namespace Z6200
