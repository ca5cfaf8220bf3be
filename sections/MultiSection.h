#pragma once
// The section of Sequencer mode over the current song's timbre set: the sixteen tracks with their
// sounds and mixer settings, the song's effects, audio inputs, pads, drum track, vocoder and Plexa
// setup. It shares its rules with the combination play section (at its own ids) and adds the
// current track and the song tempo, which it keeps itself, and the track-sound puts of the remote
// synthesizer.
//
// Threads: main thread; OnRcvMIDIParam, the rules it starts and the track-sound puts of received
// changes on the MIDI read thread. Every operation holds the model lock.

#include "model/AccessorStr.h"
#include "sections/SoundPlaySection.h"

namespace Z6200 {

class CMultiSectionImpl;
extern template class CSoundPlaySectionT<CMultiSectionImpl, CMultiTrackSectionImpl, CMultiToneAdjustSectionImpl>;

class CMultiSectionImpl
    : public CSoundPlaySectionT<CMultiSectionImpl, CMultiTrackSectionImpl, CMultiToneAdjustSectionImpl> {
public:
  static const SPlayLayout kLayout;
  static constexpr unsigned kTimbreSetOffset = 23469680;
  static constexpr int kCurrentTrack = 0x5900;
  static constexpr int kTempo = 0x5901;

  // image: the whole data image. Main thread, once, after the combination sections.
  void Init(IHostProxy* host, CRTCSectionImpl* rtc, void* image, ISection* global, ISection* progPlay,
            ISection* progEdit);

  // The MIDI channel of track 0-15, -1 for another index. Any thread.
  int GetTrackMIDICh(int track) const;
  // Sets the number within the bank of track 0-15, keeping the bank; notified, not sent. Any
  // thread (the MIDI read thread for received sound changes).
  void PutTrackSound(int track, int program);
  // Sets bank and number of track 0-15 from a sound address ({bank, number}, as SOUNDINDEX); the
  // caller's number is reduced to its low seven bits in place. Notified, not sent. Any thread (the
  // MIDI read thread for received sound changes).
  template <class TSound>
  requires requires(TSound& s) {
    s.bank;
    s.number;
  }
  void PutTrackSound(int track, TSound& sound) {
    if (track < 0 || track >= kTimbreCount) return;
    sound.number = static_cast<decltype(sound.number)>(sound.number & 0x7F);
    PutTrackSoundIndex(track, int(sound.bank), int(sound.number));
  }

  // A text put of the current track with the send flag sends the whole timbre set instead of the
  // one parameter. Main thread.
  std::string PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) override;

  // Section state the remote synthesizer reads and writes directly. Any thread.
  int GetCurTrack() const;
  void SetCurTrack(int track);
  int GetSongTempo() const;
  void SetSongTempo(int tempo);

  // ---- hooks of the shared play rules (any thread, model lock held) ----
  void InitTimbre(int n, IHostProxy* host, const TABLEDESC& table, void* image, void* data, const void* initImage,
                  ISection* progEdit, CRTCSectionImpl* rtc);
  void PrepareOwnRows(PARAMDESC* desc) const;
  void PrepareModuleChannel(PARAMDESC* /*desc*/) const {}
  void OnOwnParamChanged(int id, eChgSource source);

private:
  void PutTrackSoundIndex(int track, int bank, int number);

  ISection* m_pGlobal = nullptr;
  std::uint16_t m_tempo = 12000;
  mutable std::uint8_t m_curTrack = 0;
  // The sixteen local texts are 16 bytes apart: written through a 16-byte accessor, so a text
  // never runs into the next one.
  CAccessorStr<16> m_textAccessor;
};

}  // namespace Z6200
