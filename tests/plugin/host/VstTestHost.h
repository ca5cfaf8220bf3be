#pragma once
// A small VST 2 host for tests: loads a plug-in's shared object with dlopen, calls its entry
// with a host callback whose answers the test chooses, and drives the opcodes, processing,
// events and chunks. It records every host call the plug-in makes.

#include "plugin/VstInterface.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CVstTestHost {
public:
  struct Options {
    intptr_t vstVersion = 2400;  // the answer to the version query; 0 refuses every plug-in
    std::string productString = "J7 Test Host";
    std::string vendorString = "Test";
    int32_t vendorVersion = 1000;
    intptr_t sampleRate = 48000;
    intptr_t blockSize = 256;
  };

  struct HostCall {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
    std::thread::id thread;
  };

  CVstTestHost();
  explicit CVstTestHost(Options options);
  // Closes an open plug-in and unloads the shared object.
  ~CVstTestHost();
  CVstTestHost(const CVstTestHost&) = delete;
  CVstTestHost& operator=(const CVstTestHost&) = delete;

  using Entry = AEffect* (*)(audioMasterCallback);

  // dlopen and look up the entry: "VSTPluginMain", else "main". False with a reason otherwise.
  bool Load(const std::string& path, std::string* error = nullptr);
  // Uses an entry linked into the test program itself, as if loaded (a plug-in with fake parts).
  void Use(Entry entry, const std::string& name);
  const std::string& EntryName() const { return m_entryName; }
  // Calls the entry; on success sends open, the sample rate and the block size, as a scanner or a host does before
  // it decides to use the plug-in. Null when the plug-in refused (the entry answered null) or nothing is loaded.
  AEffect* Create();
  // Create, then mains on, as a host does before it uses the plug-in.
  AEffect* Open();
  // The threads this process gained during the last Open's mains on: ours start theirs there, and a refused
  // instance starts none.
  int ThreadsStartedByOpen() const { return m_threadsStarted; }
  // The threads of this process now.
  static int ThreadCount();
  // Stops processing (mains off) when it runs and sends close; the plug-in is gone afterwards.
  void Close();
  // Unloads the shared object (closing the plug-in first).
  void Unload();
  AEffect* Effect() const { return m_effect; }

  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
  // A text opcode (name, vendor, product, parameter texts) into a zeroed buffer of size bytes.
  std::string Text(int32_t opcode, int32_t index = 0, size_t size = 256);
  intptr_t CanDo(const char* text);
  // Resumes, runs blocks of processReplacing with a test signal on the inputs, suspends.
  // Answers the outputs of the last block, channel after channel.
  std::vector<float> Process(int blocks, int32_t frames);
  // Sends one block of MIDI events (three bytes each) with processEvents.
  intptr_t SendMidi(const std::vector<std::vector<uint8_t>>& messages);
  std::vector<uint8_t> GetChunk(bool preset);
  intptr_t SetChunk(const std::vector<uint8_t>& chunk, bool preset);

  // Every host call so far, in order (any thread may have made them).
  std::vector<HostCall> Calls() const;
  int CountCalls(int32_t opcode) const;
  Options& HostOptions() { return m_options; }
  // Runs before each host call the plug-in makes is answered, on the thread that makes it; null for none.
  using CallHook = std::function<void(int32_t opcode)>;
  void SetCallHook(CallHook hook);

private:
  static intptr_t Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t Answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

  Options m_options;
  void* m_library = nullptr;
  Entry m_entry = nullptr;
  std::string m_entryName;
  AEffect* m_effect = nullptr;
  bool m_resumed = false;
  int m_threadsStarted = 0;  // mains on: a plug-in may insist on off only after on
  VstTimeInfo m_timeInfo{};
  mutable std::mutex m_mutex;
  std::vector<HostCall> m_calls;
  CallHook m_hook;  // guarded by m_mutex
};
