/*
 * Ties the combination and multi pages to their tracks: parameter ids, the highlighted track, the
 * MIDI lights and the shift groups. A derived page adds its containers and lights and fills the
 * shift lists, and OnCreate here links the multi edit buffer in Multi mode and sets the first
 * highlight. After that, model notifications end in UpdateControlTrack, UpdateControlStatus or
 * both, and OnMidiIn flashes the lights. Lights and containers are matched to tracks by their
 * position, so they have to be added in track order.
 */
#include "editor/pages/combimulti/CombiMultiLayerBase.h"

#include <algorithm>
#include <typeinfo>

#include "editor/controls/CMMPCtrlFlash.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/shell/XEControlContainer.h"
#include "model/Section.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

// The two id ranges overlap, so an id means something only together with its mode: 0x2400 is
// timbre 0 of a combination but track 1 of a multi setup (0x2300 + 256).
constexpr int kCombiBase = 0x2400;
constexpr int kMultiBase = 0x2300;
constexpr int kTrackStride = 256;

bool IsCombiMode(int mode) { return mode == 0 || mode == 1; }

}  // namespace

CombiMultiLayerBase::CombiMultiLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : EditTabPageLayerBase(synth, mode), m_bTwoGroups(twoGroups) {}

CombiMultiLayerBase::~CombiMultiLayerBase() = default;

int CombiMultiLayerBase::GetNumTracks() const {
  const int mode = GetTargetMode();
  // The conditional covers the whole or-expression. In any other mode the count is 0, so a page's
  // loop over the tracks creates nothing.
  return IsCombiMode(mode) || mode == 4 ? kTracks : 0;
}

int CombiMultiLayerBase::GetBaseId(int track) const {
  const int mode = GetTargetMode();
  if (IsCombiMode(mode)) return track * kTrackStride + kCombiBase;
  if (mode == 4) return track * kTrackStride + kMultiBase;
  return 0;
}

// --- Track shift -------------------------------------------------------------------------------

void CombiMultiLayerBase::AddTrackShiftList(int group, XEControlContainer* container) {
  // Any other group number is dropped without notice, whereas the getters below read every number
  // but 1 as group 0.
  if (group == 0 || group == 1) m_shiftContainers[group].push_back(container);
}

void CombiMultiLayerBase::AddTrackShiftList(int group, CHfcControl* control) {
  if (group == 0 || group == 1) m_shiftControls[group].push_back(control);
}

const std::vector<XEControlContainer*>& CombiMultiLayerBase::GetTrackShiftContainers(int group) const {
  return m_shiftContainers[group == 1 ? 1 : 0];
}

const std::vector<CHfcControl*>& CombiMultiLayerBase::GetTrackShiftControls(int group) const {
  return m_shiftControls[group == 1 ? 1 : 0];
}

void CombiMultiLayerBase::TrackShift(int group) {
  // Both groups are walked in one pass and null entries are skipped. With group 1, the entries of
  // tracks 0-7 are hidden and those of tracks 8-15 shown.
  for (int g = 0; g < 2; ++g) {
    const bool show = g == group;
    for (XEControlContainer* container : m_shiftContainers[g]) {
      if (!container) continue;
      if (show)
        container->Show(true);
      else
        container->Hide(true);
    }
    for (CHfcControl* control : m_shiftControls[g]) {
      if (!control) continue;
      if (show)
        control->Show(true);
      else
        control->Hide(true);
    }
  }
  SetRedrawFlag(true);
}

// --- Current track ---------------------------------------------------------------------------------

void CombiMultiLayerBase::UpdateControlTrack() {
  if (GetTargetMode() != 4) return;
  SetActiveContainerIndex(GetParamValue(Z6200::eMode(4), kCurrentTrackId));
}

CMMPCtrlFlash* CombiMultiLayerBase::AddTrackIndicator(XEControlCreater& creater, XEControlContainer* container,
                                                      int track, int x, int y, bool smallImage) {
  CMMPCtrlFlash* light = creater.CreateMIDIIndicator(x, y, track, -1, smallImage);
  if (!light) return nullptr;
  AddControl(light, false);
  light->m_pListener = this;
  light->Show(false);
  if (container) container->AddControl(light);
  // The position in this list is the track number from which OnMidiIn computes its ids, so a page
  // adds the light of track 0 first and the others in order.
  m_midiIndicators.push_back(light);
  return light;
}

int CombiMultiLayerBase::TrackOfIndicator(CHfcControl* control) const {
  auto holds = [control](const XEControlContainer* container) {
    return container &&
           std::find(container->controls.begin(), container->controls.end(), control) != container->controls.end();
  };
  if (m_bTwoGroups) {
    // Both groups are searched: a light that sits in both lists counts for the later one.
    int track = -1;
    // A container's position within its group gives the track: position 2 of group 1 is 8 * 1 + 2
    // = 10.
    for (int g = 0; g < 2; ++g)
      for (std::size_t p = 0; p < m_shiftContainers[g].size(); ++p)
        if (holds(m_shiftContainers[g][p])) track = kTracksPerGroup * g + static_cast<int>(p);
    return track;
  }
  for (int j = 0; j < GetContainerCount(); ++j)
    if (holds(GetContainerByIndex(j))) return j;
  return -1;
}

bool CombiMultiLayerBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  // Only the light itself: controls derived from it are not track lights.
  if (control && typeid(*control) == typeid(CMMPCtrlFlash)) {
    const int track = TrackOfIndicator(control);
    if (track != -1) {
      SetActiveContainerIndex(track);
      // The index is read back from the page after the selection, so the stored track and the
      // highlight agree.
      if (GetTargetMode() == 4) PutParamValue(Z6200::eMode(4), kCurrentTrackId, GetActiveContainerIndex());
    }
  }
  return EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

// --- Lifecycle -----------------------------------------------------------------------------------

bool CombiMultiLayerBase::OnCreate() {
  if (GetTargetMode() == 4 && m_pSynth) {
    if (Z6200::ISoundSection* multi = m_pSynth->GetEditBuffer(4)) LinkWithParameter(multi, kCurrentTrackId);
    UpdateControlTrack();
  }
  return CTabPageLayer::OnCreate();
}

// Undoes OnCreate in reverse order: the tab page goes first, then the link to the multi edit
// buffer.
bool CombiMultiLayerBase::OnDestroy() {
  CTabPageLayer::OnDestroy();
  if (GetTargetMode() == 4 && m_pSynth) UnlinkWithParameter(m_pSynth->GetEditBuffer(4));
  // The containers and controls are gone with the tab page.
  m_midiIndicators.clear();
  for (int g = 0; g < 2; ++g) {
    m_shiftContainers[g].clear();
    m_shiftControls[g].clear();
  }
  return true;
}

bool CombiMultiLayerBase::Show(bool redraw) {
  const bool shown = CTabPageLayer::Show(redraw);
  // Runs after the tab page has shown itself, so the page's own enabling and hiding comes last.
  UpdateControlStatus();
  return shown;
}

void CombiMultiLayerBase::OnIdleSectionReinitialized(Z6200::ISection* section) {
  XESynthLayer::OnIdleSectionReinitialized(section);
  UpdateControlStatus();
}

// --- Notifications ---------------------------------------------------------------------------------

void CombiMultiLayerBase::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // The event is queued first, then acted on at once. A current-track change moves only the
  // highlight; it does not run UpdateControlStatus, so control states that depend on the selected
  // track are not refreshed through it.
  XERemoteSynthEventHandler::OnSectionParamChanged(section, id);
  // Whichever section reports the current track moves the highlight.
  if (id == kCurrentTrackId)
    UpdateControlTrack();
  else
    UpdateControlStatus();
}

// Both flags are ignored: gaining and losing the connection lead to the same refresh.
void CombiMultiLayerBase::OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) {
  UpdateControlTrack();
  UpdateControlStatus();
}

void CombiMultiLayerBase::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  UpdateControlTrack();
  UpdateControlStatus();
  XERemoteSynthEventHandler::OnRemoteSynthCurSoundChanged(synth, sound);
}

void CombiMultiLayerBase::OnRemoteSynthBankListChanged(Z6200::IRemoteSynth* synth, Z6200::eMode mode,
                                                       const Z6200::SOUNDINDEX& sound) {
  UpdateControlTrack();
  UpdateControlStatus();
  EditTabPageLayerBase::OnRemoteSynthBankListChanged(synth, mode, sound);
}

// --- MIDI activity ---------------------------------------------------------------------------------

bool CombiMultiLayerBase::FlashesOn(int soundMode, int channel, int trackChannel) const {
  // A message's channel is 0-15, so a timbre set to 16 could not match by equality and needs its
  // own test. Sound mode 4 has no such test, so a track holding 16 stays dark there.
  if (soundMode == 0) return trackChannel == channel || trackChannel == kGlobalChannel;
  if (soundMode == 4) return trackChannel == channel;
  return false;
}

void CombiMultiLayerBase::OnMidiIn(unsigned char status, unsigned char, unsigned char) {
  if (!IsShown() || !m_pSynth) return;
  const int soundMode = m_pSynth->GetSoundMode();
  if (soundMode == 2) return;
  int mode = m_pSynth->GetMode();
  // Mode 1 shares the combination's edit buffer, just as GetBaseId gives it the combination's ids.
  if (mode == 1) mode = 0;
  if (mode != 0 && mode != 4) return;
  Z6200::ISoundSection* edit = m_pSynth->GetEditBuffer(mode);
  if (!edit) return;
  // The low four bits of the status are the channel: 0x92 gives 2.
  const int channel = status & 0x0F;
  for (std::size_t i = 0; i < m_midiIndicators.size(); ++i) {
    CMMPCtrlFlash* light = m_midiIndicators[i];
    const int id = GetBaseId(static_cast<int>(i)) + kChannelParam;
    Z6200::ISection* section = nullptr;
    edit->FindSectionByPID(id, &section);
    // A track the playing sound does not hold (a page of the other mode) is passed over.
    if (!section || !light) continue;
    if (FlashesOn(soundMode, channel, section->GetParamI(id))) light->SetIntValue(light->GetMaxIntValue(), true);
  }
}
