#include "remote/synth/CompleteImage.h"

#include "files/NativeStreamWriter.h"
#include "model/RemoteImage.h"
#include "remote/link/CriticalSectionLock.h"

namespace Z6200 {

void CCompleteImage::Begin(const CHUNK_REMOTESYNTH& image, CHfcCriticalSection& modelLock, const FXBFILTERINFO& filter,
                           const RTCSTAT& rtcStat, std::uint8_t mode, bool initialOnly, std::uint32_t heldBanks) {
  std::function<void()> observer;
  {
    std::lock_guard guard(m_lock);
    if (m_depth++ > 0) return;
    auto copy = std::make_unique<CHUNK_REMOTESYNTH>();
    {
      CCriticalSectionLock model(modelLock);
      *copy = image;
    }
    copy->mode = mode;
    m_copy = std::move(copy);
    m_params = PERSISTPARAMS{};
    m_params.pChunk = m_copy.get();
    m_params.filter = filter;
    m_params.rtcStat = rtcStat;
    m_params.heldBanks = heldBanks;
    m_initialOnly = initialOnly;
    observer = m_observer;
  }
  if (observer) observer();
}

void CCompleteImage::End() {
  std::lock_guard guard(m_lock);
  if (m_depth == 0 || --m_depth > 0) return;
  m_copy.reset();
  m_params.pChunk = nullptr;
}

bool CCompleteImage::Running() const {
  std::lock_guard guard(m_lock);
  return m_depth > 0;
}

bool CCompleteImage::Save(std::ostream& stream, FTYPE type, unsigned index, unsigned char variant, ePCMSET set,
                          bool* saved) {
  std::lock_guard guard(m_lock);
  if (m_depth == 0) return false;
  // A bank chunk of initial data would overwrite the synthesizer's memory with nothing when restored: there is none.
  if (type == kFTypeBankChunk && m_initialOnly) {
    *saved = false;
    return true;
  }
  PERSISTPARAMS params = m_params;
  params.type = type;
  params.index = index;
  *saved = PersistSaveStream(stream, variant, &params, set);
  return true;
}

bool CCompleteImage::HoldsOnlyInitialData(bool* initialOnly) const {
  std::lock_guard guard(m_lock);
  if (m_depth == 0) return false;
  *initialOnly = m_initialOnly;
  return true;
}

void CCompleteImage::SetObserver(std::function<void()> observer) {
  std::lock_guard guard(m_lock);
  m_observer = std::move(observer);
}

}  // namespace Z6200
