#pragma once
// A host-independent model of an audio plug-in. Every operation does nothing or answers a neutral
// default; a concrete plug-in overrides what it supports and calls the broadcasting operations to
// tell its listeners (a host wrapper, an editor) what changed. The model does not own listeners.
// Parameters are addressed by a type and an index within it.

class CHfcAudioPlugin;

class CHfcAudioPluginListener {
public:
  virtual ~CHfcAudioPluginListener() = default;
  virtual void OnHfcAudioPluginFloatValueChanged(CHfcAudioPlugin*, long /*type*/, long /*index*/, float, long) {}
  virtual void OnHfcAudioPluginIntValueChanged(CHfcAudioPlugin*, long, long, long, long) {}
  virtual void OnHfcAudioPluginPtrValueChanged(CHfcAudioPlugin*, long, long, void*, long) {}
  virtual void OnHfcAudioPluginSetParameterAutoFloat(CHfcAudioPlugin*, long, long, float, long) {}
  virtual void OnHfcAudioPluginSetParameterAutoInt(CHfcAudioPlugin*, long, long, long, long) {}
  virtual void OnHfcAudioPluginSetParameterAutoPtr(CHfcAudioPlugin*, long, long, void*, long) {}
  virtual void OnHfcAudioPluginProgramIndexChanged(CHfcAudioPlugin*, long /*index*/) {}
  virtual void OnHfcAudioPluginProgramDataSet(CHfcAudioPlugin*, void*, long /*size*/) {}
  virtual void OnHfcAudioPluginProgramNameChanged(CHfcAudioPlugin*, const char*) {}
  virtual void OnHfcAudioPluginBankIndexChanged(CHfcAudioPlugin*, long) {}
  virtual void OnHfcAudioPluginBankDataSet(CHfcAudioPlugin*, void*, long) {}
  virtual void OnHfcAudioPluginMidiIn(CHfcAudioPlugin*, long, long, long, long, bool) {}
  virtual void OnHfcAudioPluginIdle(CHfcAudioPlugin*) {}
  virtual void OnHfcAudioPluginRefresh(CHfcAudioPlugin*) {}
};

class CHfcAudioPlugin {
public:
  CHfcAudioPlugin() = default;
  virtual ~CHfcAudioPlugin();
  CHfcAudioPlugin(const CHfcAudioPlugin&) = delete;
  CHfcAudioPlugin& operator=(const CHfcAudioPlugin&) = delete;

  // A listener may be added twice. False, with the list unchanged, when memory runs out.
  bool AddListener(CHfcAudioPluginListener* listener);
  // Removes the first entry equal to it; false when it is not registered.
  bool RemoveListener(CHfcAudioPluginListener* listener);

  virtual void Initialize() {}
  virtual void Uninitialize() {}

  // The Auto and PostSet operations broadcast to the listeners, the last registered first.
  virtual void SetParameterFloat(long, long, float, long) {}
  virtual void SetParameterAutoFloat(long type, long index, float value, long flags);
  virtual void PostSetParameterFloat(long type, long index, float value, long flags);
  virtual float GetParameterFloat(long, long) { return 0.0f; }
  virtual void SetParameterInt(long, long, long, long) {}
  virtual void SetParameterAutoInt(long type, long index, long value, long flags);
  virtual void PostSetParameterInt(long type, long index, long value, long flags);
  virtual long GetParameterInt(long, long) { return 0; }
  virtual void SetParameterPtr(long, long, void*, long) {}
  virtual void SetParameterAutoPtr(long type, long index, void* value, long flags);
  virtual void PostSetParameterPtr(long type, long index, void* value, long flags);
  virtual void* GetParameterPtr(long, long) { return nullptr; }
  virtual bool SetParameterText(long, long, const char*, long) { return false; }
  virtual void GetParameterText(long, long, char*, long) {}
  virtual void GetParameterName(long, long, char*, long) {}
  virtual void GetParameterLabel(long, long, char*, long) {}
  virtual bool IsParameterAutomatable(long, long) { return false; }
  virtual void BeginParameterEdit(long, long) {}
  virtual void EndParameterEdit(long, long) {}
  virtual long GetNumParameters(long) { return 0; }
  virtual long GetNumParameterTypes() { return 1; }

  virtual long GetNumPrograms() { return 1; }
  virtual void SetProgramIndex(long, long) {}
  virtual void PostSetProgramIndex(long index);
  virtual long GetProgramIndex() { return 0; }
  virtual void SetProgramData(void*, long) {}
  virtual void PostSetProgramData(void* data, long size);
  // Points *data at the program's data block and answers its size.
  virtual long GetProgramData(void**) { return 0; }
  virtual long GetProgramDataSize() { return 0; }
  virtual bool CopyProgram(long) { return false; }
  virtual void SetProgramName(const char*) {}
  virtual void PostSetProgramName(const char* name);
  virtual void GetProgramName(char*, long) {}
  virtual void GetProgramName(long, char*, long) {}
  virtual void GetProgramName(long, long, char*, long) {}

  virtual long GetNumBanks() { return 1; }
  virtual void SetBankIndex(long, long) {}
  virtual void PostSetBankIndex(long index);
  virtual long GetBankIndex() { return 0; }
  virtual void SetBankData(void*, long) {}
  virtual void PostSetBankData(void* data, long size);
  virtual long GetBankData(void**) { return 0; }
  virtual long GetBankDataSize() { return 0; }
  virtual void SetBankName(const char*) {}
  virtual void GetBankName(char*, long) {}
  virtual void GetBankName(long, char*, long) {}

  // Audio thread.
  virtual void Process(float**, float**, long) {}
  virtual void ProcessReplacing(float**, float**, long) {}
  virtual void ProcessInterleaved(float*, float*, long) {}
  virtual void MidiIn(long, long, long, long) {}
  virtual void MidiInSysEx(const unsigned char*, long, long) {}
  virtual void MidiOut(long, long, long, long) {}
  virtual void MidiOutSysEx(const unsigned char*, long, long) {}

  virtual void Idle();

  virtual long GetNumInputs() { return 1; }
  virtual long GetNumOutputs() { return 1; }
  virtual void SetSampleRate(float) {}
  virtual float GetSampleRate() { return 44100.0f; }
  virtual void SetBlockSize(long) {}
  virtual long GetBlockSize() { return 1; }
  virtual void StartAudio() {}
  virtual void StopAudio() {}
  virtual bool GetEffectName(char*, int) { return false; }
  virtual bool GetVendorName(char*, int) { return false; }
  virtual bool GetProductName(char*, int) { return false; }
  virtual long GetVersion() { return 0; }

private:
  template <typename Call>
  void Broadcast(Call call);

  CHfcAudioPluginListener** m_ppListeners = nullptr;
  long m_iNumListeners = 0;
};
