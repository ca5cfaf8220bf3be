#pragma once
// What a section needs of the remote synthesizer that owns it: the main-thread dispatcher its
// notifications go through, the model variant, the MIDI transport, and the model lock.
//
// The model lock is one recursive lock per remote synthesizer. It guards the data image, the bank
// lists and name lists and every section's parameter operations: the MIDI read thread writes
// received values and runs section rules while the main thread reads and writes the same image. It
// is never held while waiting for a reply from the synthesizer or while sleeping.

#include <cstdint>

#include "platform/AsyncDispatch.h"
#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

class IRemoteMIDI {
public:
  virtual ~IRemoteMIDI() = default;
  // Queues a parameter-change message for the sender thread without waiting for it; the status is
  // 0x80000001 when the link is not connected. Any thread.
  virtual std::uint32_t SendParamChange(unsigned char section, int id, int value) = 0;
};

class IHostProxy {
public:
  virtual ~IHostProxy() = default;
  // The remote synthesizer's dispatcher; never null while sections are bound. Any thread.
  virtual IAsyncDispatch* GetDisp() = 0;
  // Any thread.
  virtual unsigned GetPMID() = 0;
  // Any thread.
  virtual IRemoteMIDI* GetRemoteMidi() = 0;
  // The model lock of this remote synthesizer. Any thread.
  virtual CHfcCriticalSection& GetModelLock() = 0;
};

// Holds a recursive lock for a scope; a null lock is no lock.
class CCriticalSectionGuard {
public:
  explicit CCriticalSectionGuard(CHfcCriticalSection* cs) : m_pCs(cs) {
    if (m_pCs != nullptr) m_pCs->Lock();
  }
  ~CCriticalSectionGuard() {
    if (m_pCs != nullptr) m_pCs->Unlock();
  }
  CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
  CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;

private:
  CHfcCriticalSection* m_pCs;
};

// A host's model lock; null without a host (an unbound section has no data to guard).
inline CHfcCriticalSection* ModelLockOf(IHostProxy* host) { return host != nullptr ? &host->GetModelLock() : nullptr; }

}  // namespace Z6200
