/*
 * Translates between the VST 2 host interface and virtual methods, in both directions. Calls from
 * the host arrive in dispatcher, which reads the untyped arguments as the opcode demands, runs one
 * virtual method and packs its result into an integer. Calls to the host go through CallHost,
 * whose integer answer is turned back into a bool, number or pointer. Resuming links the two,
 * since the plug-in's own flag and canDo answer decide whether the host is asked for MIDI. The
 * speaker arrangement helpers stand apart and manage heap blocks of variable size.
 */
#include "plugin/AudioEffectX.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The meaning of index, value, ptr and opt depends on the opcode, so each case casts them to what
// its handler takes. Handlers that answer bool are reported as 1 or 0, while numeric answers pass
// through as they are. Text handlers receive the host's buffer without its length, so an override
// must keep to the size the interface sets for that opcode.
intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  // Cast once for the cases whose ptr is text; the others ignore this and cast ptr to their own
  // structure.
  auto* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effProcessEvents: return processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter: return string2parameter(index, text) ? 1 : 0;
    case effGetNumProgramCategories: return getNumCategories();
    // The category travels in value and the program's index in index, the reverse of the order in
    // which a reader might expect them.
    case effGetProgramNameIndexed: return getProgramNameIndexed(int32_t(value), index, text) ? 1 : 0;
    case effCopyProgram: return copyProgram(index) ? 1 : 0;
    // The handler returns nothing, so the case itself answers 1 to tell the host that the opcode
    // was handled. Any nonzero value means connected.
    case effConnectInput: inputConnected(index, value != 0); return 1;
    case effConnectOutput: outputConnected(index, value != 0); return 1;
    case effGetInputProperties: return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties: return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory: return getPlugCategory();
    case effGetCurrentPosition: return reportCurrentPosition();
    case effGetDestinationBuffer: return reinterpret_cast<intptr_t>(reportDestinationBuffer());
    // Here index is no index but a flag, and value holds the number of audio files behind ptr.
    case effOfflineNotify: return offlineNotify(static_cast<VstAudioFile*>(ptr), int32_t(value), index != 0) ? 1 : 0;
    case effOfflinePrepare: return offlinePrepare(static_cast<VstOfflineTask*>(ptr), int32_t(value)) ? 1 : 0;
    case effOfflineRun: return offlineRun(static_cast<VstOfflineTask*>(ptr), int32_t(value)) ? 1 : 0;
    case effProcessVarIo: return processVariableIo(static_cast<VstVariableIo*>(ptr)) ? 1 : 0;
    // Two pointers have to fit into one call, so the input arrangement comes in value as an
    // integer and the output arrangement in ptr.
    case effSetSpeakerArrangement:
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    // The block size comes in value and the sample rate in opt, the one floating-point argument.
    // As the handler is void, 1 is answered in its place.
    case effSetBlockSizeAndSampleRate: setBlockSizeAndSampleRate(int32_t(value), opt); return 1;
    case effSetBypass: return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName: return getEffectName(text) ? 1 : 0;
    case effGetErrorText: return getErrorText(text) ? 1 : 0;
    case effGetVendorString: return getVendorString(text) ? 1 : 0;
    case effGetProductString: return getProductString(text) ? 1 : 0;
    case effGetVendorVersion: return getVendorVersion();
    case effVendorSpecific: return vendorSpecific(index, value, ptr, opt);
    case effCanDo: return canDo(text);
    case effGetTailSize: return getGetTailSize();
    case effIdle: return fxIdle();
    case effGetIcon: return reinterpret_cast<intptr_t>(getIcon());
    case effSetViewPosition: return setViewPosition(index, int32_t(value)) ? 1 : 0;
    case effGetParameterProperties:
      return getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case effKeysRequired: return keysRequired() ? 0 : 1;  // the interface asks the inverse question
    case effGetVstVersion: return getVstVersion();
    // Both key opcodes share the decoding and part only at the end, where the opcode picks the
    // editor method. Without an editor the answer is 0, so the key counts as not used.
    case effEditKeyDown:
    case effEditKeyUp: {
      if (!m_editor) return 0;
      // The character is in index, the virtual key in value and the modifiers in opt. The float
      // goes through int32_t before it is cut to a byte, so 2.0 becomes 2.
      VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(int32_t(opt))};
      return opcode == effEditKeyDown ? m_editor->onKeyDown(key) : m_editor->onKeyUp(key);
    }
    case effSetEditKnobMode: return m_editor ? m_editor->setKnobMode(int32_t(value)) : 0;
    case effGetMidiProgramName: return getMidiProgramName(index, static_cast<MidiProgramName*>(ptr));
    case effGetCurrentMidiProgram: return getCurrentMidiProgram(index, static_cast<MidiProgramName*>(ptr));
    case effGetMidiProgramCategory: return getMidiProgramCategory(index, static_cast<MidiProgramCategory*>(ptr));
    case effHasMidiProgramsChanged: return hasMidiProgramsChanged(index) ? 1 : 0;
    case effGetMidiKeyName: return getMidiKeyName(index, static_cast<MidiKeyName*>(ptr)) ? 1 : 0;
    case effBeginSetProgram: return beginSetProgram() ? 1 : 0;
    case effEndSetProgram: return endSetProgram() ? 1 : 0;
    // Both arguments are addresses of pointers, which the handler fills in; the arrangements
    // themselves are not copied here.
    case effGetSpeakerArrangement:
      return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                   static_cast<VstSpeakerArrangement**>(ptr))
                 ? 1
                 : 0;
    case effShellGetNextPlugin: return getNextShellPlugin(text);
    case effStartProcess: return startProcess();
    case effStopProcess: return stopProcess();
    case effSetTotalSampleToProcess: return setTotalSampleToProcess(int32_t(value));
    case effSetPanLaw: return setPanLaw(int32_t(value), opt) ? 1 : 0;
    case effBeginLoadBank: return beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr));
    case effBeginLoadProgram: return beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr));
    case effSetProcessPrecision: return setProcessPrecision(int32_t(value)) ? 1 : 0;
    case effGetNumMidiInputChannels: return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels: return getNumMidiOutputChannels();
    // Opcodes without a case go on to the base class with their arguments unchanged, so a new case
    // above takes its opcode away from AudioEffect.
    default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

void AudioEffectX::resume() {
  // canDo takes a char* that is not const, which a string literal cannot be passed as, hence the
  // local array.
  char receive[] = "receiveVstMidiEvent";
  // The flag is tested first, so a synthesizer is not asked through canDo. Only an answer of
  // exactly 1 counts; -1, the usual "no", is nonzero and must not pass.
  if ((m_effect.flags & effFlagsIsSynth) || canDo(receive) == 1) wantEvents(1);
}

int32_t AudioEffectX::getPlugCategory() { return (m_effect.flags & effFlagsIsSynth) ? kPlugCategSynth : 0; }

// The default has no arrangement to show. It clears the pointers it was given, so that a caller
// ignoring the false result does not read stale ones; either argument may be null.
bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) {
  if (input) *input = nullptr;
  if (output) *output = nullptr;
  return false;
}

// Compares with 1, where most bool wrappers below accept any nonzero answer.
bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
  return CallHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

void AudioEffectX::wantEvents(int32_t filter) { CallHost(audioMasterWantMidi, 0, filter); }
// The filter tells the host which time fields are wanted. The structure belongs to the host, which
// may answer null, so callers test the pointer before reading it.
VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
  return reinterpret_cast<VstTimeInfo*>(CallHost(audioMasterGetTime, 0, filter));
}
int32_t AudioEffectX::tempoAt(int32_t position) { return int32_t(CallHost(audioMasterTempoAt, 0, position)); }
int32_t AudioEffectX::getNumAutomatableParameters() {
  return int32_t(CallHost(audioMasterGetNumAutomatableParameters));
}
int32_t AudioEffectX::getParameterQuantization() { return int32_t(CallHost(audioMasterGetParameterQuantization)); }
bool AudioEffectX::ioChanged() { return CallHost(audioMasterIOChanged) != 0; }
bool AudioEffectX::needIdle() { return CallHost(audioMasterNeedIdle) != 0; }
bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
  return CallHost(audioMasterSizeWindow, width, height) != 0;
}

// The host answers with an integer, so a fractional rate cannot arrive this way.
float AudioEffectX::updateSampleRate() {
  intptr_t rate = CallHost(audioMasterGetSampleRate);
  // Zero or a negative answer means no rate was given and leaves the last one standing: with 48000
  // stored, an answer of 0 still returns 48000.
  if (rate > 0) m_sampleRate = float(rate);
  return m_sampleRate;
}

// Works like updateSampleRate: only a positive answer replaces the stored size, and the return
// value is the size now in force.
int32_t AudioEffectX::updateBlockSize() {
  intptr_t size = CallHost(audioMasterGetBlockSize);
  if (size > 0) m_blockSize = int32_t(size);
  return m_blockSize;
}

int32_t AudioEffectX::getInputLatency() { return int32_t(CallHost(audioMasterGetInputLatency)); }
int32_t AudioEffectX::getOutputLatency() { return int32_t(CallHost(audioMasterGetOutputLatency)); }
AEffect* AudioEffectX::getPreviousPlug(int32_t input) {
  return reinterpret_cast<AEffect*>(CallHost(audioMasterGetPreviousPlug, 0, input));
}
AEffect* AudioEffectX::getNextPlug(int32_t output) {
  return reinterpret_cast<AEffect*>(CallHost(audioMasterGetNextPlug, 0, output));
}
int32_t AudioEffectX::willProcessReplacing() { return int32_t(CallHost(audioMasterWillReplaceOrAccumulate)); }
int32_t AudioEffectX::getCurrentProcessLevel() { return int32_t(CallHost(audioMasterGetCurrentProcessLevel)); }
int32_t AudioEffectX::getAutomationState() { return int32_t(CallHost(audioMasterGetAutomationState)); }

// The count of new files goes into index and the count of all files into value, so the two numbers
// change places against the parameter list.
bool AudioEffectX::offlineStart(VstAudioFile* files, int32_t numAudioFiles, int32_t numNewAudioFiles) {
  return CallHost(audioMasterOfflineStart, numNewAudioFiles, numAudioFiles, files) != 0;
}
// The read source flag travels in index and the option in value.
bool AudioEffectX::offlineRead(VstOfflineTask* offline, int32_t option, bool readSource) {
  return CallHost(audioMasterOfflineRead, readSource ? 1 : 0, option, offline) != 0;
}
bool AudioEffectX::offlineWrite(VstOfflineTask* offline, int32_t option) {
  return CallHost(audioMasterOfflineWrite, 0, option, offline) != 0;
}
int32_t AudioEffectX::offlineGetCurrentPass() { return int32_t(CallHost(audioMasterOfflineGetCurrentPass)); }
int32_t AudioEffectX::offlineGetCurrentMetaPass() { return int32_t(CallHost(audioMasterOfflineGetCurrentMetaPass)); }

// The rate goes in the float argument, so unlike the rate read in updateSampleRate it can keep a
// fraction.
bool AudioEffectX::setOutputSamplerate(float rate) {
  return CallHost(audioMasterSetOutputSampleRate, 0, 0, nullptr, rate) != 0;
}
VstSpeakerArrangement* AudioEffectX::getOutputSpeakerArrangement() {
  return reinterpret_cast<VstSpeakerArrangement*>(CallHost(audioMasterGetOutputSpeakerArrangement));
}
VstSpeakerArrangement* AudioEffectX::getInputSpeakerArrangement() {
  return reinterpret_cast<VstSpeakerArrangement*>(CallHost(audioMasterGetInputSpeakerArrangement));
}
bool AudioEffectX::getHostVendorString(char* text) { return CallHost(audioMasterGetVendorString, 0, 0, text) != 0; }
bool AudioEffectX::getHostProductString(char* text) { return CallHost(audioMasterGetProductString, 0, 0, text) != 0; }
int32_t AudioEffectX::getHostVendorVersion() { return int32_t(CallHost(audioMasterGetVendorVersion)); }
// Passes all four arguments and the full-width answer through, since their meaning is settled
// between this plug-in and the host; a cast to int32_t could cut a returned pointer.
intptr_t AudioEffectX::hostVendorSpecific(int32_t arg1, intptr_t arg2, void* ptr, float opt) {
  return CallHost(audioMasterVendorSpecific, arg1, arg2, ptr, opt);
}
int32_t AudioEffectX::canHostDo(char* text) { return int32_t(CallHost(audioMasterCanDo, 0, 0, text)); }
int32_t AudioEffectX::getHostLanguage() { return int32_t(CallHost(audioMasterGetLanguage)); }
void* AudioEffectX::openWindow(void* window) {
  return reinterpret_cast<void*>(CallHost(audioMasterOpenWindow, 0, 0, window));
}
bool AudioEffectX::closeWindow(void* window) { return CallHost(audioMasterCloseWindow, 0, 0, window) != 0; }
void* AudioEffectX::getDirectory() { return reinterpret_cast<void*>(CallHost(audioMasterGetDirectory)); }
bool AudioEffectX::updateDisplay() { return CallHost(audioMasterUpdateDisplay) != 0; }
bool AudioEffectX::beginEdit(int32_t index) { return CallHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffectX::endEdit(int32_t index) { return CallHost(audioMasterEndEdit, index) != 0; }
// A null selector is answered with false before the host is called. closeFileSelector and
// getChunkFile guard their pointers in the same way.
bool AudioEffectX::openFileSelector(VstFileSelect* selector) {
  return selector && CallHost(audioMasterOpenFileSelector, 0, 0, selector) != 0;
}
bool AudioEffectX::closeFileSelector(VstFileSelect* selector) {
  return selector && CallHost(audioMasterCloseFileSelector, 0, 0, selector) != 0;
}
bool AudioEffectX::getChunkFile(void* nativePath) {
  return nativePath && CallHost(audioMasterGetChunkFile, 0, 0, nativePath) != 0;
}

// The pointer behind arrangement must be null or come from an earlier call here, because it is
// handed to free. The caller owns the new block and gives it back through deallocateArrangement.
bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement, int32_t channels) {
  if (!arrangement) return false;
  // Frees and clears the old block first, so if the allocation below fails the caller is left with
  // null and not with a dangling pointer.
  deallocateArrangement(arrangement);
  // A negative count is taken as 0 for the size, as it would otherwise turn into a huge unsigned
  // number.
  size_t count = size_t(std::max(channels, 0));
  // The speakers lie at the end of the structure, so the size is their offset plus one entry for
  // each channel. It never falls below the whole structure: with 0 channels the offset alone would
  // be too small, and sizeof wins.
  size_t bytes = std::max(sizeof(VstSpeakerArrangement),
                          offsetof(VstSpeakerArrangement, speakers) + count * sizeof(VstSpeakerProperties));
  auto* created = static_cast<VstSpeakerArrangement*>(std::calloc(1, bytes));
  if (!created) return false;
  created->numChannels = channels;
  *arrangement = created;
  return true;
}

// Freeing null does nothing and the pointer is cleared afterwards, so a second call on the same
// variable does no harm and also answers true. Only a null argument gives false.
bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement) {
  if (!arrangement) return false;
  std::free(*arrangement);
  *arrangement = nullptr;
  return true;
}

// Copies field by field, with the name going through VstCopyText under a limit of 63 and the
// reserved tail copied as raw bytes.
bool AudioEffectX::copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from) {
  if (!to || !from) return false;
  to->azimuth = from->azimuth;
  to->elevation = from->elevation;
  to->radius = from->radius;
  to->reserved = from->reserved;
  VstCopyText(to->name, from->name, 63);
  to->type = from->type;
  std::memcpy(to->future, from->future, sizeof(to->future));
  return true;
}

// Makes *to a deep copy of from. The block *to held before is freed before from is read, so from
// must not be that same block.
bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from) {
  if (!to || !from || !allocateArrangement(to, from->numChannels)) return false;
  (*to)->type = from->type;
  VstSpeakerProperties* target = (*to)->speakers;
  VstSpeakerProperties* source = from->speakers;
  // The new block was sized from the same numChannels, so the target has room for each entry
  // copied.
  for (int32_t i = 0; i < from->numChannels; ++i) copySpeaker(&target[i], &source[i]);
  return true;
}
