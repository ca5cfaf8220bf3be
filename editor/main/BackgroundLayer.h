#pragma once
// The main window layer: the root layer of the editor window. It carries the replica of the
// synthesizer's front panel (mode switches, display, real-time knobs and switches, Plexa switches,
// keyboard, wheels, logo) and owns one tab strip of edit pages per mode, of which only the current
// mode's is shown. It binds no controls but hears every notification of the remote synthesizer and
// of the sections the panel shows through its event queue, and keeps the panel in step on its idle.
// It also shows the synthesizer's incoming notes and wheel messages and hands note-ons on to the
// pages that asked for them.
//
// The layer, its strips and their pages exist only while the editor window is open: the editor
// window makes the layer in its OnCreate and deletes it in its OnDestroy. A page is built (its
// controls made) only when its strip first shows it or someone asks the strip for it. Every layer this one
// deletes itself it first removes from the window.
//
// Main (GUI) thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/browsers/UnsentEdit.h"
#include "editor/main/FiletypeInfo.h"
#include "editor/main/ParamListener.h"
#include "editor/main/XECommand.h"
#include "editor/shell/MIDIReceiver.h"
#include "editor/shell/MenuItemInfo.h"
#include "editor/shell/XECommandTarget.h"
#include "editor/shell/XEEditTabSelector.h"
#include "editor/shell/XESynthLayer.h"
#include "gui/dialogs/CHfcFileDialog.h"
#include "platform/CHfcCriticalSection.h"

class AudioEffect;
class BlueBrowserData;
class CHfcBmp;
class CHfcControl;
class CHfcCtrlKeyboard;
class CHfcCtrlSwitch;
class CHfcCtrlWheel;
class CHfcWindow;
class CTabControl;
class CTabPageLayer;
class ModalLayer;
class XERTCSlider;

class BackgroundLayer : public XESynthLayer,
                        public IMIDIReceiver,
                        public CParamListener,
                        public IXECommandTarget,
                        public IXEEditTabSelector,
                        public CHfcFileDialogListener {
public:
  // Control ids of the front panel and the main strips; each control's second id is its index
  // within its group.
  enum : int {
    kIdModeSwitch = 80128,  // + 0..3: COMBI, MULTI, PROG, GLOBAL
    kIdProgNumber = 80132,
    kIdSoundName = 80133,
    kIdArrowUp = 80134,
    kIdArrowDown = 80135,
    kIdCategory = 80136,
    kIdBank = 80137,
    kIdTempo = 80145,
    kIdRTKnobSelect = 80146,    // + 0..6
    kIdRealTimeKnob = 80153,    // + 0..7
    kIdRealTimeSwitch = 80161,  // + 0..7
    kIdModuleSwitch = 80169,    // + 0..4: master, A..D
    kIdModuleIndicator = 80174,
    kIdSceneSwitch = 80175,  // + 0..7
    kIdSceneLabel = 80183,
    kIdDrumSwitch = 80184,
    kIdPlexaSwitch = 80185,
    kIdLatchSwitch = 80186,
    kIdLinkedLED = 80187,
    kIdUtilitySwitch = 80194,
    kIdBrowseSwitch = 80195,
    kIdCombiMainTab = 80196,
    kIdMultiMainTab = 80197,
    kIdProgMainTab = 80198,
    kIdTesselMainTab = 80199,
    kIdGlobalMainTab = 80200,
    kIdLogo = 80202,
    kIdKeyboard = 80204,
    kIdWheel = 80205,  // second id 0 pitch bend, 1 modulation
  };
  // The pitch wheel springs back here (the range's midpoint would be 635).
  static constexpr int kPitchWheelRest = 640;
  static constexpr int kWheelMax = 1270;
  // A pressed drop-down returns to 0 this long after its press.
  static constexpr std::uint32_t kDropdownPressMs = 100;
  static constexpr std::uint32_t kNoPressTime = 0xFFFFFFFFu;

  BackgroundLayer(AudioEffect* effect, Z6200::IRemoteSynth* synth);
  ~BackgroundLayer() override;

  // "Background_Base" of the image cache; its size is the layer's and the editor window's. Null when
  // the cache cannot give it.
  static CHfcBmp* GetBaseImage();
  // The layer at 0, 0 with the base image's size; false without the image.
  bool Create(CHfcWindow* window);

  // The plug-in's product string; empty when it reports none.
  std::string GetProductName() const;
  // The build's version cut before its third ".": 1.2.3.4 gives 1.2.3.
  static std::string GetVersionString();
  static std::string CutVersion(const std::string& version);

  // Host parameter changes change nothing on the panel.
  void OnSetParameter(long, float) override {}
  // Pages that want to see notes; a tab page brings the pages of its sub-tab strip. Each at most once.
  void RegistLayerAsMIDIReceiver(XESynthLayer* layer, bool flag);
  const std::vector<IMIDIReceiver*>& GetMIDIReceivers() const { return m_midiReceivers; }
  // The synthesizer's MIDI, shown on the keyboard and the wheels; note-ons above velocity 0 go on
  // to the receivers. Nothing is sent back.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

  // --- Layer ---------------------------------------------------------------------------------------
  bool OnCreate() override;
  bool OnDestroy() override;
  void OnIdle(unsigned long elapsedMs) override;
  void OnRefresh() override;

  // --- Front panel ---------------------------------------------------------------------------------
  bool CreateMainPanel();
  bool CreateModeSelectSwitches();
  bool CreateMainLCD();
  bool CreateRTKnobSelectSwitches();
  bool CreateRealTimeKnobs();
  bool CreateModuleSelectSwitches();
  bool CreateSceneSelectSwitches();
  bool CreatePanelSwitches();
  bool CreateBlueBrowsers();
  bool CreateUtilitySwitch();
  bool CreateKeyboardControl();
  bool CreateWheelControls();
  bool CreateLogoSwitches();

  void UpdateLogoSwitches();
  void UpdateMainLCD();
  void UpdateSoundDisplay();
  void UpdateSoundDisplaySeqRunning();
  void UpdateTempoEdit();
  void UpdateRealtimeControllers();
  // What real-time switch k shows in knob group g: playing (the inverse of mute) in the mixer
  // groups, for the channels the group has.
  static int GetMixerSwitchValue(bool value, int mode, int group, int k);
  void SetModuleSelectControlValue(int index);
  void SetSceneSelectControlValue(int index);
  void UpdateModuleSelect();
  void UpdateModuleSelectSub(bool enable, bool redraw);
  void UpdateTrackShiftSwitch();
  // "---.--" below 40.00, else the tempo as 000.00 (t in hundredths of a beat per minute).
  static std::string FormatTempo(int tempo);

  // --- Mode tab strips -----------------------------------------------------------------------------
  bool CreateMainEditTabs();
  CTabControl* CreateProgMainTab();
  CTabControl* CreateTesselMainTab();
  CTabControl* CreateCombiMainTab();
  CTabControl* CreateMultiMainTab();
  CTabControl* CreateGlobalMainTab();
  // Shows the strip and page of the synthesizer's current mode and lights its switch.
  void OnModeChanged();
  // The user chose mode switch index: asks the synthesizer for the mode; the strip follows when
  // the mode change comes back.
  void OnGUIModeChanged(int index);
  // The index of the lit mode switch, -1 for none.
  int GetGUIMode();
  void OnProgOSCModeChanged(int oscMode);
  // Jumps to page (and sub-tab, unless -1) of mode's strip, changing the mode first when needed.
  void SelectEditTabPage(Z6200::eMode mode, int page, int subPage) override;
  // The strip of GUI index 0-3 (combination, multi, current program, global).
  CTabControl* GetMainTab(int guiIndex) const;
  CTabControl* GetProgMainTab() const { return m_pProgMainTab; }
  CTabControl* GetTesselMainTab() const { return m_pTesselMainTab; }
  int GetProgOSCMode() const { return m_nProgOSCMode; }
  static int GuiIndexToMode(int index);
  static int ModeToGuiIndex(int mode);

  // --- Modal browsers and the command queue -------------------------------------------------------
  // Strip ids of the modal browsers.
  enum : int { kIdSoundBrowserTab = 80188, kIdBrowserTab = 80189, kIdParamBrowserTab = 80190 };
  // The front panel's keyboard stays playable below the value and parameter browsers.
  static constexpr int kKeyboardHeight = 72;

  // Appends a copy of the command; any thread.
  void PostCommand(const XECommand& command) override;
  // Takes out the oldest command; false (and command untouched) when none waits.
  bool PeekCommand(XECommand& command);
  void OpenRedBrowser(int kind, Z6200::eMode mode, int pid);
  void OpenParamBrowser(int kind, Z6200::eMode mode, int pid);
  void OpenWriteBrowser();
  void OpenRenameBrowser(int kind);
  void OpenBlueBrowser();
  void OpenAbout();
  void CloseModalBrowser();
  void CancelBrowserAudition();
  CTabControl* GetModalBrowserTab() const { return m_pModalBrowserTab; }
  ModalLayer* GetModalBrowser() const { return m_pModalBrowser; }
  ModalLayer* GetAboutLayer() const { return m_pAboutLayer; }

  // --- Input handled here: tab clicks -----------------------------------------------------------
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;

  // --- Front-panel input ----------------------------------------------------------------------------
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  bool OnHfcCtrlMouseLButtonLongDown(CHfcControl* control, int x, int y, int modifiers) override;
  bool OnHfcCtrlMouseLButtonDoubleClick(CHfcControl* control, int x, int y, int modifiers) override;
  bool OnHfcCtrlKeyDown(CHfcControl* control, int character, int keyCode, int modifiers) override;
  void OnHfcCtrlBeginEdit(CHfcControl* control) override;
  void OnHfcCtrlEndEdit(CHfcControl* control) override;
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* text) override;
  // A click above the keyboard strip ends a running audition with restore.
  bool PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  // Step the current sound over the numbers and banks the synthesizer accepts; the new number.
  int ProgramNumberInc();
  int ProgramNumberDec();
  void OnBankSwitch(CHfcControl* control);
  // Nothing while the song runs.
  void ChangeCurrentSound(const Z6200::SOUNDINDEX& sound);
  // Reports real-time knob or switch id to the host as automated, in the groups that automate.
  void SetAutomation(int id);
  // Controllers 120 and 123 on every channel, then a note-off for every note of the plug-in's path.
  void AllSoundOff();
  // The channel the keyboard and wheels play on.
  int GetPanelMidiChannel();
  // The message wheel (0 pitch, 1 modulation) at value of max sends on channel.
  static std::array<unsigned char, 3> MakeWheelMessage(int wheel, int value, int max, int channel);
  // Hundredths of a beat per minute as typed into the tempo field.
  static int ParseTempoText(const char* text);
  bool IsSongRunning() const;
  static constexpr int kLogoAllSoundOff = 100;
  static constexpr int kLogoAbout = 101;

  // --- Utility menu and remote commands --------------------------------------------------------------
  void OnUtilitySwitch();
  void OnRemoteSynthCommand(int id, const std::string& text);
  // The Global page on view picks the file types: 0 drum kits, 1 formant motions, else -1.
  int FileTypeSelector() const;
  // The menu as shown: the entries the page gives, the separator, the synchronisations when
  // allowed, All Sound Off; hidden ids dropped, flags worked out.
  static std::vector<MenuItemInfo> MakeUtilityMenuEntries(const std::list<MenuItemInfo>& pageEntries,
                                                          bool syncSampleNames, bool gmBank, bool hasTessel);

  // --- File dialogs ------------------------------------------------------------------------------------
  // Runs the dialog of menu id 1003, 1004, 1005 or 1054; selector 0 drum kits, 1 formant motions.
  // oneSound: the type of the current sound alone is chosen first, where Load/Save offers it.
  void RunFileDialog(int id, int selector, bool oneSound = false);
  // A host's own bank and preset commands: the Load... or Save... dialog of the utility menu,
  // with all data first for a bank and the current sound's own type for a preset. One that comes
  // while a dialog of ours is up, or still acting on its answer (a load), runs after its end.
  void RunFileFlow(bool save, bool oneSound);
  void OnHfcFileDialogAction(CHfcFileDialog* dialog, int action, void* userData) override;
  void OnHfcFileDialogFileTypeChanged(CHfcFileDialog* dialog, int index, void* userData) override;
  bool OnHfcFileDialogBrowseFilterFSRef(CHfcFileDialog* dialog, const tagHfcFileRef* item, bool isFolder,
                                        void* userData) override;
  bool OnHfcFileDialogBrowseFilter_Common(CHfcFileDialog* dialog, const char* path, bool isFolder);
  void OnHfcFileDialogTerminate(CHfcFileDialog* dialog, void* userData) override;
  const std::vector<FiletypeInfo>& GetFileTypes() const { return m_fileTypes; }

  // --- Replays -------------------------------------------------------------------------------------
  void OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) override;
  // The logo shows the audio link too. Its notice comes as soon as a connection has found the synthesizer, while
  // the MIDI link's own comes only at the connection's end, after the receive-all.
  void OnIdleRemoteSynthAudioConnectionStateChanged(Z6200::IRemoteSynth*, bool) override;
  void OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int mode) override;
  void OnIdleRemoteSynthCurSoundChanged(Z6200::IRemoteSynth*, const Z6200::SOUNDINDEX&) override;
  void OnIdleRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) override;
  void OnIdleRemoteSynthAuditionStateChanged(Z6200::IRemoteSynth*, bool on) override;
  void OnIdleRemoteSynthProgOSCModeChanged(Z6200::IRemoteSynth*, int oscMode) override;
  void OnIdleRemoteSynthSeqStateChanged(Z6200::IRemoteSynth*, bool) override;
  void OnIdleRemoteSynthPCMVersionChanged(Z6200::IRemoteSynth*, int) override {}
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;

  // --- Panel members, read by the input handling and by tests --------------------------------------
  CHfcCtrlSwitch* GetModeSwitch(int i) const { return m_apModeSwitch[i]; }
  CHfcCtrlKeyboard* GetKeyboard() const { return m_pKeyboard; }
  CHfcCtrlWheel* GetWheel(int i) const { return m_apWheel[i]; }
  XERTCSlider* GetRealTimeKnob(int k) const { return m_apRealTimeKnob[k]; }
  bool IsModeChangePending() const { return m_bModeChangePending; }
  // The sound browsers' shared state, made with the front panel.
  BlueBrowserData* GetBlueBrowserData() const { return m_pBlueBrowserData; }

private:
  // Adds the control to the layer with this layer as listener and shows it.
  void Attach(CHfcControl* control, bool showNow = false);
  // A switch of states rows of image at x, y over the base image (background at bx, by), or null
  // when the image cannot be loaded.
  CHfcCtrlSwitch* CreatePanelSwitch(int x, int y, const char* image, int states, int id, int secondId, int bx, int by);
  CHfcCtrlSwitch* CreatePanelSwitch(int x, int y, const char* image, int states, int id, int secondId) {
    return CreatePanelSwitch(x, y, image, states, id, secondId, x, y);
  }
  // The sections whose notifications the panel follows, in the order they are advised.
  std::vector<Z6200::ISection*> PanelSections();
  // A strip at the shared place with its pages: each page made by make(synth) and added unbuilt; as it
  // is built it is created on the large page background and its receivers registered, through the
  // page's sub-tabs unless pagesOnly.
  template <class Make>
  CTabControl* CreateMainTab(const char* image, int id, int pageCount, Make make, bool pagesOnly);
  void EmptyMainTab(CTabControl*& strip);
  // Value changes of the front panel's own controls, under the mode lock.
  void OnPanelValueChanged(CHfcControl* control, int value);
  void OnLogoSwitch(CHfcControl* control);
  // A stop alert (error) or a note alert with OK and Cancel (question) on the editor window; true for OK.
  void ShowError(const std::string& text);
  bool AskQuestion(const std::string& text);
  // How one of the editor's own transfers ended, with the alert's icon and heading (the product's name when empty): on
  // standard output, and in an alert, or at the next open of the window when it is closed before or under the alert.
  void TellTransferEnd(const std::string& told, long icon, const std::string& heading = {});
  // Tells the write and rename dialogs' failed sends through TellTransferEnd.
  UnsentEdit::Teller UnsentTeller();
  // Runs the oldest waiting command, if any.
  void RunNextCommand();
  struct ModalFrame;
  // Lays the page (constructed, not yet created) on a new overlay in a one-page strip and makes it
  // modal; deletes it and opens nothing when the strip cannot be built.
  bool ShowModalBrowser(CTabPageLayer* page, const ModalFrame& frame);
  // Takes the about page out of the window and deletes it.
  void CloseAboutLayer();

  CHfcCriticalSection m_commandLock;
  AudioEffect* m_pEffect;
  std::deque<XECommand> m_commandList;
  ModalLayer* m_pModalBrowser = nullptr;
  CTabControl* m_pModalBrowserTab = nullptr;
  ModalLayer* m_pAboutLayer = nullptr;
  XERTCSlider* m_apRealTimeKnob[8] = {};
  CHfcCtrlSwitch* m_apRealTimeSwitch[8] = {};
  CHfcCtrlKeyboard* m_pKeyboard = nullptr;
  CHfcCtrlWheel* m_apWheel[2] = {};
  CHfcCtrlSwitch* m_apModeSwitch[4] = {};
  CHfcCtrlSwitch* m_apRTKnobSelectSwitch[7] = {};
  CHfcCtrlSwitch* m_apModuleSwitch[5] = {};
  CHfcCtrlSwitch* m_pModuleIndicator = nullptr;
  CHfcCtrlSwitch* m_apSceneSwitch[8] = {};
  CHfcCtrlSwitch* m_pDrumSwitch = nullptr;
  CHfcCtrlSwitch* m_pPlexaSwitch = nullptr;
  CHfcCtrlSwitch* m_pLatchSwitch = nullptr;
  CHfcCtrlSwitch* m_pLinkedLED = nullptr;
  CTabControl* m_pProgMainTab = nullptr;
  CTabControl* m_pTesselMainTab = nullptr;
  // Indexed like the mode switches: combination, multi, current program, global.
  CTabControl* m_apMainTab[4] = {};
  // The sound browsers' shared state (owned); made with the front panel, deleted with the layer.
  BlueBrowserData* m_pBlueBrowserData = nullptr;
  std::vector<IMIDIReceiver*> m_midiReceivers;
  CHfcCriticalSection m_modeLock;
  bool m_bModeChangePending = false;
  bool m_bUpdateBrowsersPending = false;
  int m_nPendingTabPage = -1;
  int m_nProgOSCMode = 0;
  std::uint32_t m_catSwitchPressTime = kNoPressTime;
  std::uint32_t m_bankSwitchPressTime = kNoPressTime;
  std::vector<Z6200::ISection*> m_advisedSections;
  // The file types of the dialog that runs, or ran last.
  std::vector<FiletypeInfo> m_fileTypes;
  // The dialog that runs, until its end; the host's file commands that came meanwhile (save,
  // one sound), in order. The token lets the start of the next one, posted, outlive the layer.
  CHfcFileDialog* m_pRunningFileDialog = nullptr;
  std::deque<std::pair<bool, bool>> m_waitingFileFlows;
  std::shared_ptr<int> m_fileFlowToken = std::make_shared<int>(0);
};
