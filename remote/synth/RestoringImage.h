#pragma once
// The image a host's restore sends to the synthesizer, offered for the length of the send, before it is applied: a
// host's chunk asked for meanwhile is made of it, the state the host restores, rather than wait for the send's end.
// The send only reads the image, and it is not written while offered.

#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "files/PersistParams.h"
#include "model/RemoteImage.h"

namespace Z6200 {

class CRestoringImage {
public:
  // Main thread, model lock not held. Offers image, which must outlive the offer, then tells the observer.
  void Begin(const CHUNK_REMOTESYNTH& image);
  // Main thread. Ends the offer once a save that reads the image has ended.
  void End();
  // Any thread. While an image is offered: writes its current sound, of the type typeOf gives for the image's sound
  // mode (the play mode of its mode, as the restore applies it), and returns true with the writer's result in
  // *saved; false when none is offered.
  bool SaveSound(std::ostream& stream, FTYPE (*typeOf)(int soundMode), unsigned char variant, ePCMSET set, bool* saved);
  // What a host reads of the offered image's current bank, as the restore leaves it: its sound mode (the play mode of
  // its mode) and that mode's selected bank, and the name of sound number there, read as the sound lists read it, when
  // the image holds that bank (a read-only one is not in it, and no restore changes its names). Any thread; nothing
  // when no image is offered.
  struct SBankName {
    int soundMode = 0;
    int bank = 0;
    std::optional<std::string> name;
  };
  std::optional<SBankName> CurrentBankName(int number);
  // Called on the main thread, model lock not held, whenever an image is offered. Any thread; null: none.
  void SetObserver(std::function<void()> observer);

private:
  std::mutex m_lock;
  const CHUNK_REMOTESYNTH* m_image = nullptr;
  std::function<void()> m_observer;
};

// Offers an image for as long as it lives.
class CRestoringImageScope {
public:
  CRestoringImageScope(CRestoringImage& offer, const CHUNK_REMOTESYNTH& image) : m_offer(offer) {
    m_offer.Begin(image);
  }
  ~CRestoringImageScope() { m_offer.End(); }
  CRestoringImageScope(const CRestoringImageScope&) = delete;
  CRestoringImageScope& operator=(const CRestoringImageScope&) = delete;

private:
  CRestoringImage& m_offer;
};

}  // namespace Z6200
