#pragma once
// The first VST 2 base class: holds the AEffect record the host sees, routes opcodes 0 to 24 to
// virtual operations, and wraps the basic host calls. It keeps no lock; each override states the
// thread it expects (the host decides which thread calls which opcode).

#include "plugin/AEffEditor.h"
#include "plugin/VstInterface.h"

class AudioEffect {
public:
  // A null callback is kept: every host call then answers its default.
  AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
  // Deletes the editor.
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  // Host's calling thread. Opcodes 0 to 24; 0 for any other.
  virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  virtual void setSampleRate(float sampleRate) { m_sampleRate = sampleRate; }
  virtual void setBlockSize(int32_t blockSize) { m_blockSize = blockSize; }
  // Host audio thread.
  virtual void processReplacing(float**, float**, int32_t) {}
  // Host audio thread.
  virtual void processDoubleReplacing(double**, double**, int32_t) {}
  // Host's main or audio thread (hosts automate from either).
  virtual void setParameter(int32_t, float) {}
  // Host's main or audio thread.
  virtual float getParameter(int32_t) { return 0; }
  // Calls setParameter, then tells the host.
  virtual void setParameterAutomated(int32_t index, float value);
  virtual int32_t getProgram() { return m_curProgram; }
  virtual void setProgram(int32_t program) { m_curProgram = program; }
  virtual void setProgramName(char*) {}
  virtual void getProgramName(char* name) { ClearText(name); }
  virtual void getParameterLabel(int32_t, char* label) { ClearText(label); }
  virtual void getParameterDisplay(int32_t, char* text) { ClearText(text); }
  virtual void getParameterName(int32_t, char* text) { ClearText(text); }
  virtual int32_t getChunk(void**, bool /*isPreset*/ = false) { return 0; }
  virtual int32_t setChunk(void*, int32_t, bool /*isPreset*/ = false) { return 0; }

  virtual void setUniqueID(int32_t id) { m_effect.uniqueID = id; }
  virtual void setNumInputs(int32_t inputs) { m_effect.numInputs = inputs; }
  virtual void setNumOutputs(int32_t outputs) { m_effect.numOutputs = outputs; }
  virtual void canProcessReplacing(bool state = true) { SetFlag(effFlagsCanReplacing, state); }
  virtual void canDoubleReplacing(bool state = true) { SetFlag(effFlagsCanDoubleReplacing, state); }
  virtual void programsAreChunks(bool state = true) { SetFlag(effFlagsProgramChunks, state); }
  // Only the record: the host is not told.
  virtual void setInitialDelay(int32_t delay) { m_effect.initialDelay = delay; }
  virtual AEffEditor* getEditor() { return m_editor; }
  virtual AEffect* getAeffect() { return &m_effect; }
  virtual float getSampleRate() { return m_sampleRate; }
  virtual int32_t getBlockSize() { return m_blockSize; }

  // Host calls.
  virtual int32_t getMasterVersion();
  virtual int32_t getCurrentUniqueId();
  virtual void masterIdle();
  virtual bool isInputConnected(int32_t input);
  virtual bool isOutputConnected(int32_t output);

  // Number texts: at most maxLen characters, always terminated at or before index maxLen.
  virtual void dB2string(float value, char* text, int32_t maxLen);
  virtual void Hz2string(float samples, char* text, int32_t maxLen);
  virtual void ms2string(float samples, char* text, int32_t maxLen);
  virtual void float2string(float value, char* text, int32_t maxLen);
  virtual void int2string(int32_t value, char* text, int32_t maxLen);

  // Host audio thread: the accumulating call of old hosts.
  virtual void process(float**, float**, int32_t) {}
  virtual float getVu() { return 0; }
  virtual void hasVu(bool state = true) { SetFlag(effFlagsHasVu, state); }
  virtual void hasClip(bool state = true) { SetFlag(effFlagsHasClip, state); }
  virtual void canMono(bool state = true) { SetFlag(effFlagsCanMono, state); }
  virtual void setRealtimeQualities(int32_t qualities) { m_effect.realQualities = qualities; }
  virtual void setOfflineQualities(int32_t qualities) { m_effect.offQualities = qualities; }
  virtual bool canParameterBeAutomated(int32_t) { return true; }

  // Stores the editor (owned from now on) and sets or clears the has-editor flag.
  void setEditor(AEffEditor* editor);
  // Any thread. The host callback; 0 without one.
  virtual intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
  int32_t getNumPrograms() const { return m_numPrograms; }
  int32_t getNumParams() const { return m_numParams; }

protected:
  void SetFlag(int32_t flag, bool state);
  static void ClearText(char* text) {
    if (text) text[0] = 0;
  }

  audioMasterCallback m_audioMaster;
  AEffEditor* m_editor = nullptr;
  float m_sampleRate = 44100.f;
  int32_t m_blockSize = 1024;
  int32_t m_numPrograms;
  int32_t m_numParams;
  int32_t m_curProgram = 0;
  AEffect m_effect{};

private:
  static intptr_t DispatchEffect(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  static void ProcessEffect(AEffect* e, float** inputs, float** outputs, int32_t frames);
  static void ProcessReplacingEffect(AEffect* e, float** inputs, float** outputs, int32_t frames);
  static void ProcessDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs, int32_t frames);
  static void SetParameterEffect(AEffect* e, int32_t index, float value);
  static float GetParameterEffect(AEffect* e, int32_t index);
};

// Copies at most maxLen characters of source and terminates the text (maxLen + 1 bytes).
void VstCopyText(char* text, const char* source, int32_t maxLen);
