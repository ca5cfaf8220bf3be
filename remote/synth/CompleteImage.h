#pragma once
// The last complete data image while a transfer rewrites the live one (a connection's receive-all or recall, a
// receive-all from the menu): a copy taken as the transfer begins, with what a chunk of it carries, from which a
// host's chunk is made until the transfer ends. A host asking for its state then neither waits for the transfer
// nor gets a half-received image.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>

#include "files/PersistParams.h"
#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class CCompleteImage {
public:
  // Main thread, model lock not held. The first of nested begins copies the image under the model lock, with the
  // chunk's filter, real-time control state and mode, then tells the observer.
  // initialOnly: the image holds only initial data (never received, loaded nor edited), of which a bank chunk is
  // none. heldBanks: the set of banks with data that a bank chunk of it records (PERSISTPARAMS::heldBanks).
  void Begin(const CHUNK_REMOTESYNTH& image, CHfcCriticalSection& modelLock, const FXBFILTERINFO& filter,
             const RTCSTAT& rtcStat, std::uint8_t mode, bool initialOnly, std::uint32_t heldBanks = 0);
  // Main thread. The last end lets the copy go.
  void End();
  // Any thread.
  bool Running() const;
  // Any thread. While a transfer runs, writes the copy as a stream of type and returns true with the writer's
  // result in *saved; false when none runs.
  bool Save(std::ostream& stream, FTYPE type, unsigned index, unsigned char variant, ePCMSET set, bool* saved);
  // Any thread. While a transfer runs, true with whether the copy holds only initial data in *initialOnly.
  bool HoldsOnlyInitialData(bool* initialOnly) const;
  // Called on the main thread, model lock not held, whenever a transfer begins. Any thread; null: none.
  void SetObserver(std::function<void()> observer);

private:
  mutable std::mutex m_lock;  // taken before the model lock
  int m_depth = 0;
  std::unique_ptr<CHUNK_REMOTESYNTH> m_copy;
  PERSISTPARAMS m_params{};
  bool m_initialOnly = false;
  std::function<void()> m_observer;
};

// Begins a transfer for as long as it lives.
class CCompleteImageScope {
public:
  CCompleteImageScope(CCompleteImage& image, const std::function<void()>& begin) : m_image(image) { begin(); }
  ~CCompleteImageScope() { m_image.End(); }
  CCompleteImageScope(const CCompleteImageScope&) = delete;
  CCompleteImageScope& operator=(const CCompleteImageScope&) = delete;

private:
  CCompleteImage& m_image;
};

}  // namespace Z6200
