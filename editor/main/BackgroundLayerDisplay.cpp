// The front panel kept in step with the synthesizer: the main display, the real-time knobs and
// switches, the Plexa switches and the connection logo.

#include <cstdio>
#include <string>

#include "editor/controls/XERTCSlider.h"
#include "editor/main/BackgroundLayer.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Section.h"
#include "model/StringConverterEnumLive.h"
#include "sections/CurrentPlexaEditBuf.h"
#include "sections/PlexaRemote.h"

namespace {

void SetText(CHfcControl* control, const std::string& text) {
  control->SetPtrValue(const_cast<char*>(text.c_str()), true);
}

// Clearing bit 0 lets modes 2 and 3 both pass: 3 & 0xFE is 2.
bool IsProgramMode(int mode) { return (mode & 0xFE) == 2; }

// The parameter's description has this bit in its flags while the parameter does not apply.
constexpr std::uint32_t kDescDisabled = 0x2;

}  // namespace

// Tempo is counted in hundredths, so 12050 gives "120.50" and 4000 gives "040.00". A value below
// 40.00 gives dashes instead of a number.
std::string BackgroundLayer::FormatTempo(int tempo) {
  if (tempo < 4000) return "---.--";
  char text[16];
  std::snprintf(text, sizeof text, "%03d.%02d", tempo / 100, tempo % 100);
  return text;
}

// The logo's value is a base of 0 to 2 plus an offset. An audio connection sets the base to 2
// whatever the MIDI state gave, so it has to be asked second. Without a synthesizer the base stays
// 0.
void BackgroundLayer::UpdateLogoSwitches() {
  int state = 0;
  if (m_pSynth) {
    bool shown = false;
    if (m_pSynth->GetMIDIConnectionState(nullptr, nullptr, nullptr, nullptr, &shown)) state = shown ? 1 : 0;
    bool unused = false;
    if (m_pSynth->GetAudioConnectionState(nullptr, nullptr, &unused)) state = 2;
  }
  // The offset does not depend on a connection: with version 1 the bases 0, 1 and 2 become 3, 4
  // and 5.
  if (Z6200::CPCMVersionHolder::m_version.load() == 1) state += 3;
  if (CHfcControl* logo = GetControlById(kIdLogo, 0)) logo->SetIntValue(state, true);
}

// A song running in mode 4 takes over the display. Once it has stopped, the next call brings the
// fields back through the two ordinary updates.
void BackgroundLayer::UpdateMainLCD() {
  if (m_pSynth && m_pSynth->GetMode() == 4 && m_pSynth->GetSongRunning()) {
    UpdateSoundDisplaySeqRunning();
    return;
  }
  UpdateSoundDisplay();
  UpdateTempoEdit();
}

void BackgroundLayer::UpdateSoundDisplaySeqRunning() {
  for (int id : {kIdProgNumber, kIdCategory, kIdBank})
    if (CHfcControl* control = GetControlById(id, 0)) SetText(control, "");
  if (CHfcControl* name = GetControlById(kIdSoundName, 0)) SetText(name, "SEQ Running....");
  // UpdateTempoEdit enables this field again, so the lock lasts until UpdateMainLCD takes its
  // other path.
  if (CHfcControl* tempo = GetControlById(kIdTempo, 0)) tempo->Disable(true);
}

void BackgroundLayer::UpdateSoundDisplay() {
  if (!m_pSynth) return;
  // The sound is looked up by the sound mode, which can differ from the GetMode value that
  // UpdateMainLCD tests.
  const int mode = m_pSynth->GetSoundMode();
  const Z6200::SOUNDINDEX sound = m_pSynth->GetCurSound();
  if (CHfcControl* number = GetControlById(kIdProgNumber, 0)) {
    // The control keeps the number as an integer beside its text; OnHfcCtrlKeyDown reads that
    // integer back.
    number->SetIntValue(sound.number, false);
    SetText(number, XEUtils::GetProgNumberAsString(m_pSynth, mode, sound.bank, sound.number));
  }
  if (CHfcControl* name = GetControlById(kIdSoundName, 0)) {
    name->SetIntValue(sound.number, false);
    SetText(name, XEUtils::GetProgramName(m_pSynth, mode, sound.bank, sound.number, false, false));
  }
  if (CHfcControl* category = GetControlById(kIdCategory, 0)) {
    const int c = XEUtils::GetCurSoundCategory(m_pSynth, mode);
    std::string name;
    XEUtils::GetCategoryName(name, m_pSynth, mode, c, true);
    if (c == -1 || mode == 4) {
      category->Disable(true);
      SetText(category, "");
    } else {
      category->Enable(true);
      SetText(category, "Category: " + name);
    }
  }
  if (CHfcControl* bank = GetControlById(kIdBank, 0)) {
    // Bank 255 stands for no bank, and mode 4 shows none either. Names longer than four characters
    // are cut to fit, shorter ones pass whole.
    if (sound.bank != 255 && mode != 4) {
      bank->Enable(true);
      SetText(bank, XEUtils::GetBankName(m_pSynth, mode, sound.bank).substr(0, 4));
    } else {
      bank->Disable(true);
      SetText(bank, "");
    }
  }
}

void BackgroundLayer::UpdateTempoEdit() {
  CHfcControl* field = GetControlById(kIdTempo, 0);
  if (!field) return;
  field->Enable(true);
  const int tempo = XEUtils::GetTempo(m_pSynth);
  const std::uint8_t clock = m_pSynth ? m_pSynth->GetExtCtlState().clock : 0;
  // With clock values 1 to 3 the field reads "EXT" and its integer keeps the last tempo written to
  // it.
  if (clock >= 1 && clock <= 3) {
    SetText(field, "EXT");
    return;
  }
  field->SetIntValue(tempo, false);
  SetText(field, FormatTempo(tempo));
}

// Maps a stored switch value to the lit state, or back, since inverting twice restores it. Mixer
// groups light a switch whose value is off, and positions beyond the group's last stay dark. In
// mode 2, group 0, a false value at k = 1 gives 1, while k = 3 gives 0 for either value.
int BackgroundLayer::GetMixerSwitchValue(bool value, int mode, int group, int k) {
  if (IsProgramMode(mode)) {
    if (group == 0) return k <= 2 ? !value : 0;
    if (group == 1) return k <= 5 ? !value : 0;
    return value;
  }
  if (group == 0 || group == 1) return !value;
  if (group == 2) return k <= 5 ? !value : 0;
  return value;
}

void BackgroundLayer::UpdateRealtimeControllers() {
  Z6200::ISection* rtc = m_pSynth ? m_pSynth->GetRealtimeControl() : nullptr;
  const int group = rtc ? rtc->GetParamI(0x8000) : 0;
  const int mode = m_pSynth ? m_pSynth->GetMode() : 0;

  // Stored group 2 lights switch 3, while group 0 lights switch 0. The press handler subtracts the
  // same step when it stores a choice.
  if (IsProgramMode(mode)) {
    // The program modes have no second mixer group: the values skip its switch.
    const int lit = group > 0 ? group + 1 : 0;
    for (int i = 0; i < 7; ++i) {
      if (!m_apRTKnobSelectSwitch[i]) continue;
      if (i == 1)
        m_apRTKnobSelectSwitch[i]->Disable(true);
      else
        m_apRTKnobSelectSwitch[i]->SetIntValue(i == lit ? 1 : 0, true);
    }
  } else {
    for (int i = 0; i < 7; ++i) {
      if (!m_apRTKnobSelectSwitch[i]) continue;
      // Switch 1 may still be disabled from a program mode, so each one is enabled before its
      // value is set.
      m_apRTKnobSelectSwitch[i]->Enable(false);
      m_apRTKnobSelectSwitch[i]->SetIntValue(i == group ? 1 : 0, true);
    }
  }

  for (int k = 0; k < 8; ++k) {
    const int id = 0x8011 + k;
    Z6200::PARAMDESC desc{};
    const int value = rtc ? rtc->GetParamI(id) : 0;
    const bool found = rtc && rtc->GetParamDesc(id, &desc);
    XERTCSlider* knob = m_apRealTimeKnob[k];
    if (!knob) continue;
    // The old range is read before it is overwritten, because the comparison below needs it to
    // tell a changed range from an unchanged one.
    const int oldMin = knob->GetMinIntValue();
    const int oldMax = knob->GetMaxIntValue();
    knob->SetMinIntValue(0, true);
    knob->Enable(true);
    if (found) {
      // The knob shows the value from the parameter's minimum on.
      knob->SetMaxIntValue(desc.maxValue - desc.minValue, true);
      // For a parameter running from -10 to 10 the knob spans 0 to 20, and the value 3 stands at
      // 13. OnPanelValueChanged adds the minimum back.
      knob->SetIntValue(value - desc.minValue, true);
      if (desc.flags & kDescDisabled)
        knob->Disable(true);
      else if (oldMin == knob->GetMinIntValue() && oldMax == knob->GetMaxIntValue())
        knob->Enable(true);
      else
        knob->SetDirty(true);
    } else {
      // With no description there is no range to show, so the knob falls back to an empty one and
      // does not keep that of the previous group.
      knob->SetMaxIntValue(0, true);
      knob->SetIntValue(0, true);
      knob->Disable(true);
    }
  }

  for (int k = 0; k < 8; ++k) {
    const int id = 0x8019 + k;
    Z6200::PARAMDESC desc{};
    const int value = rtc ? rtc->GetParamI(id) : 0;
    const bool found = rtc && rtc->GetParamDesc(id, &desc);
    CHfcControl* sw = GetControlById(kIdRealTimeSwitch + k, k);
    if (!sw) continue;
    sw->SetIntValue(GetMixerSwitchValue(value != 0, mode, group, k), true);
    if (!found || (desc.flags & kDescDisabled))
      sw->Disable(true);
    else
      sw->Enable(true);
  }

  int drum = 0;
  if (m_pSynth) {
    const int soundMode = m_pSynth->GetSoundMode();
    // The drum parameter has a different id in each sound mode. Other modes give -1, which skips
    // the edit buffer and leaves the switch at 0.
    const int drumId = soundMode == 0 ? 0x200A : soundMode == 4 ? 0x1F0A : soundMode == 2 ? 0x190A : -1;
    Z6200::ISoundSection* buffer = drumId != -1 ? m_pSynth->GetEditBuffer(soundMode) : nullptr;
    if (buffer) drum = buffer->GetParamI(drumId);
  }
  if (m_pDrumSwitch) m_pDrumSwitch->SetIntValue(drum, true);

  // Index -1 matches no switch, so without a Plexa synthesizer all module and scene switches go
  // dark.
  int scene = -1, module = -1, plexaOn = 0, latch = 0;
  bool linked = false;
  auto* plexaSynth = dynamic_cast<Z6200::IPlexaRemoteSynth*>(m_pSynth);
  if (plexaSynth) {
    Z6200::CCurrentPlexaEditBuf plexa(plexaSynth, m_pSynth->GetSoundMode());
    const int modules = plexa.ModuleCount();
    plexaOn = plexa.GetCommonValue(4);
    latch = plexa.GetCommonValue(3);
    module = plexa.GetCommonValue(5);
    // Module 0 takes its scene from the common settings; modules count from 1 here but from 0 in
    // GetModuleValue, so module 3 reads entry 2. A module beyond the count leaves the scene at -1.
    if (module == 0)
      scene = plexa.GetCommonValue(2);
    else if (module >= 1 && module <= modules)
      scene = plexa.GetModuleValue(module - 1, 99);
    // One module whose value 3 equals 1 is enough to light the LED, and the search stops there.
    for (int m = 0; m < modules && !linked; ++m) linked = plexa.GetModuleValue(m, 3) == 1;
  }
  if (m_pLinkedLED) m_pLinkedLED->SetIntValue(linked ? 1 : 0, true);
  if (m_pPlexaSwitch) m_pPlexaSwitch->SetIntValue(plexaOn, true);
  if (m_pLatchSwitch) m_pLatchSwitch->SetIntValue(latch, true);
  SetModuleSelectControlValue(module);
  SetSceneSelectControlValue(scene);
}

void BackgroundLayer::SetModuleSelectControlValue(int index) {
  for (int j = 0; j < 5; ++j)
    if (m_apModuleSwitch[j]) m_apModuleSwitch[j]->SetIntValue(j == index ? 1 : 0, true);
}

void BackgroundLayer::SetSceneSelectControlValue(int index) {
  for (int j = 0; j < 8; ++j)
    if (m_apSceneSwitch[j]) m_apSceneSwitch[j]->SetIntValue(j == index ? 1 : 0, true);
}

void BackgroundLayer::UpdateModuleSelect() {
  UpdateModuleSelectSub(!m_pSynth || !IsProgramMode(m_pSynth->GetMode()), false);
}

// Counting starts at 1, so switch 0 keeps its state in every mode.
void BackgroundLayer::UpdateModuleSelectSub(bool enable, bool redraw) {
  for (int i = 1; i < 5; ++i) {
    CHfcControl* sw = GetControlById(kIdModuleSwitch + i, i);
    if (!sw) continue;
    if (enable)
      sw->Enable(redraw);
    else
      sw->Disable(redraw);
  }
  if (CHfcControl* indicator = GetControlById(kIdModuleIndicator, 0)) {
    if (enable)
      indicator->Enable(redraw);
    else
      indicator->Disable(redraw);
  }
}

void BackgroundLayer::UpdateTrackShiftSwitch() { SetRedrawFlag(true); }
