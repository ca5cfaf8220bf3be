#pragma once
// Plays the first track of a Standard MIDI File. The owner drives it by telling it how much time
// has passed (ticks, milliseconds or audio samples); every channel message that comes due goes to
// the listener as raw bytes. System-exclusive and meta events are skipped, tempo events followed.
// No lock, no thread: all calls for one player come from one thread (an audio callback may drive
// it, advancing never allocates), and the listener is called inside the advancing call.

#include <cstddef>
#include <cstdint>

class CHfcSeqPlayerListener {
public:
  virtual ~CHfcSeqPlayerListener() = default;
  // One complete message of 2 or 3 bytes; time is always 0.
  virtual void OnHfcSeqPlayerMidiOut(const unsigned char* message, long length, long time) = 0;
};

class CHfcSeqPlayer {
public:
  // The longest track the loaders accept, in bytes.
  static long sm_iMaxSeqDataLen;

  CHfcSeqPlayer();
  // Unloads (and so silences every channel when something is loaded).
  virtual ~CHfcSeqPlayer();
  CHfcSeqPlayer(const CHfcSeqPlayer&) = delete;
  CHfcSeqPlayer& operator=(const CHfcSeqPlayer&) = delete;

  // The loaders take the division from bytes 12-13 and the first track's length from bytes
  // 18-21; its events start at byte 22. Each fails, keeping nothing, when the bytes are not
  // all there or the track is longer than sm_iMaxSeqDataLen.
  bool LoadSmfFromFile(const char* path);
  bool LoadSmfFromResource(const char* type, long id);  // main thread (resources)
  // Plays the image in place; the caller keeps it alive until the next load or Unload. The size
  // is the image's real length: a track length that claims more is refused.
  bool SetSmf(const unsigned char* image, size_t size);
  // False when nothing is loaded.
  bool Unload();

  // From the beginning at 120 beats per minute; the first event is due at the first time step.
  void Start();
  // Sends All Sound Off on all 16 channels.
  void Stop();
  // Silences as Stop does; the owner stops advancing while paused.
  void Pause(bool paused);

  void AddTimeByTicks(long ticks);
  // Steps are 32-bit quantities; the conversion itself runs in 64 bits, so no step overflows.
  void AddTimeByMilliseconds(long ms);
  void AddTimeBySamples(long samples);

  void SetSampleRate(float hz) { m_fSampleRate = hz; }
  void SetTempo(float bpm);
  // 0 follows the song's tempo events, 1 plays at the fixed tempo; other modes are ignored.
  void SetTempoMode(long mode);
  void UpdateTempoBase(float bpm);
  // A negative mode means the current one: 1 the fixed tempo, 0 the song tempo, other 0.
  float GetTempo(int mode) const;
  void GetTitle(char* buffer, long size) const;

  void SetListener(CHfcSeqPlayerListener* listener) { m_pListener = listener; }
  void SendToListener(const unsigned char* message, long length, long time);

  // Reads one variable-length number at *position and moves *position past it; reads nothing
  // at or beyond length, and stops at length: -1 (position at length) when the number is cut off.
  static long GetVariableLengthNumber(const unsigned char* data, long* position, long length);

  bool IsPlaying() const { return m_bPlaying; }
  bool IsPaused() const { return m_bPaused; }
  long GetTimeBase() const { return m_iTimeBase; }
  long GetCurrentTempo() const { return m_iCurTempo; }  // microseconds per quarter note

private:
  bool TakeImage(const unsigned char* image, size_t size, bool copy);
  void RestartTrack();
  void ConvertToTicks(int64_t microsTimesTimeBase);
  // Each dispatches one event; false when the track ends inside it.
  bool Decode();
  bool DecodeSysEx();
  bool DecodeMetaEvent();
  bool DecodeNormalEvent(unsigned char status);
  bool DecodeRunningStatus(unsigned char data);
  bool SendChannelMessage(unsigned char status, unsigned char first);
  void SilenceAll();

  bool m_bPlaying = false;
  bool m_bPaused = false;
  bool m_bLooping = false;  // nothing sets it: the end of the track stops
  float m_fSampleRate = 44100.0f;
  long m_iTimeBase = 480;
  float m_fFixedTempo = 120.0f;
  float m_fSongTempo = 120.0f;
  long m_iTempoMode = 0;
  const unsigned char* m_pTrack = nullptr;
  long m_iReadPos = 0;
  long m_iTrackLen = 0;
  bool m_bOwnsTrack = false;
  unsigned char m_byRunningStatus = 0;
  long m_iCurTempo = 500000;
  int64_t m_iTicksToNext = 0;
  int64_t m_iRemainder = 0;  // shared by the millisecond and sample conversions
  CHfcSeqPlayerListener* m_pListener = nullptr;
};
