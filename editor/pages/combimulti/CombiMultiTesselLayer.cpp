/*
 * Lays out the TESSEL page and keeps the choices of the carrier's Source 1 list in step with the
 * track switches. CreateSetupControls builds the panels and binds their controls to the ids from
 * GetParamId. UpdateEnableCarriorInputSrc copies the switches into m_enableCarriorInputSrc, the
 * array handed to that list, on refreshes, switch changes and calls of UpdateControlStatus. Edits
 * come in through OnHfcCtrlIntValueChanged, which turns a switch press into 0 or 1 before passing
 * it on.
 */
#include "editor/pages/combimulti/CombiMultiTesselLayer.h"

#include <typeinfo>

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcControl.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

constexpr const char* kChannelImage = "Container_EQ_Timbre";
constexpr int kList = 4, kNarrowList = 6;  // "DropdownList_96X13", "DropdownList_65X13"
constexpr int kFormantBrowser = 7, kParameterBrowser = 12;
constexpr int kSelectorAfterColon = 4, kSelectorWholeText = 13;
constexpr int kTimbreX = 9, kTimbreStep = 28, kTimbreWidth = 28, kRowHeight = 25;
constexpr int kChannelStep = 50, kChannelStripY = 240;
// The formant hold panel is the one panel never framed as the current track's.
constexpr int kHoldPanelNumber = 28;
constexpr int kLeft = 0, kCentre = 1, kTop = 0;

}  // namespace

CombiMultiTesselLayer::CombiMultiTesselLayer(Z6200::IRemoteSynth* synth, Z6200::eMode mode, bool twoGroups)
    : CombiMultiLayerBase(synth, mode, twoGroups), m_mode(mode) {
  ClearCarriorInputSrcDropdownList();
}

CombiMultiTesselLayer::~CombiMultiTesselLayer() = default;

// Entry 0 belongs to no track and stays enabled; entry t + 1 belongs to track t. The constructor
// calls this so that the array has defined values before the list is given it.
void CombiMultiTesselLayer::ClearCarriorInputSrcDropdownList() {
  m_enableCarriorInputSrc[0] = true;
  for (int i = 1; i < kEnableEntries; ++i) m_enableCarriorInputSrc[i] = false;
}

bool CombiMultiTesselLayer::OnCreate() {
  // The panels come before the base creation because in Multi mode that step makes the current
  // track's container active, and the container has to exist by then.
  CreateSetupControls();
  return CombiMultiLayerBase::OnCreate();
}

// Places the track's MIDI light, not a number. The calls must come in track order, since OnMidiIn
// takes a light's position as its track.
void CombiMultiTesselLayer::CreateTimbreNumbers(XEControlCreater* creater, XEControlContainer* container, int index,
                                                int x, int y) {
  if (creater) AddTrackIndicator(*creater, container, index, x, y);
}

void CombiMultiTesselLayer::CreateSetupControls() {
  const Z6200::eMode mode = GetTargetMode();
  const char* bar = SoundPage::kTitleBarImage;
  const char* body = SoundPage::kBodyImage;
  const int h = SoundPage::ImageHeight(bar);
  // The top of the vocoder bodies. The upper row ends at h + 5 + 25 = h + 30, the title bar
  // follows after a gap of 3 at h + 33, and its own height h leads to 2h + 33; a bar 20 high gives
  // 73.
  const int b = 2 * h + 33;
  int panels = 0;
  // Panels are numbered from 1 in the order they are added; in Multi mode every one but the
  // formant hold panel frames itself while it is the current track's.
  const auto panel = [&](const char* image, int x, int y, int w, int height) {
    SoundPagePanel made = SoundPage::AddPanel(*this, image, x, y, w, height);
    ++panels;
    // Sixteen timbre panels, two edge strips and nine title and body panels come before the hold
    // panel, which makes it number 28. Adding, removing or moving a panel ahead of it means
    // changing kHoldPanelNumber as well.
    made.container->framed = m_mode == 4 && panels != kHoldPanelNumber;
    return made;
  };
  const auto label = [this](SoundPagePanel& group, int x, int y, const std::string& text, int width, int kind,
                            int hAlign = kLeft, int vAlign = kCentre) {
    CHfcControl* made = SoundPage::PlaceLabel(
        *this, group.container, group.creater.CreateLabel(x, y, text, width, 13, kind, hAlign, vAlign, -1));
    // Labels report nothing to the page, so their listener is cleared; a label that could not be
    // made is passed over.
    if (made) made->m_pListener = nullptr;
  };
  const auto place = [this, mode](SoundPagePanel& group, CHfcControl* control, int id) {
    return SoundPage::PlaceControl(*this, group.container, control, mode, id);
  };
  const auto list = [&](SoundPagePanel& group, int x, int y, int type, int style = kList) {
    // Settings shared by the whole page are asked for with track 0. Only the TESSEL switch, pan
    // and level use a real track index.
    const int id = GetParamId(type, 0);
    return place(group, group.creater.CreateDropdownList(x, y, style, id), id);
  };
  const auto valueBar = [&](SoundPagePanel& group, int x, int y, int type) {
    const int id = GetParamId(type, 0);
    place(group, group.creater.CreateHorizontalValueBar(x, y, 96, 0, 100, 0, id, false), id);
  };
  const auto selector = [&](SoundPagePanel& group, int x, int y, int kind, int style, int type) {
    const int id = GetParamId(type, 0);
    place(group, group.creater.CreateSoundSelector(x, y, kind, style, id, 0), id);
  };

  // The timbre panels are added first and in track order, because the base class takes a
  // container's position as its track when it sets the highlight or looks up a clicked light.
  for (int t = 0; t < GetNumTracks(); ++t) {
    SoundPagePanel timbre = panel(body, kTimbreX + kTimbreStep * t, h + 5, kTimbreWidth, kRowHeight);
    // Whole-number division picks the group: tracks 0-7 give 0 and tracks 8-15 give 1.
    AddTrackShiftList(t / kTracksPerGroup, timbre.container);
    CreateTimbreNumbers(&timbre.creater, timbre.container, t, 15, 8);
    const int id = GetParamId(kTesselSwitch, t);
    place(timbre, timbre.creater.CreateCheckBox(2, 7, id, 0), id);
  }
  // Narrow strips close the row at both ends. The left one covers 6 to 9, the timbres 9 to 9 + 16
  // * 28 = 457, and the right one 457 to 460, which is where the title bar ends (6 + 454).
  panel(body, 6, h + 5, 3, kRowHeight);
  panel(body, 457, h + 5, 3, kRowHeight);
  SoundPagePanel enableTitle = panel(bar, 6, 5, 454, h);
  label(enableTitle, 5, 5, m_mode == 4 ? "Enable TESSEL Tracks" : "Enable TESSEL Timbres", 150, 1);
  SoundPagePanel inputTitle = panel(bar, 462, 5, 342, h);
  label(inputTitle, 5, 5, "Audio In OSC & Vocoder Source", 200, 1);
  SoundPagePanel input = panel(body, 462, h + 5, 342, kRowHeight);
  label(input, 10, 7, "Audio Inputs", 60, 0);
  label(input, 188, 7, "AUX Bus", 46, 0);
  list(input, 70, 7, kAudioInputs);
  list(input, 234, 7, kAuxBus);

  SoundPagePanel vocoderTitle = panel(bar, 6, h + 33, 0, 0);
  label(vocoderTitle, 5, 5, "Vocoder", 50, 1);
  SoundPagePanel switchRow = panel(body, 6, b, 198, 29);
  label(switchRow, 30, 8, "Vocoder", 70, 0);
  const int vocoderId = GetParamId(kVocoderSwitch, 0);
  place(switchRow, switchRow.creater.CreateCheckBox(10, 8, vocoderId, 0), vocoderId);

  // The three vocoder columns end level at b + 116: 30 + 86 here, 116 for the modulator and 51 +
  // 65 for output and filter. The hold panel starts one pixel lower, so a change in height has to
  // be made in all of them.
  SoundPagePanel carrier = panel(body, 6, b + 30, 198, 86);
  label(carrier, 9, 7, "Carrier Input", 80, 2, kLeft, kTop);
  label(carrier, 10, 22, "Source 1 ", 80, 0);
  label(carrier, 10, 37, "Source 1 Level ", 80, 0);
  label(carrier, 10, 52, "Source 2 ", 80, 0);
  label(carrier, 10, 67, "Source 2 Level ", 80, 0);
  m_pCarriorInputSrc = dynamic_cast<XEDropdownList*>(list(carrier, 90, 22, kSource1));
  // Only Source 1 gets the enable array. Later updates write into the array without handing it
  // over again, so its address and its entry order must stay as they are.
  if (m_pCarriorInputSrc) m_pCarriorInputSrc->SetEnableParameterList(m_enableCarriorInputSrc, kEnableEntries);
  list(carrier, 90, 52, kSource2);
  valueBar(carrier, 90, 37, kSource1Level);
  valueBar(carrier, 90, 67, kSource2Level);

  SoundPagePanel modulator = panel(body, 205, b, 200, 116);
  label(modulator, 9, 7, "Modulator", 80, 2, kLeft, kTop);
  label(modulator, 10, 22, "Modulator", 80, 0);
  label(modulator, 10, 37, "Source", 80, 0);
  label(modulator, 10, 82, "Gate Sens", 80, 0);
  label(modulator, 10, 97, "Threshold", 80, 0);
  label(modulator, 10, 52, "Formant", 80, 0);
  label(modulator, 10, 67, "Play Mode", 80, 0);
  list(modulator, 90, 22, kModulator);
  list(modulator, 90, 37, kModulatorSource);
  selector(modulator, 90, 52, kFormantBrowser, kSelectorAfterColon, kFormant);
  list(modulator, 90, 67, kPlayMode);
  valueBar(modulator, 90, 82, kGateSens);
  valueBar(modulator, 90, 97, kThreshold);

  SoundPagePanel output = panel(body, 406, b, 398, 50);
  label(output, 8, 5, "Out Mix", 80, 2, kLeft, kTop);
  label(output, 10, 20, "Vocoder Output", 80, 0);
  label(output, 10, 35, "Mod. HPF Gate", 80, 0);
  label(output, 210, 20, "Mod. Direct Mix", 80, 0);
  label(output, 210, 35, "Mod. High Mix", 80, 0);
  valueBar(output, 90, 20, kVocoderOutput);
  valueBar(output, 290, 20, kDirectMix);
  valueBar(output, 290, 35, kHighMix);
  list(output, 90, 35, kHPFGate, kNarrowList);

  SoundPagePanel filter = panel(body, 406, b + 51, 398, 65);
  label(filter, 9, 5, "Filter", 80, 2, kLeft, kTop);
  label(filter, 10, 19, "Formant Shift", 80, 0);
  label(filter, 10, 34, "Resonance", 80, 0);
  label(filter, 10, 49, "E.Follower Sens", 80, 0);
  label(filter, 210, 19, "Freq. Offset", 80, 0);
  label(filter, 210, 34, "Mod. Source", 80, 0);
  label(filter, 210, 49, "Mod. Intensity", 80, 0);
  valueBar(filter, 90, 19, kFormantShift);
  valueBar(filter, 290, 19, kFreqOffset);
  valueBar(filter, 90, 34, kResonance);
  valueBar(filter, 90, 49, kFollowerSens);
  valueBar(filter, 290, 49, kModIntensity);
  selector(filter, 290, 34, kParameterBrowser, kSelectorWholeText, kModSource);

  SoundPagePanel hold = panel(body, 6, b + 117, SoundPage::ImageWidth(body), 47);
  label(hold, 5, 7, "Formant Hold Data", 200, 2, kLeft, kTop);
  const int holdId = GetParamId(kFormantHold, 0);
  place(hold, hold.creater.CreateTextEdit(4, 25, 40, 13, holdId, true), holdId);

  SoundPagePanel channelTitle = panel(bar, 6, kChannelStripY, 0, 0);
  label(channelTitle, 5, 5, "Pan & Level", 100, 1);
  const int channelWidth = SoundPage::ImageWidth(kChannelImage);
  // These strips are not put in the track-shift groups, so TrackShift leaves all of them as they
  // are.
  for (int c = 0; c < GetNumTracks(); ++c) {
    // The height 152 - h makes up for the title bar above, so the strips end at 240 + 152 = 392
    // whatever the bar's height.
    SoundPagePanel channel = panel(kChannelImage, 6 + kChannelStep * c, h + kChannelStripY, channelWidth, 152 - h);
    // Only the label counts from 1; the parameter ids below use the index from 0.
    label(channel, 0, 5, std::to_string(c + 1), 48, 1, kCentre);
    label(channel, 0, 25, "Pan", 48, 0, kCentre);
    const int pan = GetParamId(kChannelPan, c);
    place(channel, channel.creater.CreateKnob(6, 37, 0, 100, 0, false, 3, pan), pan);
    label(channel, 0, 78, "Level", 48, 0, kCentre);
    const int level = GetParamId(kChannelLevel, c);
    place(channel, channel.creater.CreateKnob(6, 90, 0, 100, 0, false, 3, level), level);
  }
}

void CombiMultiTesselLayer::UpdateEnableCarriorInputSrc() {
  // Without a synthesizer, or when HasOPBTessel is not positive, the entries keep their last
  // values instead of being reset.
  if (!m_pSynth || m_pSynth->HasOPBTessel() <= 0) return;
  // The second condition keeps the shifted index inside the array. The switch of track 2, for
  // example, sets entry 3, and entry 0 is never written here.
  for (int t = 0; t < GetNumTracks() && t + 1 < kEnableEntries; ++t)
    m_enableCarriorInputSrc[t + 1] = GetParamValue(GetTargetMode(), GetParamId(kTesselSwitch, t)) != 0;
}

// The base class calls this when the page is shown and after model notifications, which keeps the
// entries current without an edit on this page.
void CombiMultiTesselLayer::UpdateControlStatus() { UpdateEnableCarriorInputSrc(); }

void CombiMultiTesselLayer::OnRefresh() {
  // The entries are updated before the base refresh, so that controls refreshed there find the
  // current switch states.
  UpdateControlStatus();
  EditTabPageLayerBase::OnRefresh();
}

void CombiMultiTesselLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // The array is updated before the base handler queues the event. Any other id skips this step,
  // and the loop stops at the first match because one id belongs to one track.
  for (int t = 0; t < GetNumTracks(); ++t) {
    if (id == GetParamId(kTesselSwitch, t)) {
      UpdateEnableCarriorInputSrc();
      break;
    }
  }
  CombiMultiLayerBase::OnSectionParamChanged(section, id);
}

void CombiMultiTesselLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // Exactly a switch: the drop-down lists derive from it but report plain choices.
  if (control && typeid(*control) == typeid(CHfcCtrlSwitch)) {
    // Only a negative value, a press, is acted on; other reports from a switch are dropped. The
    // bits left after masking out kPressBit are then inverted: 0 becomes 1 and anything else
    // becomes 0. Values from other kinds of control go on unchanged.
    if (value >= 0) return;
    value = (static_cast<unsigned>(value) & ~CHfcCtrlSwitch::kPressBit) == 0 ? 1 : 0;
  }
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
}
