#pragma once
// What a section needs of the remote synthesizer that owns it: the main-thread dispatcher its
// notifications go through, the model variant, the MIDI transport, and the model lock.
//
// The model lock is one recursive lock per remote synthesizer. It guards the data image, the bank
// lists and name lists and every section's parameter operations: the MIDI read thread writes
// received values and runs section rules while the main thread reads and writes the same image. It
// is never held while waiting for the link (a send's completion, a reply) or while sleeping: a
// section's put asks for its send under the lock, and the transport makes it once the lock has
// been released (ModelLock.h).

#include <cstddef>
#include <cstdint>

#include "platform/AsyncDispatch.h"
#include "platform/CHfcCriticalSection.h"

namespace Z6200 {

enum BankMapSetting : std::int32_t {};

// What sections ask of the MIDI transport; the remote synthesizer's full transport (ISectionMIDI in
// remote/) extends it. The queries answer as an unconnected link would unless the transport says
// otherwise, so a link that only sends parameter changes stays valid.
class ISectionMIDI {
public:
  virtual ~ISectionMIDI() = default;
  // A parameter-change message; the status is 0x80000001 when the link is not connected. Asked for
  // under the model lock, it goes out once the caller has released the lock. Any thread.
  virtual std::uint32_t SendParamChange(unsigned char section, int id, int value) = 0;

  // The synthesizer's current mode as last reported. Any thread.
  virtual int GetMode() { return 0; }
  // The global MIDI channel, 0-15. Any thread.
  virtual int GetGlobalChannel() { return 0; }
  // Keeps the low byte of the channel. Any thread.
  virtual void SetGlobalChannel(int /*channel*/) {}
  // major << 16 | minor << 8 | release; 0 until known. Any thread.
  virtual unsigned GetSystemVersion() { return 0; }
  // 0 without the Tessel board, 1 or 2 with it. Any thread.
  virtual int HasOPBTessel() { return 0; }
  virtual bool HasOPBM256() { return false; }
  virtual bool HasOPBFireWire() { return false; }
  // A short message stamped in microseconds. Any thread.
  virtual std::uint32_t SendShortMsg(std::int64_t /*timeUs*/, const void* /*bytes*/, unsigned /*length*/) {
    return kNotConnected;
  }
  // The universal master volume (0-0x3FFF). Any thread.
  virtual std::uint32_t SendMasterVolumeChange(unsigned /*volume*/) { return kNotConnected; }
  // A drum-kit parameter addressed by kit, key and parameter number. Any thread.
  virtual std::uint32_t SendDrumkitParamChange(unsigned /*kit*/, unsigned /*key*/, int /*param*/, int /*value*/) {
    return kNotConnected;
  }

  static constexpr std::uint32_t kNotConnected = 0x80000001u;

  // Whether a song is playing on the synthesizer.
  virtual bool GetSongRunning() { return false; }
  // The current song's timbre set; the payload is read during the call only (under the model lock,
  // a copy goes out once the lock has been released). Main thread.
  virtual std::int32_t SendCurSongTimbreDump(const void* /*data*/, unsigned /*length*/) { return kFailed; }

  static constexpr std::int32_t kFailed = static_cast<std::int32_t>(kNotConnected);
};

// The MIDI clock source and bank-map settings the global section pushes to its owner.
enum MIDIClock : std::int32_t {};

class IHostProxy {
public:
  virtual ~IHostProxy() = default;
  // The remote synthesizer's dispatcher; never null while sections are bound. Any thread.
  virtual IAsyncDispatch* GetDisp() = 0;
  // Any thread.
  virtual unsigned GetPMID() = 0;
  // Any thread.
  virtual ISectionMIDI* GetRemoteMidi() = 0;
  // The model lock of this remote synthesizer. Any thread.
  virtual CHfcCriticalSection& GetModelLock() = 0;

  // The three modes of the owner (the image's mode byte, the virtual mode, the sound mode) and the
  // current sound's tempo in hundredths of a BPM. Any thread.
  virtual int GetRemoteMode() { return 0; }
  virtual int GetRemoteVirtualMode() { return GetRemoteMode(); }
  virtual int GetRemoteSoundMode() { return GetRemoteMode(); }
  virtual int GetRemoteTempo() { return 12000; }
  // True when the editor runs in its own host rather than inside a plug-in host. Any thread.
  virtual bool GetStandAlone() { return false; }
  // Settings of the global data the owner keeps in step (clock source, bank map, the process-wide
  // global channel of the channel converters). Any thread.
  virtual void SetExtCtlState(MIDIClock /*clock*/) {}
  virtual void SetBankMap(BankMapSetting /*map*/) {}
  virtual void SetGlobalChannel(int /*channel*/) {}
  // A stored value of a section changed: an edit, a received change or a raw write. Any thread, model lock held;
  // the owner only takes note here (it tells whoever keeps its data later, without the lock).
  virtual void OnSectionDataChanged() {}
  // Such a change was just posted for OnSectionDataChanged, on the thread that wrote it. Any thread, model lock held.
  virtual void OnSectionChangePosted() {}
  // A stored value of a section was written into the record at data, told or not: the owner counts it at once (a
  // told change reaches OnSectionDataChanged later, through the dispatcher). Any thread, model lock held.
  virtual void OnSectionDataWritten(const void* /*data*/) {}
  // The same for size bytes written at data (a raw write, which may span records).
  virtual void OnSectionRangeWritten(const void* data, std::size_t /*size*/) { OnSectionDataWritten(data); }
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
