#pragma once
// The base of the pages that exist in both Combination mode (target mode 0, the 16 timbres of the
// current combination) and Multi mode (target mode 4, the 16 tracks of the current multi setup).
// Beside the edit page it keeps:
// - the per-track parameter id rule: track t's copy of a timbre or track parameter k is
//   GetBaseId(t) + k;
// - one MIDI activity light per track, flashed when a note-on arrives on that track's channel;
// - track selection by a click on a track's light, shown as the page's active container; in Multi
//   mode the multi setup's current track (0x5900) follows the click and the highlight follows that
//   parameter, whichever section reports it and whether the page is shown or not;
// - two track-shift groups (tracks 1-8 and 9-16) shown or hidden as a whole;
// - UpdateControlStatus, run after every model notification the page handles, for pages whose
//   controls depend on other values.
//
// The lights, containers and controls in the lists belong to the page's layer; the lists only
// point at them and are emptied when the page is destroyed.
//
// Main (GUI) thread only.

#include <vector>

#include "editor/shell/EditTabPageLayerBase.h"
#include "editor/shell/MIDIReceiver.h"

class CHfcControl;
class CMMPCtrlFlash;
class XEControlContainer;
class XEControlCreater;

class CombiMultiLayerBase : public EditTabPageLayerBase, public IMIDIReceiver {
public:
  // The multi setup's current track (0-15) in its edit buffer.
  static constexpr int kCurrentTrackId = 0x5900;
  // The table id of a timbre's or track's MIDI channel; a combination timbre's 16 is the global
  // channel, which hears every channel.
  static constexpr int kChannelParam = 4;
  static constexpr int kGlobalChannel = 16;
  static constexpr int kTracks = 16;
  static constexpr int kTracksPerGroup = 8;

  CombiMultiLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups);
  ~CombiMultiLayerBase() override;

  // 16 in the combination and multi modes (0, 1, 4), 0 otherwise.
  int GetNumTracks() const;
  // 0x2400 + 256t for a combination timbre (modes 0 and 1), 0x2300 + 256t for a multi track, 0 in
  // any other mode.
  int GetBaseId(int track) const;
  bool HasTwoGroups() const { return m_bTwoGroups; }

  // Track-shift groups: 0 holds tracks 1-8, 1 tracks 9-16.
  void AddTrackShiftList(int group, XEControlContainer* container);
  void AddTrackShiftList(int group, CHfcControl* control);
  // Shows the group's containers and controls and hides the other group's; any other group number
  // hides both. The page then repaints.
  void TrackShift(int group);

  // Multi mode: the active container follows the multi setup's current track. Nothing elsewhere.
  void UpdateControlTrack();
  // Enables, disables, shows or hides controls from the current values; nothing here.
  virtual void UpdateControlStatus() {}

  // A track's light: made by the factory at (x, y) of the track's container (the small image unless
  // a page asks for the full-size one), added to the page with the page as its listener, shown, put
  // in the container and appended to the lights. Null when the factory cannot make it (a missing
  // image).
  CMMPCtrlFlash* AddTrackIndicator(XEControlCreater& creater, XEControlContainer* container, int track, int x, int y,
                                   bool smallImage = true);
  const std::vector<CMMPCtrlFlash*>& GetMIDIIndicators() const { return m_midiIndicators; }
  const std::vector<XEControlContainer*>& GetTrackShiftContainers(int group) const;
  const std::vector<CHfcControl*>& GetTrackShiftControls(int group) const;

  // Multi mode: registered with the multi edit buffer before the tab page's creation, so that the
  // page hears its current track even without a control bound there.
  bool OnCreate() override;
  bool OnDestroy() override;
  bool Show(bool redraw) override;
  void OnIdleSectionReinitialized(Z6200::ISection* section) override;
  // A press on a track's light selects the track (Multi mode: writes the current track); the press
  // then goes on to the edit page in every case.
  bool OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) override;
  void OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                    const Z6200::SOUNDINDEX& sound) override;

  // Queued as any page does; the highlight or the control status follows at once.
  void OnSectionParamChanged(Z6200::ISection* section, int id) override;
  void OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool connected, bool complete) override;
  void OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) override;

  // Flashes the lights of the tracks that listen on the note's channel; only while shown and only
  // while a combination or multi setup is playing.
  void OnMidiIn(unsigned char status, unsigned char data1, unsigned char data2) override;

private:
  bool FlashesOn(int soundMode, int channel, int trackChannel) const;
  // The track whose container holds the light, -1 for none.
  int TrackOfIndicator(CHfcControl* control) const;

  std::vector<CMMPCtrlFlash*> m_midiIndicators;
  std::vector<XEControlContainer*> m_shiftContainers[2];
  std::vector<CHfcControl*> m_shiftControls[2];
  bool m_bTwoGroups;
};
