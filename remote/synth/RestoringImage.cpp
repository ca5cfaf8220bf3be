#include "remote/synth/RestoringImage.h"

#include <utility>

#include "files/NativeStreamWriter.h"
#include "model/Mode.h"

namespace Z6200 {

void CRestoringImage::Begin(const CHUNK_REMOTESYNTH& image) {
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
  std::lock_guard guard(m_lock);
  if (!m_image) return false;
  PERSISTPARAMS params{};
  params.type = typeOf(SavedModeOf(m_image->mode));
  params.pChunk = const_cast<CHUNK_REMOTESYNTH*>(m_image);  // which the writer only reads
  *saved = PersistSaveStream(stream, variant, &params, set);
  return true;
}

void CRestoringImage::SetObserver(std::function<void()> observer) {
  std::lock_guard guard(m_lock);
  m_observer = std::move(observer);
}

}  // namespace Z6200
