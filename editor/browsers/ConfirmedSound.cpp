#include "editor/browsers/ConfirmedSound.h"

#include "model/Section.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

// The command that sends the sounds of a mode, and its flag for the current sound (the edit buffer) alone.
constexpr int kTransmitSounds = 3;
constexpr int kCurrentSound = 1;

std::vector<std::uint8_t> EditBufferOf(Z6200::IRemoteSynth& synth, int soundMode) {
  std::vector<std::uint8_t> bytes;
  if (Z6200::ISoundSection* buffer = synth.GetEditBuffer(soundMode)) {
    bytes.resize(buffer->RawSize());
    bytes.resize(buffer->RawGet(bytes.data(), 0, static_cast<unsigned>(bytes.size())));
  }
  return bytes;
}

}  // namespace

CConfirmedSound CConfirmedSound::Take(Z6200::IRemoteSynth& synth) {
  CConfirmedSound taken;
  taken.m_mode = synth.GetMode();
  taken.m_soundMode = synth.GetSoundMode();
  taken.m_sound = synth.GetCurSound();
  taken.m_buffer = EditBufferOf(synth, taken.m_soundMode);
  return taken;
}

bool CConfirmedSound::Reinstate(Z6200::IRemoteSynth& synth) const {
  if (!synth.IsEnableProgramChangeProgBank(m_soundMode, Z6200::eBankID(m_sound.bank), m_sound.number)) return false;
  if (synth.GetMode() != m_mode) synth.PutMode(m_mode);
  if (synth.GetSoundMode() != m_soundMode) return false;
  // Selected again, the sound is the stored record the restore left there; the edit buffer then gets the user's.
  if (!(synth.GetCurSound() == m_sound) && !(synth.PutCurSound(m_sound) == m_sound)) return false;
  if (m_buffer.empty() || EditBufferOf(synth, m_soundMode) == m_buffer) return true;
  Z6200::ISoundSection* buffer = synth.GetEditBuffer(m_soundMode);
  if (!buffer) return false;
  buffer->RawPut(m_buffer.data(), 0, static_cast<unsigned>(m_buffer.size()));
  unsigned long status = 0;
  return synth.ExecCommand(kTransmitSounds, m_soundMode, -1, -1, kCurrentSound, &status);
}
