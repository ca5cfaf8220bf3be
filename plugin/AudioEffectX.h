/*
 * Gives a plug-in a default for each extended request, so that a derived class overrides only what
 * it supports. A host request enters through dispatcher and ends in one of the virtual methods,
 * where the inline defaults mostly answer false or 0 for "not supported". Methods defined in the
 * source file mainly carry requests the other way, to the host. The flag setters change the
 * effect's flags, which getPlugCategory and resume read later, so a plug-in sets them before the
 * host asks or resumes it.
 */
#pragma once
// The extended VST 2 base class: opcodes 25 to 79, the extended host calls, speaker
// arrangements and the flag setters of the later interface versions. Adds no members.

#include "plugin/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
  using AudioEffect::AudioEffect;

  // Host's calling thread. Opcodes 25 to 79 here, every other one in AudioEffect.
  intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

  // An override writes the name into the host's buffer and returns true; false tells the host that
  // there is no such program.
  virtual bool getProgramNameIndexed(int32_t /*category*/, int32_t /*index*/, char*) { return false; }
  virtual bool string2parameter(int32_t, char*) { return false; }
  virtual bool getParameterProperties(int32_t, VstParameterProperties*) { return false; }
  // Opens an edit of one parameter. Each call needs an endEdit with the same index, so that the
  // host can record the changes between them as one gesture.
  virtual bool beginEdit(int32_t index);
  virtual bool endEdit(int32_t index);
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }
  virtual int32_t beginLoadBank(VstPatchChunkInfo*) { return 0; }
  virtual int32_t beginLoadProgram(VstPatchChunkInfo*) { return 0; }
  virtual bool ioChanged();
  // Asks the host and returns the stored rate, which stays as it was when the host gives no
  // positive answer.
  virtual float updateSampleRate();
  virtual int32_t updateBlockSize();
  virtual int32_t getInputLatency();
  virtual int32_t getOutputLatency();
  virtual bool getInputProperties(int32_t, VstPinProperties*) { return false; }
  virtual bool getOutputProperties(int32_t, VstPinProperties*) { return false; }
  // The input arrangement comes first, then the output. Returning false refuses the proposal.
  virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return false; }
  // The default sets both pointers to null and returns false. An override hands out pointers to
  // arrangements that must outlive the call, since the host reads them afterwards.
  virtual bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output);
  virtual bool setBypass(bool) { return false; }
  virtual bool setPanLaw(int32_t, float) { return false; }
  // Returning true accepts the precision the host asks for; the default refuses a change.
  virtual bool setProcessPrecision(int32_t) { return false; }
  virtual int32_t getNumMidiInputChannels() { return 0; }
  virtual int32_t getNumMidiOutputChannels() { return 0; }
  virtual VstTimeInfo* getTimeInfo(int32_t filter);
  virtual int32_t getCurrentProcessLevel();
  virtual int32_t getAutomationState();
  // Host audio thread.
  virtual int32_t processEvents(VstEvents*) { return 0; }
  virtual int32_t startProcess() { return 0; }
  virtual int32_t stopProcess() { return 0; }
  virtual bool processVariableIo(VstVariableIo*) { return false; }
  // Echoes the host's number back, unlike the neighbouring defaults that answer 0.
  virtual int32_t setTotalSampleToProcess(int32_t value) { return value; }
  virtual bool getHostVendorString(char* text);
  virtual bool getHostProductString(char* text);
  virtual int32_t getHostVendorVersion();
  virtual intptr_t hostVendorSpecific(int32_t arg1, intptr_t arg2, void* ptr, float opt);
  virtual int32_t canHostDo(char* text);
  virtual int32_t getHostLanguage();
  // Besides the category reported to the host, this flag makes resume ask for MIDI without
  // consulting canDo.
  virtual void isSynth(bool state = true) { SetFlag(effFlagsIsSynth, state); }
  virtual void noTail(bool state = true) { SetFlag(effFlagsNoSoundInStop, state); }
  // The default 0 makes no statement about the tail, leaving the host to its own assumption; 1 is
  // the interface's way to say that there is none.
  virtual int32_t getGetTailSize() { return 0; }
  virtual void* getDirectory();
  virtual bool getEffectName(char*) { return false; }
  virtual bool getVendorString(char*) { return false; }
  virtual bool getProductString(char*) { return false; }
  virtual int32_t getVendorVersion() { return 0; }
  virtual intptr_t vendorSpecific(int32_t, intptr_t, void*, float) { return 0; }
  // Answers 1 for yes, -1 for no and 0 for not known. An override that takes MIDI without being a
  // synthesizer must answer 1 to "receiveVstMidiEvent", or resume does not ask for events.
  virtual int32_t canDo(char*) { return 0; }
  // The version is written as a decimal number, 2400 standing for VST 2.4.
  virtual int32_t getVstVersion() { return 2400; }
  // Answers 2 (synthesizer) when the synth flag is set, else 0.
  virtual int32_t getPlugCategory();
  virtual int32_t getMidiProgramName(int32_t, MidiProgramName*) { return 0; }
  // Answers -1 and not 0, because 0 is a valid program index.
  virtual int32_t getCurrentMidiProgram(int32_t, MidiProgramName*) { return -1; }
  virtual int32_t getMidiProgramCategory(int32_t, MidiProgramCategory*) { return 0; }
  virtual bool hasMidiProgramsChanged(int32_t) { return false; }
  virtual bool getMidiKeyName(int32_t, MidiKeyName*) { return false; }
  virtual bool updateDisplay();
  virtual bool sizeWindow(int32_t width, int32_t height);
  virtual bool openFileSelector(VstFileSelect* selector);
  virtual bool closeFileSelector(VstFileSelect* selector);
  virtual int32_t getNextShellPlugin(char*) { return 0; }
  // Room for the given number of speakers, zeroed; frees a previous arrangement.
  virtual bool allocateArrangement(VstSpeakerArrangement** arrangement, int32_t channels);
  // Frees the block with free and clears the pointer, so it fits only arrangements made by
  // allocateArrangement or otherwise by malloc or calloc.
  virtual bool deallocateArrangement(VstSpeakerArrangement** arrangement);
  // Returns false and copies nothing when either pointer is null.
  virtual bool copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from);
  // Replaces *to with a newly allocated copy of from, which the caller later frees with
  // deallocateArrangement. False means a null argument or a failed allocation.
  virtual bool matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from);
  virtual bool offlineRead(VstOfflineTask* offline, int32_t option, bool readSource = true);
  virtual bool offlineWrite(VstOfflineTask* offline, int32_t option);
  virtual bool offlineStart(VstAudioFile* files, int32_t numAudioFiles, int32_t numNewAudioFiles);
  virtual int32_t offlineGetCurrentPass();
  virtual int32_t offlineGetCurrentMetaPass();
  virtual bool offlineNotify(VstAudioFile*, int32_t, bool) { return false; }
  virtual bool offlinePrepare(VstOfflineTask*, int32_t) { return false; }
  virtual bool offlineRun(VstOfflineTask*, int32_t) { return false; }
  virtual int32_t offlineGetNumPasses() { return 0; }
  virtual int32_t offlineGetNumMetaPasses() { return 0; }
  // Asks the host for MIDI events.
  virtual void wantEvents(int32_t filter = 1);
  virtual int32_t tempoAt(int32_t position);
  virtual int32_t getNumAutomatableParameters();
  virtual int32_t getParameterQuantization();
  // One category by default, so a plug-in without categories still presents its programs as a
  // single group.
  virtual int32_t getNumCategories() { return 1; }
  virtual bool copyProgram(int32_t) { return false; }
  virtual bool needIdle();
  virtual AEffect* getPreviousPlug(int32_t input);
  virtual AEffect* getNextPlug(int32_t output);
  virtual void inputConnected(int32_t, bool) {}
  virtual void outputConnected(int32_t, bool) {}
  virtual int32_t willProcessReplacing();
  virtual void wantAsyncOperation(bool state = true) { SetFlag(effFlagsExtIsAsync, state); }
  virtual void hasExternalBuffer(bool state = true) { SetFlag(effFlagsExtHasBuffer, state); }
  virtual int32_t reportCurrentPosition() { return 0; }
  // Null means the plug-in has no buffer of its own to show; the dispatcher then answers 0.
  virtual float* reportDestinationBuffer() { return nullptr; }
  virtual bool setOutputSamplerate(float rate);
  virtual VstSpeakerArrangement* getInputSpeakerArrangement();
  virtual VstSpeakerArrangement* getOutputSpeakerArrangement();
  virtual void* openWindow(void* window);
  virtual bool closeWindow(void* window);
  // Stores both values in the inherited fields, the same ones updateBlockSize and updateSampleRate
  // write. An override that allocates by block size should still call this one, or those fields
  // keep their old values.
  virtual void setBlockSizeAndSampleRate(int32_t blockSize, float sampleRate) {
    m_blockSize = blockSize;
    m_sampleRate = sampleRate;
  }
  virtual bool getErrorText(char*) { return false; }
  virtual void* getIcon() { return nullptr; }
  virtual bool setViewPosition(int32_t, int32_t) { return false; }
  virtual int32_t fxIdle() { return 0; }
  // The dispatcher inverts this answer: the default false reaches the host as 1.
  virtual bool keysRequired() { return false; }
  virtual bool getChunkFile(void* nativePath);

  // Calls wantEvents(1) when the synth flag is set or canDo("receiveVstMidiEvent") answers 1.
  void resume() override;
  // Any thread. True when the host answers 1.
  bool sendVstEventsToHost(VstEvents* events);
};
