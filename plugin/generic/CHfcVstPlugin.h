#pragma once
// Presents any CHfcAudioPlugin to a VST 2 host: every host call goes to the model, parameters as
// type 0. The wrapper neither owns the model nor outlives it; it leaves the model's listeners when
// destroyed. Threads are those of the host's calls (see AudioEffect).

#include "plugin/generic/CHfcAudioPlugin.h"
#include "plugin/AudioEffectX.h"

class CHfcVstPlugin : public AudioEffectX, public CHfcAudioPluginListener {
public:
  // Programs and parameters (type 0) as the model counts them; registers as its listener.
  CHfcVstPlugin(audioMasterCallback audioMaster, CHfcAudioPlugin* model);
  ~CHfcVstPlugin() override;

  void open() override;
  void close() override;
  void suspend() override;
  void resume() override;
  void setSampleRate(float sampleRate) override;
  void setBlockSize(int32_t blockSize) override;
  void process(float** inputs, float** outputs, int32_t frames) override;
  void processReplacing(float** inputs, float** outputs, int32_t frames) override;
  // MIDI events reach the model's MidiIn in order; other events are skipped. Answers 1.
  int32_t processEvents(VstEvents* events) override;

  void setParameter(int32_t index, float value) override;
  float getParameter(int32_t index) override;
  void getParameterLabel(int32_t index, char* label) override;
  void getParameterDisplay(int32_t index, char* text) override;
  void getParameterName(int32_t index, char* text) override;
  bool string2parameter(int32_t index, char* text) override;
  bool canParameterBeAutomated(int32_t index) override;

  int32_t getProgram() override;
  void setProgram(int32_t program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  // False, writing nothing, outside 0 .. programs - 1; the category is not used.
  bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
  bool copyProgram(int32_t destination) override;
  int32_t getChunk(void** data, bool isPreset) override;
  int32_t setChunk(void* data, int32_t size, bool isPreset) override;

  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  int32_t getVendorVersion() override;

  // The model changed its program: the host sees the new index.
  void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin* model, long index) override;

private:
  CHfcAudioPlugin* m_pModel;
};
