#pragma once
// The synthesizer's 144 drum kits, edited one kit and one key at a time: the kit and the key's
// assignment and four sample layers on the page, the layers' further settings on three sub-pages.
// The key can be typed as a number or a note name, is shown on a key strip, and can follow the
// notes played (key chase), from the host's MIDI and from the synthesizer's own. Every key change,
// whatever its source, is only queued; the idle applies the newest one to the page and its
// sub-pages, so that a burst of notes costs one pass. Target mode 8: the controls are bound to the
// drum-kit section, whose ids carry the key in bits 8 to 15.
//
// Main (GUI) thread only, but for RequestChangeNote, which any thread may call.

#include <vector>

#include "editor/pages/global/GlobalPageLayerBase.h"
#include "editor/shell/MIDIReceiver.h"
#include "platform/CHfcCriticalSection.h"

class CGlobalDrumkitTabPageLayer;
class XEControlCreater;

class GlobalDrumKitLayer : public GlobalPageLayerBase, public IMIDIReceiver, private Z6200::IRemoteSynthMIDISink {
public:
  static constexpr Z6200::eMode kTargetMode = Z6200::eMode(8);
  // The page's own controls, never sent to the synthesizer.
  static constexpr int kKeyEditId = 0x100000;
  static constexpr int kKeyChaseId = 0x100001;
  static constexpr int kKeySelectorId = 0x100002;
  // Drum-kit parameters by index (key 0): the kit selected, the key selected, the key's assignment;
  // sample layer n's switch, bank and number at these plus 20 x n.
  static constexpr int kKitIndex = 1, kKeyIndex = 2, kAssignIndex = 3;
  static constexpr int kSampleSwitchIndex = 13, kSampleBankIndex = 14, kSampleNumberIndex = 15;
  static constexpr int kKitCount = 144;
  static constexpr int kSubPageForms[3] = {1149, 1150, 1151};
  static constexpr int kSubTabY = 130, kSubTabWidth = 76;
  static constexpr const char* kSubTabImage = "Tab_Low_Global_DrumKit";
  // The program modes whose drums setting holds a kit, and the program bank of the GM drums.
  static constexpr int kProgramSoundMode = 2, kDrumsOscMode = 2, kGMDrumBank = 16;
  static constexpr int kOscModeId = 0, kProgramKitId = 0x302;

  explicit GlobalDrumKitLayer(Z6200::IRemoteSynth* synth);
  ~GlobalDrumKitLayer() override;

  // Shown, then the key asked for again; in Program mode a drum program's kit is selected first.
  bool Show(bool redraw) override;
  // Builds the controls at key 0 and the sub-pages, and starts hearing the synthesizer's MIDI.
  bool OnCreate() override;
  bool OnDestroy() override;
  // A kit chosen meanwhile first, then the newest key asked for, to the page and its sub-pages.
  void OnIdle(unsigned long elapsedMs) override;
  void OnHfcCtrlIntValueChanged(CHfcControl* control, int value) override;
  // The key field takes a number from 1 to 127 or a note name.
  void OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) override;
  void OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth* synth, int mode) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  // A kit or key chosen on the synthesizer is followed on the next idle.
  void OnIdleSectionParamChanged(Z6200::ISection* section, int id) override;
  // A press on Key Chase toggles it.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void GetMenuItemInfoList(std::list<MenuItemInfo>& list) override;
  // Host MIDI: a note-on moves the key while the page is shown and chasing.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

  // Queues a key for the next idle. Any thread.
  void RequestChangeNote(int key);
  // Sub-page i (0 to 2), or null when it could not be built.
  CGlobalDrumkitTabPageLayer* GetSubPage(int index) const;

private:
  // The synthesizer's MIDI: a note-on moves the key as host MIDI does. Main thread.
  void OnRemoteSynthMIDIIn(Z6200::IRemoteSynth* synth, const void* bytes, unsigned length) override;

  void CreateMainControls();
  void CreateSampleControls(XEControlCreater& creater, int x, int y, int sample, const char* name);
  void CreateSublevelTab();
  void ChangeCurrentNote(int key);
  void ChangeSelectedDrumKit(int kit);
  // A note-on's key, when the page chases keys now; keys outside 0..127 are no notes.
  void ChaseNote(unsigned char status, int key);
  bool IsChasing();
  int CurrentKey();

  CHfcCriticalSection m_requestLock;
  std::vector<int> m_requests;  // in request order; guarded by m_requestLock
  bool m_kitPending = false;
  int m_pendingKit = 0;
  CGlobalDrumkitTabPageLayer* m_subPages[3] = {};  // owned by the sub-level strip
  // The kit last taken from the current drum program; -1 before any.
  int m_keptKit = -1;
};
