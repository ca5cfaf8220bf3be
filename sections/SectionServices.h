#pragma once
// What the global-side sections ask of their owner beyond IHostProxy, and of the plug-in object.
//
// The remote synthesizer implements IRemoteSynthServices next to IHostProxy; sections reach it by a
// cross cast of their host and skip the call when the host is not one. The plug-in object
// implements IPlugInHostInfo; the setup section applies its two plug-in rules only when it got one.

namespace Z6200 {

class CExBankList;
class IStringConverter;

class IRemoteSynthServices {
public:
  virtual ~IRemoteSynthServices() = default;
  // The converter naming drum kits 0-152; owned by the remote synthesizer. Main thread.
  virtual IStringConverter* GetDrumKitName() = 0;
  // The expansion multisample banks (the RAM banks first), owned by the remote synthesizer; null
  // when it keeps none. Main thread.
  virtual CExBankList* GetMultisampleBankList() { return nullptr; }
  // The 4,208-byte record of a stored program (General MIDI banks included) and the record of a
  // preset drum kit (index 0-8, kit numbers 144-152) of the read-only storage; null when the owner
  // keeps none. Any thread.
  virtual const void* GetProgramFromStorage(int /*bank*/, int /*number*/) { return nullptr; }
  virtual const void* GetPresetDrumKit(int /*index*/) { return nullptr; }
  // The current track of the song (0-15) as the multi section's current-track parameter was set;
  // the owner keeps it in the song's state. Any thread, model lock held.
  virtual void SetSeqCurTrack(int /*track*/) {}
  // Settings the setup section applies at once. Main thread.
  virtual void SetMIDIOUTtoDAW(bool on) = 0;
  virtual void SetPrgChgToGUI(bool on) = 0;
  virtual bool SetFWLatency(long frames) = 0;
  virtual void SetCpuLoad(int load) = 0;
};

class IPlugInHostInfo {
public:
  virtual ~IPlugInHostInfo() = default;
  // Results of the plug-in's one-time host detection and its build kind. Main thread.
  virtual bool IsHostStandalone() = 0;
  virtual bool IsHostAUWrapper() = 0;
  virtual bool IsHostRTASWrapper() = 0;
  virtual bool IsInst() = 0;
};

// Asked by the real-time-control section before it applies a received controller to a timbre or
// track; implemented by the timbre sections. A section without it accepts every controller.
class IControlChangeFilter {
public:
  virtual ~IControlChangeFilter() = default;
  // Any thread, model lock held.
  virtual bool IsEnableControlChange(unsigned cc) const = 0;
};

}  // namespace Z6200
