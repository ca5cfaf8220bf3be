#pragma once
// The parts the plug-in object wires together but does not define: the remote synthesizer, the
// editor window object, the option-board stream and the editor's process-wide caches. Each comes
// from its own subsystem through IZ62VstParts; tests hand in fakes.

#include "remote/synth/IRemoteSynth.h"
#include "stream/IOPBFWFsConvertManager.h"
#include "stream/IOPBFWStreamHost.h"

#include <cstdint>
#include <functional>
#include <string>

class AEffEditor;
class AudioEffect;

// The file flows a host's own menu may ask the editor for.
enum class EZ62VstFileFlow { BankOpen, BankSaveAs, PresetImport, PresetExport };

// What the plug-in object needs of its editor window object.
class IZ62VstEditor {
public:
  virtual ~IZ62VstEditor() = default;
  // The same object as the base classes keep it: they delete it through this pointer.
  virtual AEffEditor* GetVstEditor() = 0;
  // Message thread. Attaches itself with setEditor and registers as a remote-synthesizer sink.
  virtual bool Initialize() = 0;
  // Message thread.
  virtual void Uninitialize() = 0;
  // MIDI worker or MIDI read thread. Queues a message for the editor's idle; never waits.
  virtual void MidiIn(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Message thread. Starts the file flow in the open window; nothing when the window is closed.
  virtual void RunFileFlow(EZ62VstFileFlow) {}
  // Any thread. True while the open window runs its idle from its own timer: a host's idle call
  // then has nothing to do.
  virtual bool IdlesOnItsOwn() const { return false; }
  // Any thread. True while no window is open and no close has left anything of one behind: a host's close then has
  // nothing to do.
  virtual bool HasNothingToClose() const { return false; }
};

// A sound's address {bank, number} as the remote synthesizer's model keeps it; 255, 255 for none.
struct SZ62VstSound {
  uint8_t bank;
  uint8_t number;
};

// What the plug-in reads of one automation parameter's description.
struct SZ62VstParamDesc {
  int id;
  int minimum;
  int maximum;
  char name[32];
  char unit[32];
};

// The model records the plug-in object reads and writes through the remote synthesizer: the
// current sound, the sequencer tracks' sounds and channels, the sound names, the automation and
// setup sections. They are the model's own types, so they reach the plug-in here as plain values;
// the implementation calls the remote synthesizer's operations of the same names. Every operation
// may run on any thread: the remote synthesizer guards its model itself.
class IZ62VstSynthModel {
public:
  virtual ~IZ62VstSynthModel() = default;
  // GetCurSound of the remote synthesizer.
  virtual SZ62VstSound GetCurSound() = 0;
  // PutCurSound: selects the sound (a program change, with a mode change when needed).
  virtual void PutCurSound(SZ62VstSound sound) = 0;
  // PutCurTimbreSound with a sound index: mode 4 only, the track's bank and program.
  virtual void PutCurTimbreSound(int mode, int track, SZ62VstSound sound) = 0;
  // GetBankMap: 1 when bank-select MSB 0x3F addresses the synthesizer's own banks.
  virtual int GetBankMap() = 0;
  // The MIDI channel of the sequencer's current track: multi section parameter 0x5900 names
  // the track n, its track section's parameter 0x2304 + 256 * n holds the channel.
  virtual int GetSeqCurTrackMIDICh() = 0;
  // The name of sound number of bank in the sound list of mode (GetAllSounds); false when the
  // list, the bank or the sound is missing.
  virtual bool GetSoundName(int mode, int bank, int number, std::string* name) = 0;
  // The automation section (GetAutomation): description entry index (false without one), and
  // the value, write and display text of a parameter id.
  virtual bool GetAutomationParamDesc(int index, SZ62VstParamDesc* desc) = 0;
  virtual int GetAutomationParamI(int id) = 0;
  virtual int PutAutomationParamI(int id, int value) = 0;
  virtual std::string GetAutomationParamS(int id) = 0;
  // Main thread. changed runs on the main thread after a value behind the automation section may
  // have changed (a write, a received change, a reload of a section it forwards to); null stops it.
  virtual void WatchAutomation(std::function<void()> changed) = 0;
  // GetParamS of the setup section (GetSetup).
  virtual std::string GetSetupParamS(int id) = 0;
};

struct SOPBFWStreamParams {
  IOPBFWStreamHost* host;
  Z6200::IRemoteSynth* synth;
  bool standalone;
  bool instrument;
  int numInputs;
  int numOutputs;
};

class IZ62VstParts {
public:
  virtual ~IZ62VstParts() = default;
  // Host's thread. The image cache, the form registry and the font manager, in this order;
  // false when one fails, after counting down again the ones that had initialised (the
  // plug-in object then never calls UninitializeCaches).
  virtual bool InitializeCaches() = 0;
  // Host's thread. Counts each cache down once, in the reverse order.
  virtual void UninitializeCaches() = 0;
  // Message thread. Null when there is none; the caller owns the result.
  virtual Z6200::IRemoteSynth* CreateRemoteSynth(AudioEffect* effect) = 0;
  // Any thread. Whether CreateEditor makes an editor in this build (the host reads it before anything is made).
  virtual bool HasEditor() const { return true; }
  // Message thread. Null when this build has no editor; the base classes own the result.
  virtual IZ62VstEditor* CreateEditor(AudioEffect* effect, Z6200::IRemoteSynth* synth) = 0;
  // Message thread. May throw; the caller owns the result.
  virtual IOPBFWFsConvertManager* CreateStream(const SOPBFWStreamParams& params) = 0;
  // Message thread. The model behind synth; null without one. The caller owns the result.
  virtual IZ62VstSynthModel* CreateSynthModel(Z6200::IRemoteSynth* synth) = 0;
  // Any thread. The option-board device's input and output latencies in frames at 48 kHz from
  // its last latency setting; both 0 when no device was ever set up.
  virtual void GetDeviceLatencies(long* input, long* output) = 0;
};

// The parts this build has.
IZ62VstParts& Z62VstBuildParts();
