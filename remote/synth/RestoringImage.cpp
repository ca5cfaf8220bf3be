/*
 * Lends out the image of a restore under way by pointer, without copying it, so that other threads
 * can read the state being restored. Begin sets the pointer and End clears it; SaveSound and
 * CurrentBankName hold the same lock for the whole of their reading. End therefore waits for a
 * reader in progress, and once it has returned no reader still uses the image.
 */
#include "remote/synth/RestoringImage.h"

#include <utility>

#include "files/NativeStreamWriter.h"
#include "model/Mode.h"
#include "model/Sound.h"

namespace Z6200 {

void CRestoringImage::Begin(const CHUNK_REMOTESYNTH& image) {
  // Copied under the lock but called after it is released: an observer that asks for
  // CurrentBankName at once would otherwise block on the mutex this thread already holds.
  std::function<void()> observer;
  {
    std::lock_guard guard(m_lock);
    m_image = &image;
    observer = m_observer;
  }
  if (observer) observer();
}

void CRestoringImage::End() {
  std::lock_guard guard(m_lock);
  m_image = nullptr;
}

bool CRestoringImage::SaveSound(std::ostream& stream, FTYPE (*typeOf)(int soundMode), unsigned char variant,
                                ePCMSET set, bool* saved) {
  // Held until the writer returns, so typeOf must not call back into this object.
  std::lock_guard guard(m_lock);
  // *saved is left untouched here, so callers read it only after a true result.
  if (!m_image) return false;
  PERSISTPARAMS params{};
  params.type = typeOf(SavedModeOf(m_image->mode));
  params.pChunk = const_cast<CHUNK_REMOTESYNTH*>(m_image);  // which the writer only reads
  *saved = PersistSaveStream(stream, variant, &params, set);
  return true;
}

std::optional<CRestoringImage::SBankName> CRestoringImage::CurrentBankName(int number) {
  std::lock_guard guard(m_lock);
  if (!m_image) return std::nullopt;
  const CHUNK_REMOTESYNTH& image = *m_image;
  SBankName named;
  named.soundMode = SavedModeOf(image.mode);
  // The record the sound lists give for the sound: its name is its first bytes.
  const void* record = nullptr;
  unsigned size = 0;
  // A number out of range still gives the mode and bank; only the name stays empty.
  const bool inBank = number >= 0 && number < kSoundsPerBank;
  switch (named.soundMode) {
    case eModeCombiPlay:
      named.bank = image.combiSelection.bank;
      if (inBank && named.bank < kCombiBankCount) {
        record = image.combis[named.bank][number];
        size = kCombiSize;
      }
      break;
    case eModeProgPlay:
      named.bank = image.progSelection.bank;
      // A negative slot means the image has no records for this bank. The name then stays empty,
      // which RestoringSoundName answers from the sound lists.
      if (const int slot = ImageSlotOfBank(named.bank); inBank && slot >= 0) {
        record = &image.programs[slot][number];
        size = sizeof(CHUNK_PROG);
      }
      break;
    case eModeMulti:
      named.bank = 0;
      if (number >= 0 && number < kSongCount) {
        record = &image.songs[number];
        size = sizeof(CHUNK_SONG);
      }
      break;
    default: return std::nullopt;
  }
  if (record) {
    CSoundImpl sound;
    sound.Init(const_cast<void*>(record), size);  // which GetName only reads
    named.name = sound.GetName();
  }
  return named;
}

void CRestoringImage::SetObserver(std::function<void()> observer) {
  std::lock_guard guard(m_lock);
  m_observer = std::move(observer);
}

}  // namespace Z6200
