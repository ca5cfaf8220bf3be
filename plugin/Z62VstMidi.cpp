// The host MIDI path: host, editor and synthesizer MIDI go into three fifos, and the worker
// thread passes host and editor MIDI to the synthesizer with time stamps and synthesizer MIDI
// back to the host. On the way it counts sounding notes, remembers bank selects and turns host
// program changes into sound selections.

#include "plugin/Z62Vst.h"

#include "platform/HfcSystem.h"
#include "platform/midi/MidiMessageLength.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr int kSourceEditor = 4;
constexpr int kSourceHost = 6;
constexpr int kModeSequencer = 4;
constexpr int kNoBank = -1;

// Now, at millisecond resolution, in microseconds.
int64_t MillisecondStamp() { return int64_t(HfcGetSystemTimeMs()) * 1000; }

// The bank a sequencer track takes from its bank select; kNoBank keeps the track's bank.
int TrackBank(uint8_t msb, uint8_t lsb, uint8_t bankMapMsb) {
  int bank = kNoBank;
  if (msb == 0x78)
    bank = 16;
  else if (msb == 0x79)
    bank = lsb + 6;
  else if (msb == bankMapMsb && lsb <= 5)
    bank = lsb;
  else if (msb == bankMapMsb && lsb >= 8 && lsb <= 14)
    bank = lsb + 9;
  return bank < 128 ? bank : kNoBank;
}

// The bank of a program change in a sound mode (not the sequencer).
int SoundModeBank(int mode, uint8_t msb, uint8_t lsb, uint8_t bankMapMsb) {
  if (mode == 0 || mode == 1) return lsb > 7 ? lsb - 1 : lsb;
  if (mode != 2 && mode != 3) return 0;
  if (msb == 0x78) return 16;
  if (msb == 0x79) return lsb + 6;
  if (msb == bankMapMsb) {
    if (lsb <= 5) return lsb;
    if (lsb >= 8 && lsb <= 14) return lsb + 9;
  }
  return 0;
}

}  // namespace

int32_t Z62Vst::processEvents(VstEvents* events) {
  if (!events) return 1;
  bool hadMidi = false;
  bool bypassed = IsBypassed();
  for (int32_t i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    if (!event || event->type != kVstMidiType) continue;  // system exclusive and the rest are not passed on
    hadMidi = true;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    if (!bypassed && m_pMasterFifo &&
        m_pMasterFifo->Push(uint8_t(midi->midiData[0]), uint8_t(midi->midiData[1]), uint8_t(midi->midiData[2]),
                            uint32_t(midi->deltaFrames))) {
      if (MidiInObserverProc observer = m_midiInObserver.load(std::memory_order_acquire))
        observer(m_midiInObserverRefCon, *midi);
    }
  }
  if (hadMidi) {
    m_blockTimeStamp.store(MillisecondStamp(), std::memory_order_relaxed);
    m_workerEvent.Set();
  }
  return 1;
}

void Z62Vst::SetMidiInObserver(MidiInObserverProc proc, void* refCon) {
  m_midiInObserver.store(nullptr, std::memory_order_release);
  m_midiInObserverRefCon = refCon;
  m_midiInObserver.store(proc, std::memory_order_release);
}

int Z62Vst::GlobalMidiChannel() { return m_pRemoteSynth ? m_pRemoteSynth->GetGlobalChannel() & 15 : 0; }

void Z62Vst::MidiInFromGUI(uint8_t status, uint8_t data1, uint8_t data2) {
  if (IsBypassed() || !m_pGUIFifo) return;
  m_pGUIFifo->Push(status, data1, data2, 0);
  m_workerEvent.Set();
}

void Z62Vst::MidiInFromTarget(uint8_t status, uint8_t data1, uint8_t data2) {
  if (IsBypassed() || !GetMIDIOUTtoDAW() || !m_pTargetFifo) return;
  m_pTargetFifo->Push(status, data1, data2, 0);
  m_workerEvent.Set();
}

void Z62Vst::MidiInFromMaster(uint8_t status, uint8_t data1, uint8_t data2, uint32_t time) {
  if (!IsBypassed() && m_pMasterFifo) m_pMasterFifo->Push(status, data1, data2, time);
}

void Z62Vst::CountNote(int row, int note, int delta) {
  if (row < 0 || row >= kNumNoteRows || note < 0 || note > 127) return;
  m_noteCounters[row][note].fetch_add(delta, std::memory_order_relaxed);
}

void Z62Vst::CountNoteMessage(int row, uint8_t status, uint8_t data1, uint8_t data2) {
  if ((status & 0xF0) == 0x80)
    CountNote(row, data1, -1);
  else if ((status & 0xF0) == 0x90)
    CountNote(row, data1, data2 ? 1 : -1);  // velocity 0 ends the note
}

void Z62Vst::NoteOn(int channel, int note, int, int64_t) { CountNote(channel, note, 1); }

void Z62Vst::NoteOff(int channel, int note, int64_t) { CountNote(channel, note, -1); }

int Z62Vst::GetNoteInfo(int note, uint32_t channelMask) const {
  if (note < 0 || note > 127) return 0;
  int sum = 0;
  for (int row = 0; row < kNumNoteRows; ++row)
    if (channelMask & (1u << row)) sum += m_noteCounters[row][note].load(std::memory_order_relaxed);
  return sum;
}

void* Z62Vst::ThreadProc() {
  while (m_workerRun.load()) {
    if (!m_workerEvent.Wait(XEvent::kInfinite) || !m_workerRun.load()) continue;
    // A cycle that removes nothing ends the run: a producer sets the event only after its
    // entry is complete, so an entry still being written is picked up on that set.
    for (;;) {
      int32_t counted = m_pMasterFifo->GetCount();
      int removed = MidiProcFromMaster(m_pMasterFifo.get(), -1);
      counted += m_pGUIFifo->GetCount();
      removed += MidiProcFromGUI(m_pGUIFifo.get(), -1);
      counted += m_pTargetFifo->GetCount();
      removed += MidiProcFromTarget(m_pTargetFifo.get(), -1);
      if (counted == 0 || removed == 0) break;
    }
  }
  return nullptr;
}

void Z62Vst::Echo(uint8_t status, uint8_t data1, uint8_t data2) {
  if (m_pEditor) m_pEditor->MidiIn(status, data1, data2);
}

void Z62Vst::ForwardMidi(int64_t time, const tagMidiData& message, int channel, int source) {
  uint8_t status = message.status;
  // System messages carry no channel: their low nibble is part of the status.
  if (status >= 0x80 && status < 0xF0) status = uint8_t((status & 0xF0) | (channel & 0x0F));
  const uint8_t bytes[3] = {status, message.data1, message.data2};
  if (m_pRemoteSynth)
    m_pRemoteSynth->RTMIDIOut(time, bytes, ShortMessageLength(message.status), static_cast<Z6200::eChgSource>(source));
  Echo(message.status, message.data1, message.data2);
}

void Z62Vst::SelectSoundFromProgramChange(int program) {
  if (!m_pModel) return;
  SBankSelect select = GetBankSelect(0);
  uint8_t bankMapMsb = m_pModel->GetBankMap() == 1 ? 0x3F : 0x00;
  int bank = 0;
  if (select.msb == 0xFF || select.lsb == 0xFF)
    bank = m_pModel->GetCurSound().bank;
  else
    bank = SoundModeBank(GetMode(), select.msb, select.lsb, bankMapMsb);
  m_pModel->PutCurSound({uint8_t(bank), uint8_t(program)});
}

void Z62Vst::SelectTrackSoundsFromProgramChange(int channel, int program) {
  uint8_t bankMapMsb = m_pModel && m_pModel->GetBankMap() == 1 ? 0x3F : 0x00;
  for (int track = 0; track < kNumBankSelects; ++track) {
    if (m_pRemoteSynth->GetCurTimbreMIDICh(kModeSequencer, track) != channel) continue;
    SBankSelect select = GetBankSelect(track);
    int bank = TrackBank(select.msb, select.lsb, bankMapMsb);
    if (bank == kNoBank)
      m_pRemoteSynth->PutCurTimbreSound(kModeSequencer, track, program);
    else if (m_pModel)
      m_pModel->PutCurTimbreSound(kModeSequencer, track, {uint8_t(bank), uint8_t(program)});
  }
}

int Z62Vst::MidiProcFromMaster(CMidiFifo* fifo, int channel) {
  int32_t n = fifo->GetCount();
  if (n <= 0) return 0;
  float rate = m_midiSampleRate.load(std::memory_order_relaxed);
  float frameLength = 1000000.f / (rate > 0 ? rate : 48000.f);
  int removed = 0;
  for (int32_t i = 0; i < n; ++i) {
    tagMidiData message;
    if (!fifo->Pop(&message)) break;
    ++removed;
    int ch = channel >= 0 ? channel : message.status & 0x0F;
    bool sequencer = m_pRemoteSynth && GetMode() == kModeSequencer;
    bool global = m_pRemoteSynth && !sequencer && m_pRemoteSynth->GetGlobalChannel() == ch;
    CountNoteMessage(ch, message.status, message.data1, message.data2);
    switch (message.status & 0xF0) {
      case 0xB0:
        if (message.data1 != 0 && message.data1 != 32) break;
        if (sequencer) {
          for (int track = 0; track < kNumBankSelects; ++track) {
            if (m_pRemoteSynth->GetCurTimbreMIDICh(kModeSequencer, track) == ch)
              StoreBankSelect(track, message.data1, message.data2);
          }
        } else if (global) {
          StoreBankSelect(0, message.data1, message.data2);
          return removed;  // the synthesizer selects banks through the program change below
        }
        break;
      case 0xC0:
        if (sequencer) {
          SelectTrackSoundsFromProgramChange(ch, message.data1);
        } else if (global) {
          SelectSoundFromProgramChange(message.data1);
          return removed;
        }
        break;
      case 0xF0:
        // Song position and transport: the synthesizer follows its own sequencer, not the
        // host's. A song position pointer travels in one entry with its data bytes, so only
        // that entry goes; the next messages are the host's own and are kept.
        if (message.status == 0xF2 || message.status == 0xFA || message.status == 0xFB || message.status == 0xFC)
          return removed;
        break;
      default: break;
    }
    int64_t stamp = m_blockTimeStamp.load(std::memory_order_relaxed);
    ForwardMidi(stamp + int64_t(float(message.time) * frameLength), message, ch, kSourceHost);
  }
  return removed;
}

int Z62Vst::MidiProcFromGUI(CMidiFifo* fifo, int channel) {
  int32_t n = fifo->GetCount();
  int removed = 0;
  for (int32_t i = 0; i < n; ++i) {
    tagMidiData message;
    if (!fifo->Pop(&message)) break;
    ++removed;
    int ch = channel >= 0 ? channel : message.status & 0x0F;
    CountNoteMessage(ch, message.status, message.data1, message.data2);
    ForwardMidi(MillisecondStamp(), message, ch, kSourceEditor);
  }
  return removed;
}

int Z62Vst::MidiProcFromTarget(CMidiFifo* fifo, int) {
  int32_t n = fifo->GetCount();
  if (n <= 0) return 0;
  // The list is made here, on the worker, never on the threads that fill the fifos.
  size_t listBytes = sizeof(VstEvents) + size_t(n) * sizeof(VstEvent*);
  std::unique_ptr<VstEvents, decltype(&std::free)> list(static_cast<VstEvents*>(std::calloc(1, listBytes)), &std::free);
  std::unique_ptr<VstMidiEvent[]> records(new (std::nothrow) VstMidiEvent[size_t(n)]());
  if (!list || !records) return 0;  // the entries stay queued
  int32_t filled = 0;
  int removed = 0;
  for (int32_t i = 0; i < n; ++i) {
    tagMidiData message;
    if (!fifo->Pop(&message)) break;
    ++removed;
    if (message.status >= 0xF0) continue;
    VstMidiEvent& record = records[size_t(filled)];
    record.type = kVstMidiType;
    record.byteSize = int32_t(sizeof(VstMidiEvent));
    record.flags = 1;  // played live
    record.midiData[0] = char(message.status);
    record.midiData[1] = char(message.data1);
    record.midiData[2] = char(message.data2);
    list->events[filled++] = reinterpret_cast<VstEvent*>(&record);
  }
  if (filled > 0) {
    list->numEvents = filled;
    list->reserved = 0;
    sendVstEventsToHost(list.get());
  }
  return removed;
}

void Z62Vst::OnRTMIDIIn(int64_t, const void* bytes, unsigned length) {
  if (IsBypassed()) return;
  uint8_t message[3] = {0, 0, 0};
  for (unsigned i = 0; i < length && i < 3 && bytes; ++i) message[i] = static_cast<const uint8_t*>(bytes)[i];
  int row = 0;
  if (m_pRemoteSynth) {
    int soundMode = int(m_pRemoteSynth->GetSoundMode());
    if (soundMode == 0 || soundMode == 2)
      row = m_pRemoteSynth->GetGlobalChannel();
    else if (soundMode == kModeSequencer && m_pModel)
      row = m_pModel->GetSeqCurTrackMIDICh();
  }
  CountNoteMessage(row, message[0], message[1], message[2]);
  if (message[0] < 0xF0) MidiInFromTarget(message[0], message[1], message[2]);
  Echo(message[0], message[1], message[2]);
}
