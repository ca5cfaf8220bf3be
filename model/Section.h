#pragma once
// The interfaces through which everything outside the parameter model reaches a section: every
// section (ISection), the sound sections with effect and child sections (ISoundSection), the
// sections over an array of stored items (IGlobalArraySection), listeners (ISectionSink) and the
// child lists of a sound section (ISectionList).
//
// Threads: pages and browsers call sections on the main thread; the MIDI read thread reaches them
// through received changes; the host's automation may call the automation section on its own
// thread. Every parameter operation takes the owning remote synthesizer's model lock.

#include <cstdint>
#include <string>

#include "model/ParamDesc.h"

namespace Z6200 {

class IBank;

// Origin of a change, handed unchanged from a put or a received change to the change hook.
enum eChgSource : std::int32_t {
  eChgSourceEditor = 0,
  eChgSourceRemote = 2,
  eChgSourceRTC = 5,
};

// Put flags.
inline constexpr unsigned kPutNotify = 0x1;    // run the change hook after the write
inline constexpr unsigned kPutSend = 0x2;      // send the written value to the synthesizer
inline constexpr unsigned kPutForce = 0x8000;  // write disabled and read-only rows too
inline constexpr unsigned kPutAll = 0xFF;

// Section events, posted to the section's own dispatcher handler.
inline constexpr long kSectionEventReinitialized = 1;
inline constexpr long kSectionEventPropsChanged = 2;
inline constexpr long kSectionEventParamChanged = 3;

inline constexpr unsigned kNoIndex = 0xFFFFFFFFu;

// Handed to a reinitialisation caused by a mode change or a received current-sound dump: the mode
// before and the mode after.
struct SModeChangeInfo {
  std::uint8_t previousMode;
  std::uint8_t newMode;
};

class ISectionSink;

class ISection {
public:
  virtual ~ISection() = default;
  // Main thread.
  virtual bool AdviseSink(ISectionSink* sink) = 0;
  // Main thread; also from inside a notification.
  virtual bool UnadviseSink(ISectionSink* sink) = 0;
  // The operations below: any thread.
  virtual unsigned GetParamCount() const = 0;
  virtual int GetParamIDByIndex(unsigned index) const = 0;
  virtual unsigned GetIndexByParamID(int id) const = 0;
  virtual bool GetParamDescByIndex(unsigned index, PARAMDESC* out) const = 0;
  virtual bool GetParamDesc(int id, PARAMDESC* out) const = 0;
  virtual int GetParamI(int id) const = 0;
  virtual int GetParamI_AvoidToCallISectionsPrepareParamDesc(int id) const = 0;
  virtual int PutParamI(int id, int value) = 0;
  virtual int PutParamIEx(int id, int value, unsigned flags, eChgSource source) = 0;
  virtual std::string GetParamS(int id) const = 0;
  virtual std::string PutParamS(int id, const char* text) = 0;
  virtual std::string PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) = 0;
  virtual unsigned RawSize() const = 0;
  virtual unsigned RawGet(void* dst, unsigned offset, unsigned count) const = 0;
  virtual unsigned RawPut(const void* src, unsigned offset, unsigned count) = 0;
  // The program's oscillator mode where a section has one.
  virtual int GetOSCMode() const { return 0; }
};

class ISectionList {
public:
  virtual ~ISectionList() = default;
  // Any thread.
  virtual unsigned GetCount() const = 0;
  // Null when the index is not below the count. Any thread.
  virtual ISection* GetAt(unsigned index) = 0;
};

class ISoundSection : public ISection {
public:
  // The section (this one or a child) that serves a public id. Any thread.
  virtual bool FindSectionByPID(int id, ISection** out) = 0;
  // Children owned by the sound section, or null. Any thread.
  virtual ISection* GetIFX1() = 0;
  virtual ISection* GetIFX2() = 0;
  virtual ISection* GetIFX3() = 0;
  virtual ISection* GetIFX4() = 0;
  virtual ISection* GetIFX5() = 0;
  virtual ISection* GetMFX1() = 0;
  virtual ISection* GetMFX2() = 0;
  virtual ISection* GetTFX() = 0;
  virtual ISection* GetOSC() = 0;
  virtual ISectionList* GetTrack() = 0;
  // -1 for combinations and the multi. Any thread.
  virtual int GetOSCMode() = 0;
  using ISection::GetOSCMode;
};

class IGlobalArraySection : public ISection {
public:
  // Main thread.
  virtual std::uint64_t Select(unsigned item, unsigned subItem) = 0;
  // Item in the low half. Any thread.
  virtual std::uint64_t GetSelection() const = 0;
  virtual unsigned GetCurSel() const = 0;
  // Main thread.
  virtual std::uint64_t PutCurSel(unsigned item) = 0;
  // Owned by the section. Any thread.
  virtual IBank* GetNames() = 0;
  virtual unsigned GetCurrentDataSize() = 0;
  virtual void* GetCurrentData() = 0;
};

// Called on the main thread with the section's lock held; a sink may call back into the section
// and may remove itself or another sink.
class ISectionSink {
public:
  virtual ~ISectionSink() = default;
  virtual void OnSectionReinitialized(ISection* section) = 0;
  virtual void OnSectionParamPropsChanged(ISection* section, int id) = 0;
  virtual void OnSectionParamChanged(ISection* section, int id) = 0;
};

}  // namespace Z6200
