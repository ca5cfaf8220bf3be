#pragma once
// The effect build as a component of the standalone host: an adapter over its VST 2 object that
// answers the component contract (platform/component/ComponentInterface.h). The host's rate and
// block size come from the properties, the tempo from the host's beat-and-tempo callback; render
// hands the MIDI events (offset = delta frames) to processEvents, then calls processReplacing;
// the view is the editor opened in the host's X11 window. The adapter takes the host interface
// ('Vinc') and answers its own plug-in interface. No exception leaves it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component/ComponentInterface.h"
#include "platform/component/HostInterface.h"
#include "plugin/VstInterface.h"
#include "plugin/Z62VstParts.h"

class CComponentAdapter final : public IVINTROPLUGIN_vintrovstinterface1 {
public:
  using VstMain = AEffect* (*)(audioMasterCallback);
  // Gives the opened effect the observer of its MIDI input (null proc: none).
  using MidiInObserverSetter = void (*)(AEffect* effect, void (*proc)(void* refCon, const VstMidiEvent& event),
                                        void* refCon);
  // What the file flows of the bank and preset commands call; empty: nothing happens.
  using EFileFlow = EZ62VstFileFlow;
  // Starts the opened effect's file flow (null: the commands do nothing).
  using FileFlowRunner = void (*)(AEffect* effect, EFileFlow flow);
  // Puts the opened effect into service at once (the standalone host makes it only to use it); false when it
  // refused, and the adapter then holds no effect.
  using Starter = bool (*)(AEffect* effect);
  // Ends the opened effect's running transfer for the host's quit, from any thread (null: nothing to end).
  using QuitAborter = void (*)(AEffect* effect);

  // globalChannel answers the synthesizer's global MIDI channel from the opened effect.
  CComponentAdapter(VstMain vstMain, std::function<int(AEffect*)> globalChannel,
                    MidiInObserverSetter setMidiInObserver = nullptr, Starter start = nullptr);
  ~CComponentAdapter();
  CComponentAdapter(const CComponentAdapter&) = delete;
  CComponentAdapter& operator=(const CComponentAdapter&) = delete;

  bool Ok() const { return m_effect != nullptr; }
  AEffect* Effect() const { return m_effect; }
  IVINTROHOST_vintrovstinterface1* HostInterface() const { return m_host; }
  void SetFileFlowHook(std::function<void(EFileFlow)> hook) { m_fileFlow = std::move(hook); }
  void SetQuitHook(std::function<void()> hook) { m_quitting = std::move(hook); }

  std::int32_t Initialize();
  std::int32_t Uninitialize();
  std::int32_t SetProperty(std::uint32_t id, const void* data, std::uint32_t size);
  std::int32_t GetProperty(std::uint32_t id, void* data, std::uint32_t* size);
  std::int32_t Render(const J7ComponentMidiEvent* events, std::uint32_t count, std::uint32_t frames,
                      float* const* outputs, std::uint32_t channels);
  std::int32_t OpenView(std::uint64_t parent, std::int32_t* width, std::int32_t* height);
  void CloseView();

  // The function table of the component {'aumf', 'VJ7F', 'VELD'} built over vstMain.
  static const J7ComponentFunctions* Functions(VstMain vstMain, int (*globalChannel)(AEffect*),
                                               MidiInObserverSetter setMidiInObserver,
                                               FileFlowRunner runFileFlow = nullptr, Starter start = nullptr,
                                               QuitAborter abortForQuit = nullptr);

  // IVINTROPLUGIN_vintrovstinterface1
  int GetCombiMIDIChannel_vintrovstinterface1(std::uint8_t* channel) override;
  int ControllerConnected_vintrovstinterface1(int, std::uint32_t) override { return 0; }
  int ControllerDisconnected_vintrovstinterface1(std::uint32_t) override { return 0; }
  int OnControllerDelta_vintrovstinterface1(std::uint32_t, int, int) override { return 0; }
  int OnControllerValue_vintrovstinterface1(std::uint32_t, int, int) override { return 0; }
  int OnControllerPad_vintrovstinterface1(std::uint32_t, int, int, int) override { return 0; }
  int OnControllerFunction7_vintrovstinterface1(std::uint32_t, bool, int) override { return 0; }
  int OnControllerSwitch_vintrovstinterface1(std::uint32_t, int, bool) override { return 0; }
  int OnControllerFunction11_vintrovstinterface1(std::uint32_t, int, int) override { return 0; }
  int OnControllerFunction6_vintrovstinterface1(std::uint32_t, bool, int) override { return 0; }
  int HandleBankOpen_vintrovstinterface1() override { return FileFlow(EFileFlow::BankOpen); }
  int Reserved_vintrovstinterface1() override { return 0; }
  int HandleBankSaveAs_vintrovstinterface1() override { return FileFlow(EFileFlow::BankSaveAs); }
  int HandlePresetImport_vintrovstinterface1() override { return FileFlow(EFileFlow::PresetImport); }
  int HandlePresetExport_vintrovstinterface1() override { return FileFlow(EFileFlow::PresetExport); }
  int SetKnobMode_vintrovstinterface1(int) override { return 0; }

private:
  static intptr_t HostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t Answer(int32_t opcode, void* ptr);
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.f);
  int FileFlow(EFileFlow flow);
  static void ObserveMidiIn(void* adapter, const VstMidiEvent& event);  // audio thread

  AEffect* m_effect = nullptr;
  std::function<int(AEffect*)> m_globalChannel;
  std::function<void(EFileFlow)> m_fileFlow;
  std::function<void()> m_quitting;
  bool m_quitRequestSet = false;   // this adapter gave the process its Quit (HfcAppQuit.h)
  bool m_hostWindowsOurs = false;  // this adapter made the process's windows ours (IHfcWindowSystem.h)
  MidiInObserverSetter m_setMidiInObserver = nullptr;
  J7ComponentMidiObserver m_midiInObserver{};
  IVINTROHOST_vintrovstinterface1* m_host = nullptr;
  double m_sampleRate = 44100.0;
  std::uint32_t m_maxFrames = 512;
  std::uint32_t m_channels = 2;
  J7ComponentRenderCallback m_input{};
  J7ComponentHostCallbacks m_hostCallbacks{};
  VstTimeInfo m_timeInfo{};
  bool m_initialized = false;
  std::vector<VstMidiEvent> m_midi;  // reserved up front; the audio thread does not allocate
  std::vector<char> m_eventsBlock;   // a VstEvents with room for every pointer
  std::vector<std::vector<float>> m_inputs;
  std::vector<float*> m_inputPointers;
};
