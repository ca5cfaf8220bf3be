#pragma once
// The plug-in's editor: the VST 2 editor the host opens as the plug-in window. The plug-in object
// makes one when it starts and keeps it for its whole life; the host opens and closes the window
// any number of times. While the window is open the editor owns the main window layer, on which
// the front panel, the tab strips and every page stand, and it runs the idle of the whole user
// interface: queued MIDI to the main window, host parameter values to the listeners, the idle of
// every shown layer, then the flush of what became dirty.
//
// MidiIn is the only entry called off the message thread (the plug-in's MIDI worker and the
// thread that delivers the synthesizer's real-time MIDI); everything else runs on it.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin/CHfcVstEditor.h"
#include "plugin/Z62VstParts.h"
#include "remote/synth/IRemoteSynth.h"

class BackgroundLayer;
class CMidiFifo;
class CParamListener;
class XELayerBase;

class Z62VstEditor : public CHfcVstEditor, public IZ62VstEditor, public Z6200::IRemoteSynthSink {
public:
  static constexpr int kMidiQueueSize = 1024;

  Z62VstEditor(AudioEffect* effect, Z6200::IRemoteSynth* synth);
  ~Z62VstEditor() override;

  // --- IZ62VstEditor -------------------------------------------------------------------------------
  AEffEditor* GetVstEditor() override { return this; }
  // Sizes the editor to the panel image, makes the MIDI queue, registers with the synthesizer,
  // attaches to the plug-in and decides who drives the idle. Always true.
  bool Initialize() override;
  // Closes a window the host left open, then undoes Initialize.
  void Uninitialize() override;
  // Any thread. Dropped when the queue is full (or not made yet).
  void MidiIn(uint8_t status, uint8_t data1, uint8_t data2) override;
  // The same with the answer: false when the message was dropped.
  bool PushMidi(uint8_t status, uint8_t data1, uint8_t data2);
  // The editor's Load... and Save... dialogs in the open window.
  void RunFileFlow(EZ62VstFileFlow flow) override;
  bool IdlesOnItsOwn() const override { return CHfcVstEditor::IdlesOnItsOwn(); }
  bool HasNothingToClose() const override { return CHfcVstEditor::HasNothingToClose(); }

  // --- Window ----------------------------------------------------------------------------------------
  // The main window layer; false when it cannot be made (the window is then torn down again).
  bool OnCreate() override;
  void OnDestroy() override;
  void OnIdle() override;
  // Every knob mode is refused.
  int32_t setKnobMode(int32_t) override { return 0; }
  // The size of the panel image; 0 x 0 without it.
  void GetDefaultWindowSize(long* width, long* height);

  // Host parameters 0-3 to the listeners (all four when the all-parameters flag is set).
  void DoUpdate();
  // A null listener is refused; the same listener may stand twice.
  bool AddParamListener(CParamListener* listener);
  // Removes the first entry equal to the listener.
  void RemoveParamListener(CParamListener* listener);
  // Marks host parameter index (0-3), or all of them, for the next idle.
  void SetParameterChanged(int index);
  void SetAllParametersChanged() { m_bAllParams = true; }

  BackgroundLayer* GetMainLayer() const { return m_pMainLayer; }
  // The end of one of the editor's own transfers that nobody read (the window closed before or under its alert), with
  // the alert's icon and heading (the product's name when empty): told at the next idle of an open window.
  void KeepUnreadTransferEnd(const std::string& text, long icon, const std::string& heading = {}) {
    m_unreadTransferEnds.push_back({text, icon, heading});
  }
  int GetQueuedMidiCount() const;

  // --- The synthesizer's notifications: the pages react, not the editor --------------------------------
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) override {}
  void OnRemoteSynthExtCtlStateChanged(Z6200::IRemoteSynth*, const Z6200::EXTCTLSTATE&) override {}
  void OnRemoteSynthMasterVolumeChanged(Z6200::IRemoteSynth*, unsigned) override {}
  void OnRemoteSynthModeChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) override {}
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override {}
  void OnRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool) override {}
  void OnRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthBeginUIUtility(Z6200::IRemoteSynth*) override {}
  void OnRemoteSynthEndUIUtility(Z6200::IRemoteSynth*, bool) override {}
  void OnRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) override {}
  void OnRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool) override {}
  void OnRemoteSynthPLEXAUserGEChanged(Z6200::IRemoteSynth*, int) override {}
  void OnRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) override {}
  // Told at the next idle while the window is open, else when it opens.
  void OnRemoteSynthRestoreNotice(Z6200::IRemoteSynth*) override { m_bRestoreNoticeDue = true; }

protected:
  void OnCloseLeavingLayers() override;
  void OnReopenWithLayers() override;

private:
  // The idle of every shown layer, bottom up, with the time since the last idle.
  void IdleShownLayers(std::uint32_t elapsed);
  // Tells the user, in an alert, of a host's restore that did not wholly reach the synthesizer.
  void TellRestoreNotice();
  // Tells the oldest transfer end kept unread, when the window can show it.
  void TellUnreadTransferEnd();
  // Whether an alert may be shown now: over the open window, outside any modal run.
  bool CanTellNow();

  AudioEffect* m_pEffect;
  Z6200::IRemoteSynth* m_pSynth;
  bool m_abParamChanged[4] = {};
  bool m_bAllParams = false;
  std::vector<CParamListener*> m_listeners;
  BackgroundLayer* m_pMainLayer = nullptr;
  std::uint32_t m_lastIdleTime;
  std::unique_ptr<CMidiFifo> m_pMidiQueue;
  bool m_bInitialized = false;
  // The shown layers by index in the window's list, as they were at the window's layers serial.
  std::vector<std::pair<int, XELayerBase*>> m_shownLayers;
  unsigned m_shownLayersSerial = 0;
  bool m_bShownLayersKnown = false;
  // The synthesizer may have a restore's notice for the user: asked for once the window can show it.
  bool m_bRestoreNoticeDue = false;
  // A notice whose alert the window's close took down before anybody read it: told again at the next open.
  std::string m_unreadRestoreNotice;
  struct SUnreadEnd {
    std::string text;
    long icon;
    std::string heading;
  };
  std::deque<SUnreadEnd> m_unreadTransferEnds;
};
