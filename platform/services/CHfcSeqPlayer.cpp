/*
 * Loads or borrows one MIDI track, turns elapsed time into ticks and sends out the channel
 * messages that come due. Milliseconds and samples pass through ConvertToTicks into
 * AddTimeByTicks, which counts down to the next event, has Decode handle it and reads the
 * following delta-time. The read position thus alternates between events and delta-times, and a
 * decoder that succeeds must leave it just behind its event. A track must be loaded before Start,
 * and advancing does nothing until Start has run.
 */
#include "platform/services/CHfcSeqPlayer.h"

#include "platform/CHfcFile.h"
#include "platform/HfcMemory.h"
#include "platform/HfcSystem.h"
#include "platform/services/HfcResource.h"

#include <climits>
#include <cmath>
#include <cstring>

long CHfcSeqPlayer::sm_iMaxSeqDataLen = 268435456;

namespace {

constexpr size_t kHeaderBytes = 14;  // the header chunk is taken to be 6 bytes long
constexpr size_t kTrackStart = 22;   // after the header and the first track's tag and length
constexpr long kDefaultTempo = 500000;

unsigned ReadBe16(const unsigned char* p) { return (unsigned(p[0]) << 8) | p[1]; }
uint32_t ReadBe32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// 60,000,000 / bpm, truncated; false when that is no usable tempo (bpm 0, negative, not finite,
// or so small that the quotient leaves 32 bits), so that no conversion ever divides by zero.
bool MicrosPerQuarter(float bpm, long* micros) {
  if (!std::isfinite(bpm) || bpm <= 0.0f) return false;
  const double q = 60000000.0 / double(bpm);
  // For example, 120 bpm gives 500000. On failure micros is left untouched, so callers passing
  // m_iCurTempo keep the tempo they had.
  if (!(q >= 1.0) || q > double(INT32_MAX)) return false;
  *micros = long(q);
  return true;
}

long ClampStep(long v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v); }

}  // namespace

CHfcSeqPlayer::CHfcSeqPlayer() = default;

CHfcSeqPlayer::~CHfcSeqPlayer() { Unload(); }

// Checks everything before it changes a member, so a refused image leaves the player as it was.
// The size test comes first because size - kTrackStart would wrap round for a shorter image: 30
// bytes leave room for a track of at most 8.
bool CHfcSeqPlayer::TakeImage(const unsigned char* image, size_t size, bool copy) {
  if (size < kTrackStart) return false;
  const uint32_t length = ReadBe32(image + 18);
  if (length > uint32_t(sm_iMaxSeqDataLen) || length > size - kTrackStart) return false;
  const unsigned char* track = image + kTrackStart;
  if (copy) {
    // An empty track still gets one byte, so m_pTrack is not null and the player counts as loaded.
    auto* owned = static_cast<unsigned char*>(HfcMemAlloc(length ? length : 1));
    if (!owned) return false;
    std::memcpy(owned, track, length);
    track = owned;
  }
  m_iTimeBase = long(ReadBe16(image + 12));  // SMPTE divisions count as ticks all the same
  m_pTrack = track;
  m_iTrackLen = long(length);
  m_bOwnsTrack = copy;
  m_iReadPos = 0;
  return true;
}

bool CHfcSeqPlayer::LoadSmfFromFile(const char* path) {
  Unload();
  if (!path) return false;
  CHfcFile file;
  if (!file.Open(path, CHfcFile::kModeRead)) return false;
  unsigned char head[kTrackStart];
  if (file.Read(head, long(kTrackStart)) != long(kTrackStart)) return false;
  const uint32_t length = ReadBe32(head + 18);
  if (length > uint32_t(sm_iMaxSeqDataLen)) return false;
  auto* track = static_cast<unsigned char*>(HfcMemAlloc(length ? length : 1));
  if (!track) return false;
  // Nothing is stored in the members until the whole track is read, so a short file only has this
  // buffer to give back.
  if (file.Read(track, long(length)) != long(length)) {
    HfcMemFree(track);
    return false;
  }
  m_iTimeBase = long(ReadBe16(head + 12));
  m_pTrack = track;
  m_iTrackLen = long(length);
  m_bOwnsTrack = true;
  m_iReadPos = 0;
  static_assert(kHeaderBytes + 8 == kTrackStart);
  return true;
}

bool CHfcSeqPlayer::LoadSmfFromResource(const char* type, long id) {
  Unload();
  tagHfcResource* resource = HfcGetResource(type, id);
  if (!resource) return false;
  const unsigned char* bytes = HfcLockResource(resource);
  if (!bytes) return false;
  if (resource->size >= kTrackStart) {
    HfcDebugPrintf("TimeBase = %d\n", int(ReadBe16(bytes + 12)));
    HfcDebugPrintf("Track Size = %d\n", int(ReadBe32(bytes + 18)));
  }
  // Copied because the resource is unlocked right after, while the player goes on reading the
  // track.
  const bool ok = TakeImage(bytes, resource->size, true);
  HfcUnlockResource(resource);
  return ok;
}

bool CHfcSeqPlayer::SetSmf(const unsigned char* image, size_t size) {
  if (!image) return false;
  Unload();
  return TakeImage(image, size, false);
}

bool CHfcSeqPlayer::Unload() {
  if (!m_pTrack) return false;
  // Stop calls the listener, also when Unload runs from the destructor, so a listener still set
  // must be alive then.
  Stop();
  if (m_bOwnsTrack) HfcMemFree(const_cast<unsigned char*>(m_pTrack));
  m_pTrack = nullptr;
  m_iTrackLen = 0;
  m_iReadPos = 0;
  m_bOwnsTrack = false;
  return true;
}

void CHfcSeqPlayer::RestartTrack() {
  m_iReadPos = 0;
  m_byRunningStatus = 0;
  // The first delta-time is skipped: the first event is due at once. A track too short to hold
  // it leaves the position at its end, and the first step then stops.
  GetVariableLengthNumber(m_pTrack, &m_iReadPos, m_iTrackLen);
  m_iTicksToNext = 0;
  m_iRemainder = 0;
  m_iCurTempo = kDefaultTempo;
}

void CHfcSeqPlayer::Start() {
  if (!m_pTrack) return;
  RestartTrack();
  m_bPlaying = true;
}

void CHfcSeqPlayer::SilenceAll() {
  for (unsigned c = 0; c < 16; ++c) {
    // Control change with controller 120 and value 0; the status runs from 0xB0 for the first
    // channel to 0xBF for the last.
    const unsigned char message[3] = {static_cast<unsigned char>(0xB0 + c), 120, 0};
    SendToListener(message, 3, 0);
  }
}

void CHfcSeqPlayer::Stop() {
  m_bPlaying = false;
  SilenceAll();
}

void CHfcSeqPlayer::Pause(bool paused) {
  SilenceAll();
  m_bPaused = paused;
}

void CHfcSeqPlayer::AddTimeByTicks(long ticks) {
  if (!m_bPlaying) return;
  m_iTicksToNext -= ClampStep(ticks);
  // Events fire once the counter is below zero, not at zero. After Start it is 0: a step of 10
  // makes it -10, the first event goes out, and a delta of 30 brings it to 20. A delta of 0 keeps
  // it negative, so the notes of a chord go out in the same step.
  while (m_iTicksToNext < 0) {
    if (!Decode()) {  // a track cut off inside an event ends where it is cut
      Stop();
      return;
    }
    // Tested after Decode, so the last event is still sent before the track ends.
    if (m_iReadPos >= m_iTrackLen) {
      if (m_bLooping) {
        RestartTrack();
      } else {
        Stop();
      }
      return;
    }
    const long delta = GetVariableLengthNumber(m_pTrack, &m_iReadPos, m_iTrackLen);
    if (delta < 0) {
      Stop();
      return;
    }
    m_iTicksToNext += delta;
  }
}

// Works in microseconds times the time base and carries the part below one tick to the next call.
// With time base 480 and tempo 500000, 10 ms is 4,800,000: 9 ticks, 300,000 left over. The next 10
// ms make 5,100,000: 10 ticks, 100,000 left over. The tempo is read before the events run, so a
// tempo event inside a step counts from the next conversion.
void CHfcSeqPlayer::ConvertToTicks(int64_t microsTimesTimeBase) {
  if (m_iCurTempo <= 0) return;
  const int64_t total = microsTimesTimeBase + m_iRemainder;
  const int64_t ticks = total / m_iCurTempo;
  m_iRemainder = total - ticks * m_iCurTempo;
  if (ticks > 0) AddTimeByTicks(long(ticks > INT32_MAX ? INT32_MAX : ticks));
}

void CHfcSeqPlayer::AddTimeByMilliseconds(long ms) {
  if (!m_bPlaying) return;
  ConvertToTicks(int64_t(ClampStep(ms)) * m_iTimeBase * 1000);
}

void CHfcSeqPlayer::AddTimeBySamples(long samples) {
  if (!m_bPlaying || !std::isfinite(m_fSampleRate) || m_fSampleRate <= 0.0f) return;
  // 441 samples at 44100 Hz are 10000 microseconds, which gives ConvertToTicks the same amount as
  // a 10 ms step.
  const float micros = float(int64_t(ClampStep(samples)) * 1000000) / m_fSampleRate;
  if (!std::isfinite(micros) || std::fabs(micros) >= 9.0e15f) return;
  ConvertToTicks(int64_t(micros) * m_iTimeBase);
}

void CHfcSeqPlayer::SetTempo(float bpm) {
  m_fFixedTempo = bpm;
  // In mode 0 the value is only stored, and takes effect when SetTempoMode(1) is called.
  if (m_iTempoMode == 1) MicrosPerQuarter(bpm, &m_iCurTempo);
}

void CHfcSeqPlayer::SetTempoMode(long mode) {
  if (mode != 0 && mode != 1) return;
  m_iTempoMode = mode;
  MicrosPerQuarter(mode == 1 ? m_fFixedTempo : m_fSongTempo, &m_iCurTempo);
}

// Changes the running tempo but neither stored one, so GetTempo does not show it, and a later
// tempo event in mode 0 or a restart replaces it.
void CHfcSeqPlayer::UpdateTempoBase(float bpm) { MicrosPerQuarter(bpm, &m_iCurTempo); }

float CHfcSeqPlayer::GetTempo(int mode) const {
  if (mode < 0) mode = int(m_iTempoMode);
  if (mode == 1) return m_fFixedTempo;
  if (mode == 0) return m_fSongTempo;
  return 0.0f;
}

void CHfcSeqPlayer::GetTitle(char* buffer, long size) const {
  if (buffer && size > 0) std::strncpy(buffer, "Title is...", size_t(size));
}

void CHfcSeqPlayer::SendToListener(const unsigned char* message, long length, long time) {
  if (m_pListener) m_pListener->OnHfcSeqPlayerMidiOut(message, length, time);
}

long CHfcSeqPlayer::GetVariableLengthNumber(const unsigned char* data, long* position, long length) {
  long value = 0;
  // A standard number has at most 4 bytes (28 bits); longer runs are read on without overflow.
  while (*position < length) {
    const unsigned char byte = data[(*position)++];
    // Each byte adds seven bits, high ones first, and a set top bit means another follows: 0x81
    // 0x48 gives 1 * 128 + 72 = 200.
    value = ((value << 7) & 0x0FFFFFFFL) | (byte & 0x7F);
    if (!(byte & 0x80)) return value;
  }
  return -1;
}

bool CHfcSeqPlayer::Decode() {
  if (m_iReadPos >= m_iTrackLen) return false;
  const unsigned char byte = m_pTrack[m_iReadPos++];
  if (byte == 0xF0 || byte == 0xF7) return DecodeSysEx();
  if (byte == 0xFF) return DecodeMetaEvent();
  // A set top bit marks a status byte; without it the byte is already the first data byte of a
  // message that reuses the last status.
  if (byte & 0x80) return DecodeNormalEvent(byte);
  return DecodeRunningStatus(byte);
}

bool CHfcSeqPlayer::DecodeSysEx() {
  const long count = GetVariableLengthNumber(m_pTrack, &m_iReadPos, m_iTrackLen);
  // Compared with what is left rather than added to the position, so a false length cannot move
  // the position past the track.
  if (count < 0 || count > m_iTrackLen - m_iReadPos) return false;
  m_iReadPos += count;
  return true;
}

bool CHfcSeqPlayer::DecodeMetaEvent() {
  if (m_iReadPos >= m_iTrackLen) return false;
  const unsigned char type = m_pTrack[m_iReadPos++];
  long count = GetVariableLengthNumber(m_pTrack, &m_iReadPos, m_iTrackLen);
  if (count < 0) return false;
  if (type == 0x51) count = 3;  // a tempo is always three bytes
  if (count > m_iTrackLen - m_iReadPos) return false;
  if (type == 0x51) {
    const unsigned char* p = m_pTrack + m_iReadPos;
    const long t = (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
    // A tempo of 0 would make the song infinitely fast and every conversion divide by zero.
    if (t > 0) {
      // Kept in the fixed mode too, so that going back to mode 0 resumes at the song's latest
      // tempo. The bytes 07 A1 20 are 500000, or 120 bpm.
      m_fSongTempo = 60000000.0f / float(t);
      if (m_iTempoMode == 0) m_iCurTempo = t;
    }
  }
  // Other types, the end-of-track event included, are just stepped over; it is the track length
  // that ends the song.
  m_iReadPos += count;
  return true;
}

bool CHfcSeqPlayer::SendChannelMessage(unsigned char status, unsigned char first) {
  unsigned char message[3] = {status, first, 0};
  long length = 2;
  // Program change (0xC0 to 0xCF) and channel pressure (0xD0 to 0xDF) carry one data byte, so
  // reading a second would swallow the next delta-time.
  if (status < 0xC0 || status > 0xDF) {
    if (m_iReadPos >= m_iTrackLen) return false;
    message[2] = m_pTrack[m_iReadPos++];
    length = 3;
  }
  SendToListener(message, length, 0);
  return true;
}

bool CHfcSeqPlayer::DecodeNormalEvent(unsigned char status) {
  if (m_iReadPos >= m_iTrackLen) return false;
  // Remembered for later events that leave the status out: after 90 3C 40, an event of just 3E 40
  // is sent as 90 3E 40.
  m_byRunningStatus = status;
  const unsigned char first = m_pTrack[m_iReadPos++];
  return SendChannelMessage(status, first);
}

bool CHfcSeqPlayer::DecodeRunningStatus(unsigned char data) {
  // Data before any status byte has nothing to run on; it is skipped.
  if (m_byRunningStatus == 0) return true;
  return SendChannelMessage(m_byRunningStatus, data);
}
